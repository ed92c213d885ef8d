// Snap grid and construction frame. A spacing or angle step that is not a positive finite number
// leaves its coordinates unrounded, and a point at the frame origin snaps to the origin in polar form.
#include "document/snap.h"

#include <cmath>

#include "settings/environment.h"
#include "settings/settings_links.h"

namespace {

constexpr double kDegPerRad = 57.29577951308231;
// The initialiser is positional, so its order must follow SnapState. Each step stands beside its
// own half, so a new default spacing or angle means changing both numbers of the pair.
constexpr SnapState kSnapInitial = {
    {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}}, {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
    {1, 1, 1}, {0, 0, 0}, 1, 0.25, 0.125, 15.0 / kDegPerRad, 7.5 / kDegPerRad};

// SnapPoint converts through the two matrices and not through the axes, so a change of origin or
// axes takes effect only after this call.
void RebuildMatrices() {
  XformFromFrame(&gSnap.origin, &gSnap.xAxis, &gSnap.yAxis, &gSnap.frame);
  if (!XformInvert(&gSnap.frame, &gSnap.inverse)) XformIdentity(&gSnap.inverse);
}

// Nearest multiple of the step, halves away from zero. The quotient stays a double: a 32-bit
// integer would overflow for far points and tiny steps.
double RoundTo(double c, double step, double half) {
  // Written as a negated comparison so that a NaN step, for which every comparison is false, also
  // returns the coordinate unchanged.
  if (!(step > 0.0) || !std::isfinite(step)) return c;
  // With step 0.25 and half 0.125, 0.375 gives 0.5 / 0.25 = 2 and so 0.5, while -0.375 gives -0.5.
  // The half must belong to the same step.
  const double q = (c >= 0.0 ? c + half : c - half) / step;
  return std::trunc(q) * step;
}

// The setting is read at each call, so switching it acts on the next point without touching gSnap.
// A step and its half must switch on the same condition, because RoundTo combines them.
double LengthStep() { return GetSnapOn() ? gSnap.spacing : 0.0001; }
double LengthHalf() { return GetSnapOn() ? gSnap.halfSpacing : 0.00005; }
double AngleStep() { return GetSnapOn() ? gSnap.angleStep : 0.01; }
double AngleHalf() { return GetSnapOn() ? gSnap.halfAngleStep : 0.005; }

}  // namespace

SnapState gSnap = kSnapInitial;

void SnapReset() { gSnap = kSnapInitial; }

void LinkSnapToSettings() {
  // The previous mode is dropped here. A negative mode becomes a large unsigned value, which
  // SnapPoint treats as no snapping.
  gSettingsLinks.setSnapMode = [](int mode) { SetSnapMode(static_cast<unsigned>(mode)); };
  gSettingsLinks.setSnapSpacing = [](double inches) { SetSnapSpacing(inches); };
  gSettingsLinks.setSnapAngle = [](double degrees) { SetSnapAngle(degrees); };
}

void PlaneAxesFromNormal(const Vec3* normal, Vec3* u, Vec3* v) {
  Vec3 n;
  if (!VecNormalize(normal, &n)) n = {0, 0, 1};
  // A unit vector's components add up to 1 in absolute value only along an axis: (0.6, 0, 0.8)
  // gives 1.4. A normal along Z must not reach the cross product with Z below, which would vanish.
  if (std::fabs(VecNormL1(&n) - 1.0) <= gTolBase) {
    if (std::fabs(std::fabs(n.x) - 1.0) <= gTolBase) {
      VecSet(0, 1, 0, u);
      // Taking the sign of n.x keeps u, v and the normal right-handed for a normal along negative
      // X too.
      VecSet(0, 0, n.x, v);
    } else {
      Vec3 copy = n;
      PlaneAxes(&copy, u, v);
    }
  } else {
    const Vec3 z = {0, 0, 1};
    Vec3 a, b;
    VecCross(&z, &n, &a);
    VecCross(&n, &a, &b);
    *u = a;
    *v = b;
  }
  // In the oblique case both vectors are as long as the sine of the angle between the normal and
  // Z, so they need scaling. For (0.6, 0, 0.8) they become (0, 1, 0) and (-0.8, 0, 0.6).
  VecNormalize(u, u);
  VecNormalize(v, v);
}

