// The entry through which the model intersects two plane curves: box prefilter, dispatch by the pair
// of curve types, arc seams, seam copies of closed curves, overlap ends, limit filter and spans.
#include "kernel/intersect.h"

#include <cmath>
#include <utility>

#include "kernel/nurbs2d.h"
#include "kernel/profile.h"
#include "kernel/solvers2d.h"
#include "kernel/spans2d.h"

namespace {
const Line2D* LineOf(const Curve2D* c) { return static_cast<const Line2D*>(c->record); }
const BulgeArc2D* ArcOf(const Curve2D* c) { return static_cast<const BulgeArc2D*>(c->record); }
const BulgeProfile* ProfileOf(const Curve2D* c) { return static_cast<const BulgeProfile*>(c->record); }
const Nurbs2D* NurbsOf(const Curve2D* c) { return static_cast<const Nurbs2D*>(c->record); }
CurveHit* HitOf(ListNode* n) { return static_cast<CurveHit*>(NodeData(n)); }
bool IsNurbs(const Curve2D* c) { return c->type == kCurve2DArcNurbs || c->type == kCurve2DNurbs; }
bool Finite(const double* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}
// A curve of a type this entry knows, whose coordinates, weights, knots and limits are all finite:
// a NaN anywhere would defeat every box and hull test below.
bool Known(const Curve2D* c) {
  if (!c || !c->record || c->type < kCurve2DLine || c->type > kCurve2DNurbs) return false;
  if (!std::isfinite(c->start.t) || !std::isfinite(c->end.t)) return false;
  switch (c->type) {
    case kCurve2DLine: {
      const Line2D* l = LineOf(c);
      const double v[4] = {l->start.x, l->start.y, l->end.x, l->end.y};
      return Finite(v, 4);
    }
    case kCurve2DArc: {
      const BulgeArc2D* a = ArcOf(c);
      const double v[5] = {a->start.x, a->start.y, a->bulge, a->end.x, a->end.y};
      return Finite(v, 5);
    }
    case kCurve2DProfile: {
      bool ok = true;
      ProfileForEachPiece(ProfileOf(c), [&](const ProfilePiece* p, int) {
        for (int i = 0; ok && i < p->count; ++i) ok = Finite(&p->vertices[i].x, 3);
        return ok;
      });
      return ok;
    }
    default: {
      const Nurbs2D* n = NurbsOf(c);
      return n->count > 0 && n->order > 0 && Finite(n->ctrl, 3 * n->count) && Finite(n->knots, n->count + n->order);
    }
  }
}

// An arc whose limits run up to the end of its full circle but not from its start reads its seam
// point as 2, so that a hit there passes the limit filter.
void ArcSeam(const Curve2D* c, double* t) {
  if (c->type == kCurve2DArc && c->start.t > gTolBase && c->end.t >= 2 - gTolBase && std::fabs(*t) <= gTolDist) *t = 2;
}

// Appends T's records to hits (T freed) and returns how many moved.
int MoveHits(List* T, List* hits) {
  int n = ListCount(T);
  ListConcat(hits, T);
  ListFree(T);
  return n;
}

// Seams and spans by the one convention, on every record of a fresh list.
void FinishHits(const Curve2D* a, const Curve2D* b, List* T) {
  for (ListNode* n = ListHead(T); n; n = NodeNext(n)) {
    CurveHit* h = HitOf(n);
    ArcSeam(a, &h->posA.t);
    ArcSeam(b, &h->posB.t);
    h->posA.span = HitSpanOf(a, h->posA.t);
    h->posB.span = HitSpanOf(b, h->posB.t);
  }
}

// The results of the line and arc carrier solvers as hits on T.
void RecordCarrierHits(const Curve2D* a, const Curve2D* b, HitArrays* h, int n, List* T) {
  for (int i = 0; i < n; ++i) ArcSeam(a, &h->ta[i]);
  if (a->type == kCurve2DArc && n == 2 && h->ta[1] < h->ta[0]) {
    std::swap(h->ta[0], h->ta[1]);
    std::swap(h->tb[0], h->tb[1]);
    std::swap(h->points[0], h->points[1]);
  }
  for (int i = 0; i < n; ++i) ArcSeam(b, &h->tb[i]);
  for (int i = 0; i < n; ++i) {
    CurvePosition pa = {h->ta[i], HitSpanOf(a, h->ta[i])}, pb = {h->tb[i], HitSpanOf(b, h->tb[i])};
    AddCurveHit(T, &pa, &pb, &h->points[i], 0, h->kinds[i], h->nearTangent[i]);
  }
}

// The hits a profile solver left on T: the second copy of a seam hit of a closed curve goes.
void DropSeamCopies(const Curve2D* a, const Curve2D* b, List* T) {
  if (a->type == kCurve2DProfile && Curve2DIsClosed(a)) DropHitsAtPosition(&a->end, 1, T, ListCount(T));
  if (b->type == kCurve2DProfile && Curve2DIsClosed(b)) DropHitsAtPosition(&b->end, 2, T, ListCount(T));
}

int ProfilePair(const Curve2D* a, const Curve2D* b, List* T) {
  bool swapped = a->type != kCurve2DProfile;
  const Curve2D* p = swapped ? b : a;
  const Curve2D* o = swapped ? a : b;
  switch (o->type) {
    case kCurve2DLine:
      IntersectProfileWithLine(ProfileOf(p), LineOf(o), o->start.t, o->end.t, T);
      break;
    case kCurve2DArc:
      IntersectProfileWithArc(ProfileOf(p), ArcOf(o), o->start.t, o->end.t, 1, T);
      break;
    default:
      IntersectProfiles2D(ProfileOf(a), ProfileOf(b), T);
      break;
  }
  if (swapped) SwapHitSides(T, ListCount(T));
  DropSeamCopies(a, b, T);
  return ListCount(T);
}

// One place on a circle read as 0 and as 2 (the quarter form of a full circle reaches the seam
// from both sides), or twice as 2 after the seam rule: one hit, at the smaller parameter.
void MergeArcSeamHits(List* T, int arcSide) {
  for (ListNode* n = ListHead(T); n; n = NodeNext(n)) {
    CurveHit* h = HitOf(n);
    for (ListNode* m = NodeNext(n); m;) {
      ListNode* next = NodeNext(m);
      CurveHit* g = HitOf(m);
      double tol = ContactTolerance(h->kind > g->kind ? h->kind : g->kind);
      const CurvePosition &ah = arcSide == 1 ? h->posA : h->posB, &ag = arcSide == 1 ? g->posA : g->posB;
      const CurvePosition &oh = arcSide == 1 ? h->posB : h->posA, &og = arcSide == 1 ? g->posB : g->posA;
      double dt = std::fabs(ah.t - ag.t);
      if (std::fabs(oh.t - og.t) <= tol && (dt <= tol || std::fabs(dt - 2) <= tol)) {
        if (ag.t < ah.t)
          *h = *g;
        else if (HitKindOutranks(g->kind, h->kind))
          h->kind = g->kind;
        ListRemoveNode(T, m);
        CurveHitFree(g);
      }
      m = next;
    }
  }
}

// Pairs with a B-spline: a profile goes in as the B-spline with its parameters, lines and arcs
// through their own solvers; seam copies of closed curves go, parameters snap to exact values.
void NurbsPair(const Curve2D* a, const Curve2D* b, List* T) {
  const Curve2D* a2 = IsNurbs(a) || a->type != kCurve2DProfile ? a : Curve2DToNurbs(a);
  const Curve2D* b2 = IsNurbs(b) || b->type != kCurve2DProfile ? b : Curve2DToNurbs(b);
  if (a2 && b2) {
    const Curve2D* n = IsNurbs(a2) ? a2 : b2;
    const Curve2D* o = n == a2 ? b2 : a2;
    if (IsNurbs(a2) && IsNurbs(b2)) {
      IntersectNurbsNurbs2D(NurbsOf(a2), &a2->start, &a2->end, NurbsOf(b2), &b2->start, &b2->end, T);
    } else if (o->type == kCurve2DLine) {
      IntersectNurbsLine2D(NurbsOf(n), &n->start, &n->end, LineOf(o), o->start.t, o->end.t, T);
    } else if (o->type == kCurve2DArc) {
      IntersectNurbsArc2D(NurbsOf(n), &n->start, &n->end, ArcOf(o), T);
    }
    if (n == b2 && !IsNurbs(a2)) SwapHitSides(T, ListCount(T));
    if (IsNurbs(a2) && Curve2DIsClosed(a2)) DropHitsAtPosition(&a2->end, 1, T, ListCount(T));
    if (IsNurbs(b2) && Curve2DIsClosed(b2)) DropHitsAtPosition(&b2->end, 2, T, ListCount(T));
    SnapHitParameters(a2, b2, T, ListCount(T));
    for (ListNode* node = ListHead(T); node; node = NodeNext(node)) {
      CurveHit* h = HitOf(node);
      ArcSeam(a, &h->posA.t);
      ArcSeam(b, &h->posB.t);
    }
    if (a->type == kCurve2DArc) MergeArcSeamHits(T, 1);
    if (b->type == kCurve2DArc) MergeArcSeamHits(T, 2);
  }
  if (a2 != a) Curve2DFree(const_cast<Curve2D*>(a2));
  if (b2 != b) Curve2DFree(const_cast<Curve2D*>(b2));
}
}  // namespace

