// What the model calls in the part view above it, registered by the view at start-up.
// Empty until then: every caller skips a null entry.
#include "model/model_view_links.h"

ModelViewLinks gModelViewLinks = {};
