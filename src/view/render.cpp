// The part view's overlays drawn around the model: machine colours, the grid in the snap frame,
// the coordinate triad and the centroid marker, all in pixels from the live camera.
#include "view/render.h"

#include <cmath>
#include <cstring>

#include "records/document_records.h"
#include "document/snap.h"
#include "kernel/curve3d.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "settings/colors.h"
#include "settings/display.h"
#include "settings/store.h"
#include "view/surface.h"
#include "view/view_setup.h"
#include "resources/message_ids.h"

// Draws the grid, the triad and the centroid marker over the part picture. ComputeTriadVectors and
// ComputeGridSteps turn the camera into pixel offsets kept in gRender, and DrawTriad and the
// rectangular grid read them, so both must have run for the current camera before anything is
// drawn. The polar grid ignores the steps and projects its circles and spokes through the camera
// instead. The drawing routines put the DC's old pens and colours back before deleting their own,
// since GDI does not delete a selected object.
RenderState gRender;

static constexpr double kGridMaxSpacings = 200;

void RenderStateReset() { gRender = RenderState{}; }

// Bits outside the mask are ignored, so extra flags in kind do not change the colour.
COLORREF GetMachineKindColour(unsigned kind) {
  switch (kind & MachineKindMask) {
    case MachineBrake: return ColorSlots[kColorBrakeOperations];
    case MachinePunch: return ColorSlots[kColorPunchOperations];
    case MachineDrill: return ColorSlots[kColorDrillOperations];
    default: return ColorSlots[kColorPartEdges];
  }
}

// The camera's u and v need not have unit length. One that cannot be normalized becomes zero,
// which collapses the offsets built from it to 0.
static void UnitAxes(const ViewCamera* cam, Vec3* u, Vec3* v) {
  if (!VecNormalize(&cam->u, u)) VecZero(u);
  if (!VecNormalize(&cam->v, v)) VecZero(v);
}

void ComputeTriadVectors(HDC dc, const ViewCamera* cam) {
  Vec3 u, v;
  UnitAxes(cam, &u, &v);
  double px = GetDeviceCaps(dc, LOGPIXELSX), py = GetDeviceCaps(dc, LOGPIXELSY);
  const double ux[3] = {u.x, u.y, u.z}, vy[3] = {v.x, v.y, v.z};
  // Component k of u and v is the share of world axis k seen across and up the screen. At 96 dpi
  // with u = (1,0,0) and v = (0,1,0), X becomes (96,0), Y (0,96) and Z (0,0). The y value counts
  // upwards, so DrawTriad subtracts it.
  for (int k = 0; k < 3; ++k) gRender.triad[k] = {SaturatePixel(ux[k] * px), SaturatePixel(vy[k] * py)};
}

void ComputeGridSteps(HDC, const ViewCamera* cam, double width, double height) {
  Vec3 u, v, origin, axis[2];
  UnitAxes(cam, &u, &v);
  GetSnapFrame(&origin, &axis[0], &axis[1]);
  RECT client = {0, 0, 0, 0};
  if (gDrawSurface.window) GetClientRect(gDrawSurface.window, &client);
  double spacing = GetGridSpacing();
  // Pixels per grid spacing: a view 20 wide in a client area of 801 pixels with spacing 0.5 gives
  // 0.5 * 800 / 20 = 20. A width or height that is not positive gives 0 instead of a division by
  // zero.
  double fx = width > 0 ? spacing * (client.right - 1) / width : 0;
  // Negative for a normal window, because pixel rows grow downwards while v points up.
  double fy = height > 0 ? spacing * (1 - client.bottom) / height : 0;
  for (int k = 0; k < 2; ++k) gRender.gridStep[k] = {VecDot(&axis[k], &u) * fx, VecDot(&axis[k], &v) * fy};
}

static void BoxCorner(const BBox3* b, int k, Vec3* out) {
  // Bits 0, 1 and 2 of k choose max over min for x, y and z, so 0 to 7 visits all eight corners; 5
  // is max x, min y, max z.
  VecSet(k & 1 ? b->max.x : b->min.x, k & 2 ? b->max.y : b->min.y, k & 4 ? b->max.z : b->min.z, out);
}

