// Cursors: the system cursors, cursors made from pixels (the resource loader feeds these), the one
// current cursor, the logical cursor position, confinement (ClipCursor) and warping (SetCursorPos).
#pragma once
#include "platform/types.h"

// System cursor names are small integers passed as names, as the platform's are.
inline const char* SystemCursorName(unsigned id) { return reinterpret_cast<const char*>(std::uintptr_t{id}); }
inline const char* const IDC_ARROW = SystemCursorName(32512);
inline const char* const IDC_IBEAM = SystemCursorName(32513);
inline const char* const IDC_WAIT = SystemCursorName(32514);
inline const char* const IDC_CROSS = SystemCursorName(32515);
inline const char* const IDC_UPARROW = SystemCursorName(32516);
inline const char* const IDC_SIZENWSE = SystemCursorName(32642);
inline const char* const IDC_SIZENESW = SystemCursorName(32643);
inline const char* const IDC_SIZEWE = SystemCursorName(32644);
inline const char* const IDC_SIZENS = SystemCursorName(32645);
inline const char* const IDC_SIZEALL = SystemCursorName(32646);
inline const char* const IDC_NO = SystemCursorName(32648);
inline const char* const IDC_APPSTARTING = SystemCursorName(32650);

// A NULL instance gives a system cursor; any other asks the resource cursor loader.
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
HCURSOR SetCursor(HCURSOR cursor);  // the previous current cursor; NULL hides the cursor
HCURSOR GetCursor();
BOOL DestroyCursor(HCURSOR cursor);  // system and resource cursors are shared and stay
int ShowCursor(BOOL show);

// The logical position: updated from every mouse event, set by SetCursorPos, clamped by ClipCursor.
BOOL GetCursorPos(POINT* point);
// Warps the pointer and posts a WM_MOUSEMOVE at the new place to the window under it.
BOOL SetCursorPos(int x, int y);
// While set, every reported position is clamped into rect (screen coordinates, right and bottom
// outside) and mouse input goes to the window that holds it. NULL frees the cursor.
BOOL ClipCursor(const RECT* rect);
BOOL GetClipCursor(RECT* rect);

// For the resources module: a cursor from 0xAARRGGBB pixels (width * height, rows top down) with its
// hot spot, and the loader that LoadCursor asks for a module's cursor (returns the one it replaces).
HCURSOR CreateCursorFromPixels(int width, int height, const std::uint32_t* argb, int hotX, int hotY);
using ResourceCursorLoader = HCURSOR (*)(HINSTANCE instance, const char* name);
ResourceCursorLoader SetResourceCursorLoader(ResourceCursorLoader loader);
