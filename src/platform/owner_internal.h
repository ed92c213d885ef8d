// The Qt widget behind a window handle, for the owner of a message box or the clipboard.
// Internal to the layer.
#pragma once
#include "platform/types.h"

class QWidget;

// The widget of `window`, or null for a null or unknown handle (a box then has no owner).
QWidget* OwnerWidget(HWND window);
