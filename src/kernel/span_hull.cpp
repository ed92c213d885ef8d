// Tangent hulls of one-way spans and the tests the span subdivision rests on: may two spans meet,
// can two halves meet away from their joint, can two spans only cross, are two spans the same.
#include <cmath>

#include "kernel/spans2d.h"
#include "kernel/xform.h"

namespace {
double Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }
}  // namespace

// Bounds a one-way span by its end points and extreme tangent directions; writes the corners in
// order round the hull and returns their count, 2 to 4.
int TangentHull(const Vec2* start, const Vec2* end, int cls, const Vec2 bounds[2], Vec2 out[4]) {
  Vec2 c = {end->x - start->x, end->y - start->y};
  double x = Cross(bounds[0], bounds[1]);
  out[0] = *start;
  // Near-parallel bounds, or NaN, give no usable corner: the chord alone serves.
  if (!(std::fabs(x) > gTolDist)) {
    out[1] = *end;
    return 2;
  }
  // Solves chord = lambda * bounds[0] + mu * bounds[1]. Start (0,0), end (2,1) and bounds (1,0),
  // (0,1) give lambda 2, fromStart (2,0) and fromEnd (0,1).
  double lambda = Cross(c, bounds[1]) / x;
  Vec2 fromStart = {start->x + lambda * bounds[0].x, start->y + lambda * bounds[0].y};
  Vec2 fromEnd = {end->x - lambda * bounds[0].x, end->y - lambda * bounds[0].y};
  if (cls > 0) {
    out[1] = fromStart;
    out[2] = *end;
    return 3;
  }
  // In a clockwise span bounds[0] is the direction at the end, so the corner is reached backwards
  // from there.
  if (cls < 0) {
    out[1] = *end;
    out[2] = fromEnd;
    return 3;
  }
  // Class 0 leaves the side of the chord open, so both corners stay.
  out[1] = fromStart;
  out[2] = *end;
  out[3] = fromEnd;
  return 4;
}

// The hull buffers live on the stack, so the test cannot run out of memory.
int SpansMayIntersect(const Span2D* a, const Span2D* b) {
  // Beyond class 1 the bounds form no usable cone, so nothing can be ruled out.
  if (std::abs(a->cls) > 1 || std::abs(b->cls) > 1) return 1;
  Vec2 ha[4], hb[4];
  int na = TangentHull(&a->start, &a->end, a->cls, a->bounds, ha);
  int nb = TangentHull(&b->start, &b->end, b->cls, b->bounds, hb);
  BBox2 ba, bb;
  Box2OfPoints(ha, na, &ba);
  Box2OfPoints(hb, nb, &bb);
  if (!Box2Overlap(&ba, &bb)) return 0;
  for (int i = 0; i < na; ++i)
    for (int j = 0; j < nb; ++j)
      if (SegmentsIntersect2D(&ha[i], &ha[(i + 1) % na], &hb[j], &hb[(j + 1) % nb])) return 1;
  // With no edges crossing, the hulls are apart or nested, so one point of each decides.
  return PointInConvexPolygon(ha, na, &b->start) || PointInConvexPolygon(hb, nb, &a->start);
}

// Returns 1 if a line parallel to dir parts the hulls, letting them overlap by gTolDist since the
// halves share their joint; 0 proves nothing.
int HalvesSeparated(const Span2D* left, const Span2D* right, const Vec2* dir) {
  if (std::abs(left->cls) > 1 || std::abs(right->cls) > 1) return 0;
  Vec2 hl[4], hr[4];
  int nl = TangentHull(&left->start, &left->end, left->cls, left->bounds, hl);
  int nr = TangentHull(&right->start, &right->end, right->cls, right->bounds, hr);
  auto range = [dir](const Vec2* h, int n, double* lo, double* hi) {
    *lo = *hi = Cross(h[0], *dir);
    for (int i = 1; i < n; ++i) {
      double v = Cross(h[i], *dir);
      *lo = v < *lo ? v : *lo;
      *hi = v > *hi ? v : *hi;
    }
  };
  double l0, l1, r0, r1;
  range(hl, nl, &l0, &l1);
  range(hr, nr, &r0, &r1);
  return r1 - gTolDist <= l0 || l1 - gTolDist <= r0;
}

