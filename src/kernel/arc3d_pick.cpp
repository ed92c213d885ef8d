// Picking a 3-D arc by a ray: over a range of the stored arc, between limits that may run onto
// the complement, and the nearest parameter of a point on the arc's circle.
#include <cmath>

#include "kernel/arc3d.h"

int Arc3DNearestParam(const BulgeArc3D* arc, const Vec3* X, CurvePosition* pos, Vec3* point) {
  Vec3 Z;
  double t;
  if (!Arc3DCentre(arc, &Z)) {  // straight: the foot on the chord
    Vec3 c;
    VecSub(&arc->end, &arc->start, &c);
    if (VecDot(&c, &c) <= 0) return 0;
    t = ProjectOnLine(&arc->start, &arc->end, X, nullptr);
    if (t < -gTolBase || t > 1 + gTolBase) return 0;
  } else {
    // With N(t)/D(t) the arc, -(N - Z*D).(X - Z) / D is a ratio of quadratics that is smallest where
    // the arc point lies nearest X's direction from the centre.
    double w;
    Arc3DWeights(arc, &w, nullptr);
    double L = std::sqrt((arc->end.x - arc->start.x) * (arc->end.x - arc->start.x) +
                         (arc->end.y - arc->start.y) * (arc->end.y - arc->start.y) +
                         (arc->end.z - arc->start.z) * (arc->end.z - arc->start.z));
    Vec3 M, c1, c2, xz;
    VecAdd(&arc->start, &arc->end, &M);
    VecScale(&M, w, &M);
    VecAddScaled(&M, &arc->bulge, (1 + w) * L, &M);
    VecScale(&arc->start, -2, &c1);
    VecAdd(&c1, &M, &c1);
    VecAdd(&arc->start, &arc->end, &c2);
    VecSub(&c2, &M, &c2);
    const double d0 = 1, d1 = -2 + 2 * w, d2 = 2 - 2 * w;
    VecSub(X, &Z, &xz);
    Vec3 e0, e1, e2;
    VecAddScaled(&arc->start, &Z, -d0, &e0);
    VecAddScaled(&c1, &Z, -d1, &e1);
    VecAddScaled(&c2, &Z, -d2, &e2);
    if (!MinQuadraticRatio(-VecDot(&e2, &xz), -VecDot(&e1, &xz), -VecDot(&e0, &xz), d2, d1, d0, &t)) return 0;
  }
  pos->t = t;
  if (point) Arc3DPointTangent(arc, t, point, nullptr);
  return 1;
}

int Arc3DPickRange(const BulgeArc3D* arc, double ta, double tb, const Vec3* P, const Vec3* D, double tol,
                   CurvePosition* pos, double* dist) {
  CurvePosition local = {0, 0};
  if (!pos) pos = &local;
  Vec3 centre, n;
  double r = Arc3DCentreRadius(arc, &centre);
  // One straightness rule: an arc without a centre is picked as its chord, even when it has a normal.
  if (r < 0 || !Arc3DNormal(arc, &n)) {
    Line3D line = {arc->start, arc->end};
    return Line3DPick(&line, ta, tb, P, D, tol, pos, dist);
  }
  double lo = ta - tol / r, hi = tb + tol / r;
  double dn = VecDot(D, &n);
  Vec3 cp;
  VecSub(&centre, P, &cp);
  if (std::fabs(dn) < gTolBase * VecNormL1(D)) {
    if (!(std::fabs(VecDot(&cp, &n)) < gTolBase * VecNormL1(&cp))) return 0;
    // The ray lies in the arc's plane: where the arc crosses the ray's line.
    Vec3 m, a0, a1;
    VecCross(D, &n, &m);
    VecSub(&arc->start, P, &a0);
    VecSub(&arc->end, P, &a1);
    double w;
    Arc3DWeights(arc, &w, nullptr);
    Vec3 c;
    VecSub(&arc->end, &arc->start, &c);
    double L = VecLength(&c);
    double b0 = VecDot(&a0, &m), b2 = VecDot(&a1, &m);
    double b1 = 0.5 * (w * (b0 + b2) + (1 + w) * L * VecDot(&arc->bulge, &m));
    double roots[2];
    int mult[2];
    int k = SolveBernsteinQuadratic(b0, b1, b2, roots, mult);
    for (int i = 0; i < k; ++i) {
      if (roots[i] >= lo && roots[i] <= hi) {
        pos->t = roots[i];
        if (dist) *dist = 0;
        return 1;
      }
    }
    return 0;
  }
  Vec3 X, Y;
  VecAddScaled(P, D, VecDot(&cp, &n) / dn, &X);
  if (std::fabs(VecDistance(&X, &centre) - r) > tol) return 0;
  if (!Arc3DNearestParam(arc, &X, pos, &Y)) return 0;
  if (pos->t < lo || pos->t > hi) return 0;
  double d = VecDistance(&X, &Y);
  if (dist) *dist = d;
  return d <= tol;
}

int Arc3DPick(const BulgeArc3D* arc, double t0, double t1, const Vec3* P, const Vec3* D, double tol,
              CurvePosition* pos, double* dist) {
  CurvePosition local = {0, 0};
  if (!pos) pos = &local;
  if (arc->pointFlag) {
    pos->t = 0.5;
    Vec3 c, cp, k;
    if (!Arc3DCentre(arc, &c)) return 0;
    // The distance from the ray's line (not from the ray's base point).
    VecSub(&c, P, &cp);
    VecCross(&cp, D, &k);
    double len = VecLength(D);
    double d = len > 0 ? VecLength(&k) / len : VecLength(&cp);
    if (d > tol) return 0;
    if (dist) *dist = d;
    return 1;
  }
  if (t1 > 1 + gTolBase) {
    double lower = t0 - 1;
    if (t0 < 1 - gTolBase) {
      if (Arc3DPickRange(arc, t0, 1, P, D, tol, pos, dist)) return 1;
      lower = 0;
    }
    BulgeArc3D comp;
    if (!Arc3DComplement(arc, &comp)) return 0;
    if (!Arc3DPickRange(&comp, lower, t1 - 1, P, D, tol, pos, dist)) return 0;
    pos->t += 1;
    return 1;
  }
  return Arc3DPickRange(arc, t0, t1, P, D, tol, pos, dist);
}
