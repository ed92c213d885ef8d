// Closed-form meeting points of line carriers and full circles, and the overlap and touching ends
// of two lines on one carrier or two arcs on one circle between their limits.
#include <cmath>
#include <utility>

#include "kernel/intersect.h"
#include "kernel/solvers2d.h"

namespace {
double Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }
Vec2 Sub(const Vec2& a, const Vec2& b) { return {a.x - b.x, a.y - b.y}; }
bool Finite(const Vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool FiniteLine(const Line2D* l) { return Finite(l->start) && Finite(l->end); }
bool FiniteArc(const BulgeArc2D* a) { return Finite(a->start) && Finite(a->end) && std::isfinite(a->bulge); }
bool SamePoint(const Vec2& a, const Vec2& b) { return IsZeroDist(a.x - b.x) && IsZeroDist(a.y - b.y); }

int Push(HitArrays* h, int n, double ta, double tb, const Vec2& p, int kind, int nearTangent) {
  h->ta[n] = ta;
  h->tb[n] = tb;
  h->points[n] = p;
  h->kinds[n] = kind;
  h->nearTangent[n] = nearTangent;
  return n + 1;
}

// A point-flagged arc stands for its centre: it meets a curve where that point lies on it.
Vec2 PointOfArc(const BulgeArc2D* a) {
  Vec2 c;
  if (!Arc2DCentre(a, &c)) Vec2Midpoint(&a->start, &a->end, &c);
  return c;
}

// The parameter of P on an arc's full circle (or straight segment) when P lies on it.
bool PointOnArc(const BulgeArc2D* arc, const Vec2& P, double* t) {
  if (arc->pointFlag) {
    *t = 0;
    return SamePoint(PointOfArc(arc), P);
  }
  Vec2 X;
  if (!Arc2DFootInRange(arc, 0, Arc2DCentre(arc, &X) ? 2 : 1, &P, t, &X)) return false;
  return SamePoint(X, P);
}
}  // namespace

int IntersectLines2D(const Line2D* a, const Line2D* b, HitArrays* out) {
  if (!FiniteLine(a) || !FiniteLine(b)) return 0;
  Vec2 da = Sub(a->end, a->start), db = Sub(b->end, b->start), w = Sub(b->start, a->start);
  double det = Cross(da, db);
  double la = std::fabs(da.x) + std::fabs(da.y), lb = std::fabs(db.x) + std::fabs(db.y);
  if (std::fabs(det) > lb * la * gTolBase) {
    double ta = Cross(w, db) / det, tb = Cross(w, da) / det;
    Push(out, 0, ta, tb, {a->start.x + ta * da.x, a->start.y + ta * da.y}, 1, 0);
    return 1;
  }
  return std::fabs(da.y * w.x - da.x * w.y) <= la * gTolDist ? -1 : 0;
}

int IntersectLineArc2D(const Line2D* line, double l0, double l1, const BulgeArc2D* arc, double a0, double a1,
                       HitArrays* out) {
  if (!FiniteLine(line) || !FiniteArc(arc)) return 0;
  Vec2 d = Sub(line->end, line->start);
  if (arc->pointFlag) {
    Vec2 P = PointOfArc(arc), F;
    double t = Line2DFoot(line, &P, &F);
    return SamePoint(F, P) ? Push(out, 0, t, 0, P, kHitTouchingEnd, 0) : 0;
  }
  Vec2 c;
  if (!Arc2DCentre(arc, &c)) {
    // A straight arc is a bulge segment; its limits lie within the stored arc.
    double s0 = a0 < 0 ? 0 : a0 > 1 ? 1 : a0, s1 = a1 < 0 ? 0 : a1 > 1 ? 1 : a1;
    int n = IntersectSegmentLine(arc, s0, s1, line, l0, l1, out);
    SwapHitArrays(out, n);
    return n;
  }
  double r = Arc2DRadius(arc);
  if (Vec2IsZero(&d)) {  // a line of no length is its first point
    double t;
    return PointOnArc(arc, line->start, &t) ? Push(out, 0, 0, t, line->start, kHitTouchingEnd, 0) : 0;
  }
  Vec2 F;
  Line2DFoot(line, &c, &F);
  double h = Vec2Distance(&F, &c), s = r - h;
  if (!(s >= -gTolDist)) return 0;  // also NaN
  double half = s <= 0 ? 0 : std::sqrt(r * r - h * h > 0 ? r * r - h * h : 0) / Vec2Length(&d);
  Vec2 P[2] = {{F.x + half * d.x, F.y + half * d.y}, {F.x - half * d.x, F.y - half * d.y}};
  int kinds = 1, count = 2, nearTangent = s < gTolDist;
  if (!(Vec2Distance(&P[0], &P[1]) > gTolDist)) {
    Vec2Midpoint(&P[0], &P[1], &P[0]);
    count = 1;
    kinds = 2;
    nearTangent = 0;
  }
  int n = 0;
  for (int i = 0; i < count; ++i) {
    double ta;
    if (!Arc2DFootInRange(arc, 0, 2, &P[i], &ta, nullptr)) continue;
    n = Push(out, n, Line2DFoot(line, &P[i], nullptr), ta, P[i], kinds, nearTangent);
  }
  return n;
}

