// A dragged dimension dropped on a stock side face: the selected operation's axis (or the stock's
// length or width block) is measured from that stock edge from now on.
#pragma once
#include "kernel/list.h"
#include "platform/types.h"

// The selected operation's point and axis take the stock edge of the side face (3 to 6). 1 when
// the reference changed (one undo entry); 0 and nothing recorded otherwise. With Ctrl (keys
// MK_CONTROL) the point keeps its reference and the edge relation goes to the stock's dimension
// along the axis after the user confirms the stock change (its one entry).
int ReferenceStockEdgeByDrop(HWND window, ListNode* faceNode, int pointIndex, int axis, WPARAM keys);
// The stock's length block (face 3) or width block (face 5) measured from its own origin edge.
int SetStockDimensionReference(HWND window, ListNode* faceNode, int block, int axis);
