// The Curve2D handle: pooled life cycle, deep copies, dispatch of evaluation, boxes, maps and
// picks by type, the constructors, the profile builder of tool outlines and the arc queries.
#include "kernel/curve2d.h"

#include <cmath>

#include "kernel/alloc.h"
#include "kernel/curve_handle.h"
#include "kernel/nurbs2d.h"
#include "kernel/profile.h"

namespace {
// These casts are unchecked: c->type alone says what c->record points to, so the two must be set
// to match.
Line2D* LineOf(const Curve2D* c) { return static_cast<Line2D*>(c->record); }
BulgeArc2D* ArcOf(const Curve2D* c) { return static_cast<BulgeArc2D*>(c->record); }
BulgeProfile* ProfileOf(const Curve2D* c) { return static_cast<BulgeProfile*>(c->record); }
Nurbs2D* NurbsOf(const Curve2D* c) { return static_cast<Nurbs2D*>(c->record); }
void FreeGeometryFn(void* c) { Curve2DFreeGeometry(static_cast<Curve2D*>(c)); }
}  // namespace

Curve2D* Curve2DAlloc() { return static_cast<Curve2D*>(RecyclePoolTake(&gCurvePools.curves, sizeof(Curve2D))); }

// Starts as a line without a record. Constructors of other types must set the type before they
// attach a record, or Curve2DFreeGeometry would release it as a line.
Curve2D* Curve2DNew() {
  Curve2D* c = Curve2DAlloc();
  if (!c) return nullptr;
  *c = {kCurve2DLine, nullptr, {{0, 0}, {0, 0}}, {0, 0}, {0, 0}};
  return c;
}

// Releases the record in the way its type requires. The pointer is then cleared, so a second call
// does nothing.
void Curve2DFreeGeometry(Curve2D* c) {
  if (!c->record) return;
  switch (c->type) {
    case kCurve2DLine: Line2DGive(LineOf(c)); break;
    case kCurve2DArc: Arc2DGive(ArcOf(c)); break;
    case kCurve2DProfile: ProfileFree(ProfileOf(c)); break;
    default: Nurbs2DFree(NurbsOf(c)); break;
  }
  c->record = nullptr;
}

void Curve2DFree(Curve2D* c) { RecyclePoolGive(&gCurvePools.curves, c, FreeGeometryFn); }
void CurveHitFree(CurveHit* hit) { FreeMemory(hit); }

Curve2D* Curve2DCopyGeometry(const Curve2D* c, Curve2D* out) {
  return CurveHandleCopyGeometry(c, out, [](const Curve2D* g) -> void* {
    switch (g->type) {
      case kCurve2DLine: return Line2DCopy(LineOf(g));
      case kCurve2DArc: return Arc2DCopy(ArcOf(g));
      case kCurve2DProfile: return ProfileCopy(ProfileOf(g));
      default: return Nurbs2DCopy(NurbsOf(g));
    }
  });
}

Curve2D* Curve2DCopy(const Curve2D* c) { return CurveHandleCopy(c, Curve2DNew, Curve2DCopyGeometry, Curve2DFree); }

// Lines, arcs and profiles use only pos->t; the span matters to B-splines alone. The position is
// copied for them because Nurbs2DEval takes it through a non-const pointer, and the caller's must
// not change.
int Curve2DEval(const Curve2D* c, const CurvePosition* pos, int order, Vec2* out) {
  switch (c->type) {
    case kCurve2DLine: Line2DEval(LineOf(c), pos->t, order, out); return 1;
    case kCurve2DArc: Arc2DEval(ArcOf(c), pos->t, order, out); return 1;
    case kCurve2DProfile: ProfileEval(ProfileOf(c), pos->t, order, out); return 1;
    default: {
      CurvePosition p = *pos;
      return Nurbs2DEval(NurbsOf(c), &p, order, out);
    }
  }
}
int Curve2DPointAt(const Curve2D* c, const CurvePosition* pos, Vec2* out) { return Curve2DEval(c, pos, 0, out); }
int Curve2DStartPoint(const Curve2D* c, Vec2* out) { return Curve2DEval(c, &c->start, 0, out); }
int Curve2DEndPoint(const Curve2D* c, Vec2* out) { return Curve2DEval(c, &c->end, 0, out); }

