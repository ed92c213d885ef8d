// Reference markers, marks, picking and status texts of operations in the part view.
// Markers use the not-XOR raster mode twice (background, then colour), so a second draw restores the image.
#include "document/operation_marks.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <cstring>

#include "document/document_links.h"
#include "model/endpoints.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "settings/colors.h"

// Draws the start and end markers of eight slots and keeps in gMarkers each client point and
// whether it was drawn, so that erasing repeats the same strokes at the same places. Data runs
// from slot to operation, to its two model points, through modelToClient to the screen. A slot is
// erased before it is filled again, because filling overwrites the stored points. Picking does not
// use those points: it tests marker rectangles in logical coordinates and hands the result, hit or
// miss, to SetHover.
MarkerState gMarkers = {};

void MarkerStateReset() { gMarkers = {}; }

// For x = 100 the box runs from 94 to 105; PtInRect leaves out the right and bottom edges, so 94
// to 104 are hit.
void SetMarkerRect(RECT* rect, int x, int y) { SetRect(rect, x - 6, y - 6, x + 5, y + 5); }

namespace {

// An operation's start and end as model points: its endpoints when it has them, else its placement.
int OperationPoints(const OperationRecord* op, Vec3 out[2]) {
  if (!op) return 0;
  // Both endpoints are needed: with only one, the whole pair comes from the placement. The result
  // is 0 or 2, never 1.
  if (op->startPoint && op->endPoint) {
    out[0] = op->startPoint->point;
    out[1] = op->endPoint->point;
    return 2;
  }
  if (!op->placement) return 0;
  out[0] = op->placement->startPos;
  out[1] = op->placement->endPos;
  return 2;
}

void DrawCross(HDC dc, int slot, POINT p) {
  RECT r;
  SetMarkerRect(&r, p.x, p.y);
  if (slot < 6) {
    MoveToEx(dc, r.left, r.top, nullptr);
    LineTo(dc, r.right, r.bottom);
    MoveToEx(dc, r.left, r.bottom, nullptr);
    LineTo(dc, r.right, r.top);
  } else {
    MoveToEx(dc, r.left, p.y, nullptr);
    LineTo(dc, r.right, p.y);
    MoveToEx(dc, p.x, r.top, nullptr);
    LineTo(dc, p.x, r.bottom);
  }
}

void DrawMarker(HDC dc, int slot, int which) {
  const POINT p = gMarkers.points[slot][which];
  // The two passes leave screen XOR background XOR colour: over plain background that is the
  // colour itself, and the same passes again give the old pixel back. Both colours must therefore
  // be the same at drawing and erasing.
  const int previousRop = SetROP2(dc, R2_NOTXORPEN);
  const COLORREF colours[2] = {ColorSlots[kColorPartBackground],
                               ColorSlots[which == 0 ? kColorPrimaryReference : kColorAlternateReference]};
  for (COLORREF c : colours) {
    HPEN pen = CreatePen(PS_SOLID, 2, c);
    HGDIOBJ old = SelectObject(dc, pen);
    DrawCross(dc, slot, p);
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  SetROP2(dc, previousRop);
}

// A marker at the same place as one of a lower slot already shown is drawn only once.
bool ShownBelow(int slot, POINT p) {
  for (int s = 0; s < slot; ++s)
    for (int i = 0; i < gMarkers.count[s]; ++i)
      if (gMarkers.points[s][i].x == p.x && gMarkers.points[s][i].y == p.y) return true;
  return false;
}

// Only what this slot drew is drawn again to erase it.
void EraseSlot(HDC dc, int slot) {
  for (int i = 0; i < gMarkers.count[slot]; ++i)
    if (gMarkers.drawn[slot][i]) DrawMarker(dc, slot, i);
  // The zero count makes DrawSlot start again at index 0; a slot has room for two points, and
  // filling it twice would run past them.
  gMarkers.count[slot] = 0;
}

const OperationRecord* SlotOperation(const OperationRecord* selected, int slot) {
  if (slot == 6) return OperationOf(gOps.primaryMark);
  if (slot == 7) return OperationOf(gOps.alternateMark);
  return selected ? OperationOf(selected->refNodes[slot]) : nullptr;
}

void DrawSlot(HDC dc, const OperationRecord* selected, int slot) {
  Vec3 model[2];
  const int n = OperationPoints(SlotOperation(selected, slot), model);
  if (!gDocumentLinks.modelToClient) return;
  for (int i = 0; i < n; ++i) {
    POINT p;
    if (!gDocumentLinks.modelToClient(&model[i], &p)) continue;
    const int k = gMarkers.count[slot]++;
    gMarkers.points[slot][k] = p;
    // A point covered by a lower slot still counts as shown, but EraseSlot must skip it: drawing
    // it there would paint a marker instead of removing one.
    gMarkers.drawn[slot][k] = !ShownBelow(slot, p);
    if (gMarkers.drawn[slot][k]) DrawMarker(dc, slot, k);
  }
}

void UpdateMarkCommands() {
  if (!gDocumentLinks.updateMarkCommands) return;
  const bool primary = gMarkers.count[6] > 0, alternate = gMarkers.count[7] > 0;
  gDocumentLinks.updateMarkCommands(primary && gOps.primaryMark == gOps.selected,
                                    alternate && gOps.alternateMark == gOps.selected, primary || alternate);
}

void SetHover(ListNode* now) {
  // An unchanged result does nothing, so moving within one marker neither clears the pane nor
  // calls back again.
  if (now == gMarkers.lastPick) return;
  ListNode* previous = gMarkers.lastPick;
  gMarkers.lastPick = now;
  gOps.hover = now;
  if (gDocumentLinks.setStatusPane) gDocumentLinks.setStatusPane(3, "");
  if (gDocumentLinks.hoverChanged) gDocumentLinks.hoverChanged(previous, now);
}

POINT ToLogical(HWND window, POINT client) {
  HDC dc = GetDC(window);
  if (dc) {
    DPtoLP(dc, &client, 1);
    ReleaseDC(window, dc);
  }
  return client;
}

}  // namespace

void DrawOperationMarkers(HDC dc, ListNode* node, int slot, int keepShown, int eraseOnly, int keepShown2) {
  const OperationRecord* selected = OperationOf(node);
  const int first = slot == kAllReferenceSlots ? 0 : slot;
  const int last = slot == kAllReferenceSlots ? 5 : slot;
  if (first < 0 || last >= kMarkerSlots) return;
  bool redraw[kMarkerSlots] = {};
  for (int s = first; s <= last; ++s) {
    // A slot with markers is left alone while an empty one is still drawn: with keepShown, counts
    // of 2 and 0 keep slot 0 and fill slot 1.
    if (gMarkers.count[s] > 0 && (keepShown || keepShown2)) continue;
    EraseSlot(dc, s);
    redraw[s] = !eraseOnly;
  }
  // Lower slots first: a marker at the place of a lower slot's is drawn by that slot only.
  for (int s = first; s <= last; ++s)
    if (redraw[s]) DrawSlot(dc, selected, s);
  UpdateMarkCommands();
}

void MarkReference(HDC dc, int which) {
  if (which != 1 && which != 2) return;
  const int slot = which == 1 ? 6 : 7;
  EraseSlot(dc, slot);
  ListNode*& mark = which == 1 ? gOps.primaryMark : gOps.alternateMark;
  // Set before DrawSlot, which finds the operation through this mark. A selection that yields no
  // operation clears the mark, and the slot stays empty.
  mark = OperationOf(gOps.selected) ? gOps.selected : nullptr;
  if (mark) DrawSlot(dc, nullptr, slot);
  UpdateMarkCommands();
}

void ClearReferenceMark(HDC dc, int which) {
  if (which != 1 && which != 2) return;
  EraseSlot(dc, which == 1 ? 6 : 7);
  (which == 1 ? gOps.primaryMark : gOps.alternateMark) = nullptr;
  UpdateMarkCommands();
}

ListNode* PickOperation(HWND window, POINT client, const List* list) {
  const POINT p = ToLogical(window, client);
  Vec3 eye = {0, 0, 1};
  if (gDocumentLinks.viewDirection) gDocumentLinks.viewDirection(&eye);
  VecScale(&eye, 1000.0, &eye);
  ListNode* best = nullptr;
  double bestSize = 1000000.0, bestDistance = 100000.0;
  for (ListNode* n = ListHead(list); n; n = n->next) {
    const OperationRecord* op = OperationOf(n);
    if (!(op->flags & OpMarkerShown) || !PtInRect(&op->markerRect, p)) continue;
    const double w = op->markerRect.right - op->markerRect.left, h = op->markerRect.bottom - op->markerRect.top;
    const double size = w * w + h * h;
    Vec3 points[2];
    const double distance = OperationPoints(op, points) ? VecDistanceL1(&points[0], &eye) : 100000.0;
    // A marker about as small as the best one wins when its start lies nearer to the eye.
    if (size < bestSize || (size < bestSize + 3.0 && distance < bestDistance)) {
      best = n;
      // Keeping the smaller size stops the tolerance from creeping up: after 242 (11 x 11) a
      // nearer 244 wins, but 246 is then still held against 242 + 3 and loses.
      bestSize = size < bestSize ? size : bestSize;
      bestDistance = distance;
    }
  }
  SetHover(best);
  return best;
}

int PickStock(HWND window, POINT client) {
  const POINT p = ToLogical(window, client);
  const int hit = PtInRect(&gMarkers.stockRect, p) ? 1 : 0;
  // A miss also clears a hover that PickOperation has just set, so the order of the two calls
  // matters.
  SetHover(hit ? kStockNode : nullptr);
  return hit;
}

void ShowOperationStatus(ListNode* node) {
  if (!gDocumentLinks.setStatusPane) return;
  // Blanked first, so that the early returns and operations on other machines leave no text of an
  // earlier node.
  for (int pane : {2, 3, 5, 6}) gDocumentLinks.setStatusPane(pane, "");
  if (node == kStockNode) {
    gDocumentLinks.setStatusPane(2, "Stock");
    return;
  }
  const OperationRecord* op = OperationOf(node);
  if (!op || !op->placement) return;
  const PlacementRecord* r = op->placement;
  char text[21];
  std::snprintf(text, sizeof text, "%.16s", r->name);
  gDocumentLinks.setStatusPane(2, text);
  std::snprintf(text, sizeof text, "Rot: %6.1lf\xB0", r->rotation);
  gDocumentLinks.setStatusPane(3, text);
  if ((op->machineKind & MachineKindMask) == MachineBrake) {
    char small[11];
    // The angle shows the size and pane 6 the sign: z = -0.5 gives 45.00 and UP. Zero counts as
    // UP.
    std::snprintf(small, sizeof small, "%6.2f\xB0", std::fabs(r->direction.z) * 90.0);
    gDocumentLinks.setStatusPane(5, small);
    gDocumentLinks.setStatusPane(6, r->direction.z > 0.0 ? "DOWN" : "UP");
  }
}
