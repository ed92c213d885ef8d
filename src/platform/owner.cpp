// Owner windows for message boxes and the clipboard, until the window core provides its widgets.
// A null owner shows a box without parent, which is what the platform does for an invalid owner.
#include "platform/owner_internal.h"

QWidget* OwnerWidget(HWND /*window*/) { return nullptr; }
