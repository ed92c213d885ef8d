// Curve3D constructors (lines, arcs, the full circle, chains and their segments) and the queries
// on closedness and arcs, including the sweep between limits.
#include <cmath>

#include "kernel/alloc.h"
#include "kernel/arc2d.h"
#include "kernel/chain.h"
#include "kernel/curve3d.h"
#include "kernel/nurbs3d.h"

namespace {
BulgeArc3D* ArcOf(const Curve3D* c) { return static_cast<BulgeArc3D*>(c->record); }
PolylineChain* ChainOf(const Curve3D* c) { return static_cast<PolylineChain*>(c->record); }
// Returns null for other curve types and for an arc without a record, so the arc queries below can
// answer 0 without checking the type themselves.
const BulgeArc3D* ArcRecord(const Curve3D* c) { return c->type == kCurveArc && c->record ? ArcOf(c) : nullptr; }
}  // namespace

Curve3D* LineCurve(const Vec3* p0, const Vec3* p1) {
  Curve3D* c = CurveNew();
  if (!c) return nullptr;
  c->type = kCurveLine;
  if (!(c->record = Line3DNew(p0, p1))) {
    CurveFree(c);
    return nullptr;
  }
  // On a line, span 2 goes with an end limit at the far end point; ChainSegmentCurve sets it to 1
  // when the limit falls short of that.
  c->start = {0, 1};
  c->end = {1, 2};
  CurveUpdateBox(c);
  return c;
}

Curve3D* LineCurveDir(const Vec3* p, const Vec3* dir) {
  Vec3 q;
  // The direction is not normalised: its length becomes the length of the line, and parameter 1
  // lies at p + dir.
  return LineCurve(p, VecAdd(p, dir, &q));
}

Curve3D* ArcCurveAlloc() {
  Curve3D* c = CurveNew();
  if (!c) return nullptr;
  c->type = kCurveArc;
  if (!(c->record = AllocMemory(sizeof(BulgeArc3D)))) {
    FreeMemory(c);
    return nullptr;
  }
  return c;
}

void ArcCurveInit(Curve3D* c) {
  // The limits must be in place before the box is computed, since the box covers only the part
  // between them. The record must be filled by then too.
  c->start = {0, 0};
  c->end = {1, 0};
  CurveUpdateBox(c);
}

namespace {
// Runs build on a newly allocated arc record and drops the whole handle if it reports failure. The
// flag, limits and box follow only after success, because the box is computed from the finished
// arc.
template <typename Build>
Curve3D* MakeArc(Build build) {
  Curve3D* c = ArcCurveAlloc();
  if (!c) return nullptr;
  if (!build(ArcOf(c))) {
    CurveFree(c);
    return nullptr;
  }
  ArcOf(c)->pointFlag = 0;
  ArcCurveInit(c);
  return c;
}
}  // namespace

Curve3D* ArcCurveFromBulge(const Vec3* s, const Vec3* e, const Vec3* b) {
  return MakeArc([&](BulgeArc3D* a) { return Arc3DSet(s, e, b, a) != nullptr; });
}
Curve3D* ArcCurveFromTangent(const Vec3* s, const Vec3* t, const Vec3* e) {
  return MakeArc([&](BulgeArc3D* a) { return Arc3DFromTangent(s, t, e, a) != nullptr; });
}
Curve3D* ArcCurveFromCentre(const Vec3* s, const Vec3* e, const Vec3* centre) {
  return MakeArc([&](BulgeArc3D* a) { return Arc3DFromCentre(s, e, centre, a) != nullptr; });
}

Curve3D* CircleCurve(const Vec3* centre, double r, Vec3* normal) {
  Curve3D* c = MakeArc([&](BulgeArc3D* a) { return Arc3DCircle(centre, r, normal, a) != nullptr; });
  if (!c) return nullptr;
  // MakeArc leaves limits and box for parameters 0 to 1 only. Going on to 2 adds the rest of the
  // circle, so the box is replaced by that of the full circle.
  c->end = {2, 1};
  BoxOfCircle(&c->box, centre, r, normal);
  return c;
}

