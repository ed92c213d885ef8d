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

// The dimension branches (part_view_dimensions.cpp): 1 when a dimension took the hover or the press.
int HoverDimension(HWND window, POINT p);
int PressDimension(HWND window, POINT p, bool ctrl);
int CloseDimensionEditor();  // 1 when no editor remains open
void MoveDraggedDimension(HWND window, WPARAM keys, POINT p);
void KeepArrowOffEditedValue(POINT p);
void PressWhileEditing(HWND window, POINT p);
void ReleaseWhileEditing(HWND window, POINT p);
void DropDimension(HWND window, POINT p, WPARAM keys);
