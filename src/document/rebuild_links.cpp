// What the rebuild calls in the frame and the part view above the document, registered by those
// layers at start-up. Empty until then: every caller skips a null entry.
#include "document/rebuild_links.h"

RebuildLinks gRebuildLinks = {};
