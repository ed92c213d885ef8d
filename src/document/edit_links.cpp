// What undo, the selection, the clipboard and the rebuild call in the frame and the part view,
// registered by those layers at start-up. Empty until then: every caller skips a null entry.
#include "document/edit_links.h"

EditLinks gEditLinks = {};