int IntersectArcs2D(const BulgeArc2D* a, const BulgeArc2D* b, HitArrays* out) {
  if (!FiniteArc(a) || !FiniteArc(b)) return 0;
  if (a->pointFlag || b->pointFlag) {
    if (a->pointFlag && b->pointFlag) {
      Vec2 P = PointOfArc(a);
      return SamePoint(P, PointOfArc(b)) ? Push(out, 0, 0, 0, P, kHitTouchingEnd, 0) : 0;
    }
    double t;
    Vec2 P = PointOfArc(a->pointFlag ? a : b);
    if (!PointOnArc(a->pointFlag ? b : a, P, &t)) return 0;
    return a->pointFlag ? Push(out, 0, 0, t, P, kHitTouchingEnd, 0) : Push(out, 0, t, 0, P, kHitTouchingEnd, 0);
  }
  Vec2 ca, cb;
  if (Arc2DCentre(a, &ca) && Arc2DCentre(b, &cb)) {
    double ra = Arc2DRadius(a), rb = Arc2DRadius(b);
    Vec2 d = Sub(cb, ca);
    if (IsZeroDist(d.x) && IsZeroDist(d.y)) return std::fabs(ra - rb) <= gTolDist ? -1 : 0;
    double D2 = Vec2Dot(&d, &d), D = std::sqrt(D2);
    double s = ((ra * ra - rb * rb) / D2 + 1) / 2, q = ra * ra / D2 - s * s, h = q > 0 ? std::sqrt(q) : 0;
    Vec2 M = {ca.x + s * d.x, ca.y + s * d.y};
    Vec2 cand[2] = {{M.x - h * d.y, M.y + h * d.x}, {M.x + h * d.y, M.y - h * d.x}};
    int n = 0;
    for (const Vec2& C : cand) {
      double ta, tb;
      Vec2 XA, XB;
      if (!Arc2DFootInRange(a, 0, 2, &C, &ta, &XA) || !Arc2DFootInRange(b, 0, 2, &C, &tb, &XB)) continue;
      if (!SamePoint(XA, XB)) continue;
      Vec2 m;
      n = Push(out, n, ta, tb, *Vec2Midpoint(&XA, &XB, &m), 1, 0);
    }
    if (n == 2 && SamePoint(out->points[0], out->points[1])) {
      // One tangency; across the seam the parameter of the side that is not at 2 wins.
      auto merged = [](double t0, double t1) {
        if (t0 < 0.5 && t1 > 1.5) return t0;
        if (t1 < 0.5 && t0 > 1.5) return t1;
        return (t0 + t1) / 2;
      };
      Vec2 m;
      Vec2Midpoint(&out->points[0], &out->points[1], &m);
      return Push(out, 0, merged(out->ta[0], out->ta[1]), merged(out->tb[0], out->tb[1]), m, 2, 0);
    }
    if (n == 2) {
      int flag = std::fabs(D - ra - rb) <= gTolDist || std::fabs(rb - ra + D) <= gTolDist ||
                 std::fabs(ra - rb + D) <= gTolDist;
      out->nearTangent[0] = out->nearTangent[1] = flag;
    }
    return n;
  }
  // A straight arc: the stored arcs as bulge segments, then the complements where they exist.
  int n = IntersectBulgeSegments(a, b, out);
  if (n < 0) return n;
  BulgeArc2D ac, bc;
  bool hasA = Arc2DComplement(a, &ac) != nullptr, hasB = Arc2DComplement(b, &bc) != nullptr;
  auto inside = [](double t) { return t > gTolBase && t < 1 - gTolBase; };
  auto add = [&](const BulgeArc2D* x, const BulgeArc2D* y, bool compA, bool compB) {
    HitArrays h;
    int m = IntersectBulgeSegments(x, y, &h);
    for (int i = 0; i < m && n < 4; ++i) {
      if ((compA && !inside(h.ta[i])) || (compB && !inside(h.tb[i]))) continue;
      n = Push(out, n, h.ta[i] + (compA ? 1 : 0), h.tb[i] + (compB ? 1 : 0), h.points[i], h.kinds[i], 0);
    }
  };
  if (hasA) add(&ac, b, true, false);
  if (hasB) add(a, &bc, false, true);
  if (hasA && hasB) add(&ac, &bc, true, true);
  return n;
}

