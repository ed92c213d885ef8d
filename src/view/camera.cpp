// The view camera's record and math: creation for the eight kinds of view, the projection rows and
// their inverse, the pixel scale, zoom to fit, and mapping points to pixels and back.
#include "view/camera.h"

#include <cmath>
#include <utility>

#include "kernel/alloc.h"
#include "view/surface.h"

// Keeps a camera's projection rows, inverse and pixel scale in step with its centre, half-axes and
// window. The creators all end in ViewCameraNew, and both creation and the setters go through
// ViewCameraUpdate into ViewCameraComputeMap, the one place that writes those derived values.
// Projecting and mapping back only read them, so a direct write to the centre, an axis or the
// window has no effect until an update. An update may lengthen u or v, so the axes read back can
// be longer than those set.
static int AllFinite(const double* values, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(values[i])) return 0;
  return 1;
}

// Recomputes the projection rows, their inverse and the pixel scale from the centre, the half-axes
// and the window, then lengthens the half-axis of the direction that had slack, so that the window
// shows at least the requested rectangle and a circle facing the viewer stays round. Nothing of the
// camera changes when it fails.
static int ViewCameraComputeMap(ViewCamera* cam) {
  double ex = DeviceExtentX(), ey = DeviceExtentY();
  if (std::fabs(ex) <= gTolDist || std::fabs(ey) <= gTolDist) return 0;
  double aspect = GetSurfaceAspect();
  // Written as !(x > 0) so that NaN is refused along with zero and negative values; the window
  // halves are tested the same way.
  if (!(aspect > 0)) return 0;
  const double* w = cam->window;
  double hw = (w[2] - w[0]) / 2, hh = (w[3] - w[1]) / 2;
  if (!(hw > gTolDist) || !(hh > gTolDist)) return 0;

  // These pointers look into the camera itself, so its u and v may be scaled only after everything
  // that reads them is done.
  const Vec3 *u = &cam->u, *v = &cam->v, *c = &cam->centre;
  double uu = VecDot(u, u), vv = VecDot(v, v), uv = VecDot(u, v);
  // This equals uu * vv times the squared sine of the angle between the axes, so the test below
  // depends on that angle and not on the zoom.
  double d = uu * vv - uv * uv;
  // Axes that span no plane (or are not finite) have no projection.
  if (!(d > gTolBase * uu * vv)) return 0;

  // With |u| = 10, |v| = 5, hw = hh = 0.5 and aspect 1 these are 20 and 10. The width binds, sx
  // becomes 1 and sy 0.5, and both rows end up with the same 0.05 view units per model unit.
  double sx = std::sqrt(uu) / hw, sy = aspect * std::sqrt(vv) / hh;
  if (sy < sx) {
    sy = sy / sx;
    sx = 1;
  } else {
    sx = sx / sy;
    sy = 1;
  }
  // Dual axes: u*.u = 1, u*.v = 0, v*.v = 1, v*.u = 0. Every camera the system makes has u and v
  // perpendicular, where the duals are u / |u|^2 and v / |v|^2 and the inverse below (written with
  // u and v themselves) is exact; for skew axes only the forward map would be.
  Vec3 us, vs, t;
  VecScale(VecAddScaled(VecScale(u, vv, &us), v, -uv, &us), 1 / d, &us);
  VecScale(VecAddScaled(VecScale(v, uu, &vs), u, -uv, &vs), 1 / d, &vs);

  double row[2][4], inverse[3][3];
  VecScale(&us, sx * hw, &t);
  row[0][0] = t.x, row[0][1] = t.y, row[0][2] = t.z;
  // Sends the centre to hw, without the window origin, which ViewCameraProjectNormal adds itself
  // while the camera is unlocked.
  row[0][3] = hw - VecDot(&us, c) * sx * hw;
  // The minus sign is needed because v points up while view y grows downwards.
  VecScale(&vs, -sy * hh, &t);
  row[1][0] = t.x, row[1][1] = t.y, row[1][2] = t.z;
  row[1][3] = hh + VecDot(&vs, c) * sy * hh;

  double cx = (w[0] + w[2]) / 2, cy = (w[1] + w[3]) / 2;
  // The inverse expects view coordinates that include the window origin, hence cx and cy in its
  // constants: (cx, cy) gives the centre, and hw further right adds u / sx, the lengthened
  // half-axis.
  double fu = 1 / (sx * hw), fv = 1 / (sy * hh);
  const double ui[3] = {u->x, u->y, u->z}, vi[3] = {v->x, v->y, v->z}, ci[3] = {c->x, c->y, c->z};
  for (int i = 0; i < 3; ++i) {
    inverse[i][0] = ui[i] * fu;
    inverse[i][1] = -vi[i] * fv;
    inverse[i][2] = ci[i] - ui[i] * fu * cx + vi[i] * fv * cy;
  }
  // The pixel scale (ViewCameraScale): about a quarter pixel in model units.
  double sum = 0;
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 3; ++k) sum += std::fabs(row[r][k]);
  // In the example sum is 0.1, so device extents of 1000 by 1000 give 0.005, a quarter of the 0.02
  // model units that one pixel covers.
  double scale = 1 / ((ex + ey) * sum);

  // All results are still in locals, so an overflow or a bad division is caught here before the
  // first write to the camera.
  if (!AllFinite(&row[0][0], 8) || !AllFinite(&inverse[0][0], 9) || !std::isfinite(scale)) return 0;
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 4; ++k) cam->row[r][k] = row[r][k];
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) cam->inverse[i][k] = inverse[i][k];
  cam->pixelScale = scale;
  // Neither factor exceeds 1, so an axis can only grow. In the example v goes from 5 to 10, and a
  // second update finds both directions equal and changes nothing.
  VecScale(&cam->u, 1 / sx, &cam->u);
  VecScale(&cam->v, 1 / sy, &cam->v);
  return 1;
}

