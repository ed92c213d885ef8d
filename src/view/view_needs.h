// What the view layer needs from the frame above it: the subject, fold state and refresh the frame
// hands over (SetViewSubject, SetViewFoldState, SetViewRefresh in view_setup.h).
#pragma once
#include "view/view_setup.h"
