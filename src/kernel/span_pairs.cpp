// Span pairs by subdivision: the hit record with its merge and overlap-cancel rules, halving with
// class and measure, Newton on transversal pairs, and the recursion over one span or a pair.
#include <cmath>

#include "kernel/alloc.h"
#include "kernel/intersect.h"
#include "kernel/spans2d.h"
#include "kernel/xform.h"

namespace {
// Halvings a pair may take; the windows are then 2^-64 of the spans' and nothing is left to find.
constexpr int kMaxDepth = 64;
double Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }
double L1(const Vec2& a, const Vec2& b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y); }
CurveHit* HitOf(ListNode* n) { return static_cast<CurveHit*>(NodeData(n)); }
}  // namespace

SpanWorkState gSpanWork = {kSpanWorkBudget};
void SpanWorkBegin() { gSpanWork.left = kSpanWorkBudget; }
int SpanWorkStep() { return gSpanWork.left-- > 0; }

int RecordSpanHit(List* hits, double uA, double loA, double hiA, int spanA, double uB, double loB, double hiB,
                  int spanB, const Vec2* point, double residual, int kind) {
  double tA = loA + uA * (hiA - loA), tB = loB + uB * (hiB - loB);
  for (ListNode* n = ListTail(hits); n; n = NodePrev(n)) {
    CurveHit* h = HitOf(n);
    int k = std::abs(h->kind) > std::abs(kind) ? std::abs(h->kind) : std::abs(kind);
    double tol = ContactTolerance(k);
    if (!(std::fabs(h->posA.t - tA) <= tol && std::fabs(h->posB.t - tB) <= tol)) continue;
    // The cancel comes first: two neighbouring overlaps meet here, which is no end of either, and
    // rounding in the residuals must not keep their common end alive.
    if (kind < 0 && h->kind == kind) {
      ListRemoveNode(hits, n);
      CurveHitFree(h);
      return -1;
    }
    if (HitKindOutranks(kind, h->kind) || (!HitKindOutranks(h->kind, kind) && h->residual > residual)) {
      *h = {*point, residual, {tA, spanA}, {tB, spanB}, kind, h->nearTangent};
    }
    return 0;
  }
  CurveHit* h = static_cast<CurveHit*>(AllocMemory(sizeof(CurveHit)));
  if (!h) return 0;
  *h = {*point, residual, {tA, spanA}, {tB, spanB}, kind, 0};
  if (!ListAppend(hits, h)) {
    CurveHitFree(h);
    return 0;
  }
  return 1;
}

int DescribeSpan(Span2D* s, int classHint) {
  if (!SpanStartPoint2D(s->pts, s->order, s->d, &s->start) || !SpanEndPoint2D(s->pts, s->order, s->d, &s->end))
    return 0;
  s->cls = classHint;
  ClassifyControlPolygon(s->pts, s->order, &s->cls, s->bounds);
  s->measure = SpanMeasure(&s->start, &s->end, &s->cls, s->bounds);
  // A span whose directions turn through more than a right angle (a hairpin) is not bounded by its
  // tangent triangle, and its chord can be short: measure it by its control polygon, so that it is
  // halved until it turns less, never handed on as near-straight.
  BBox2 box;
  if (s->measure >= 0 && Vec2Dot(&s->bounds[0], &s->bounds[1]) < 0 && Box2OfRational(s->pts, s->order, &box)) {
    double extent = std::fmax(box.max.x - box.min.x, box.max.y - box.min.y);
    if (s->measure < extent) s->measure = extent;
  }
  return 1;
}

int SplitSpanAt(const Span2D* s, double u, Span2D* left, Span2D* right, double** buffer) {
  int n = s->order;
  double* b = static_cast<double*>(AllocMemory(sizeof(double) * 3 * (2 * n - 1)));
  *buffer = b;
  if (!b) return 0;
  BezierSplit(s->pts, n, 3, u, b);
  double mid = s->lo + u * (s->hi - s->lo);
  *left = *s;
  *right = *s;
  left->pts = b;
  left->hi = mid;
  right->pts = b + 3 * (n - 1);
  right->lo = mid;
  int hint = std::abs(s->cls) == 1 ? s->cls : 0;
  if (!DescribeSpan(left, hint) || !DescribeSpan(right, hint)) {
    FreeMemory(b);
    *buffer = nullptr;
    return 0;
  }
  right->start = left->end;  // one mid point for both halves
  left->start = s->start;
  right->end = s->end;
  return 1;
}