int IntersectLinesOverlap2D(const Line2D* a, double a0, double a1, const Line2D* b, double b0, double b1,
                            HitArrays* out) {
  if (!FiniteLine(a) || !FiniteLine(b)) return 0;
  Vec2 PA0, PA1, PB0, PB1;
  Line2DEval(a, a0, 0, &PA0);
  Line2DEval(a, a1, 0, &PA1);
  Line2DEval(b, b0, 0, &PB0);
  Line2DEval(b, b1, 0, &PB1);
  // A probe accepts a foot within the distance tolerance of the limits and records it clamped, so
  // that ends meeting within the tolerance touch and limits come back exactly.
  auto probe = [](const Line2D* l, double lo, double hi, const Vec2& P, double* t) {
    double len = Vec2Distance(&l->start, &l->end);
    double tol = len > 0 ? gTolDist / len : 0;
    double u = Line2DFoot(l, &P, nullptr);
    if (!(u >= lo - tol && u <= hi + tol)) return false;
    *t = u < lo ? lo : u > hi ? hi : u;
    return true;
  };
  double t;
  if (SamePoint(PA0, PA1)) {
    if (SamePoint(PB0, PB1)) return SamePoint(PA0, PB0) ? Push(out, 0, a0, b0, PA0, kHitTouchingEnd, 0) : 0;
    return probe(b, b0, b1, PA0, &t) ? Push(out, 0, a0, t, PA0, kHitTouchingEnd, 0) : 0;
  }
  if (SamePoint(PB0, PB1)) return probe(a, a0, a1, PB0, &t) ? Push(out, 0, t, b0, PB0, kHitTouchingEnd, 0) : 0;
  bool yMain = std::fabs(PA1.y - PA0.y) >= std::fabs(PA1.x - PA0.x);
  bool aUp = yMain ? PA1.y > PA0.y : PA1.x > PA0.x, bUp = yMain ? PB1.y > PB0.y : PB1.x > PB0.x;
  bool same = aUp == bUp;
  int n = 0;
  if (probe(b, b0, b1, PA0, &t)) n = Push(out, n, a0, t, PA0, kHitOverlapEnd, 0);
  if (probe(b, b0, b1, PA1, &t)) n = Push(out, n, a1, t, PA1, kHitOverlapEnd, 0);
  if (n == 2) return SortHitArrays(out, n);
  // A b end that repeats the a end already found: the lines touch there, or it is the same end.
  auto second = [&](const Vec2& P, double tb, double touchSame, double touchOpposite) {
    if (!probe(a, a0, a1, P, &t)) return false;
    n = Push(out, n, t, tb, P, kHitOverlapEnd, 0);
    if (n == 2 && std::fabs(out->ta[0] - out->ta[1]) <= gTolBase) {
      if (std::fabs(out->ta[0] - (same ? touchSame : touchOpposite)) <= gTolBase) {
        out->kinds[0] = kHitTouchingEnd;
        n = 1;
        return true;
      }
      n = 1;
    }
    return false;
  };
  if (second(PB0, b0, a1, a0)) return 1;
  if (n < 2 && second(PB1, b1, a0, a1)) return 1;
  if (n == 1 && same) out->kinds[0] = kHitTouchingEnd;
  return SortHitArrays(out, n);
}

int SortHitArrays(HitArrays* h, int n) {
  for (int pass = 0; pass < n - 1; ++pass) {
    for (int i = 0; i + 1 < n - pass; ++i) {
      if (!(h->ta[i] > h->ta[i + 1])) continue;
      std::swap(h->ta[i], h->ta[i + 1]);
      std::swap(h->tb[i], h->tb[i + 1]);
      std::swap(h->points[i], h->points[i + 1]);
      std::swap(h->kinds[i], h->kinds[i + 1]);
      std::swap(h->nearTangent[i], h->nearTangent[i + 1]);
    }
  }
  return n;
}

void SwapHitArrays(HitArrays* h, int n) {
  for (int i = 0; i < n; ++i) std::swap(h->ta[i], h->tb[i]);
}

