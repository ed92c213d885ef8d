// Picks of B-splines: a 3-D span against the cylinder round a pick ray (a Bernstein product
// searched for its first point below the radius), whole 3-D and 2-D B-splines span by span.
#include <cassert>
#include <cmath>
#include <cstring>

#include "kernel/nurbs2d.h"
#include "kernel/nurbs3d.h"
#include "kernel/scratch.h"
#include "kernel/span_query.h"

int SpanCylinderHit(const double* pts, int n, double offset, const Vec3* normal, const Vec3* P, const Vec3* D,
                    double radius, double ta, double tb, CurvePosition* pos, double* dist) {
  assert(std::fabs(offset) <= gTolDist && "offset curves are not made by this system");
  (void)offset;
  (void)normal;
  // q_i = ((X_i - w_i P) x D, w_i): a rational curve whose Cartesian value is (X(t) - P) x D.
  ScratchOf<double, 64> q(4L * n), prod(2L * (2 * n - 1));
  if (!q.ok() || !prod.ok()) return 0;
  for (int i = 0; i < n; ++i) {
    const double* x = pts + 4 * i;
    double w = x[3];
    Vec3 r = {x[0] - w * P->x, x[1] - w * P->y, x[2] - w * P->z}, c;
    VecCross(&r, D, &c);
    double* o = q.get() + 4 * i;
    o[0] = c.x;
    o[1] = c.y;
    o[2] = c.z;
    o[3] = w;
  }
  BernsteinDotProduct(q.get(), n, q.get(), n, prod.get());
  double t, ratio;
  if (!FirstPointBelow(prod.get(), 2 * n - 1, VecDot(D, D) * radius * radius, ta, tb, &t, &ratio)) return 0;
  if (pos) pos->t = t;
  if (dist) *dist = ratio > 0 ? std::sqrt(ratio) : 0;
  return 1;
}

namespace {
// The Bezier points of span k cut to lo .. hi (within the span's own knot interval).
void CutSpan(const double* ctrl, int order, const double* knots, int dim, int k, double lo, double hi, double* out,
             double* tmp) {
  NurbsSpanBezier(ctrl, order, knots, dim, k, out);
  double a = knots[k], b = knots[k + 1];
  if (lo > a + gTolBase && b > a) {
    BezierRightPart(out, order, dim, (lo - a) / (b - a), tmp);
    std::memcpy(out, tmp, sizeof(double) * order * dim);
  } else {
    lo = a;
  }
  if (hi < b - gTolBase && b > lo) {
    BezierLeftPart(out, order, dim, (hi - lo) / (b - lo), tmp);
    std::memcpy(out, tmp, sizeof(double) * order * dim);
  }
}

// The span walk shared by the 3-D and 2-D picks: first-hit mode without a distance output, nearest
// mode with one. test(points, lo, hi, &t, &d) tests one cut span.
template <typename Test>
int WalkSpans(const double* ctrl, int count, int order, const double* knots, int dim, const CurvePosition* start,
              const CurvePosition* end, double* dist, CurvePosition* pos, Test test) {
  CurvePosition s0 = *start, e0 = *end;  // spans located afresh: hints of converted curves are stale
  if (!KnotSpanLocate(count, order, knots, &s0) || !KnotSpanLocate(count, order, knots, &e0)) return 0;
  ScratchOf<double, 64> bez(long(order) * dim), tmp(long(order) * dim);
  if (!bez.ok() || !tmp.ok()) return 0;
  int s = s0.span, e = e0.span;
  if (e > s && e0.t - knots[e] <= gTolBase) --e;  // an end on a knot belongs to the span before
  bool nearest = dist != nullptr, have = false;
  double best = 0;
  for (int k = s; k <= e; ++k) {
    double lo = k == s ? s0.t : knots[k], hi = k == e ? e0.t : knots[k + 1];
    if (!(hi - lo > gTolBase) && !(s == e)) continue;
    CutSpan(ctrl, order, knots, dim, k, lo, hi, bez.get(), tmp.get());
    double t, d = 0;
    if (!test(bez.get(), lo, hi, &t, &d)) continue;
    if (!nearest) {
      *pos = {t, k};
      return 1;
    }
    if (!have || d < best) {
      have = true;
      best = d;
      *pos = {t, k};
    }
  }
  if (have) *dist = best;
  return have;
}
}  // namespace

int Nurbs3DPick(const Nurbs3D* n, const CurvePosition* start, const CurvePosition* end, const Vec3* P, const Vec3* D,
                double tol, CurvePosition* pos, double* dist) {
  CurvePosition local;
  if (!pos) pos = &local;
  return WalkSpans(n->ctrl, n->count, n->order, n->knots, 4, start, end, dist, pos,
                   [&](const double* b, double lo, double hi, double* t, double* d) {
                     CurvePosition p;
                     if (!SpanCylinderHit(b, n->order, n->offset, &n->normal, P, D, tol, lo, hi, &p, d)) return false;
                     *t = p.t;
                     return *d <= tol;
                   });
}

int Nurbs2DPick(const Nurbs2D* n, const CurvePosition* start, const CurvePosition* end, const Vec2* X, double tol,
                CurvePosition* pos, double* dist) {
  CurvePosition local;
  if (!pos) pos = &local;
  return WalkSpans(n->ctrl, n->count, n->order, n->knots, 3, start, end, dist, pos,
                   [&](const double* b, double lo, double hi, double* t, double* d) {
                     return NearestOnSpan2D(b, n->order, n->offset, X, tol, lo, hi, t, d) != 0;
                   });
}