// The index range of grid lines along one snap axis that covers the box, two spacings wider on
// each side.
static void GridRange(const BBox3* box, const Vec3* axis, const Vec3* origin, double spacing, int* lo, int* hi) {
  // All corners are measured along the axis, as the snap frame may be turned against the box.
  // Distances from -3 to 7 with spacing 1 give lines -5 to 9.
  double a0 = VecDot(axis, origin), mn = 0, mx = 0;
  for (int k = 0; k < 8; ++k) {
    Vec3 p;
    BoxCorner(box, k, &p);
    double a = VecDot(axis, &p) - a0;
    if (k == 0 || a < mn) mn = a;
    if (k == 0 || a > mx) mx = a;
  }
  *lo = SaturateInt(mn / spacing) - 2;
  *hi = SaturateInt(mx / spacing) + 2;
}

static void PixelLine(HDC dc, double x0, double y0, double x1, double y1) {
  MoveToEx(dc, SaturatePixel(x0), SaturatePixel(y0), nullptr);
  LineTo(dc, SaturatePixel(x1), SaturatePixel(y1));
}

static void DrawRectangularGrid(HDC dc, const BBox3* box, const Vec3* origin, const Vec3* x, const Vec3* y,
                                double spacing) {
  int i0, i1, j0, j1;
  GridRange(box, x, origin, spacing, &i0, &i1);
  GridRange(box, y, origin, spacing, &j0, &j1);
  POINT p0;
  // Only the origin is projected; every line end is then reached by adding whole grid steps in
  // pixels. The sums stay in doubles until PixelLine, so rounding does not build up across the
  // grid.
  ModelToView(origin, &p0);
  const Vec2 &gx = gRender.gridStep[0], &gy = gRender.gridStep[1];
  // Lines along the snap x axis, one for each step in y; the second loop draws those along y.
  for (int j = j0; j <= j1; ++j) {
    double sx = p0.x + j * gy.x + i0 * gx.x, sy = p0.y + j * gy.y + i0 * gx.y;
    PixelLine(dc, sx, sy, sx + (i1 - i0) * gx.x, sy + (i1 - i0) * gx.y);
  }
  for (int i = i0; i <= i1; ++i) {
    double sx = p0.x + i * gx.x + j0 * gy.x, sy = p0.y + i * gx.y + j0 * gy.y;
    PixelLine(dc, sx, sy, sx + (j1 - j0) * gy.x, sy + (j1 - j0) * gy.y);
  }
}

// Circles of every whole number of spacings about the origin in the snap plane, and radial lines
// every 5 degrees from the outer circle inwards: those on multiples of 90 degrees reach the origin,
// of 30 stop one spacing short of it, of 15 two, the others three.
static void DrawPolarGrid(HDC dc, const BBox3* box, const Vec3* origin, const Vec3* x, const Vec3* y,
                          double spacing) {
  int rings = SaturateInt(std::fmax(VecDistance(&box->max, origin), VecDistance(&box->min, origin)) / spacing) + 2;
  Vec3 normal;
  VecCross(x, y, &normal);
  for (int k = 1; k <= rings; ++k) {  // the ring of radius 0 is the origin itself
    Curve3D* circle = CircleCurve(origin, k * spacing, &normal);
    // Without a curve the rest of the grid is given up, spokes included.
    if (!circle) return;
    DrawPartViewCurve(dc, circle, nullptr, nullptr, nullptr);
    CurveFree(circle);
  }
  double outer = rings * spacing;
  for (int deg = 0; deg < 360; deg += 5) {
    // The tests run from the coarsest multiple down: 90 gives 0, 60 one spacing, 45 two and 5
    // three. This keeps the spokes from crowding together near the origin.
    double inner = deg % 90 == 0 ? 0 : deg % 30 == 0 ? spacing : deg % 15 == 0 ? 2 * spacing : 3 * spacing;
    double a = deg * kPi / 180;
    Vec3 dir, p, q;
    VecAddScaled(VecScale(x, std::cos(a), &dir), y, std::sin(a), &dir);
    POINT s, e;
    ModelToView(VecAddScaled(origin, &dir, outer, &p), &s);
    ModelToView(VecAddScaled(origin, &dir, inner, &q), &e);
    MoveToEx(dc, s.x, s.y, nullptr);
    LineTo(dc, e.x, e.y);
  }
}