ViewCamera* ViewCameraUpdate(ViewCamera* cam) {
  if (!cam) return nullptr;
  double* w = cam->window;
  // Exchanged corners are put in order first, because ViewCameraComputeMap refuses a width or
  // height that is not positive.
  if (w[0] > w[2]) std::swap(w[0], w[2]);
  if (w[1] > w[3]) std::swap(w[1], w[3]);
  cam->lastPoint = cam->centre;
  return ViewCameraComputeMap(cam) ? cam : nullptr;
}

// The caller owns the result and releases it with ViewCameraFree. The record is cleared before it
// is filled, so a new camera starts unlocked.
ViewCamera* ViewCameraNew(const Vec3* centre, const Vec3* u, const Vec3* v, double xmin, double ymin, double xmax,
                          double ymax, std::uint16_t flag1, std::uint16_t flag2) {
  auto* cam = static_cast<ViewCamera*>(AllocMemory(sizeof(ViewCamera)));
  if (!cam) return nullptr;
  *cam = ViewCamera{};
  cam->centre = *centre;
  cam->u = *u;
  cam->v = *v;
  cam->window[0] = xmin, cam->window[1] = ymin, cam->window[2] = xmax, cam->window[3] = ymax;
  cam->flags[0] = flag1, cam->flags[1] = flag2;
  if (!ViewCameraUpdate(cam)) {
    FreeMemory(cam);
    return nullptr;
  }
  return cam;
}

static ViewCamera* NewWithAxes(double cx, double cy, double cz, const Vec3& u, const Vec3& v, double xmin,
                               double ymin, double xmax, double ymax, std::uint16_t f1, std::uint16_t f2) {
  Vec3 c = {cx, cy, cz};
  return ViewCameraNew(&c, &u, &v, xmin, ymin, xmax, ymax, f1, f2);
}

// Right is +x and up is +y, so the normal u x v is +z.
ViewCamera* ViewCameraNewTop(double cx, double cy, double cz, double w, double h, double xmin, double ymin,
                             double xmax, double ymax, std::uint16_t f1, std::uint16_t f2) {
  return NewWithAxes(cx, cy, cz, {w / 2, 0, 0}, {0, h / 2, 0}, xmin, ymin, xmax, ymax, f1, f2);
}

// Right is +x and up is +z, which makes the normal -y.
ViewCamera* ViewCameraNewFront(double cx, double cy, double cz, double w, double h, double xmin, double ymin,
                               double xmax, double ymax, std::uint16_t f1, std::uint16_t f2) {
  return NewWithAxes(cx, cy, cz, {w / 2, 0, 0}, {0, 0, h / 2}, xmin, ymin, xmax, ymax, f1, f2);
}

