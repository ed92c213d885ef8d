// Single curves in the part view: lines as one stroke, screen-aligned ellipses of circular arcs as
// one device arc, everything else tessellated through the camera; and the full-screen crosshair.
#include <algorithm>
#include <cmath>

#include "document/snap.h"
#include "kernel/curve3d.h"
#include "platform/gdi.h"
#include "settings/display.h"
#include "view/render.h"
#include "view/surface.h"
#include "view/view_setup.h"

static POINT Pixel(const Vec3& p) {
  POINT q;
  ViewCameraProjectPoint(&p, gView.camera, &q);
  return q;
}

// A circular arc whose ellipse on the screen has its axes along the screen's: its plane is not
// seen edge-on and its normal lies across the camera's u or v axis. Drawn with one device arc,
// counterclockwise on the screen from the start when the arc turns towards the viewer.
static int DrawArcAsEllipse(HDC dc, const Curve3D* curve, const CurvePosition* a, const CurvePosition* b, POINT s,
                            POINT e) {
  Vec3 centre, normal, viewNormal, u, v;
  double radius;
  if (!CurveArcInfo(curve, &centre, &radius, &normal, nullptr)) return 0;
  if (!GetViewFrame(&viewNormal, &u, &v) || !VecNormalize(&u, &u) || !VecNormalize(&v, &v)) return 0;
  double facing = VecDot(&normal, &viewNormal);
  double nu = VecDot(&normal, &u), nv = VecDot(&normal, &v);
  if (!(radius < gView.viewHeight) || IsZeroDist(facing) || !(IsZeroDist(nu) || IsZeroDist(nv))) return 0;

  // The ellipse's box: the circle's extent r along the screen axis the normal lies across, and
  // r x cos(tilt) along the other (for an arc facing the viewer both are r).
  double fu = 1, fv = 1;
  if (!IsZeroDist(nu))
    fu = facing;
  else
    fv = facing;
  Vec3 d, c0, c1;
  VecAddScaled(VecScale(&u, radius * fu, &d), &v, radius * fv, &d);
  POINT p0 = Pixel(*VecSub(&centre, &d, &c0)), p1 = Pixel(*VecAdd(&centre, &d, &c1));
  // The device leaves out a box's right and bottom edges: grow it so the extreme pixels are drawn.
  LONG left = std::min(p0.x, p1.x), right = std::max(p0.x, p1.x) + 1;
  LONG top = std::min(p0.y, p1.y), bottom = std::max(p0.y, p1.y) + 1;

  int closed = b->t - a->t >= 2 - gTolBase;
  if (!closed && s.x == e.x && s.y == e.y) {
    // Ends on one pixel: a device arc would draw the whole ellipse; draw the dot it is.
    MoveToEx(dc, s.x, s.y, nullptr);
    LineTo(dc, s.x + 1, s.y);
    return 1;
  }
  if (facing > 0)
    Arc(dc, left, top, right, bottom, s.x, s.y, e.x, e.y);
  else
    Arc(dc, left, top, right, bottom, e.x, e.y, s.x, s.y);
  return 1;
}

int DrawPartViewCurve(HDC dc, const Curve3D* curve, const CurvePosition* from, const CurvePosition* to, RECT* rect) {
  if (!gView.camera || !curve || !dc) return 0;
  // Tessellated pieces go to the current drawing surface: make it this dc while drawing.
  HDC previous = SetDrawDC(dc);
  CurvePosition a = from ? *from : curve->start, b = to ? *to : curve->end;
  Vec3 p0, p1;
  CurvePointAt(curve, &a, &p0);
  CurvePointAt(curve, &b, &p1);
  POINT s = Pixel(p0), e = Pixel(p1);
  if (curve->type == kCurveLine) {
    MoveToEx(dc, s.x, s.y, nullptr);
    LineTo(dc, e.x, e.y);
  } else if (curve->type != kCurveArc || !DrawArcAsEllipse(dc, curve, &a, &b, s, e)) {
    ViewCameraDrawCurve(curve, &a, &b, gView.camera);
  }
  if (rect) *rect = {std::min(s.x, e.x), std::min(s.y, e.y), std::max(s.x, e.x), std::max(s.y, e.y)};
  SetDrawDC(previous);
  return 1;
}

void DrawCursorMark(const Curve3D* curve, const Vec3* point, const Vec3* normal) {
  HDC dc = gDrawSurface.dc;
  if (!gView.camera || !dc) return;
  if (point) gRender.cursorPoint = *point;
  if (gDisplay.fullScreenCrosshair && normal) {
    Vec3 n = *normal, axis[2];
    PlaneAxesFromNormal(&n, &axis[0], &axis[1]);
    for (const Vec3& a : axis) {
      Vec3 p, q;
      POINT s = Pixel(*VecAddScaled(&gRender.cursorPoint, &a, -100, &p));
      POINT e = Pixel(*VecAddScaled(&gRender.cursorPoint, &a, 100, &q));
      MoveToEx(dc, s.x, s.y, nullptr);
      LineTo(dc, e.x, e.y);
    }
  }
  if (curve) DrawPartViewCurve(dc, curve, nullptr, nullptr, nullptr);
}
