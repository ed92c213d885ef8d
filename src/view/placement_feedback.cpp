// The placement feedback: the working plane under the cursor, the inverted outline that follows it
// snapped (stretched by a drag), the brake tools' rotate cursors and the datum jump.
#include "view/placement_feedback.h"

#include <cmath>
#include <cstring>

#include "document/operation_list.h"
#include "document/pattern.h"
#include "document/placement.h"
#include "document/snap.h"
#include "document/tool_list.h"
#include "kernel/curve3d.h"
#include "model/part_model.h"
#include "model/tool_outline.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "settings/colors.h"
#include "view/part_view.h"
#include "view/part_view_internal.h"
#include "view/render.h"
#include "view/surface.h"
#include "view/view_frame_links.h"
#include "view/view_setup.h"

// Shows where the chosen tool would land by drawing its outline inverted over the view, so that
// drawing the same thing again takes it away. A client point is cast onto the tool's working
// plane, snapped and compared with the last pixel; only then is the old outline erased and a new
// one drawn. Erasing works only with the very outline, point and normal last drawn, so gPlacing
// keeps them until then. The kept point, the drag's extent and the extent lock live in gPartView,
// which pasting and adding operations use too.
PlacingLinks gPlacingLinks = {};
PlacementFeedbackState gPlacing = {};

namespace {

constexpr double kDegree = 0.0174532925199433;
const Vec3 kFeedbackLock = {1, 1, -1};

int CurrentView() { return gViewFrameLinks.currentViewIndex ? gViewFrameLinks.currentViewIndex() : gView.subject.viewIndex; }

// The macros sign-extend the words, so a cursor left of or above the client area keeps its
// negative coordinates.
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

void FreeCurveList(List** list) {
  ListFreeWith(*list, [](void* c) { CurveFree(static_cast<Curve3D*>(c)); });
  *list = nullptr;
}

void ShowCoordinates(const Vec3* point) {
  if (gPlacingLinks.showSelectedPosition) gPlacingLinks.showSelectedPosition();
  if (!gPlacingLinks.showCoordinates) return;
  Vec3 relative;
  VecSub(point, &gPlacement.userOrigin, &relative);
  gPlacingLinks.showCoordinates(&relative, GetSnapMode() == 2);
}

}  // namespace

