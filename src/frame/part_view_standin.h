// What the frame calls of the part view window (MDI client, the "PartView" child, its picture),
// standing in until the part view's own module is in the tree; the names and meanings are its.
#pragma once
#include "platform/types.h"

HWND CreateMDIClient(HWND frame);
void LayoutMDIClient(HWND frame);
HWND CreatePartView(const char* title);
LRESULT PartViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
int RefreshPartImage(int repaint, int rectangles);
void RegisterPartViewLinks();