void SetSnapFrame(const Vec3* origin, const Vec3* normal, double angleDeg, const Vec3* lock) {
  if (origin) {
    gSnap.origin = *origin;
    PlaneAxesFromNormal(normal, &gSnap.xAxis, &gSnap.yAxis);
  } else {
    VecZero(&gSnap.origin);
    VecSet(1, 0, 0, &gSnap.xAxis);
    VecSet(0, 1, 0, &gSnap.yAxis);
  }
  const double l[3] = {lock->x, lock->y, lock->z};
  for (int i = 0; i < 3; ++i) {
    // The comparisons are exact: a lock component such as 0.5 sets neither flag, and SnapPoint
    // then passes that coordinate through unchanged.
    gSnap.snapAxis[i] = l[i] == 1.0;
    gSnap.flattenAxis[i] = l[i] == 0.0;
  }
  if (angleDeg != 0.0) {
    const double a = angleDeg / kDegPerRad;
    Vec3 x, y;
    // Both turned axes go to temporaries and are stored together, so a failed rotation leaves the
    // unturned pair and not one axis of each.
    if (RotateVectorAboutAxis(&gSnap.xAxis, normal, a, &x) && RotateVectorAboutAxis(&gSnap.yAxis, normal, a, &y)) {
      gSnap.xAxis = x;
      gSnap.yAxis = y;
    }
  }
  RebuildMatrices();
}

// Moves the frame while keeping its axes and lock flags; the origin must not be null.
void SetSnapOriginAndUpdate(const Vec3* origin) {
  gSnap.origin = *origin;
  RebuildMatrices();
}

void GetSnapOrigin(Vec3* out) { *out = gSnap.origin; }

void GetSnapFrame(Vec3* origin, Vec3* x, Vec3* y) {
  *origin = gSnap.origin;
  *x = gSnap.xAxis;
  *y = gSnap.yAxis;
}

unsigned GetSnapMode() { return gSnap.mode; }

unsigned SetSnapMode(unsigned mode) {
  const unsigned previous = gSnap.mode;
  gSnap.mode = mode;
  return previous;
}

void SetSnapSpacing(double spacing) {
  gSnap.spacing = spacing;
  gSnap.halfSpacing = spacing * 0.5;
}

double GetSnapSpacing() { return gSnap.spacing; }

void SetSnapAngle(double degrees) {
  gSnap.angleStep = degrees / kDegPerRad;
  gSnap.halfAngleStep = gSnap.angleStep * 0.5;
}

// Converted back from radians, so the last digits can differ from the value that was set.
double GetSnapAngle() { return gSnap.angleStep * kDegPerRad; }

int SnapPoint(Vec3* point) {
  if (gSnap.mode != 1 && gSnap.mode != 2) return 1;
  Vec3 p;
  XformPoint(point, &gSnap.inverse, &p);
  if (gSnap.mode == 1) {
    double c[3] = {p.x, p.y, p.z};
    for (int i = 0; i < 3; ++i) {
      if (gSnap.snapAxis[i])
        c[i] = RoundTo(c[i], LengthStep(), LengthHalf());
      else if (gSnap.flattenAxis[i])
        c[i] = 0.0;
    }
    VecSet(c[0], c[1], c[2], &p);
  } else {
    double l = VecLength(&p);
    // This also keeps the division by the length below away from zero.
    if (l <= gTolDist) {
      *point = gSnap.origin;  // no direction to round at the origin
      return 1;
    }
    // The same three flags now govern distance, azimuth and angle from the frame's z axis, in that
    // order. The clamp keeps a quotient that rounding pushed just past 1 from making acos return
    // NaN.
    double s[3] = {l, VecAzimuth(&p), std::acos(std::fmax(-1.0, std::fmin(1.0, p.z / l)))};
    for (int i = 0; i < 3; ++i) {
      if (gSnap.snapAxis[i])
        s[i] = i == 0 ? RoundTo(s[i], LengthStep(), LengthHalf()) : RoundTo(s[i], AngleStep(), AngleHalf());
      else if (gSnap.flattenAxis[i])
        s[i] = 0.0;
    }
    VecFromSpherical(s[0], s[1], s[2], &p);
  }
  XformPoint(&p, &gSnap.frame, point);
  return 1;
}