// The box covers only the part between the limits, so start and end must be set first. The
// B-spline call is given no limits. Without a record the box is left as it was.
void Curve2DUpdateBox(Curve2D* c) {
  if (!c || !c->record) return;
  switch (c->type) {
    case kCurve2DLine: Line2DUpdateBox(LineOf(c), c->start.t, c->end.t, &c->box); break;
    case kCurve2DArc: Arc2DUpdateBox(ArcOf(c), c->start.t, c->end.t, &c->box); break;
    case kCurve2DProfile: ProfileUpdateBox(ProfileOf(c), c->start.t, c->end.t, &c->box); break;
    default: Nurbs2DUpdateBox(NurbsOf(c), &c->box); break;
  }
}

// The record is mapped in place, so source and target are the same object, and the box is then
// rebuilt from it.
Curve2D* Curve2DTranslate(Curve2D* c, const Vec2* v) {
  switch (c->type) {
    case kCurve2DLine: Line2DTranslate(LineOf(c), v, LineOf(c)); break;
    case kCurve2DArc: Arc2DTranslate(ArcOf(c), v, ArcOf(c)); break;
    case kCurve2DProfile: ProfileTranslate(ProfileOf(c), v); break;
    default: Nurbs2DTranslate(NurbsOf(c), v); break;
  }
  Curve2DUpdateBox(c);
  return c;
}

Curve2D* Curve2DRotateCS(Curve2D* c, const Vec2* centre, double cs, double sn) {
  switch (c->type) {
    case kCurve2DLine: Line2DRotate(LineOf(c), centre, cs, sn, LineOf(c)); break;
    case kCurve2DArc: Arc2DRotate(ArcOf(c), centre, cs, sn, ArcOf(c)); break;
    case kCurve2DProfile: ProfileRotate(ProfileOf(c), centre, cs, sn); break;
    default: Nurbs2DRotate(NurbsOf(c), centre, cs, sn); break;
  }
  // Rotating the old box would not do: the box is aligned with the axes, and the extremes of the
  // curve change with its direction.
  Curve2DUpdateBox(c);
  return c;
}
// The angle is in radians.
Curve2D* Curve2DRotate(Curve2D* c, const Vec2* centre, double angle) {
  return Curve2DRotateCS(c, centre, std::cos(angle), std::sin(angle));
}

// pos may be NULL; a local then takes its place. For arcs and profiles the span is the whole part
// of t, so t = 1.3 on an arc is its half 1. A line reports span 1, the start span set by
// LineCurve2D, and a B-spline fills pos itself.
int Curve2DPick(const Curve2D* c, const Vec2* point, double tol, CurvePosition* pos, double* dist) {
  CurvePosition local;
  if (!pos) pos = &local;
  double t = 0;
  switch (c->type) {
    case kCurve2DLine:
      if (!Line2DPick(LineOf(c), c->start.t, c->end.t, point, tol, &t, dist)) return 0;
      *pos = {t, 1};
      return 1;
    case kCurve2DArc:
      if (!Arc2DPick(ArcOf(c), c->start.t, c->end.t, point, tol, &t, dist)) return 0;
      break;
    case kCurve2DProfile:
      if (!ProfilePick(ProfileOf(c), c->start.t, c->end.t, point, tol, &t, dist)) return 0;
      break;
    default: return Nurbs2DPick(NurbsOf(c), &c->start, &c->end, point, tol, pos, dist);
  }
  *pos = {t, static_cast<int>(t)};
  return 1;
}

int Curve2DIsClosed(const Curve2D* c) {
  // An empty parameter range counts as closed for each type, even a line.
  if (std::fabs(c->end.t - c->start.t) <= gTolBase) return 1;
  switch (c->type) {
    case kCurve2DLine: return 0;
    // An arc runs over 0 .. 2 for the full circle, so only limits that reach both ends close it.
    // Profiles and B-splines are compared by their end points instead.
    case kCurve2DArc: return c->start.t <= gTolBase && c->end.t >= 2 - gTolBase;
    default: {
      Vec2 a, b;
      if (!Curve2DStartPoint(c, &a) || !Curve2DEndPoint(c, &b)) return 0;
      return IsZeroDist(a.x - b.x) && IsZeroDist(a.y - b.y);
    }
  }
}