// R2_NOT flips the pixels under the line whatever the pen's color, so a repeat with equal
// arguments restores the picture, provided nothing else painted there in between.
void DrawInvertedOutline(HDC dc, const Curve3D* outline, const Vec3* point, const Vec3* normal) {
  if (!dc || !outline) return;
  HPEN pen = CreatePen(PS_DOT, 1, ColorSlots[kColorPartBackground] & 0xFFFFFF);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  const int oldRop = SetROP2(dc, R2_NOT);
  HDC oldDc = SetDrawDC(dc);
  DrawCursorMark(outline, point, normal);
  SetDrawDC(oldDc);
  SetROP2(dc, oldRop);
  // The pen has to leave the DC before it is deleted.
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void PlacementFeedbackReset() {
  // The outlines go first, because zeroing the state would lose the pointers to them.
  CurveFree(gPlacing.currentOutline);
  FreeCurveList(&gPlacing.dragOutlines);
  FreeCurveList(&gPlacing.drawnDragOutlines);
  CurveFree(gPlacing.pasteTool.outline);
  if (gPlacing.brakeCursor) DestroyCursor(gPlacing.brakeCursor);
  gPlacing = {};
}

// Takes the low half of the top byte: a shape word of 0x25000000 gives class 5.
unsigned ExtentClassOf(const ToolRecord* tool) { return tool ? (tool->tool.shapeWord >> 24) & 0xFu : 0; }

int CursorToModelPoint(int x, int y, const Vec3* toolDirection, Vec3* point, Vec3* normal, double* offset) {
  const POINT pixel = {x, y};
  Vec3 onView, eye;
  if (!ViewToModel(&pixel, &onView) || !GetViewNormal(&eye)) return 0;
  // The plane faces against the tool: direction (0, 0, -1) gives normal (0, 0, 1) and the stock
  // thickness as offset, while (0, 0, 1) gives normal (0, 0, -1) and offset 0.
  VecNegate(toolDirection, normal);
  // The tool coming from above works on the sheet's top face.
  *offset = toolDirection->x + toolDirection->y + toolDirection->z <= 0 ? gStock.thickness : 0.0;
  // Without an intersection, as when looking edge-on along the plane, the point on the view is
  // used and the call still succeeds.
  if (!IntersectLinePlane(&onView, normal, *offset, &eye, point)) *point = onView;
  return 1;
}

LPARAM CursorClientPoint(HWND window) {
  POINT p = {0, 0};
  GetCursorPos(&p);
  ScreenToClient(window, &p);
  // The casts keep negative coordinates intact: -5 is packed as 0xFFFB, which PointOf reads back
  // as -5.
  return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

WPARAM CurrentMouseKeys() {
  WPARAM keys = 0;
  if (GetKeyState(VK_SHIFT) < 0) keys |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) keys |= MK_CONTROL;
  if (gPartView.buttonDown) keys |= MK_LBUTTON;
  return keys;
}

int CursorOverPartView(HWND window) {
  POINT p;
  // A window lying over the view counts as outside, even with the cursor within the view's
  // rectangle.
  if (!window || !GetCursorPos(&p) || WindowFromPoint(p) != window) return 0;
  RECT r;
  GetClientRect(window, &r);
  ScreenToClient(window, &p);
  return PtInRect(&r, p) ? 1 : 0;
}

bool FeedbackPoint(LPARAM lParam, const ToolRecord* tool, int erase, Vec3* point, Vec3* normal) {
  double offset = 0;
  const POINT px = PointOf(lParam);
  return !erase && tool && CursorToModelPoint(px.x, px.y, &tool->direction, point, normal, &offset);
}

bool FeedbackPixelMoved(const Vec3* point, POINT* last, int* known, int force) {
  POINT pixel = {0, 0};
  ModelToView(point, &pixel);
  // Snapping sends many cursor positions to one point; comparing pixels spares the erase and
  // redraw for them.
  const bool moved = !*known || pixel.x != last->x || pixel.y != last->y;
  if (!moved && !force) return false;
  *known = force ? 0 : 1;
  *last = pixel;
  return true;
}

// Returns whether an outline is on the screen afterwards. Erasing, a point off the plane and a
// cursor outside the view all end in the last block, which removes the outline.
int DrawPlacementFeedback(HWND window, HDC dc, WPARAM keys, LPARAM point, ToolRecord* tool, int erase, int force) {
  PartViewState& v = gPartView;
  PlacementFeedbackState& s = gPlacing;
  Vec3 p = v.keptPoint, normal = {0, 0, 1};
  const bool mapped = FeedbackPoint(point, tool, erase, &p, &normal);
  if (mapped) {
    // Once a drag has locked the extent, the raw point is kept here and snapped further down, in a
    // frame at the kept point.
    if (!v.extentLock) {
      SetSnapFrame(&gPlacement.userOrigin, &normal, 0.0, &kFeedbackLock);
      SnapPoint(&p);
    }
    if (keys & MK_LBUTTON) {
      const unsigned cls = ExtentClassOf(tool);
      const unsigned kind = gPattern.current.kind;
      if (cls == 0 && kind < 3) {
        p = v.keptPoint;  // nothing to stretch: the outline stays where the button went down
      } else if (!VecEqual(&p, &v.keptPoint)) {
        Vec3 lock = kFeedbackLock;
        // For pattern kinds below 3, class 1 stretches with the lock (1, 0, -1) and class 2 with
        // (0, 1, -1); other classes keep both components.
        if (kind < 3 && cls == 1) lock.y = 0;
        if (kind < 3 && cls == 2) lock.x = 0;
        const unsigned saved = SetSnapMode(cls >= 4 || kind == 5 || kind == 6 ? 2 : 1);
        // The frame sits where the button went down and is turned with the tool, so the stretch is
        // snapped along the tool's own axes.
        SetSnapFrame(&v.keptPoint, &normal, tool->rotation, &lock);
        SnapPoint(&p);
        VecSub(&p, &v.keptPoint, &v.extent);
        v.extentLock = 1;
        // Snap mode and frame are shared state, so the drag's settings are undone before anything
        // else snaps.
        SetSnapMode(saved);
        SetSnapFrame(&gPlacement.userOrigin, &normal, 0.0, &kFeedbackLock);
      }
    }
    if (!v.ctrlRotate) SetRotateCursor(GetModuleHandle(nullptr), tool, (keys & MK_SHIFT) != 0);
  }
  if (mapped && CursorOverPartView(window)) {
    if (!FeedbackPixelMoved(&p, &s.lastPixel, &s.pixelKnown, force)) return v.feedbackShown;
    // This must come before the outline is freed and before drawnPoint and drawnNormal change, or
    // the old lines would stay on the screen.
    if (v.feedbackShown) DrawInvertedOutline(dc, s.currentOutline, &s.drawnPoint, &s.drawnNormal);
    v.feedbackShown = 0;
    CurveFree(s.currentOutline);
    s.currentOutline = nullptr;
    // A stretched outline is built anew at the kept point, which stays put as the anchor.
    // Otherwise the kept point follows the cursor and the tool's cached outline is copied there.
    if (v.extentLock) {
      Vec3 extent = v.extent;
      s.currentOutline = BuildToolOutline(tool, &extent, &v.keptPoint, nullptr);
    } else {
      v.keptPoint = p;
      if (!tool->outline) tool->outline = BuildToolOutline(tool, nullptr, nullptr, nullptr);
      s.currentOutline = tool->outline ? CloneCurveTranslated(tool->outline, &p) : nullptr;
    }
    if (!s.currentOutline) return 0;  // no outline for the tool: nothing is shown
    s.drawnPoint = p;
    s.drawnNormal = normal;
    DrawInvertedOutline(dc, s.currentOutline, &s.drawnPoint, &s.drawnNormal);
    ShowCoordinates(&p);
    v.feedbackShown = 1;
    return 1;
  }
  {
    if (v.feedbackShown) DrawInvertedOutline(dc, s.currentOutline, &s.drawnPoint, &s.drawnNormal);
    v.feedbackShown = 0;
    CurveFree(s.currentOutline);
    s.currentOutline = nullptr;
    // Forgetting the pixel makes the outline appear again even if the cursor comes back to the
    // same spot.
    s.pixelKnown = 0;
  }
  return 0;
}

void RedrawPlacementFeedback() {
  HWND window = gPartView.window;
  if (!window || PartViewMode() != kPromptPositionOperation) return;
  if (CurrentTool.toolCode == 0) return;
  // The tool as it stands now (turned, mirrored, its datum stepped); the direction stays.
  CurveFree(CurrentTool.outline);
  // The outline on the screen is a separate curve in gPlacing, so replacing the tool's cached one
  // does not disturb the erase. The draw is forced because the shape changed while the pixel may
  // not have.
  CurrentTool.outline = BuildToolOutline(&CurrentTool, nullptr, nullptr, nullptr);
  DrawPlacementFeedback(window, gPartView.windowDc, CurrentMouseKeys(), CursorClientPoint(window), &CurrentTool, 0, 1);
}

// The erase flag keeps the point from being mapped, so the zero keys and point passed here have no
// effect.
void ErasePlacementFeedback() {
  // Only the placing mode shows the tool's outline (pasting shows the drag outlines instead).
  if (gPartView.window && PartViewMode() == kPromptPositionOperation)
    DrawPlacementFeedback(gPartView.window, gPartView.windowDc, 0, 0, &CurrentTool, 1, 0);
}

void SetRotateCursor(HINSTANCE instance, ToolRecord* tool, int mirror) {
  PartViewState& v = gPartView;
  if (!tool || !CursorOverPartView(v.window)) return;
  HCURSOR previous = gPlacing.brakeCursor;
  if (tool->toolCode >= 20400 && tool->toolCode < 20499) {
    // The sectors expect a rotation within half a turn either way: -90 falls in sector 3, but 270
    // would fall in sector 2.
    const double r = tool->rotation;
    // The sectors, starting with the one about 0 degrees and going round positively.
    int sector = (r >= -45 && r < 45) ? 0 : (r >= 45 && r < 135) ? 1 : (r >= 135 || r < -135) ? 2 : 3;
    const int view = CurrentView();
    // These two views move the sector on by half a turn: rotation 90 is sector 1 with plain cursor
    // 111, but here sector 3 with cursor 110.
    if (view == kViewBack || view == kViewLeft) sector = (sector + 2) % 4;
    static const int kMirrored[4] = {107, 108, 109, 106}, kPlain[4] = {112, 111, 113, 110};
    const int id = mirror ? kMirrored[sector] : kPlain[sector];
    gPlacing.brakeCursor = LoadCursor(instance, MAKEINTRESOURCE(id));
    ShowViewCursor(gPlacing.brakeCursor ? gPlacing.brakeCursor : v.placingCursor);
  } else {
    gPlacing.brakeCursor = nullptr;
    ShowViewCursor(v.placingCursor);
  }
  if (previous && previous != gPlacing.brakeCursor) DestroyCursor(previous);
}

void WarpCursorToOperation(HWND window, const Vec3* point, ToolRecord* tool, int forward) {
  const std::uint32_t datum = tool->size.datumInUse;
  if (datum != 1 && datum != 2) return;
  const std::int32_t* offsets = datum == 1 ? tool->size.datumA : tool->size.datumB;
  // Datum offsets are stored in units of 0.0001 and point the other way: 50000 becomes -5.
  const double ax = -offsets[0] * 0.0001, ay = -offsets[1] * 0.0001;
  const double c = std::cos(tool->rotation * kDegree), sn = std::sin(tool->rotation * kDegree);
  const double fx = ax * c - ay * sn, fy = ax * sn + ay * c;
  Vec3 origin, x, y, offset = {0, 0, 0};
  // Only the axes are used, so the jump follows whichever snap frame was set last.
  GetSnapFrame(&origin, &x, &y);
  const unsigned cls = ExtentClassOf(tool);
  // Classes 4 and above measure datum B from the operation itself: the cursor stays on the point.
  if (!(cls >= 4 && datum == 2)) {
    VecScale(&x, fx, &offset);
    VecAddScaled(&offset, &y, fy, &offset);
  }
  double k = forward ? 2.0 : -2.0;
  if (cls >= 4 && cls <= 6 && datum == 1) k = forward ? 1.0 : -1.0;
  Vec3 target;
  // With offsets (50000, 0) and rotation 90, the turned offset is (0, -5); forward with factor 2
  // moves the cursor 10 against the frame's y axis, and backward moves it 10 along it.
  VecAddScaled(point, &offset, k, &target);
  POINT p;
  if (ModelToView(&target, &p)) {
    ClientToScreen(window, &p);
    SetCursorPos(p.x, p.y);
  }
  if (cls) gPartView.extentLock = forward;
}