// Right is +y and up is +z, which makes the normal +x.
ViewCamera* ViewCameraNewSide(double cx, double cy, double cz, double w, double h, double xmin, double ymin,
                              double xmax, double ymax, std::uint16_t f1, std::uint16_t f2) {
  return NewWithAxes(cx, cy, cz, {0, w / 2, 0}, {0, 0, h / 2}, xmin, ymin, xmax, ymax, f1, f2);
}

ViewCamera* ViewCameraNewIsometric(double cx, double cy, double cz, double w, double h, double xmin, double ymin,
                                   double xmax, double ymax, std::uint16_t f1, std::uint16_t f2) {
  // The two directions are perpendicular (-1 + 1 + 0 = 0) and their cross product is (2, -2, 2),
  // so the viewer stands towards +x, -y and +z.
  double a = w * 0.3535533905932738;  // w/2 along (1, 1, 0)/sqrt(2)
  double b = h * 0.5 / std::sqrt(6.0);  // h/2 along (-1, 1, 2)/sqrt(6)
  return NewWithAxes(cx, cy, cz, {a, a, 0}, {-b, b, 2 * b}, xmin, ymin, xmax, ymax, f1, f2);
}

ViewCamera* ViewCameraNewLookAt(const Vec3* c, const Vec3* e, const Vec3* up, double w, double h, double xmin,
                                double ymin, double xmax, double ymax, std::uint16_t f1, std::uint16_t f2) {
  Vec3 d, u, v;
  VecSub(e, c, &d);
  // Must come before the next step, which divides by the squared length of d.
  if (IsZeroDist(d.x) && IsZeroDist(d.y) && IsZeroDist(d.z)) return nullptr;
  // Removes from up its part along d. For up (0, 0, 1) and d (0, -5, 0) v stays (0, 0, 1) and v x
  // d is (5, 0, 0), the axes of the front view; the distance drops out when u is normalized.
  VecAddScaled(up, &d, -VecDot(up, &d) / VecDot(&d, &d), &v);
  if (!VecNormalize(&v, &v)) return nullptr;
  VecCross(&v, &d, &u);
  if (!VecNormalize(&u, &u)) return nullptr;
  VecScale(&u, w / 2, &u);
  VecScale(&v, h / 2, &v);
  return ViewCameraNew(c, &u, &v, xmin, ymin, xmax, ymax, f1, f2);
}

void ViewCameraFree(ViewCamera* cam) { FreeMemory(cam); }

void ViewCameraLock(ViewCamera* cam) {
  if (cam) ++cam->lockCount;
}

// Extra unlocks stop at 0: projection tests for exactly 0, so a negative count would act as a
// lock.
void ViewCameraUnlock(ViewCamera* cam) {
  if (cam && cam->lockCount > 0) --cam->lockCount;
}

// Reports the size after lengthening: a camera created 20 by 10 in a square window at aspect 1
// gives 20 by 20.
void ViewCameraSize(const ViewCamera* cam, double* w, double* h) {
  if (w) *w = 2 * VecLength(&cam->u);
  if (h) *h = 2 * VecLength(&cam->v);
}

static void RescaleAxis(Vec3* axis, double size) {
  if (!(size > gTolBase)) return;  // a size at or below the tolerance (or NaN) leaves the axis alone
  double len = VecLength(axis);
  if (len > 0) VecScale(axis, size / 2 / len, axis);
}

// Shrinking one direction alone has no lasting effect. From 20 by 20 in a square window at aspect
// 1, a width of 10 is stretched back to 20 by the update, so zooming in needs both sizes.
ViewCamera* ViewCameraSetSize(ViewCamera* cam, double w, double h) {
  RescaleAxis(&cam->u, w);
  RescaleAxis(&cam->v, h);
  return ViewCameraUpdate(cam);
}

void ViewCameraGetCentre(const ViewCamera* cam, Vec3* out) { *out = cam->centre; }

ViewCamera* ViewCameraSetCentre(ViewCamera* cam, const Vec3* centre) {
  cam->centre = *centre;
  return ViewCameraUpdate(cam);
}