// The type is not set here because Curve2DNew already makes a line. If the record cannot be made,
// the empty handle is freed.
Curve2D* LineCurve2D(const Vec2* p0, const Vec2* p1) {
  Curve2D* c = Curve2DNew();
  if (!c) return nullptr;
  if (!(c->record = Line2DNew(p0, p1))) {
    Curve2DFree(c);
    return nullptr;
  }
  c->start = {0, 1};
  c->end = {1, 2};
  Curve2DUpdateBox(c);
  return c;
}

// Returns a handle without a record. The caller attaches one, adjusts end.t if needed and then
// calls ArcCurve2DInit, which completes the limits and the box.
Curve2D* ArcCurve2DNew() {
  Curve2D* c = Curve2DNew();
  if (!c) return nullptr;
  c->type = kCurve2DArc;
  c->end = {1, 0};  // the whole stored arc unless the caller sets another end
  return c;
}

// Takes the address of the handle so that it can free it and clear the caller's pointer when no
// record was attached. Constructors can therefore store the arc maker's result without testing it.
void ArcCurve2DInit(Curve2D** pc) {
  Curve2D* c = *pc;
  if (!c->record) {
    Curve2DFree(c);
    *pc = nullptr;
    return;
  }
  c->start = {0, 0};
  // The span follows from end.t, with a tolerance so that an end at 1 stays in half 0. The stored
  // arc, end.t = 1, gives span 0; a circle, end.t = 2, gives span 1.
  c->end.span = c->end.t > 1 + gTolBase ? 1 : 0;
  Curve2DUpdateBox(c);
}

Curve2D* CircleCurve2D(const Vec2* centre, double r) {
  Curve2D* c = ArcCurve2DNew();
  if (!c) return nullptr;
  c->record = Arc2DCircle(centre, r);
  // Must be set before ArcCurve2DInit, which derives the end span and the box from it.
  c->end.t = 2;
  ArcCurve2DInit(&c);
  return c;
}

// Sets only the limits; the vertices and the box are left to the caller.
Curve2D* ProfileCurveNew(int capacity, int count) {
  Curve2D* c = Curve2DNew();
  if (!c) return nullptr;
  c->type = kCurve2DProfile;
  if (!(c->record = ProfileNew(capacity, count))) {
    Curve2DFree(c);
    return nullptr;
  }
  c->start = {0, 0};
  // count vertices make count - 1 segments, numbered from 0: four give t = 3 and span 2. A single
  // vertex gives t = 0 and span -1, and the first appended segment brings that to t = 1 and span
  // 0.
  c->end = {double(count - 1), count - 2};
  return c;
}

Curve2D* ProfileCurveThroughPoints(const Vec2* pts, int n) {
  Curve2D* c = ProfileCurveNew(n, n);
  if (!c) return nullptr;
  ProfileFromPoints(pts, n, ProfileOf(c));
  Curve2DUpdateBox(c);
  return c;
}

Curve2D* ProfileCurveFromPoint(const Vec2* point, int capacity) {
  // One vertex is stored at once, so a smaller capacity is raised to 1.
  Curve2D* c = ProfileCurveNew(capacity < 1 ? 1 : capacity, 1);
  if (!c) return nullptr;
  ProfileOf(c)->vertices[0] = {point->x, point->y, 0};
  Box2Init(&c->box, point);
  return c;
}
Curve2D* ProfileCurveStart(const Vec2* point) { return ProfileCurveFromPoint(point, 10); }

namespace {
// The limit advances only after the segment was appended, so a refused arc leaves the curve whole.
Curve2D* Advanced(Curve2D* c, ProfilePiece* appended, bool extendLast) {
  // The append has already run as the argument of this call; NULL means it was refused, and
  // neither limit nor box is touched.
  if (!appended) return nullptr;
  c->end.t += 1;
  c->end.span += 1;
  // An arc can reach beyond its end points, so the box is extended by the segment itself.
  if (extendLast) ProfileExtendBoxLast(ProfileOf(c), &c->box);
  return c;
}
// Gives NULL for a curve that is not a profile or has no record, which makes the builders below
// refuse it.
ProfilePiece* Last(Curve2D* c) {
  if (c->type != kCurve2DProfile || !c->record) return nullptr;
  return ProfileLastPiece(ProfileOf(c));
}
}  // namespace