int SplitSpanHalves(const Span2D* s, Span2D* left, Span2D* right, double** buffer) {
  return SplitSpanAt(s, 0.5, left, right, buffer);
}

int CrossingNewton(const Span2D* a, double uA0, double tolA, const Span2D* b, double uB0, double tolB, double* uA,
                   double* uB) {
  double ua = uA0, ub = uB0;
  for (int it = 0; it < 11; ++it) {
    Vec2 A[2], B[2];
    if (!EvalSpan2D(a->pts, a->order, a->d, ua, 1, A) || !EvalSpan2D(b->pts, b->order, b->d, ub, 1, B)) return 0;
    double la = std::fabs(A[1].x) + std::fabs(A[1].y), lb = std::fabs(B[1].x) + std::fabs(B[1].y);
    double x = Cross(A[1], B[1]);
    if (!(la > gTolDist) || !(lb > gTolDist) || !(std::fabs(x) > la * lb * gTolBase)) return 0;
    Vec2 D = {B[0].x - A[0].x, B[0].y - A[0].y};
    double na = ua + Cross(D, B[1]) / x, nb = ub + Cross(D, A[1]) / x;
    bool replaced = false;
    auto keepInside = [&replaced](double old, double v) {
      if (v < 0) {
        replaced = true;
        return old / 2;
      }
      if (v > 1) {
        replaced = true;
        return (old + 1) / 2;
      }
      return v;
    };
    na = keepInside(ua, na);
    nb = keepInside(ub, nb);
    if (replaced && it >= 2) return 0;
    bool done = std::fabs(na - ua) < tolA && std::fabs(nb - ub) < tolB;
    ua = na;
    ub = nb;
    *uA = ua;
    *uB = ub;
    if (done) return 1;
  }
  return 0;
}

int RefineCrossing(const Span2D* a, double tolA, const Span2D* b, double tolB, double* uA, double* uB, double* residual,
                   Vec2* point) {
  Vec2 da = {a->end.x - a->start.x, a->end.y - a->start.y}, db = {b->end.x - b->start.x, b->end.y - b->start.y};
  Vec2 w = {b->start.x - a->start.x, b->start.y - a->start.y};
  double x = Cross(da, db);
  if (x == 0) return 0;  // a chord of no length or parallel chords give no guess
  double ua = Cross(w, db) / x, ub = Cross(w, da) / x;
  if (!(ua >= -0.1 && ua <= 1.1 && ub >= -0.1 && ub <= 1.1)) return 0;  // also NaN
  ua = ua < 0 ? 0 : ua > 1 ? 1 : ua;
  ub = ub < 0 ? 0 : ub > 1 ? 1 : ub;
  if (!CrossingNewton(a, ua, tolA, b, ub, tolB, uA, uB)) return 0;
  Vec2 PA, PB;
  if (!SpanPoint2D(a->pts, a->order, a->d, *uA, &PA) || !SpanPoint2D(b->pts, b->order, b->d, *uB, &PB)) return 0;
  *residual = L1(PA, PB);
  if (!(*residual <= gTolDist)) return 0;
  *point = {(PA.x + PB.x) / 2, (PA.y + PB.y) / 2};
  return 1;
}

