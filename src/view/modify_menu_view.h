// The part view's "Modify" context menu shown at a client point: which popup a right click opens,
// and the popup tracked with the view's own tracking (the chosen command comes back to the view).
#pragma once
#include "platform/types.h"

// Loads "Modify", tracks the popup at the client point and destroys the menu; the chosen id or 0.
UINT ShowModifyMenu(HWND window, int popupIndex, POINT client);
// The popup a right click at the point opens: a dimension handle of the selected operation, its
// start's 1 or its end's 2; else an operation 0; anything else 4.
int ModifyPopupAt(HWND window, POINT client);