void ViewCameraGetAxes(const ViewCamera* cam, Vec3* centre, Vec3* u, Vec3* v) {
  if (centre) *centre = cam->centre;
  if (u) *u = cam->u;
  if (v) *v = cam->v;
}

// A NULL argument keeps the current value. The new values are stored before the update, so after a
// NULL result they stand beside the old projection.
ViewCamera* ViewCameraSetAxes(ViewCamera* cam, const Vec3* centre, const Vec3* u, const Vec3* v) {
  if (centre) cam->centre = *centre;
  if (u) cam->u = *u;
  if (v) cam->v = *v;
  return ViewCameraUpdate(cam);
}

ViewCamera* ViewCameraZoomToFit(ViewCamera* cam, const BBox3* box, double border) {
  VecMidpoint(&box->min, &box->max, &cam->centre);
  const Vec3 *u = &cam->u, *v = &cam->v;
  double uu = VecDot(u, u), vv = VecDot(v, v), uv = VecDot(u, v);
  double d = uu * vv - uv * uv;
  const double ext[3] = {std::fabs(box->max.x - box->min.x), std::fabs(box->max.y - box->min.y),
                         std::fabs(box->max.z - box->min.z)};
  const double ui[3] = {u->x, u->y, u->z}, vi[3] = {v->x, v->y, v->z};
  double sxSum = 0, sySum = 0;
  // Adds up the box's full extent along each axis, measured in half-axes and still multiplied by
  // d.
  for (int i = 0; i < 3; ++i) {
    sxSum += std::fabs(ui[i] * vv - vi[i] * uv) * ext[i];
    sySum += std::fabs(vi[i] * uu - ui[i] * uv) * ext[i];
  }
  // With half-axes of 10 along x and y and a box 40 by 10, the sums over d are 4 and 1, so s is 2
  // at border 1 and the half-width becomes 20. A box with no extent across the view makes s 0, and
  // the update then returns NULL.
  double s = border * 0.5 / d * std::fmax(sxSum, sySum);
  VecScale(&cam->u, s, &cam->u);
  VecScale(&cam->v, s, &cam->v);
  return ViewCameraUpdate(cam);
}

int ViewCameraNormal(const ViewCamera* cam, Vec3* out) {
  Vec3 n;
  VecCross(&cam->u, &cam->v, &n);
  return VecNormalize(&n, out);
}

void ViewCameraProjectNormal(const Vec3* p, ViewCamera* cam, Vec2* out) {
  const double(*r)[4] = cam->row;
  out->x = r[0][0] * p->x + r[0][1] * p->y + r[0][2] * p->z + r[0][3];
  out->y = r[1][0] * p->x + r[1][1] * p->y + r[1][2] * p->z + r[1][3];
  // For a window from 0.5 to 1 the centre lands on 0.75 when unlocked and on 0.25 while locked.
  if (cam->lockCount == 0) {
    out->x += cam->window[0];
    out->y += cam->window[1];
  }
  cam->lastPoint = *p;
}

void ViewCameraProjectPoint(const Vec3* p, ViewCamera* cam, POINT* out) {
  Vec2 view;
  ViewCameraProjectNormal(p, cam, &view);
  NormalToDevicePoint(&view, out);
}

// Undoes the unlocked projection, whatever the lock count. Depth is lost in projecting, so a model
// point off the view plane comes back as its image on that plane.
void ViewCameraPixelToPlane(const POINT* pixel, const ViewCamera* cam, Vec3* out) {
  Vec2 view;
  DeviceToNormalPoint(pixel, &view);
  const double(*m)[3] = cam->inverse;
  out->x = m[0][0] * view.x + m[0][1] * view.y + m[0][2];
  out->y = m[1][0] * view.x + m[1][1] * view.y + m[1][2];
  out->z = m[2][0] * view.x + m[2][1] * view.y + m[2][2];
}

// Starts with a move, so each call draws its own line whatever the pen position was.
void ViewCameraDrawPolyline(const Vec3* points, int count, ViewCamera* cam) {
  if (count < 2) return;
  Vec2 view;
  ViewCameraProjectNormal(&points[0], cam, &view);
  DrawMoveToNormal(&view);
  for (int i = 1; i < count; ++i) {
    ViewCameraProjectNormal(&points[i], cam, &view);
    DrawLineToNormal(&view);
  }
}
