// The dimensions in the part view: drawing them (lines or arcs, arrowheads, the value, handles),
// hit tests, the drag of the second arrow, and the DimEdit popup that takes a typed value.
#pragma once
#include <cstdint>

#include "document/dimension.h"
#include "platform/types.h"

// Mode 1 arranges and draws the list (0 without a list or a camera); mode 0 only clears the clip.
int DrawDimensions(HDC dc, int mode);
// Mode 1 draws, 0 erases: copy mode while shown, inverting while not (drawing twice restores).
// 0 when the measuring direction lies along the view.
int DrawDimension(HDC dc, DimensionRecord* d, int mode);

// The node (of gDims.list) whose value, second arrow or handle holds the point (logical units).
ListNode* HitTestDimensionText(HWND window, POINT point);
ListNode* HitTestDimensionArrow(HWND window, POINT point);
// 1 when a shown handle holds the point; *slot gets 0 (the start and centred handles) or 1 (the
// end point's), 3 on a miss.
int HitTestDimensionHandle(POINT point, int* slot);

int SetDimensionDragMode(HWND window, std::uint32_t mode);
// With a node: the drag starts on it. Without: the drag follows the point. Drag kind -1 ends it
// (the feedback is erased, the dimension stays the dragged one until cleared).
void TrackDimensionDrag(HWND window, POINT point, ListNode* node, int eraseFirst, int dragKind);
void SetDimensionDragCursor(ListNode* node);
// The stock face a drag at the point would take as its reference, or null.
ListNode* DimensionDropFace(HWND window, POINT point);

// The in-place editor.
int BeginDimensionEdit(HWND window, ListNode* node);
int EndDimensionEdit(HDC dc);
LRESULT DimEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DimEditKeyHook(int code, WPARAM wParam, LPARAM lParam);
// Registers the "DimEdit" class (BeginDimensionEdit does it when the frame has not).
void RegisterDimEditClass(HINSTANCE instance);
// Whether the popup is open over this dimension (the same point index and axis).
bool IsEditedDimension(const DimensionRecord* d);
void DimEditStateReset();  // closes nothing; forgets the hook and texts (tests)