int DrawGrid(HDC dc, const BBox3* modelBox) {
  if (!gView.camera || !modelBox) return 0;
  Vec3 origin, x, y;
  GetSnapFrame(&origin, &x, &y);
  // A copy, because taking in the snap origin must not enlarge the caller's box.
  BBox3 box = *modelBox;
  BoxExtend(&box, &origin);
  double spacing = GetGridSpacing();
  // A diagonal of 50 with spacing 0.25 gives 200 and is still drawn; spacing 0.2 gives 250 and is
  // refused.
  double spacings = VecDistance(&box.min, &box.max) / spacing;
  // Written so that a spacing or a box that is not a number counts as too dense.
  if (!(spacings <= kGridMaxSpacings)) {
    if (!gRender.gridWarningShown) {
      // Set before the message appears, so a repaint that arrives while it is up does not report
      // the same thing again.
      gRender.gridWarningShown = 1;
      ShowErrorMessage(kGridTooDenseText);
    }
    return 0;
  }
  gRender.gridWarningShown = 0;

  HPEN pen = CreatePen(PS_DOT, 1, ColorSlots[kColorGrid]);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // In opaque mode the gaps of the dotted pen are filled with the background colour set next.
  int oldMode = SetBkMode(dc, OPAQUE);
  COLORREF oldBk = SetBkColor(dc, ColorSlots[kColorPartBackground]);
  if (GetSnapMode() == 2)
    DrawPolarGrid(dc, &box, &origin, &x, &y, spacing);
  else
    DrawRectangularGrid(dc, &box, &origin, &x, &y, spacing);
  SetBkColor(dc, oldBk);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  return 1;
}

void DrawTriad(HDC dc) {
  if (!gView.camera) return;
  Vec3 origin, x, y;
  GetSnapFrame(&origin, &x, &y);
  POINT p;
  ModelToView(&origin, &p);
  int polar = GetSnapMode() == 2;
  static const char* const kLabels[3] = {"X", "Y", "Z"};
  static const char* const kPolarLabels[2] = {"0\xB0", "90\xB0"};

  HPEN pen = CreatePen(PS_SOLID, gRender.lineWidth + 2, ColorSlots[kColorGrid]);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  COLORREF oldText = SetTextColor(dc, ColorSlots[kColorGrid]);
  COLORREF oldBk = SetBkColor(dc, ColorSlots[kColorPartBackground]);
  for (int k = 0; k < 3; ++k) {
    const POINT& d = gRender.triad[k];
    MoveToEx(dc, p.x, p.y, nullptr);
    LineTo(dc, p.x + d.x, p.y - d.y);
    // In polar mode the first two arms carry angles instead of X and Y; the third stays Z.
    const char* label = polar && k < 2 ? kPolarLabels[k] : kLabels[k];
    // The label sits a tenth of the arm's length beyond its tip, so it moves in with a
    // foreshortened arm.
    TextOut(dc, SaturatePixel(p.x + 1.1 * d.x), SaturatePixel(p.y - 1.1 * d.y), label,
            static_cast<int>(std::strlen(label)));
  }
  SetBkColor(dc, oldBk);
  SetTextColor(dc, oldText);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void DrawCentroidMarker(HDC dc, const Vec3* centroid) {
  POINT c;
  // A centroid that cannot be projected gets no marker.
  if (!ModelToView(centroid, &c)) return;
  const LONG r = 8;
  COLORREF colour = ColorSlots[kColorCentroidMarker];
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // The empty brush leaves the circle as an outline. The brush returned here is the DC's own, to
  // be put back at the end.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Ellipse(dc, c.x - r, c.y - r, c.x + r, c.y + r);
  SelectObject(dc, brush);
  // The upper right and the lower left quarter; a pie runs counterclockwise from its start radial.
  Pie(dc, c.x - r, c.y - r, c.x + r, c.y + r, c.x + r, c.y, c.x, c.y - r);
  Pie(dc, c.x - r, c.y - r, c.x + r, c.y + r, c.x - r, c.y, c.x, c.y + r);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}