int DirectionConesMeet(const Vec2 a[2], const Vec2 b[2]) {
  double x[4] = {Cross(a[0], b[0]), Cross(a[1], b[0]), Cross(a[0], b[1]), Cross(a[1], b[1])};
  int pos = 0, neg = 0;
  for (double v : x) {
    if (!(std::fabs(v) > gTolDist)) return 1;  // also NaN
    (v > 0 ? pos : neg)++;
  }
  // One strict sign throughout means no tangent of one span is parallel to one of the other, which
  // lets IntersectSpansRec try Newton.
  return pos != 4 && neg != 4;
}

// Compares x/w and y/w without dividing: (2,4,2) equals (1,2,1). The tolerance therefore scales
// with both weights.
int HomPointsEqual2D(const double* p, const double* q) {
  return std::fabs(q[2] * p[0] - p[2] * q[0]) <= gTolDist && std::fabs(p[1] * q[2] - q[1] * p[2]) <= gTolDist;
}

// Returns 1 for equal control points in the same order, -1 in reverse, 0 otherwise.
int SpansCoincide(const double* a, int na, double da, const double* b, int nb, double db) {
  if (na != nb || na < 1 || !(std::fabs(da - db) <= gTolDist)) return 0;
  int sense = HomPointsEqual2D(a, b) ? 1 : HomPointsEqual2D(a, b + 3 * (nb - 1)) ? -1 : 0;
  for (int i = 1; sense != 0 && i < na; ++i) {
    const double* q = sense > 0 ? b + 3 * i : b + 3 * (nb - 1 - i);
    if (!HomPointsEqual2D(a + 3 * i, q)) sense = 0;
  }
  return sense;
}

int SegmentsIntersect2D(const Vec2* a0, const Vec2* a1, const Vec2* b0, const Vec2* b1) {
  Vec2 da = {a1->x - a0->x, a1->y - a0->y}, db = {b1->x - b0->x, b1->y - b0->y}, w = {b0->x - a0->x, b0->y - a0->y};
  double la = std::fabs(da.x) + std::fabs(da.y), lb = std::fabs(db.x) + std::fabs(db.y);
  // A hull edge of no length answers "may meet": the caller only prunes on a sure 0.
  if (!(la > 0) || !(lb > 0)) return 1;
  double ta = gTolDist / la, tb = gTolDist / lb, x = Cross(da, db);
  if (std::fabs(x) > gTolDist) {
    double s = Cross(w, db) / x, t = Cross(w, da) / x;
    return s >= -ta && s <= 1 + ta && t >= -tb && t <= 1 + tb;
  }
  if (!(std::fabs(Cross(w, da)) <= gTolDist)) return 0;
  // The segments are collinear from here on; the axis of larger extent keeps the divisor dv away
  // from zero.
  bool yAxis = std::fabs(da.y) + std::fabs(db.y) + std::fabs(w.y) >= std::fabs(da.x) + std::fabs(db.x) + std::fabs(w.x);
  double dv = yAxis ? da.y : da.x;
  if (dv == 0) return 1;
  double p = (yAxis ? w.y : w.x) / dv, q = p + (yAxis ? db.y : db.x) / dv;
  auto in = [tb](double v) { return v >= -tb && v <= 1 + tb; };
  // The last two tests catch b covering a with neither end inside it, as with p = -0.5 and q =
  // 1.5.
  return in(p) || in(q) || (p <= tb && q > 1 - tb) || (q <= tb && p >= 1 - tb);
}

int SameSideOfEdge(const Vec2* a, const Vec2* b, const Vec2* c, const Vec2* P) {
  Vec2 d = {b->x - a->x, b->y - a->y};
  // A zero side passes, so points on an edge count as inside; comparing with c makes the winding
  // irrelevant.
  int s1 = PointSide2D(c, a, &d), s2 = PointSide2D(P, a, &d);
  return s1 == 0 || s2 == 0 || s1 == s2;
}

int PointInTriangle2D(const Vec2* a, const Vec2* b, const Vec2* c, const Vec2* P) {
  return SameSideOfEdge(a, b, c, P) && SameSideOfEdge(c, a, b, P) && SameSideOfEdge(b, c, a, P);
}

// Fans triangles out from pts[0]; fewer than three points make none, so a hull that is just a
// chord gives 0.
int PointInConvexPolygon(const Vec2* pts, int n, const Vec2* P) {
  for (int i = 2; i < n; ++i)
    if (PointInTriangle2D(&pts[0], &pts[i - 1], &pts[i], P)) return 1;
  return 0;
}
