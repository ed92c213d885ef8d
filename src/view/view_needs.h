// What the view layer needs from the frame above it: the subject, fold state and refresh the frame
// hands over (SetViewSubject, SetViewFoldState, SetViewRefresh in view_setup.h), and the part view's
// record of the frame's state and windows (gViewFrameLinks), which the frame fills.
#pragma once
#include "view/view_frame_links.h"
#include "view/view_setup.h"
