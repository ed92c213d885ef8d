// What opening and checking a part calls in the frame above the document, registered by the frame
// at start-up. Empty until then: every caller skips a null entry.
#include "document/part_links.h"

PartLinks gPartLinks = {};
