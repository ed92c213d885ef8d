// Operations in the part view: their marker rectangles for picking, the reference markers drawn
// over the image (inverting, so that drawing again erases), the marked references and the status texts.
#pragma once
#include "document/operation_list.h"
#include "platform/types.h"

// Slots 0 to 5: the selected operation's six references; 6 the primary mark; 7 the alternate mark.
inline constexpr int kMarkerSlots = 8;
inline constexpr int kAllReferenceSlots = -1;

struct MarkerState {
  int count[kMarkerSlots];        // markers shown in the slot (0 to 2)
  POINT points[kMarkerSlots][2];  // where: the start's marker, then the end's
  bool drawn[kMarkerSlots][2];    // false where a lower slot already showed a marker at the point
  RECT stockRect;                 // the stock's marker rectangle, set by the view
  ListNode* lastPick;             // the last hover result of PickOperation or PickStock
  ListNode* highlighted;          // the operation (or the stock) whose highlight is shown
  bool highlightShown;
};
extern MarkerState gMarkers;
void MarkerStateReset();  // tests

void SetMarkerRect(RECT* rect, int x, int y);  // the 11 x 11 box about the point
// Redraws the markers of one slot (or all six reference slots): shown ones are erased first
// unless keepShown or keepShown2, and unless eraseOnly the slot's markers are drawn anew.
void DrawOperationMarkers(HDC dc, ListNode* node, int slot, int keepShown, int eraseOnly, int keepShown2);
void MarkReference(HDC dc, int which);       // 1 primary, 2 alternate: the selected operation
void ClearReferenceMark(HDC dc, int which);
// The operation under a client point among those whose marker is on screen; the smallest marker
// wins, a near tie goes to the start nearer to the eye. Updates the hover highlight.
ListNode* PickOperation(HWND window, POINT client, const List* list);
int PickStock(HWND window, POINT client);
void ShowOperationStatus(ListNode* node);
// Moves the highlight to the node (null only erases). 1 when the view was repainted from its image.
int HighlightOperation(HDC dc, ListNode* node, int eraseOnly, int keepScreen, int keepMarkers);
// Tab-style stepping through the list and the stock; Ctrl adds or removes instead of replacing.
void SelectNextOperation(int forward);
// Selects every operation whose marker lies inside the rectangle (its right and bottom edges outside).
bool SelectOperationsInRect(const RECT* rect);
