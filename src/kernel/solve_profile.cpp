// Bulge profiles against profiles, lines and arcs, one segment pair at a time: one carrier's implicit
// equation in the other segment's rational quadratic form, overlaps on one carrier, and self-crossings.
#include <cmath>

#include "kernel/alloc.h"
#include "kernel/intersect.h"
#include "kernel/profile.h"
#include "kernel/scratch.h"
#include "kernel/solvers2d.h"

namespace {
double Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }
Vec2 Sub(const Vec2& a, const Vec2& b) { return {a.x - b.x, a.y - b.y}; }
double L1(const Vec2& v) { return std::fabs(v.x) + std::fabs(v.y); }
bool SamePoint(const Vec2& a, const Vec2& b) { return IsZeroDist(a.x - b.x) && IsZeroDist(a.y - b.y); }
// a = sin of half the included angle, c = its cosine (the middle weight of the quadratic form).
void BulgeWeights(double b, double* a, double* c) {
  double q = 1 + b * b;
  *a = 2 * b / q;
  *c = (1 - b * b) / q;
}
// Roots within the base tolerance of the segment are kept, on it.
bool OnSegment(double* t) {
  if (!(*t >= -gTolBase && *t <= 1 + gTolBase)) return false;
  *t = *t < 0 ? 0 : *t > 1 ? 1 : *t;
  return true;
}
int Push(HitArrays* h, int n, double ta, double tb, const Vec2& p, int kind) {
  h->ta[n] = ta;
  h->tb[n] = tb;
  h->points[n] = p;
  h->kinds[n] = kind;
  h->nearTangent[n] = 0;
  return n + 1;
}
}  // namespace

int IntersectBulgePair(const BulgeArc2D* p, const BulgeArc2D* q, double tp[2], double tq[2], Vec2 points[2],
                       int kinds[2]) {
  double ap, cp, aq, cq;
  BulgeWeights(p->bulge, &ap, &cp);
  BulgeWeights(q->bulge, &aq, &cq);
  Vec2 u = Sub(p->start, q->start), v = Sub(p->end, q->start), e = Sub(q->end, q->start);
  double s = std::hypot(L1(Sub(p->end, p->start)), L1(e));
  if (!(s > gTolDist)) return 0;  // also NaN
  Vec2 eRaw = e, uScaled = {u.x / s, u.y / s};
  u = uScaled;
  v = {v.x / s, v.y / s};
  e = {e.x / s, e.y / s};
  double D3 = Vec2Dot(&e, &u), D6 = e.y * u.x - e.x * u.y, D4 = Vec2Dot(&e, &v), D5 = e.y * v.x - e.x * v.y;
  double X = Cross(u, v);
  double b0 = (Vec2Dot(&u, &u) - D3) * aq + cq * D6;
  double b1 = (aq * (2 * (ap * X + cp * Vec2Dot(&u, &v)) - cp * (D3 + D4) + ap * (D5 - D6)) +
               cq * (cp * (D5 + D6) + ap * (D4 - D3))) /
              2;
  double b2 = (Vec2Dot(&v, &v) - D4) * aq + cq * D5;
  double roots[2];
  int mult[2];
  int r = SolveBernsteinQuadratic(b0, b1, b2, roots, mult);
  if (r >= 0) {
    int n = 0;
    for (int i = 0; i < r; ++i) {
      double t = roots[i], tau;
      if (!OnSegment(&t)) continue;
      Vec2 P;
      Arc2DPointAt(p, t, &P, nullptr);
      if (!Arc2DNearestParam(q, &P, &tau, nullptr) || !OnSegment(&tau)) continue;
      tp[n] = t;
      tq[n] = tau;
      points[n] = P;
      kinds[n] = mult[i];
      ++n;
    }
    return n;
  }
  // The quadratic vanishes: p lies on q's carrier as far as it can tell.
  Vec2 cP, cQ;
  if (Arc2DCentre(p, &cP) && Arc2DCentre(q, &cQ)) {
    bool one =
        IsZeroDist(cP.x - cQ.x) && IsZeroDist(cP.y - cQ.y) && std::fabs(Arc2DRadius(p) - Arc2DRadius(q)) <= gTolDist;
    return one ? -1 : 0;
  }
  Vec2 dp = Sub(p->end, p->start), dq = eRaw, w = uScaled;
  double det = dq.y * dp.x - dp.y * dq.x, e1 = dp.y * w.x - dp.x * w.y, e2 = dq.y * w.x - dq.x * w.y;
  double t1 = Vec2Length(&dp) * gTolDist;
  if (std::fabs(det) <= t1) return std::fabs(e1) <= t1 ? -1 : 0;
  double t2 = Vec2Length(&dq) * gTolDist;
  if (std::fabs(det) <= t2) return std::fabs(e2) <= t2 ? -1 : 0;
  return 0;
}

// The longer segment is the parametric one; the results always come back as (on a, on b).
int IntersectBulgeSegments(const BulgeArc2D* a, const BulgeArc2D* b, HitArrays* out) {
  double La = L1(Sub(a->end, a->start)), Lb = L1(Sub(b->end, b->start));
  int n = La <= Lb ? IntersectBulgePair(b, a, out->tb, out->ta, out->points, out->kinds)
                   : IntersectBulgePair(a, b, out->ta, out->tb, out->points, out->kinds);
  for (int i = 0; i < n; ++i) out->nearTangent[i] = 0;
  return n;
}