int IntersectCurvesGeneral(Curve2D* a, Curve2D* b, List* hits) {
  if (a == b) return CurveSelfIntersect2D(a, hits);
  if (!Known(a) || !Known(b)) return 0;
  List* T = ListNew();
  if (!T) return 0;
  if (a->type == kCurve2DProfile || b->type == kCurve2DProfile || IsNurbs(a) || IsNurbs(b)) {
    if (IsNurbs(a) || IsNurbs(b))
      NurbsPair(a, b, T);
    else
      ProfilePair(a, b, T);
    FinishHits(a, b, T);
    return MoveHits(T, hits);
  }
  HitArrays h;
  int n = 0;
  if (a->type == kCurve2DLine && b->type == kCurve2DLine) {
    n = IntersectLines2D(LineOf(a), LineOf(b), &h);
  } else if (a->type == kCurve2DLine) {
    n = IntersectLineArc2D(LineOf(a), a->start.t, a->end.t, ArcOf(b), b->start.t, b->end.t, &h);
  } else if (b->type == kCurve2DLine) {
    n = IntersectLineArc2D(LineOf(b), b->start.t, b->end.t, ArcOf(a), a->start.t, a->end.t, &h);
    SwapHitArrays(&h, n);
  } else {
    n = IntersectArcs2D(ArcOf(a), ArcOf(b), &h);
  }
  if (n < 0) {
    ListFree(T);
    return n;
  }
  RecordCarrierHits(a, b, &h, n, T);
  return MoveHits(T, hits);
}