Curve2D* ProfileCurveStraight(Curve2D* c, const Vec2* point) {
  ProfilePiece* p = Last(c);
  if (!p) return nullptr;
  if (!Advanced(c, ProfileAppendStraight(p, point), false)) return nullptr;
  // The segment's start is already in the box, so adding its end point covers a straight segment.
  Box2Extend(&c->box, point);
  return c;
}
// This and the next two builders share one pattern and differ only in how the arc is defined. A
// NULL result leaves the curve usable, so the caller still owns it.
Curve2D* ProfileCurveArcThrough(Curve2D* c, const Vec2* X, const Vec2* end) {
  ProfilePiece* p = Last(c);
  return p ? Advanced(c, ProfileAppendArcThrough(p, X, end), true) : nullptr;
}
Curve2D* ProfileCurveArcAboutCentre(Curve2D* c, const Vec2* centre, const Vec2* end) {
  ProfilePiece* p = Last(c);
  return p ? Advanced(c, ProfileAppendArcAboutCentre(p, centre, end), true) : nullptr;
}
Curve2D* ProfileCurveTangentArc(Curve2D* c, const Vec2* end) {
  ProfilePiece* p = Last(c);
  return p ? Advanced(c, ProfileAppendTangentArc(p, end), true) : nullptr;
}
Curve2D* ProfileCurveClose(Curve2D* c) {
  ProfilePiece* p = Last(c);
  Vec2 first;
  if (!p || !ProfileFirstPoint(ProfileOf(c), &first)) return nullptr;
  // No box update is needed, since the closing segment joins two points already inside the box.
  return Advanced(c, ProfileAppendStraight(p, &first), false);
}

namespace {
// Gate for the arc queries: any other curve type, or a missing record, makes them return 0.
const BulgeArc2D* ArcRecord(const Curve2D* c) {
  return c->type == kCurve2DArc && c->record ? ArcOf(c) : nullptr;
}
}  // namespace

int Curve2DArcCentre(const Curve2D* c, Vec2* out) {
  const BulgeArc2D* a = ArcRecord(c);
  return a && Arc2DCentre(a, out) != nullptr;
}
// An arc flagged as a point reports radius 0 and still succeeds; sense and sweep do the same.
int Curve2DArcRadius(const Curve2D* c, double* out) {
  const BulgeArc2D* a = ArcRecord(c);
  if (!a) return 0;
  *out = a->pointFlag ? 0 : Arc2DRadius(a);
  return 1;
}
int Curve2DArcSense(const Curve2D* c, int* out) {
  const BulgeArc2D* a = ArcRecord(c);
  if (!a) return 0;
  *out = a->pointFlag ? 0 : Arc2DSense(a);
  return 1;
}
int Curve2DArcStartAngle(const Curve2D* c, double* out) {
  const BulgeArc2D* a = ArcRecord(c);
  Vec2 centre, p;
  if (!a || !Arc2DCentre(a, &centre)) return 0;
  // The flag is cleared on a copy, leaving the record unchanged, so that the angle comes from the
  // stored arc geometry. The point is taken at start.t, which need not be the start of the stored
  // arc.
  BulgeArc2D geom = *a;
  geom.pointFlag = 0;
  Arc2DPointAtRange(&geom, c->start.t, &p, nullptr);
  *out = AngleOf(p.y - centre.y, p.x - centre.x);
  return 1;
}
// The sweep is measured between the curve's limits, not over the whole stored arc.
int Curve2DArcSweep(const Curve2D* c, double* out) {
  const BulgeArc2D* a = ArcRecord(c);
  if (!a) return 0;
  *out = a->pointFlag ? 0 : Arc2DSweep(a, c->start.t, c->end.t);
  return 1;
}
// A NULL output skips its query. The first query that fails ends the call, so outputs filled
// before it keep their new values. With no outputs requested the result is 1 for any curve.
int Curve2DArcInfo(const Curve2D* c, Vec2* centre, double* radius, double* startAngle, double* sweep, int* sense) {
  if (centre && !Curve2DArcCentre(c, centre)) return 0;
  if (radius && !Curve2DArcRadius(c, radius)) return 0;
  if (sense && !Curve2DArcSense(c, sense)) return 0;
  if (startAngle && !Curve2DArcStartAngle(c, startAngle)) return 0;
  if (sweep && !Curve2DArcSweep(c, sweep)) return 0;
  return 1;
}
