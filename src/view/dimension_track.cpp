// The dimensions under the cursor (value, second arrow, handles) and the drag of the second arrow
// to a new reference: its feedback drawn inverted, its cursor, the mirrored drag with Shift.
#include <cmath>

#include "model/face_pick.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "view/dimension_view.h"
#include "view/part_view.h"
#include "view/view_setup.h"

namespace {

HDC ViewDc(HWND window) { return window ? GetDC(window) : nullptr; }

// Hits are tested in list order, so where rectangles overlap the earlier dimension wins.
template <typename Hit>
ListNode* FirstHit(Hit hit) {
  for (ListNode* n = ListHead(gDims.list); n; n = n->next)
    if (hit(static_cast<DimensionRecord*>(n->data))) return n;
  return nullptr;
}

}  // namespace

ListNode* HitTestDimensionText(HWND, POINT point) {
  // The rectangle is the one DrawValue stored at the last drawing, so a hit follows what was last
  // painted; a centred dimension's value cannot be picked.
  return FirstHit([&](const DimensionRecord* d) { return !d->centred && PtInRect(&d->textRect, point); });
}

ListNode* HitTestDimensionArrow(HWND, POINT point) {
  return FirstHit([&](const DimensionRecord* d) { return PtInRect(&d->secondArrow, point) != 0; });
}

int HitTestDimensionHandle(POINT point, int* slot) {
  for (int k = 0; k < 3; ++k) {
    if (gDims.slots[k].shown && PtInRect(&gDims.slots[k].rect, point)) {
      if (slot) *slot = k == 2 ? 0 : k;
      return 1;
    }
  }
  if (slot) *slot = 3;
  return 0;
}

int SetDimensionDragMode(HWND window, std::uint32_t mode) {
  DimensionRecord* d = gDims.dragged;
  if (!d || !d->draggable || d->dragMode == mode) return 0;
  HDC dc = ViewDc(window);
  // Erase before the vectors change: feedback drawn inverted vanishes only when the same pixels
  // are drawn again. Nothing is redrawn here, so the caller has to draw the dimension in its new
  // mode.
  DrawDimension(dc, d, 0);
  Vec3 n;
  if (VecNormalize(&d->fourthVector, &n)) {
    Reflect(&d->measuringDirection, &n, &d->measuringDirection);
    Reflect(&d->lineNormal, &n, &d->lineNormal);
  }
  d->dragMode = mode;
  if (dc) ReleaseDC(window, dc);
  return 1;
}

void TrackDimensionDrag(HWND window, POINT point, ListNode* node, int eraseFirst, int dragKind) {
  HDC dc = ViewDc(window);
  if (!dc) return;
  if (node) {
    auto* d = static_cast<DimensionRecord*>(node->data);
    gDims.dragged = d;
    gDims.dragKind = dragKind;
    // Lift the whole clip so this dimension's own value area can be repainted, then shut out the
    // values of the other shown dimensions so the feedback cannot run over them.
    SelectClipRgn(dc, nullptr);
    for (ListNode* n = ListHead(gDims.list); n; n = n->next) {
      const auto* other = static_cast<const DimensionRecord*>(n->data);
      if (other != d && other->shown)
        ExcludeClipRect(dc, other->textRect.left, other->textRect.top, other->textRect.right, other->textRect.bottom);
    }
    // The order matters: with shown still set this paints the dimension out in the background
    // colour; once it is cleared, the next drawing inverts and can be undone by repeating it.
    DrawDimension(dc, d, 0);
    d->shown = 0;
    DrawDimension(dc, d, 1);
    Vec3 tip;
    VecAddScaled(&d->measuredPoint, &d->measuringDirection, d->secondOffset, &tip);
    POINT p;
    if (ModelToView(&tip, &p)) {
      ClientToScreen(window, &p);
      SetCursorPos(p.x, p.y);
    }
    ReleaseDC(window, dc);
    return;
  }
  DimensionRecord* d = gDims.dragged;
  if (!d) {
    ReleaseDC(window, dc);
    return;
  }
  // This must come before the geometry below is updated, for the same reason as in
  // SetDimensionDragMode.
  if (eraseFirst || dragKind < 0) DrawDimension(dc, d, 0);
  if (dragKind < 0) {
    ReleaseDC(window, dc);
    return;
  }
  Vec3 onView, view;
  if (ViewToModel(&point, &onView) && GetViewNormal(&view)) {
    Vec3 at;
    if (IntersectLinePlane(&onView, &d->extensionDirection, d->planeOffset, &view, &at)) {
      if (d->polar) {
        Vec3 m;
        VecSub(&at, &d->firstPoint, &m);
        if (VecNormalize(&m, &m)) d->measuringDirection = m;
      }
      // The arrow sits secondOffset beyond the measured point, so the offset is taken back off:
      // with an offset of 2 and the cursor at 10 along the direction, the measured point becomes 8
      // and the arrow is drawn at 10.
      VecAddScaled(&at, &d->measuringDirection, -d->secondOffset, &d->measuredPoint);
      VecSub(&d->measuredPoint, &d->firstPoint, &d->measuredMinusFirst);
    }
  }
  DimensionDropFace(window, point);
  double value = LinearDimensionValue(d);
  // The sign moves into flipped and the value stays a magnitude: -3.5 gives flipped 1 and value
  // 3.5.
  d->flipped = value < 0.0;
  d->value = std::fabs(value);
  DrawDimension(dc, d, 1);
  ReleaseDC(window, dc);
}

ListNode* DimensionDropFace(HWND window, POINT point) {
  if (!gDims.dragged) return nullptr;
  return HitTestStockFace(window, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)),
                          &gDims.dragged->measuringDirection, 1);
}

void SetDimensionDragCursor(ListNode* node) {
  const auto* d = node ? static_cast<const DimensionRecord*>(node->data) : gDims.dragged;
  // The diagonal cursor stays for a direction parallel to neither view axis, or when there is no
  // dimension or view frame.
  const char* shape = IDC_SIZENWSE;
  Vec3 u, v;
  if (d && GetViewFrame(nullptr, &u, &v)) {
    if (VecParallel(&d->measuringDirection, &u))
      shape = IDC_SIZEWE;
    else if (VecParallel(&d->measuringDirection, &v))
      shape = IDC_SIZENS;
  }
  SetCursor(LoadCursor(nullptr, shape));
}