int IsNewTouchingEnd(const HitArrays* h, int kind, int n) {
  if (kind != kHitTouchingEnd) return 1;
  auto same = [](double x, double y) {
    double d = std::fabs(x - y);
    return d <= gTolBase || std::fabs(d - 2) <= gTolBase;
  };
  for (int i = 0; i < n; ++i)
    if (same(h->ta[i], h->ta[n]) && same(h->tb[i], h->tb[n])) return 0;
  return 1;
}

namespace {
// A full circle against an arc of it: the overlap is the whole partial arc, so its ends are the
// partial arc's ends. Where one lies at the full circle's seam, the side of the seam (0 or 2) is
// the one that bounds the shared stretch, found from the partial arc's middle.
int OverlapWithFullCircle(const BulgeArc2D* part, double p0, double p1, const BulgeArc2D* full, bool fullIsA,
                          HitArrays* out) {
  double tf[2], tp[2] = {p0, p1};
  Vec2 X[2];
  int m = 0;
  for (int i = 0; i < 2; ++i) {
    Arc2DPointAtRange(part, tp[i], &X[m], nullptr);
    if (Arc2DFootInRange(full, 0, 2, &X[m], &tf[m], nullptr)) {
      tp[m] = tp[i];
      ++m;
    }
  }
  if (m == 2 && std::fabs(p1 - p0) <= gTolBase) m = 1;  // an arc of no length only touches
  int kind = m == 2 ? kHitOverlapEnd : kHitTouchingEnd;
  Vec2 Xm;
  double tm;
  Arc2DPointAtRange(part, (p0 + p1) / 2, &Xm, nullptr);
  if (m == 2 && Arc2DFootInRange(full, 0, 2, &Xm, &tm, nullptr)) {
    for (int i = 0; i < 2; ++i) {
      if (tf[i] > gTolBase && tf[i] < 2 - gTolBase) continue;
      tf[i] = tm < tf[1 - i] ? 0 : 2;
    }
  }
  int n = 0;
  for (int i = 0; i < m; ++i)
    n = fullIsA ? Push(out, n, tf[i], tp[i], X[i], kind, 0) : Push(out, n, tp[i], tf[i], X[i], kind, 0);
  return SortHitArrays(out, n);
}
}  // namespace

int IntersectArcsOverlap2D(const BulgeArc2D* a, double a0, double a1, const BulgeArc2D* b, double b0, double b1,
                           HitArrays* out) {
  if (!FiniteArc(a) || !FiniteArc(b)) return 0;
  bool fullA = std::fabs(a0) <= gTolBase && std::fabs(a1 - 2) <= gTolBase;
  bool fullB = std::fabs(b0) <= gTolBase && std::fabs(b1 - 2) <= gTolBase;
  if (fullA != fullB)
    return fullA ? OverlapWithFullCircle(b, b0, b1, a, true, out) : OverlapWithFullCircle(a, a0, a1, b, false, out);
  bool anyFull = fullA || fullB;
  int n = 0;
  auto probe = [&](const BulgeArc2D* x, double tx, const BulgeArc2D* y, double y0, double y1, bool xIsA) {
    Vec2 P;
    double t;
    Arc2DPointAtRange(x, tx, &P, nullptr);
    if (!Arc2DFootInRange(y, y0, y1, &P, &t, nullptr) || n >= 4) return;
    int kind =
        anyFull || (std::fabs(t - y0) > gTolBase && std::fabs(t - y1) > gTolBase) ? kHitOverlapEnd : kHitTouchingEnd;
    out->ta[n] = xIsA ? tx : t;
    out->tb[n] = xIsA ? t : tx;
    if (!IsNewTouchingEnd(out, kind, n)) return;
    n = Push(out, n, out->ta[n], out->tb[n], P, kind, 0);
  };
  probe(a, a0, b, b0, b1, true);
  probe(a, a1, b, b0, b1, true);
  if (!(fullA && fullB && n == 2)) {
    probe(b, b0, a, a0, a1, false);
    probe(b, b1, a, a0, a1, false);
  }
  // Two touching ends at two places bound a shared stretch when the middle between them lies on
  // both arcs (same or opposite direction alike); otherwise the arcs only meet at both ends.
  if (n == 2 && out->kinds[0] == kHitTouchingEnd && out->kinds[1] == kHitTouchingEnd &&
      std::fabs(out->ta[0] - out->ta[1]) > gTolBase) {
    Vec2 P;
    double t;
    Arc2DPointAtRange(a, (out->ta[0] + out->ta[1]) / 2, &P, nullptr);
    if (Arc2DFootInRange(b, b0, b1, &P, &t, nullptr)) out->kinds[0] = out->kinds[1] = kHitOverlapEnd;
  }
  return SortHitArrays(out, n);
}