int IntersectSpansRec(const Span2D* a, const Span2D* b, List* hits, int depth) {
  if (depth > kMaxDepth || !SpanWorkStep() || !SpansMayIntersect(a, b)) return 0;
  if (std::abs(a->cls) < 2 && std::abs(b->cls) < 2 && !DirectionConesMeet(a->bounds, b->bounds)) {
    double uA, uB, residual;
    Vec2 point;
    if (RefineCrossing(a, gTolBase / (a->hi - a->lo), b, gTolBase / (b->hi - b->lo), &uA, &uB, &residual, &point))
      return RecordSpanHit(hits, uA, a->lo, a->hi, a->index, uB, b->lo, b->hi, b->index, &point, residual, 1);
  }
  const Span2D* split = nullptr;
  if (a->measure < 0)
    split = a;
  else if (b->measure < 0)
    split = b;
  else {
    const Span2D* larger = a->measure > b->measure ? a : b;
    if (larger->measure >= std::sqrt(gTolDist)) split = larger;
  }
  if (!split) {
    // Under the model's tolerances near-straight spans can be long: where the near-straight solver
    // finds nothing there, the pair is halved on until it is near-straight at the start-up scale.
    int found = 0, n = IntersectFlatSpansFound(a, b, hits, depth, &found);
    const Span2D* larger = a->measure > b->measure ? a : b;
    if (found || larger->measure < kStartUpFlatMeasure) return n;
    split = larger;
  }
  Span2D left, right;
  double* buffer;
  if (!SplitSpanHalves(split, &left, &right, &buffer)) return 0;
  int n = split == a ? IntersectSpansRec(&left, b, hits, depth + 1) + IntersectSpansRec(&right, b, hits, depth + 1)
                     : IntersectSpansRec(a, &left, hits, depth + 1) + IntersectSpansRec(a, &right, hits, depth + 1);
  FreeMemory(buffer);
  return n;
}

int IntersectSpans2D(const double* a, int na, double da, double loA, double hiA, int spanA, const double* b, int nb,
                     double db, double loB, double hiB, int spanB, List* hits) {
  Span2D A = {a, na, da, loA, hiA, spanA, 0, 0, {}, {}, {}};
  Span2D B = {b, nb, db, loB, hiB, spanB, 0, 0, {}, {}, {}};
  if (!(hiA - loA > 0) || !(hiB - loB > 0)) return 0;  // a window of no width has nothing to find
  if (!DescribeSpan(&A, 0) || !DescribeSpan(&B, 0)) return 0;
  int c = SpansCoincide(a, na, da, b, nb, db);
  if (c != 0) {
    int n = 0;
    auto end = [&](double uA, const Vec2& pa, double uB, const Vec2& pb) {
      if (!(L1(pa, pb) <= gTolDist)) return;
      Vec2 m = {(pa.x + pb.x) / 2, (pa.y + pb.y) / 2};
      n += RecordSpanHit(hits, uA, loA, hiA, spanA, uB, loB, hiB, spanB, &m, L1(pa, pb), -2);
    };
    if (c > 0) {
      end(0, A.start, 0, B.start);
      end(1, A.end, 1, B.end);
    } else {
      end(0, A.start, 1, B.end);
      end(1, A.end, 0, B.start);
    }
    return n;
  }
  return IntersectSpansRec(&A, &B, hits, 0);
}

namespace {
// Crossings of the two halves of one span, their shared mid point left out.
int CrossingsOfHalves(const Span2D* left, const Span2D* right, List* hits, int depth) {
  List* T = ListNew();
  if (!T) return 0;
  IntersectSpansRec(left, right, T, depth);
  for (ListNode* n = ListHead(T); n;) {
    ListNode* next = NodeNext(n);
    CurveHit* h = HitOf(n);
    if (std::fabs(h->posA.t - h->posB.t) <= gTolDist) {
      ListRemoveNode(T, n);
      CurveHitFree(h);
    }
    n = next;
  }
  int c = ListCount(T);
  ListConcat(hits, T);
  ListFree(T);
  return c;
}

int SelfIntersectSpanRec(const Span2D* s, List* hits, int depth) {
  if (std::abs(s->cls) <= 1 || depth > kMaxDepth || !SpanWorkStep()) return 0;
  Span2D left, right;
  double* buffer;
  if (!SplitSpanHalves(s, &left, &right, &buffer)) return 0;
  int n = SelfIntersectSpanRec(&left, hits, depth + 1);
  const double* p = right.pts;
  Vec2 dir = {p[2] * p[3] - p[5] * p[0], p[2] * p[4] - p[5] * p[1]};
  if (!HalvesSeparated(&left, &right, &dir)) n += CrossingsOfHalves(&left, &right, hits, depth + 1);
  n += SelfIntersectSpanRec(&right, hits, depth + 1);
  FreeMemory(buffer);
  return n;
}
}  // namespace

int SelfIntersectSpan2D(const double* s, int n, double d, double lo, double hi, int span, List* hits) {
  Span2D S = {s, n, d, lo, hi, span, 0, 0, {}, {}, {}};
  if (!(hi - lo > 0) || !DescribeSpan(&S, 0)) return 0;
  return SelfIntersectSpanRec(&S, hits, 0);
}
