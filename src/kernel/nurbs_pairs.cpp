// B-spline against B-spline and a B-spline's self-crossings: sub-curves halved by their spans with
// control-polygon box rejection, each single span trimmed to the limits and given to the span pair.
#include <cmath>

#include "kernel/alloc.h"
#include "kernel/intersect.h"
#include "kernel/nurbs2d.h"
#include "kernel/scratch.h"
#include "kernel/spans2d.h"

namespace {
CurveHit* HitOf(ListNode* n) { return static_cast<CurveHit*>(NodeData(n)); }

// A run of control points with its knots: points from index i on, knots from index i on.
struct SubCurve {
  const double* pts;
  int count, order;
  const double* knots;
  double d;
  double t0, t1;  // the curve's limits
  int firstSpan;
  BBox2 box;
};

void BoxOf(SubCurve* c) {
  // A weight at or below the tolerance gives no box: the sub-curve may then be anywhere.
  if (!Box2OfRational(c->pts, c->count, &c->box)) c->box = {{-1e300, -1e300}, {1e300, 1e300}};
}

// The sub-curve's range meets the limits by more than the base tolerance: a range that only touches
// them would give a span window of no width.
bool MeetsLimits(const SubCurve& c) {
  return c.knots[c.order - 1] < c.t1 - gTolBase && c.knots[c.count] > c.t0 + gTolBase;
}

void SplitSub(const SubCurve& c, SubCurve* first, SubCurve* second) {
  int m = (c.count + c.order - 1) / 2, j = m - c.order + 1;
  *first = c;
  first->count = m;
  BoxOf(first);
  *second = c;
  second->pts = c.pts + 3 * j;
  second->count = c.count - j;
  second->knots = c.knots + j;
  second->firstSpan = c.firstSpan + j;
  BoxOf(second);
}

// The Bezier points of a single-span sub-curve trimmed to the limits, with their window.
bool SpanBezierInRange(const SubCurve& c, double* out, double* lo, double* hi) {
  int k = c.order;
  double a = c.knots[k - 1], b = c.knots[k];
  if (!(b - a > gTolBase)) return false;
  SpanToBezier(c.pts, k, c.knots, 3, out);
  *lo = a;
  *hi = b;
  if (a + gTolBase < c.t0) {
    BezierRightPart(out, k, 3, (c.t0 - a) / (b - a), out);
    *lo = c.t0;
  }
  if (b - gTolBase > c.t1) {
    BezierLeftPart(out, k, 3, (c.t1 - *lo) / (b - *lo), out);
    *hi = c.t1;
  }
  return *hi - *lo > gTolBase;
}

int PiecesRec(const SubCurve& a, const SubCurve& b, double tol, List* hits) {
  if (!SpanWorkStep() || !MeetsLimits(a) || !MeetsLimits(b) || !Box2OverlapTol(&a.box, &b.box, tol)) return 0;
  int sa = a.count - a.order, sb = b.count - b.order;
  if (sa > 0 || sb > 0) {
    SubCurve first, second;
    if (sa >= sb) {
      SplitSub(a, &first, &second);
      return PiecesRec(first, b, tol, hits) + PiecesRec(second, b, tol, hits);
    }
    SplitSub(b, &first, &second);
    return PiecesRec(a, first, tol, hits) + PiecesRec(a, second, tol, hits);
  }
  Scratch pa(3L * a.order), pb(3L * b.order);
  double loA, hiA, loB, hiB;
  if (!pa.ok() || !pb.ok() || !SpanBezierInRange(a, pa.get(), &loA, &hiA) ||
      !SpanBezierInRange(b, pb.get(), &loB, &hiB))
    return 0;
  return IntersectSpans2D(pa.get(), a.order, a.d, loA, hiA, a.firstSpan, pb.get(), b.order, b.d, loB, hiB, b.firstSpan,
                          hits);
}

int SelfRec(const SubCurve& c, List* hits) {
  if (!SpanWorkStep() || !MeetsLimits(c)) return 0;
  int cls = 0;
  Vec2 bounds[2];
  ClassifyControlPolygon(c.pts, c.count, &cls, bounds);
  if (std::abs(cls) < 2) return 0;  // a polygon turning less than 180 degrees cannot cross itself
  if (c.count == c.order) {
    Scratch p(3L * c.order);
    double lo, hi;
    if (!p.ok() || !SpanBezierInRange(c, p.get(), &lo, &hi)) return 0;
    return SelfIntersectSpan2D(p.get(), c.order, c.d, lo, hi, c.firstSpan, hits);
  }
  SubCurve first, second;
  SplitSub(c, &first, &second);
  first.box = c.box;
  int n = SelfRec(first, hits);
  // Crossings between the two parts, without their joint.
  List* T = ListNew();
  if (T) {
    PiecesRec(first, second, 2 * std::fabs(c.d) + gTolDist, T);
    for (ListNode* node = ListHead(T); node;) {
      ListNode* next = NodeNext(node);
      CurveHit* h = HitOf(node);
      if (std::fabs(h->posA.t - h->posB.t) <= gTolDist) {
        ListRemoveNode(T, node);
        CurveHitFree(h);
      }
      node = next;
    }
    n += ListCount(T);
    ListConcat(hits, T);
    ListFree(T);
  }
  return n + SelfRec(second, hits);
}

SubCurve WholeOf(const Nurbs2D* c, const CurvePosition* start, const CurvePosition* end) {
  SubCurve s = {c->ctrl, c->count, c->order, c->knots, c->offset, 0, 0, c->order - 1, {}};
  CurvePosition a, b;
  Nurbs2DLimits(c, &a, &b);
  s.t0 = start ? start->t : a.t;
  s.t1 = end ? end->t : b.t;
  BoxOf(&s);
  return s;
}
}  // namespace

int IntersectNurbsNurbs2D(const Nurbs2D* a, const CurvePosition* aStart, const CurvePosition* aEnd, const Nurbs2D* b,
                          const CurvePosition* bStart, const CurvePosition* bEnd, List* hits) {
  if (!a || !b || a->count < a->order || b->count < b->order || a->order < 2 || b->order < 2) return 0;
  SpanWorkBegin();
  SubCurve A = WholeOf(a, aStart, aEnd), B = WholeOf(b, bStart, bEnd);
  return PiecesRec(A, B, std::fabs(a->offset) + std::fabs(b->offset) + gTolDist, hits);
}

int SelfIntersectNurbs2D(const Nurbs2D* c, const CurvePosition* start, const CurvePosition* end, List* hits) {
  if (!c || c->count < c->order || c->order < 2) return 0;
  SpanWorkBegin();
  return SelfRec(WholeOf(c, start, end), hits);
}