Curve3D* ChainCurveNew(int capacity, int count) {
  Curve3D* c = CurveNew();
  if (!c) return nullptr;
  c->type = kCurveChain;
  if (!(c->record = ChainNew(capacity, count))) {
    CurveFree(c);
    return nullptr;
  }
  c->start = {0, 0};
  // A chain has one segment fewer than vertices: 4 vertices give parameters 0 to 3 with last span
  // 2. A single vertex gives end parameter 0 and span -1, which the first added point turns into 1
  // and 0.
  c->end = {double(count - 1), count - 2};
  return c;
}

Curve3D* ChainCurveFromPoint(const Vec3* point, int capacity) {
  Curve3D* c = ChainCurveNew(capacity < 1 ? 1 : capacity, 1);
  if (!c) return nullptr;
  ChainOf(c)->vertices[0] = {*point, {0, 0, 0}};
  BoxInit(&c->box, point);
  return c;
}
Curve3D* ChainCurveStart(const Vec3* point) { return ChainCurveFromPoint(point, 10); }

Curve3D* ChainCurveAddPoint(Curve3D* c, const Vec3* point) {
  if (c->type != kCurveChain || !ChainAppendPoint(ChainOf(c), point)) return nullptr;
  // One more vertex means one more segment, so parameter and span both grow by one. This takes the
  // end limit to be at the last vertex.
  c->end.t += 1;
  c->end.span += 1;
  BoxExtend(&c->box, point);
  return c;
}

Curve3D* ChainCurveClose(Curve3D* c) {
  if (c->type != kCurveChain || !ChainClose(ChainOf(c))) return nullptr;
  c->end.t += 1;
  c->end.span += 1;
  return c;
}

Curve3D* ChainSegmentCurve(const Curve3D* c, int k) {
  if (c->type != kCurveChain) return nullptr;
  // An end limit on a vertex belongs to the segment that ends there, so that no zero-length
  // segment curve is made beyond it.
  int endSpan = c->end.span;
  // With the end at t = 3 and span 3, the local value is 0 and becomes 1 on segment 2. With span 2
  // the local value is already 1 and nothing changes.
  double endLocal = c->end.t - endSpan;
  if (endSpan > c->start.span && endLocal <= gTolBase) {
    --endSpan;
    endLocal += 1;
  }
  // k counts from the segment that holds the start limit, not from the first vertex. The null
  // result beyond the end segment is what stops the loop in ExplodeChainCurve.
  int i = k + c->start.span;
  if (i > endSpan) return nullptr;
  Vec3 s, e, b;
  if (!ChainSegment(ChainOf(c), i, &s, &e, &b)) return nullptr;
  bool straight = IsZero(b.x) && IsZero(b.y) && IsZero(b.z);
  Curve3D* r = straight ? LineCurve(&s, &e) : ArcCurveFromBulge(&s, &e, &b);
  if (!r) return nullptr;
  // The new curve runs from 0 to 1, so chain limits become local ones: a start at 2.25 on span 2
  // gives 0.25. Only the first and last segments are cut, and if both limits lie on one segment it
  // gets both cuts.
  if (i == c->start.span) r->start.t = c->start.t - c->start.span;
  if (i == endSpan) {
    r->end.t = endLocal;
    if (straight && r->end.t < 1 - gTolBase) r->end.span = 1;
  }
  CurveUpdateBox(r);
  return r;
}

List* ExplodeChainCurve(const Curve3D* c, List* list) {
  if (c->type != kCurveChain) return nullptr;
  bool made = !list;
  if (made && !(list = ListNew())) return nullptr;
  // Remembering the old tail lets the undo below stop at the entries the caller already had in the
  // list.
  ListNode* before = ListTail(list);
  for (int k = 0;; ++k) {
    Curve3D* seg = ChainSegmentCurve(c, k);
    if (!seg) break;
    if (!ListAppend(list, seg)) {
      CurveFree(seg);
      // Out of memory: take back what this call added.
      while (ListTail(list) != before) {
        CurveFree(static_cast<Curve3D*>(ListLastData(list)));
        ListRemoveTail(list);
      }
      if (made) ListFree(list);
      return nullptr;
    }
  }
  return list;
}

