// The part view's record of what it needs of the frame: empty until the frame fills it, so that
// the view works on its own in tests.
#include "view/view_frame_links.h"

ViewFrameLinks gViewFrameLinks;

void ViewFrameLinksReset() { gViewFrameLinks = {}; }
