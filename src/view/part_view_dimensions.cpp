// The part view's dimension branches: what a dimension under the cursor means on hover, press and
// release (the drag of its second arrow, the in-place editor), and closing the editor.
#include "document/operation_list.h"
#include "document/operation_marks.h"
#include "document/operation_drop.h"
#include "document/reference_drop.h"
#include "model/face_pick.h"
#include "model/part_model.h"
#include "platform/cursor.h"
#include "platform/input.h"
#include "platform/message.h"
#include "platform/window.h"
#include "view/dimension_view.h"
#include "view/part_view.h"
#include "view/part_view_internal.h"
#include "view/view_setup.h"

namespace {

// The WORD casts keep the low 16 bits, so a negative coordinate survives packing: x = -5 goes in
// as 0xFFFB, and GET_X_LPARAM reads it back as -5.
LPARAM Packed(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

bool OverEditedValue(POINT p) {
  ListNode* n = HitTestDimensionText(nullptr, p);
  return n && IsEditedDimension(static_cast<const DimensionRecord*>(n->data));
}

}  // namespace

// The first hit wins, in the order arrow, text, handle, and sets both cursor and mode. When 0 is
// returned neither has been set, and the caller goes on to operations and the stock.
int HoverDimension(HWND window, POINT p) {
  if (ListNode* arrow = HitTestDimensionArrow(window, p)) {
    SetDimensionDragCursor(arrow);
    ShowViewCursor(GetCursor());
    SetPartViewMode(kPromptDimensionArrow);
    return 1;
  }
  if (HitTestDimensionText(window, p)) {
    ShowViewCursor(gPartView.ibeamCursor);
    SetPartViewMode(kPromptModifyDimension);
    return 1;
  }
  int slot = 3;
  if (gOps.selected && HitTestDimensionHandle(p, &slot)) {
    ShowViewCursor(gPartView.sizeCursor);
    SetPartViewMode(kPromptModifyOperation);
    return 1;
  }
  return 0;
}

int PressDimension(HWND window, POINT p, bool ctrl) {
  ClearDraggedDimension();
  if (ListNode* arrow = HitTestDimensionArrow(window, p)) {
    // A refused press still returns 1; with 0 PartViewLeftDown would go on to select whatever lies
    // under the arrow.
    if (RefusePressWhileRebuilding()) return 1;
    SetPartViewMode(kPromptDragDimension);
    SetDimensionDragCursor(arrow);
    ShowViewCursor(GetCursor());
    TrackDimensionDrag(window, p, arrow, 0, ctrl ? 1 : 0);
    return 1;
  }
  if (ListNode* text = HitTestDimensionText(window, p)) {
    if (gOps.selected == kStockNode && RefusePressWhileRebuilding()) return 1;
    // PartViewLeftDown has clipped the cursor to the client area by now. Editing is no drag, so
    // the clip is lifted at once.
    FreeCursor();
    ShowViewCursor(gPartView.ibeamCursor);
    SetPartViewMode(kPromptEditDimension);
    BeginDimensionEdit(window, text);
    return 1;
  }
  return 0;
}

int CloseDimensionEditor() { return EndDimensionEdit(gPartView.windowDc); }

void MoveDraggedDimension(HWND window, WPARAM keys, POINT p) {
  // Shift is read afresh on each move, before the drag is tracked. The key handlers send a mouse
  // move when Shift changes, so a resting mouse follows it too.
  SetDimensionDragMode(window, (keys & MK_SHIFT) ? 1 : 0);
  TrackDimensionDrag(window, p, nullptr, 1, gDims.dragKind);
}

void KeepArrowOffEditedValue(POINT p) {
  if (!OverEditedValue(p)) ShowViewCursor(gPartView.arrowCursor);
}

// Only a press on another dimension's value acts here. A press elsewhere does nothing until
// ReleaseWhileEditing, which tries to close the editor.
void PressWhileEditing(HWND window, POINT p) {
  ListNode* text = HitTestDimensionText(window, p);
  if (text && !IsEditedDimension(static_cast<const DimensionRecord*>(text->data))) BeginDimensionEdit(window, text);
}

void ReleaseWhileEditing(HWND window, POINT p) {
  if (OverEditedValue(p) || !CloseDimensionEditor()) return;
  SetPartViewMode(kPromptModifyDimension);
  // The move carries no keys, so it cannot start a selection window. It lets the hover code choose
  // cursor and mode for what now lies under the point.
  SendMessage(window, WM_MOUSEMOVE, 0, Packed(p));
}

// A drop on an operation: the one beyond a tangent edge of the top or bottom face (with the side
// of its bend), else the one whose marker is under the point, becomes the reference.
static void DropOnOperation(HWND window, const ModelFace* face, POINT p, std::uint32_t point, std::uint32_t axis, WPARAM keys) {
  std::uint16_t side = 0;
  ListNode* target = face ? PickTangentOperation(face, Packed(p), 0, &side) : nullptr;
  if (!target) {
    // The side belongs to a tangent edge, so a marker pick must not carry one over from the search
    // that failed.
    side = 0;
    target = PickOperation(window, p, OperationList);
  }
  if (!target) return;
  DropRay ray = {};
  if (!ViewToModel(&p, &ray.point) || !GetViewNormal(&ray.direction)) return;
  ray.folded = gView.subject.unfolded ? 0 : 1;
  if (gOps.selected == kStockNode)
    ReferenceStockDimension(window, target, static_cast<int>(axis), &ray, side);
  else
    ReferenceByDrop(window, target, static_cast<int>(point), static_cast<int>(axis), keys, &ray, side);
}

void DropDimension(HWND window, POINT p, WPARAM keys) {
  std::uint32_t point = 0, axis = 0;
  Vec3 direction = {0, 0, 0};
  // The drag's data is fetched before the tracking call below, and is cleared only after the
  // reference has been made.
  const int dragged = GetDraggedDimension(&point, &axis, &direction);
  TrackDimensionDrag(window, p, nullptr, 0, -1);
  if (dragged) {
    ListNode* face = HitTestStockFace(window, Packed(p), &direction, 0);
    const auto* f = face ? static_cast<const ModelFace*>(face->data) : nullptr;
    // A stock face other than top or bottom becomes the reference itself. Over those two, or off
    // the stock, an operation is looked for instead.
    if (f && f->faceId != StockFaceTop && f->faceId != StockFaceBottom) {
      if (gOps.selected == kStockNode)
        SetStockDimensionReference(window, face, static_cast<int>(axis), static_cast<int>(axis));
      else
        ReferenceStockEdgeByDrop(window, face, static_cast<int>(point), static_cast<int>(axis), keys);
    } else {
      DropOnOperation(window, f, p, point, axis, keys);
    }
  }
  ClearDraggedDimension();
}
