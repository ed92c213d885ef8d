// Hit records on a list: the merge of estimates under the contact tolerance of their kind, side
// exchange, the drop of seam copies, the snap of parameters to exact values and the span convention.
#include <cmath>
#include <initializer_list>

#include "kernel/alloc.h"
#include "kernel/intersect.h"
#include "kernel/nurbs2d.h"
#include "kernel/profile.h"

namespace {
CurveHit* HitOf(ListNode* n) { return static_cast<CurveHit*>(NodeData(n)); }
void FreeHitFn(void* h) { CurveHitFree(static_cast<CurveHit*>(h)); }

// Overlap end above touching end above every positive kind.
int KindRank(int kind) { return kind == kHitOverlapEnd ? 2 : kind < 0 ? 1 : 0; }

// The knot span holding t (the end in the last span); t is clamped into the valid range first.
int NurbsSpanOf(const Nurbs2D* n, double t, int hint) {
  double lo = n->knots[n->order - 1], hi = n->knots[n->count];
  if (!(t >= lo)) t = lo;  // also NaN
  if (t > hi) t = hi;
  CurvePosition p = {t, hint};
  KnotSpanLocate(n->count, n->order, n->knots, &p);
  return p.span;
}

int ProfileSpanOf(const BulgeProfile* prof, double t) {
  int span = 0;
  ProfileForEachPiece(prof, [&](const ProfilePiece* p, int base) {
    if (p->count < 2) return true;
    double local = t - base;
    int last = p->count - 2;
    span = !(local > 0) ? 0 : local >= last ? last : static_cast<int>(local);
    return local > last + 1;  // beyond this piece: the next one may hold t
  });
  return span;
}
}  // namespace

double ContactTolerance(int kind) {
  if (kind <= 1) return gTolBase;
  if (kind == 2) return std::sqrt(gTolBase);
  return std::pow(gTolBase, 1.0 / kind);
}

int HitKindOutranks(int newKind, int oldKind) { return KindRank(newKind) > KindRank(oldKind); }

void FreeHitList(List* hits) { ListFreeWith(hits, FreeHitFn); }

int AddCurveHit(List* list, const CurvePosition* pa, const CurvePosition* pb, const Vec2* point, double residual,
                int kind, int nearTangent) {
  for (ListNode* n = ListTail(list); n; n = NodePrev(n)) {
    CurveHit* h = HitOf(n);
    double tol = ContactTolerance(h->kind > kind ? h->kind : kind);
    if (!(std::fabs(h->posA.t - pa->t) <= tol && std::fabs(h->posB.t - pb->t) <= tol)) continue;
    // A lower-ranked kind never replaces a higher one; among equals the better estimate survives.
    bool take = HitKindOutranks(kind, h->kind) || (!HitKindOutranks(h->kind, kind) && h->residual > residual);
    if (take) {
      h->posA = *pa;
      h->posB = *pb;
      h->point = *point;
      h->residual = residual;
      h->kind = kind;
    }
    return 0;
  }
  CurveHit* h = static_cast<CurveHit*>(AllocMemory(sizeof(CurveHit)));
  if (!h) return 0;
  *h = {*point, residual, *pa, *pb, kind, nearTangent};
  if (!ListAppend(list, h)) {
    CurveHitFree(h);
    return 0;
  }
  return 1;
}

void SwapHitSides(List* list, int n) {
  ListNode* node = ListTail(list);
  for (int i = 0; i < n && node; ++i, node = NodePrev(node)) {
    CurveHit* h = HitOf(node);
    CurvePosition t = h->posA;
    h->posA = h->posB;
    h->posB = t;
  }
}

// Compared by parameter only: a closed curve's end parameter differs from its start, and a stale
// span hint on the end position must not keep a seam copy alive.
int DropHitsAtPosition(const CurvePosition* p, int side, List* list, int n) {
  if (side != 1 && side != 2) return 0;
  int dropped = 0;
  ListNode* node = ListTail(list);
  for (int i = 0; i < n && node; ++i) {
    ListNode* prev = NodePrev(node);
    CurveHit* h = HitOf(node);
    const CurvePosition& q = side == 1 ? h->posA : h->posB;
    if (h->kind > 0 && std::fabs(q.t - p->t) <= gTolBase) {
      ListRemoveNode(list, node);
      CurveHitFree(h);
      ++dropped;
    }
    node = prev;
  }
  return dropped;
}

void SnapNurbsParameter(const Nurbs2D* nurbs, double tol, double* t, int span) {
  if (span < nurbs->order - 1 || span > nurbs->count - 1) span = NurbsSpanOf(nurbs, *t, span);
  if (std::fabs(*t - nurbs->knots[span]) <= tol)
    *t = nurbs->knots[span];
  else if (std::fabs(*t - nurbs->knots[span + 1]) <= tol)
    *t = nurbs->knots[span + 1];
}

void SnapCurveParameter(const Curve2D* c, double tol, double* t, int span) {
  switch (c->type) {
    case kCurve2DLine:
      for (double v : {0.0, 1.0})
        if (std::fabs(*t - v) <= tol) {
          *t = v;
          return;
        }
      return;
    case kCurve2DArc:
      for (double v : {0.0, 0.5, 1.0, 1.5})  // 2 is no snap value: the seam keeps its side
        if (std::fabs(*t - v) <= tol) {
          *t = v;
          return;
        }
      return;
    case kCurve2DArcNurbs:
    case kCurve2DNurbs:
      if (c->record) SnapNurbsParameter(static_cast<const Nurbs2D*>(c->record), tol, t, span);
      return;
    default:
      return;
  }
}

void SnapHitParameters(const Curve2D* a, const Curve2D* b, List* list, int n) {
  ListNode* node = ListTail(list);
  for (int i = 0; i < n && node; ++i, node = NodePrev(node)) {
    CurveHit* h = HitOf(node);
    double tol = ContactTolerance(h->kind);
    SnapCurveParameter(a, tol, &h->posA.t, h->posA.span);
    SnapCurveParameter(b, tol, &h->posB.t, h->posB.span);
  }
}

int HitSpanOf(const Curve2D* c, double t) {
  switch (c->type) {
    case kCurve2DLine:
      return 1;
    case kCurve2DArc:
      return t < 1 ? 0 : t < 2 ? 1 : 2;
    case kCurve2DProfile:
      return c->record ? ProfileSpanOf(static_cast<const BulgeProfile*>(c->record), t) : 0;
    case kCurve2DArcNurbs:
    case kCurve2DNurbs:
      return c->record ? NurbsSpanOf(static_cast<const Nurbs2D*>(c->record), t, c->start.span) : 0;
    default:
      return 0;
  }
}
