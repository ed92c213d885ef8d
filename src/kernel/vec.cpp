// Tolerances, the direction-to-angle rule and Vec3 arithmetic with the line, plane and axis
// constructions that the curve layers, the model and the view build on.
#include "kernel/vec.h"

#include <cmath>

namespace {
constexpr ToleranceState kStartTolerance = {1e-11, 1e-12, 1e-14};
}

ToleranceState gTolerance = kStartTolerance;
double& gTolDist = gTolerance.dist;
double& gTolBase = gTolerance.base;
double& gTolFine = gTolerance.fine;

void ToleranceReset() { gTolerance = kStartTolerance; }

// Distance and base scale together so that their ratio stays 10; the model calls this on every
// rebuild, and repeating it with one value must leave the bits unchanged.
void SetTolerance(double v) {
  gTolDist = gTolDist * v / gTolBase;
  gTolBase = v;
  gTolFine = v * 0.01;
}

double ToleranceRatio() { return gTolDist / gTolBase; }
int IsZeroDist(double x) { return std::fabs(x) <= gTolDist; }
int IsZero(double x) { return std::fabs(x) <= gTolBase; }

// The one place where directions become angles: near-axis directions snap to exact values, and a
// tiny negative angle stays negative rather than wrapping to just under 2*pi.
double AngleOf(double y, double x) {
  if (std::fabs(x) <= gTolDist) {
    if (std::fabs(y) <= gTolDist) return 0.0;
    return y > 0 ? kPi / 2 : 3 * kPi / 2;
  }
  if (std::fabs(y) <= gTolDist) return x > 0 ? 0.0 : kPi;
  double a = std::atan2(y, x);
  if (a < -gTolBase) a += 2 * kPi;
  return a;
}