// The overlap ends merge only with each other: hits of other pairs on the caller's list are left
// alone.
int AddLineOverlapHits(Curve2D* a, Curve2D* b, List* hits) {
  List* T = ListNew();
  if (!T) return 0;
  HitArrays h;
  int n = IntersectLinesOverlap2D(LineOf(a), a->start.t, a->end.t, LineOf(b), b->start.t, b->end.t, &h);
  RecordCarrierHits(a, b, &h, n, T);
  return MoveHits(T, hits);
}

int AddArcOverlapHits(Curve2D* a, Curve2D* b, List* hits) {
  List* T = ListNew();
  if (!T) return 0;
  HitArrays h;
  int n = IntersectArcsOverlap2D(ArcOf(a), a->start.t, a->end.t, ArcOf(b), b->start.t, b->end.t, &h);
  for (int i = 0; i < n; ++i) {
    CurvePosition pa = {h.ta[i], HitSpanOf(a, h.ta[i])}, pb = {h.tb[i], HitSpanOf(b, h.tb[i])};
    AddCurveHit(T, &pa, &pb, &h.points[i], 0, h.kinds[i], 0);
  }
  return MoveHits(T, hits);
}

namespace {
// Keeps the last n records whose parameters lie within both curves' limits; returns how many stay.
int LimitFilter(const Curve2D* a, const Curve2D* b, List* hits, int n) {
  int kept = n;
  ListNode* node = ListTail(hits);
  auto inside = [](const Curve2D* c, double t) { return c->start.t - gTolBase <= t && t <= c->end.t + gTolBase; };
  for (int i = 0; i < n && node; ++i) {
    ListNode* prev = NodePrev(node);
    CurveHit* h = HitOf(node);
    if (!inside(a, h->posA.t) || !inside(b, h->posB.t)) {
      ListRemoveNode(hits, node);
      CurveHitFree(h);
      --kept;
    }
    node = prev;
  }
  return kept;
}
}  // namespace

int IntersectCurves2D(Curve2D* a, Curve2D* b, List* hits) {
  if (a == b) return CurveSelfIntersect2D(a, hits);
  if (!Known(a) || !Known(b) || !Box2Overlap(&a->box, &b->box)) return 0;
  int n = IntersectCurvesGeneral(a, b, hits);
  if (n == -1) {
    if (a->type == kCurve2DLine && b->type == kCurve2DLine) return AddLineOverlapHits(a, b, hits);
    if (a->type == kCurve2DArc && b->type == kCurve2DArc) return AddArcOverlapHits(a, b, hits);
    return -1;
  }
  if (n < 1) return n;
  return LimitFilter(a, b, hits, n);
}

int CurveSelfIntersect2D(Curve2D* c, List* hits) {
  if (!Known(c)) return 0;
  List* T = ListNew();
  if (!T) return 0;
  if (c->type == kCurve2DProfile) SelfIntersectProfile2D(ProfileOf(c), T);
  if (c->type == kCurve2DNurbs) {
    SelfIntersectNurbs2D(NurbsOf(c), &c->start, &c->end, T);
    SnapHitParameters(c, c, T, ListCount(T));
  }
  for (ListNode* n = ListHead(T); n; n = NodeNext(n)) {
    CurveHit* h = HitOf(n);
    if (h->posB.t < h->posA.t) std::swap(h->posA, h->posB);
  }
  // The start and end of a closed curve meet: that is no crossing of the curve with itself.
  if (Curve2DIsClosed(c)) {
    for (ListNode* n = ListHead(T); n;) {
      ListNode* next = NodeNext(n);
      CurveHit* h = HitOf(n);
      if (std::fabs(h->posA.t - c->start.t) <= gTolDist && std::fabs(h->posB.t - c->end.t) <= gTolDist) {
        ListRemoveNode(T, n);
        CurveHitFree(h);
      }
      n = next;
    }
  }
  FinishHits(c, c, T);
  int n = MoveHits(T, hits);
  return LimitFilter(c, c, hits, n);
}