Curve3D* SplineCurveThrough(const Vec3* pts, int n, int method, const Vec3* startTangent, int startKind,
                            const Vec3* endTangent, int endKind) {
  if (n < 2) return nullptr;
  Curve3D* c = CurveNew();
  if (!c) return nullptr;
  // A cubic (order 4) through n points has n + 2 control points, the two extra ones being fixed by
  // the end conditions.
  if (!CurveAttachNurbs(c, n + 2, 4) ||
      !Nurbs3DInterpolate(pts, n, method, startTangent, startKind, endTangent, endKind,
                          static_cast<Nurbs3D*>(c->record))) {
    CurveFree(c);
    return nullptr;
  }
  CurveInitNurbsLimits(c);
  return c;
}

void CurveInitNurbsLimits(Curve3D* c) {
  Nurbs3DLimits(static_cast<Nurbs3D*>(c->record), &c->start, &c->end);
  CurveUpdateBox(c);
}

int CurveIsClosed(const Curve3D* c) {
  // Coinciding limits count as closed for every type, even a line, before the type is looked at.
  if (std::fabs(c->end.t - c->start.t) <= gTolBase) return 1;
  switch (c->type) {
    case kCurveLine: return 0;
    // An arc is closed only when its limits take in both the arc and the rest of its circle, 0 to
    // 2. The remaining types are judged by comparing their end points.
    case kCurveArc: return c->start.t <= gTolBase && c->end.t >= 2 - gTolBase;
    default: {
      Vec3 a, b;
      if (!CurveStartPoint(c, &a) || !CurveEndPoint(c, &b)) return 0;
      return VecEqual(&a, &b);
    }
  }
}

int CurveArcCentre(const Curve3D* c, Vec3* out) {
  const BulgeArc3D* a = ArcRecord(c);
  return a && Arc3DCentre(a, out) != nullptr;
}
int CurveArcNormal(const Curve3D* c, Vec3* out) {
  const BulgeArc3D* a = ArcRecord(c);
  return a && !a->pointFlag && Arc3DNormal(a, out) != nullptr;
}
int CurveArcRadius(const Curve3D* c, double* out) {
  const BulgeArc3D* a = ArcRecord(c);
  if (!a || a->pointFlag) return 0;
  double r = Arc3DRadius(a);
  // Written as a negation so that a NaN radius is refused as well as zero or a negative one.
  if (!(r > 0)) return 0;
  *out = r;
  return 1;
}
int CurveArcSweep(const Curve3D* c, double* out) {
  const BulgeArc3D* a = ArcRecord(c);
  if (!a) return 0;
  double b = Arc3DBulge(a), s = c->start.t, e = c->end.t;
  // The bulge is the tangent of a quarter of the sweep, so the rest of the circle has bulge 1 / b.
  // A quarter circle has b = 0.414, and 1 / b = 2.414 gives the other 270 degrees. Limits 0.5 to
  // 1.5 reach the last case below, which adds the part 0.5 to 1 of the arc to the part 0 to 0.5 of
  // the rest.
  double comp = b > 0 ? 1 / b : 0;  // the rest of the circle; nothing for a straight arc
  if (IsZeroDist(s) && IsZeroDist(e - 1)) *out = BulgeSweep(b);
  else if (IsZeroDist(s) && IsZeroDist(e - 2)) *out = 2 * kPi;
  else if (e <= 1) *out = BulgeSweep(SubArcBulge(b, s, e));
  else if (s >= 1) *out = BulgeSweep(SubArcBulge(comp, s - 1, e - 1));
  else *out = BulgeSweep(SubArcBulge(b, s, 1)) + BulgeSweep(SubArcBulge(comp, 0, e - 1));
  return 1;
}
int CurveArcInfo(const Curve3D* c, Vec3* centre, double* radius, Vec3* normal, double* sweep) {
  // Null outputs are skipped, and the first query that fails ends the call, so outputs handled
  // before it may already be written when 0 is returned.
  if (centre && !CurveArcCentre(c, centre)) return 0;
  if (radius && !CurveArcRadius(c, radius)) return 0;
  if (sweep && !CurveArcSweep(c, sweep)) return 0;
  if (normal && !CurveArcNormal(c, normal)) return 0;
  return 1;
}