Vec3* VecZero(Vec3* out) { *out = {0, 0, 0}; return out; }
Vec3* VecSet(double x, double y, double z, Vec3* out) { *out = {x, y, z}; return out; }
Vec3* VecCopy(const Vec3* s, Vec3* t) { *t = *s; return t; }
int VecIsZero(const Vec3* v) { return IsZeroDist(v->x) && IsZeroDist(v->y) && IsZeroDist(v->z); }
int VecEqual(const Vec3* a, const Vec3* b) {
  return IsZeroDist(a->x - b->x) && IsZeroDist(a->y - b->y) && IsZeroDist(a->z - b->z);
}
double VecDot(const Vec3* a, const Vec3* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

double VecComponent(const Vec3* v, int axis) { return axis == 0 ? v->x : (axis == 1 ? v->y : v->z); }
double* VecComponentPtr(Vec3* v, int axis) { return axis == 0 ? &v->x : (axis == 1 ? &v->y : &v->z); }
double VecLength(const Vec3* v) { return std::sqrt(VecDot(v, v)); }
double VecNormL1(const Vec3* v) { return std::fabs(v->x) + std::fabs(v->y) + std::fabs(v->z); }
double VecDistance(const Vec3* a, const Vec3* b) { Vec3 d; return VecLength(VecSub(a, b, &d)); }
double VecDistanceL1(const Vec3* a, const Vec3* b) { Vec3 d; return VecNormL1(VecSub(a, b, &d)); }
Vec3* VecAdd(const Vec3* a, const Vec3* b, Vec3* out) {
  *out = {a->x + b->x, a->y + b->y, a->z + b->z};
  return out;
}
Vec3* VecSub(const Vec3* a, const Vec3* b, Vec3* out) {
  *out = {a->x - b->x, a->y - b->y, a->z - b->z};
  return out;
}
Vec3* VecNegate(const Vec3* v, Vec3* out) { *out = {-v->x, -v->y, -v->z}; return out; }
Vec3* VecMidpoint(const Vec3* a, const Vec3* b, Vec3* out) {
  *out = {(a->x + b->x) * 0.5, (a->y + b->y) * 0.5, (a->z + b->z) * 0.5};
  return out;
}
Vec3* VecScale(const Vec3* v, double s, Vec3* out) { *out = {v->x * s, v->y * s, v->z * s}; return out; }
Vec3* VecAddScaled(const Vec3* p, const Vec3* v, double s, Vec3* out) {
  *out = {p->x + s * v->x, p->y + s * v->y, p->z + s * v->z};
  return out;
}
Vec3* VecCross(const Vec3* a, const Vec3* b, Vec3* out) {
  Vec3 r = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
  *out = r;
  return out;
}

// Dividing by the L1 sum first keeps the squared length of tiny or huge vectors in range.
int VecNormalize(const Vec3* v, Vec3* out) {
  double s = VecNormL1(v);
  if (s <= gTolBase) return 0;
  Vec3 q = {v->x / s, v->y / s, v->z / s};
  double len = VecLength(&q);
  *out = {q.x / len, q.y / len, q.z / len};
  return 1;
}

int VecParallel(const Vec3* a, const Vec3* b) {
  Vec3 c;
  VecCross(a, b, &c);
  double t = gTolBase * VecNormL1(a) * VecNormL1(b);
  return std::fabs(c.x) <= t && std::fabs(c.y) <= t && std::fabs(c.z) <= t;
}

double VecSinAngle(const Vec3* a, const Vec3* b) {
  Vec3 c;
  return VecLength(VecCross(a, b, &c)) / (VecLength(a) * VecLength(b));
}
double VecCosAngle(const Vec3* a, const Vec3* b) { return VecDot(a, b) / (VecLength(a) * VecLength(b)); }
double VecAngle(const Vec3* a, const Vec3* b) { return AngleOf(VecSinAngle(a, b), VecCosAngle(a, b)); }

// Rounding can push z/|v| just past 1; clamped so that an axis direction gives 0 or pi, not NaN.
double VecPolarAngle(const Vec3* v) {
  double c = v->z / VecLength(v);
  if (c > 1) c = 1;
  if (c < -1) c = -1;
  return std::acos(c);
}
double VecAzimuth(const Vec3* v) {
  if (IsZeroDist(v->x) && IsZeroDist(v->y)) return 0.0;
  return AngleOf(v->y, v->x);
}
void VecToSpherical(const Vec3* v, double* length, double* azimuth, double* polar) {
  if (length) *length = VecLength(v);
  if (azimuth) *azimuth = VecAzimuth(v);
  if (polar) *polar = VecPolarAngle(v);
}
Vec3* VecFromSpherical(double l, double a, double p, Vec3* out) {
  *out = {l * std::sin(p) * std::cos(a), l * std::sin(p) * std::sin(a), l * std::cos(p)};
  return out;
}
int OrthoEqualLength(const Vec3* a, const Vec3* b) {
  double aa = VecDot(a, a), bb = VecDot(b, b);
  double t = gTolBase * (aa + bb);
  return std::fabs(aa - bb) <= t && std::fabs(VecDot(a, b)) <= t;
}

double ProjectOnLine(const Vec3* a, const Vec3* b, const Vec3* p, Vec3* foot) {
  Vec3 d, q;
  VecSub(b, a, &d);
  VecSub(p, a, &q);
  double t = VecDot(&q, &d) / VecDot(&d, &d);
  if (foot) VecAddScaled(a, &d, t, foot);
  return t;
}
double PerpendicularToLine(const Vec3* a, const Vec3* b, const Vec3* p, Vec3* out) {
  Vec3 foot;
  double t = ProjectOnLine(a, b, p, &foot);
  VecSub(p, &foot, out);
  return t;
}
Vec3* ProjectOnPlane(const Vec3* p, const Vec3* n, double d, Vec3* out) {
  return VecAddScaled(p, n, d - VecDot(n, p), out);
}
int IntersectLinePlane(const Vec3* p, const Vec3* n, double d, const Vec3* direction, Vec3* out) {
  double s = VecDot(n, direction);
  if (std::fabs(s) <= gTolDist) return 0;
  VecAddScaled(p, direction, (d - VecDot(n, p)) / s, out);
  return 1;
}
int IntersectLinePlane0(const Vec3* p, const Vec3* n, const Vec3* direction, Vec3* out) {
  return IntersectLinePlane(p, n, 0.0, direction, out);
}
Vec3* Reflect(const Vec3* v, const Vec3* n, Vec3* out) { return VecAddScaled(v, n, -2 * VecDot(v, n), out); }

// u is the reflection of the x axis that takes it into the plane, so (u, w, n) is right-handed and
// n = +z gives the plain x and y axes.
int PlaneAxes(Vec3* n, Vec3* u, Vec3* w) {
  if (!VecNormalize(n, n)) return 0;
  double k = n->x / (1 + std::fabs(n->z));
  Vec3 r = {1 - n->x * k, -n->y * k, n->z < 0 ? n->x : -n->x};
  *u = r;
  if (w) VecCross(n, u, w);
  return 1;
}
int PlaneFrame(Vec3* n, double d, Vec3* origin, Vec3* u, Vec3* w) {
  if (IsZero(n->x) && IsZero(n->y) && IsZero(n->z)) return 0;
  VecScale(n, d / VecDot(n, n), origin);
  return PlaneAxes(n, u, w);
}

Vec3* RotateVectorAboutAxisCS(const Vec3* v, const Vec3* dir, double c, double s, Vec3* out) {
  Vec3 k, kd;
  if (!VecNormalize(dir, &k)) return nullptr;
  Vec3 d = *v;
  VecCross(&k, &d, &kd);
  double kk = (1 - c) * VecDot(&k, &d);
  *out = {c * d.x + s * kd.x + kk * k.x, c * d.y + s * kd.y + kk * k.y, c * d.z + s * kd.z + kk * k.z};
  return out;
}
Vec3* RotatePointAboutAxisCS(const Vec3* p, const Vec3* a, const Vec3* dir, double c, double s,
                             Vec3* out) {
  Vec3 d, r, base = *a;
  VecSub(p, a, &d);
  if (!RotateVectorAboutAxisCS(&d, dir, c, s, &r)) return nullptr;
  return VecAdd(&base, &r, out);
}
Vec3* RotatePointAboutAxis(const Vec3* p, const Vec3* a, const Vec3* dir, double angle, Vec3* out) {
  return RotatePointAboutAxisCS(p, a, dir, std::cos(angle), std::sin(angle), out);
}
Vec3* RotateVectorAboutAxis(const Vec3* v, const Vec3* dir, double angle, Vec3* out) {
  return RotateVectorAboutAxisCS(v, dir, std::cos(angle), std::sin(angle), out);
}
