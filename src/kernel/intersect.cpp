// The entry through which the model intersects two plane curves: box prefilter, dispatch by the pair
// of curve types, arc seams, seam copies of closed curves, overlap ends, limit filter and spans.
#include <cmath>
#include <utility>

#include "kernel/intersect.h"
#include "kernel/nurbs2d.h"
#include "kernel/profile.h"
#include "kernel/solvers2d.h"

namespace {
const Line2D* LineOf(const Curve2D* c) { return static_cast<const Line2D*>(c->record); }
const BulgeArc2D* ArcOf(const Curve2D* c) { return static_cast<const BulgeArc2D*>(c->record); }
const BulgeProfile* ProfileOf(const Curve2D* c) { return static_cast<const BulgeProfile*>(c->record); }
CurveHit* HitOf(ListNode* n) { return static_cast<CurveHit*>(NodeData(n)); }
bool IsNurbs(const Curve2D* c) { return c->type == kCurve2DArcNurbs || c->type == kCurve2DNurbs; }
bool Known(const Curve2D* c) { return c && c->record && c->type >= kCurve2DLine && c->type <= kCurve2DNurbs; }

// An arc whose limits run up to the end of its full circle but not from its start reads its seam
// point as 2, so that a hit there passes the limit filter.
void ArcSeam(const Curve2D* c, double* t) {
  if (c->type == kCurve2DArc && c->start.t > gTolBase && c->end.t >= 2 - gTolBase && std::fabs(*t) <= gTolDist)
    *t = 2;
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
    case kCurve2DLine: IntersectProfileWithLine(ProfileOf(p), LineOf(o), o->start.t, o->end.t, T); break;
    case kCurve2DArc: IntersectProfileWithArc(ProfileOf(p), ArcOf(o), o->start.t, o->end.t, 1, T); break;
    case kCurve2DProfile: IntersectProfiles2D(ProfileOf(a), ProfileOf(b), T); break;
    default: return 0;  // B-spline pairs land with the span solvers
  }
  if (swapped && o->type != kCurve2DProfile) SwapHitSides(T, ListCount(T));
  DropSeamCopies(a, b, T);
  return ListCount(T);
}
}  // namespace

int IntersectCurvesGeneral(Curve2D* a, Curve2D* b, List* hits) {
  if (a == b) return CurveSelfIntersect2D(a, hits);
  if (!Known(a) || !Known(b)) return 0;
  List* T = ListNew();
  if (!T) return 0;
  if (a->type == kCurve2DProfile || b->type == kCurve2DProfile || IsNurbs(a) || IsNurbs(b)) {
    if (a->type == kCurve2DProfile || b->type == kCurve2DProfile) ProfilePair(a, b, T);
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
  for (ListNode* n = ListHead(T); n; n = NodeNext(n)) {
    CurveHit* h = HitOf(n);
    if (h->posB.t < h->posA.t) std::swap(h->posA, h->posB);
  }
  FinishHits(c, c, T);
  int n = MoveHits(T, hits);
  return LimitFilter(c, c, hits, n);
}
