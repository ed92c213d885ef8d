// A saved frame placement made fit to show: not minimised, and on the screen the program has now.
#pragma once
#include "platform/types.h"

// showCommand 2, 6 or 7 (minimised) becomes 1 (normal); a normal rectangle that lies off the
// screen rectangle (a monitor since removed, say) is moved onto it, keeping its size unless that is
// larger than the screen. Returns 1 when anything changed. The frame applies it to its placement
// before SetWindowPlacement.
int BringPlacementOnScreen(int* showCommand, RECT* normal, const RECT* screen);