int IntersectSegmentLine(const BulgeArc2D* s, double s0, double s1, const Line2D* line, double l0, double l1,
                         HitArrays* out) {
  double a, c;
  BulgeWeights(s->bulge, &a, &c);
  Vec2 u = Sub(s->start, line->start), v = Sub(s->end, line->start), h = Sub(s->end, s->start), d;
  Vec2 dir = Sub(line->end, line->start);
  if (!Vec2NormalizeL1(&dir, &d)) d = {0, 0};
  double f0 = d.y * u.x - d.x * u.y, f2 = d.y * v.x - d.x * v.y, f1 = (f0 + f2) * c + Vec2Dot(&d, &h) * a;
  double roots[2];
  int mult[2];
  int r = SolveBernsteinQuadratic(f0, f1 / 2, f2, roots, mult);
  if (r < 0) {
    // On the line's carrier: the overlap of the chord (whose parameters are the segment's) with the
    // line, both between their limits.
    Line2D chord = {s->start, s->end};
    return IntersectLinesOverlap2D(&chord, s0, s1, line, l0, l1, out);
  }
  int n = 0;
  for (int i = 0; i < r; ++i) {
    double t = roots[i];
    if (!OnSegment(&t)) continue;
    Vec2 X;
    Arc2DPointAt(s, t, &X, nullptr);
    n = Push(out, n, t, Line2DFoot(line, &X, nullptr), X, mult[i]);
  }
  return n;
}

int OverlapBulgeSegments(const BulgeArc2D* a, double a0, double a1, const BulgeArc2D* b, double b0, double b1,
                         HitArrays* out) {
  int n = 0;
  auto probe = [&](const BulgeArc2D* x, double tx, const BulgeArc2D* y, double y0, double y1, bool xIsA) {
    Vec2 P;
    double tau;
    Arc2DPointAt(x, tx, &P, nullptr);
    if (!Arc2DNearestParam(y, &P, &tau, nullptr) || !(tau >= y0 - gTolBase && tau <= y1 + gTolBase)) return;
    tau = tau < y0 ? y0 : tau > y1 ? y1 : tau;
    int kind = std::fabs(tau - y0) <= gTolBase || std::fabs(tau - y1) <= gTolBase ? kHitTouchingEnd : kHitOverlapEnd;
    out->ta[n] = xIsA ? tx : tau;
    out->tb[n] = xIsA ? tau : tx;
    if (n < 4 && IsNewTouchingEnd(out, kind, n)) n = Push(out, n, out->ta[n], out->tb[n], P, kind);
  };
  auto near = [](double x, double y) { return std::fabs(x - y) <= gTolBase; };
  probe(a, a0, b, b0, b1, true);
  probe(a, a1, b, b0, b1, true);
  if (n == 2) {
    if (out->kinds[0] == kHitTouchingEnd && out->kinds[1] == kHitTouchingEnd && near(out->ta[0], a0) &&
        near(out->tb[0], b0) && near(out->ta[1], a1) && near(out->tb[1], b0)) {
      out->tb[1] = b1;  // both ends of a on b's start: a runs once round b
      out->kinds[0] = out->kinds[1] = kHitOverlapEnd;
    }
  } else {
    probe(b, b0, a, a0, a1, false);
    probe(b, b1, a, a0, a1, false);
  }
  // Two touching ends at two places bound a shared stretch when the middle between them lies on b,
  // whichever way the segments run; two arcs meeting only at both ends stay touching.
  if (n == 2 && out->kinds[0] == kHitTouchingEnd && out->kinds[1] == kHitTouchingEnd &&
      std::fabs(out->ta[0] - out->ta[1]) > gTolBase) {
    Vec2 P;
    double tau;
    Arc2DPointAt(a, (out->ta[0] + out->ta[1]) / 2, &P, nullptr);
    if (Arc2DNearestParam(b, &P, &tau, nullptr) && tau > b0 - gTolBase && tau < b1 + gTolBase)
      out->kinds[0] = out->kinds[1] = kHitOverlapEnd;
  }
  return SortHitArrays(out, n);
}

int RecordProfileHit(double ta, int spanA, double tb, int spanB, const Vec2* point, int kind, int n, List* hits) {
  ListNode* node = ListTail(hits);
  for (int i = 0; i < n && node; ++i, node = NodePrev(node)) {
    CurveHit* h = static_cast<CurveHit*>(NodeData(node));
    // One parameter suffices (a vertex or a closed piece's seam reached from two segments), but the
    // points must agree: two crossings close together on a long curve stay two.
    bool dup =
        (std::fabs(h->posA.t - ta) <= gTolDist || std::fabs(h->posB.t - tb) <= gTolDist) && SamePoint(h->point, *point);
    if (!dup) continue;
    if (HitKindOutranks(kind, h->kind)) h->kind = kind;
    return 0;
  }
  CurveHit* h = static_cast<CurveHit*>(AllocMemory(sizeof(CurveHit)));
  if (!h) return 0;
  *h = {*point, 0, {ta, spanA}, {tb, spanB}, kind, 0};
  if (!ListAppend(hits, h)) {
    CurveHitFree(h);
    return 0;
  }
  return 1;
}
