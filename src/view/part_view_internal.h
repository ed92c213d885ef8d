// Inside the part view: the mouse and key handlers the window procedure hands its input to, and
// the small helpers they share. Not for other modules.
#pragma once
#include "platform/types.h"

// Makes the cursor the view's current one (the one the frame re-applies) and shows it.
void ShowViewCursor(HCURSOR cursor);
// While a rebuild runs: frees a confined cursor, then shows the refusal; 1 when refused.
int RefusePressWhileRebuilding();
void ConfineCursorToView(HWND window);
void FreeCursor();

LRESULT PartViewMouseMove(HWND window, WPARAM wParam, LPARAM lParam);
LRESULT PartViewLeftDown(HWND window, WPARAM wParam, LPARAM lParam);
LRESULT PartViewLeftUp(HWND window, WPARAM wParam, LPARAM lParam);
LRESULT PartViewDoubleClick(HWND window, WPARAM wParam, LPARAM lParam);
LRESULT PartViewRightDown(HWND window, WPARAM wParam, LPARAM lParam);
LRESULT PartViewKeyDown(HWND window, WPARAM wParam, LPARAM lParam);
LRESULT PartViewKeyUp(HWND window, WPARAM wParam, LPARAM lParam);
// A timer tick while the button is held at the edge: one more step of the auto-scroll.
void PartViewAutoScrollTick(HWND window);
