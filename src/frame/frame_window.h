// The frame window's life: its creation steps and the close path File/Exit, the close box and the
// end of the session share.
#pragma once
#include "platform/types.h"

// WM_CREATE: 0, or -1 when the frame is not to be made.
LRESULT CreateFrame(HWND frame);
// Saves the placement; unless a rebuild refuses, closes the document, destroys the frame's
// children and the frame; releaseClip also frees a confined cursor first.
void RunClosePath(HWND frame, bool releaseClip);
