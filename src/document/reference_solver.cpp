// Resolving the points of one operation axis by axis from their references, and the whole solve:
// list-order sweeps while they make progress, a second pass when a stock dimension resized the stock.
#include "document/reference_solver.h"

#include <cmath>
#include <cstring>

#include "document/placement.h"
#include "document/snap.h"

namespace {

// Moves each operation's points, one dimension axis at a time, until the distance measured from a
// reference equals the stored offset. ResolvePlacements clears the resolved bits through
// BeginPass, then hands unresolved operations to SolveOne, which goes through
// ResolveOperationPlacement to ResolveAxis. An axis whose reference is not ready stays unmarked
// and is tried again in a later sweep, so the list need not be in reference order. UpdateBendShift
// and ResolveAxis read the shared gPlacement matrices, so GetDimensionFrame has to succeed for the
// same point first.
constexpr double kDegPerRad = 57.29577951308231;

// Zero counts as negative, so callers for which a zero value has no side must test for it first.
double Sign(double x) { return x > 0.0 ? 1.0 : -1.0; }

// The operation an axis of kinds 0x50 to 0x54 measures from, through the node pointers.
OperationRecord* AxisReference(const OperationRecord* op, int pointIndex, std::uint32_t code) {
  if (!op) return nullptr;
  // Two nodes are kept per point, primary then alternate: point 1 with the alternate bit set reads
  // slot 3.
  return OperationOf(op->refNodes[2 * pointIndex + ((code & RefAlternate) ? 1 : 0)]);
}

// A reference brake's shift lives in bendShifts for kinds 0x53 and 0x54 whatever this point's own
// bend bits are, so the solver must take it into the distance for those kinds too.
bool CarriesBendShift(std::uint32_t code) {
  const std::uint32_t kind = code & RefKindMask;
  return (code & RefBendMask) != 0 || kind == RefOpInsideBend || kind == RefOpOutsideBend;
}

// The reference point that must be resolved along U before an axis can measure from it.
bool ReferenceReady(const PlacementRecord* ref, std::uint32_t kind, const Vec3* U) {
  // The centre depends on both ends, so it waits for both; kinds other than end and centre, the
  // bend kinds included, wait for the start alone.
  if (kind == RefOpEnd) return IsPointResolvedAlong(U, &ref->end);
  if (kind == RefOpCentre) return IsPointResolvedAlong(U, &ref->start) && IsPointResolvedAlong(U, &ref->end);
  return IsPointResolvedAlong(U, &ref->start);
}

// fmod keeps the sign of its first argument, so values strictly between -180 and 540 pass
// unchanged and others are brought in by whole turns: -200 gives 160 and 600 gives 240.
double StoredRange(double r) { return std::fmod(r - 180.0, 360.0) + 180.0; }

int ResolveCentred(PlacementRecord* r, PlacementPoint* p, Vec3* T, const Vec3* U, int a) {
  // Centring always measures to the far corner, so it waits for the stock's size along U.
  if (!AreStockDimensionsResolved(U)) return 0;
  Vec3 m;
  VecMidpoint(&r->startPos, &r->endPos, &m);
  double d1, d2;
  int order = 0;
  StockDistances(&m, U, &d1, &d2, &order);
  // Already centred: the axis is marked, but the stored offset keeps its old value.
  if (IsZero(d1 + d2)) {
    MarkAxisResolved(a, p);
    return 0;
  }
  // The two edge distances have opposite signs inside the stock, so their sum tells how far off
  // centre the midpoint is. With a midpoint at 30 on a stock of 100 they are 30 and -70, c is -20,
  // and the point moves by +20.
  const double c = (d1 + d2) * 0.5;
  VecAddScaled(T, U, -c, T);
  // For this kind the offset is a result, the size of the shift just made, and not a target to be
  // met.
  p->offsets[a] = std::fabs(c);
  MarkAxisResolved(a, p);
  return 1;
}

// Slides the point along U until its distance from the reference point equals the offset plus any
// bend shift. Both -1 returns come before the record is changed or the axis marked, so the same
// call can be repeated in a later sweep.
int ResolveFromOperation(PlacementRecord* r, OperationRecord* op, int pi, PlacementPoint* p, Vec3* T, const Vec3* U,
                         int a, std::uint32_t code) {
  const std::uint32_t kind = code & RefKindMask;
  const PlacementRecord* ref = nullptr;
  // A point measured from its own start uses the record itself, which works even without an
  // operation.
  if (kind == RefOwnStart) {
    ref = r;
  } else {
    const OperationRecord* refOp = AxisReference(op, pi, code);
    ref = refOp ? refOp->placement : nullptr;
  }
  if (!ref) return -1;
  double v = p->offsets[a];
  if (CarriesBendShift(code)) v += p->bendShifts[a];
  if (!ReferenceReady(ref, kind == RefOwnStart ? RefOpStart : kind, U)) return -1;
  // A start in a local frame also takes its rotation from the operation behind the start's primary
  // node. Opposed directions see the angle mirrored, hence the negation. Here bendShifts[2] is an
  // angle: a frame rotation of 30, opposed, with a shift of 10 gives -40.
  if (pi == PointStart && (p->refWord & RefLocalFrame)) {
    const OperationRecord* frameOp = op ? OperationOf(op->refNodes[RefNodeStartPrimary]) : nullptr;
    if (frameOp && frameOp->placement) {
      double rot = frameOp->placement->rotation;
      if (VecDot(&frameOp->placement->direction, &r->direction) < 0.0) rot = -rot;
      r->rotation = StoredRange(rot - r->start.bendShifts[2]);
    }
  }
  Vec3 R;
  if (kind == RefOwnStart)
    R = r->startPos;
  else
    GetOperationReferencePoint(ref, code, &R);
  Vec3 d;
  VecSub(T, &R, &d);
  // The signed distance already present along U. With v = 25 and q = 10 the point slides by 15,
  // and its position across U does not change.
  const double q = VecDot(U, &d);
  // Marked before the zero test, because a point that is already in place is resolved too; 0 then
  // means no move, not failure.
  MarkAxisResolved(a, p);
  if (IsZero(v - q)) return 0;
  VecAddScaled(T, U, v - q, T);
  return 1;
}

// Measures from a stock edge instead of an operation, so no reference node is involved.
int ResolveFromEdge(PlacementPoint* p, Vec3* T, const Vec3* U, int a, std::uint32_t code) {
  const std::uint32_t kind = code & RefKindMask;
  double v = p->offsets[a];
  if (code & RefBendMask) v += p->bendShifts[a];
  double d1, d2;
  // Turns the edge kinds into the order values of StockDistances, with the nearer edge as 0; this
  // relies on the kinds having consecutive codes in that same order.
  int order = static_cast<int>(kind - RefNearerEdge);
  // Leaving without a mark makes a dimension from the far edge wait until the stock size along U
  // is resolved.
  if (!StockDistances(T, U, &d1, &d2, &order)) return 0;
  if (IsZero(v - d1)) {
    MarkAxisResolved(a, p);
    return 0;
  }
  double distance = d1;
  // A point between the edges has distances of opposite sign. On a stock of 100 with the point at
  // 30 they are 30 and -70; a value of -20 picks -70, so the point moves by 50 to 80, which is 20
  // inside the far edge. A zero value has no side and falls to the nearer edge.
  if (kind == RefNearerEdge) {
    if (!IsZero(v) && Sign(d1) != Sign(d2))
      distance = Sign(v) == Sign(d1) ? d1 : d2;  // between the edges: the value's sign picks the edge
    else
      distance = std::fabs(d1) <= std::fabs(d2) ? d1 : d2;  // the nearer by magnitude, not the signed minimum
  }
  VecAddScaled(T, U, v - distance, T);
  MarkAxisResolved(a, p);
  return 1;
}

bool NameIsOrigin(const PlacementRecord* r) {
  return std::strncmp(r->name, OriginName(), sizeof r->name) == 0;
}

}  // namespace

int ResolveAxis(PlacementRecord* r, OperationRecord* op, int pi, const Vec3* u, int a) {
  PlacementPoint* p = PlacementPointOf(r, pi);
  Vec3* T = PlacementPosition(r, pi);
  Vec3 U;
  // Positions are held in world coordinates, so the frame's axis is turned into the world before
  // anything is measured or moved along it.
  XformVector(u, &gPlacement.frameToWorld, &U);
  const std::uint32_t code = GetAxisRefCode(a, p);
  const std::uint32_t kind = code & RefKindMask;
  // An absolute coordinate has nothing to wait for: the position stands as it is.
  if (kind == RefAbsolute) {
    MarkAxisResolved(a, p);
    return 0;
  }
  if (kind == RefCentred) return ResolveCentred(r, p, T, &U, a);
  if (kind == RefOwnStart || (kind >= RefOpStart && kind <= RefOpOutsideBend))
    return ResolveFromOperation(r, op, pi, p, T, &U, a, code);
  if (kind >= RefNearerEdge && kind <= RefFarEdge) return ResolveFromEdge(p, T, &U, a, code);
  return 0;  // an unknown kind is never resolved
}

// Adds the operation's own bend offset to that of the reference, unless the point is measured from
// its own start, and keeps the component along the axis.
void UpdateBendShift(PlacementRecord* r, OperationRecord* op, int pi, int a) {
  // The third shift is used as an angle by ResolveFromOperation, so it must not be overwritten
  // with a length.
  if (a > 1) return;
  PlacementPoint* p = PlacementPointOf(r, pi);
  const std::uint32_t code = GetAxisRefCode(a, p);
  const double s = Sign(p->offsets[a]);
  Vec3 v, w;
  BendOffsetVector(r, op, code & RefBendMask, a, s, &v);
  if ((code & RefKindMask) != RefOwnStart) {
    if (const OperationRecord* refOp = AxisReference(op, pi, code))
      if (GetBendReferencePoint(refOp->placement, refOp, code, a, s, &w)) VecAdd(&v, &w, &v);
  }
  // Into the point's frame: for a world-aligned frame this leaves the components as they are.
  XformVector(&v, &gPlacement.worldToFrame, &w);
  const double va = VecComponent(&w, a);
  // Differences within the tolerance leave the stored shift alone, so rounding does not alter the
  // record.
  if (!IsZero(p->bendShifts[a] - va)) p->bendShifts[a] = va;
}

bool AddAxisOffset(const Vec3* vector, int axis, double factor, std::uint32_t code, double* value) {
  if (code == 0) return false;
  *value += factor * VecComponent(vector, axis);
  return true;
}

// Derives the rotation from the line between the ends, for tools of shape class 1 or 2. An end in
// a local frame or a pattern kind above 2 keeps the rotation it has.
void SetRotationFromEnds(PlacementRecord* r, const OperationRecord* op) {
  if (!op || !op->tool || r->patternKind > 2 || (r->end.refWord & RefLocalFrame)) return;
  const std::uint32_t shapeClass = (op->tool->tool.shapeWord >> 24) & 0xF;
  if (shapeClass != 1 && shapeClass != 2) return;
  Vec3 d, c;
  VecSub(&r->endPos, &r->startPos, &d);
  VecCross(&d, &r->direction, &c);
  // Coinciding ends, or ends lying along the direction, define no angle, so the rotation is kept.
  if (c.x == 0.0 && c.y == 0.0) return;
  // With the direction pointing down, a line along +x gives c = (0, 1): class 1 gets 0 degrees and
  // class 2 gets 90.
  double angle = (shapeClass == 2 ? std::atan2(c.y, c.x) : std::atan2(-c.x, c.y)) * kDegPerRad;
  if (r->direction.z > 0.0) angle = -angle;
  r->rotation = angle;
}

int ResolveOperationPlacement(StockRecord*, OperationRecord* op, PlacementRecord* r, int first, int last, int) {
  // All three axis bits set make 7; starting there lets points outside the requested range pass as
  // resolved.
  std::uint32_t status[3] = {7, 7, 7};
  bool lastChanged = false;
  for (int pi = first < 0 ? 0 : first; pi <= last && pi <= PointThird; ++pi) {
    PlacementPoint* p = PlacementPointOf(r, pi);
    const std::uint32_t before = p->resolved;
    // Without a usable dimension frame the point is left for a later sweep.
    if (before != 7 && GetDimensionFrame(r, pi, nullptr)) {
      if (op) ResolveReferenceNodes(r, op, pi);
      for (int a = 0; a < 3; ++a) {
        // An axis that is done must not be moved again, since other points may already have been
        // measured from it.
        if (IsAxisResolved(a, p)) continue;
        const Vec3 u = {a == 0 ? 1.0 : 0.0, a == 1 ? 1.0 : 0.0, a == 2 ? 1.0 : 0.0};
        // Must come before ResolveAxis, which adds the shift to the distance it aims for.
        UpdateBendShift(r, op, pi, a);
        ResolveAxis(r, op, pi, &u, a);
      }
    }
    lastChanged = p->resolved != before;
    status[pi] = (lastChanged || p->resolved == 7) ? p->resolved : 0;
  }
  // This does not wait for the end point. While the end is still open the operation stays
  // unresolved, and a later visit computes the rotation again.
  if (r->start.resolved == 7) {
    if (NameIsOrigin(r)) SetUserOrigin(&r->startPos);
    SetRotationFromEnds(r, op);
  }
  if (status[0] == 7 && status[1] == 7 && status[2] == 7) return 7;
  return lastChanged ? 1 : 0;
}

namespace {

// A snapshot of an operation's resolved state; comparing it before and after SolveOne is how a
// sweep detects progress.
struct SolveWord {
  std::uint32_t flags, start, end, third;
};

void BeginPass(StockRecord* stock, List* operations, bool mode, std::uint32_t status[3]) {
  for (ListNode* n = ListHead(operations); n; n = n->next) {
    OperationRecord* op = OperationOf(n);
    op->flags &= ~(OpResolved | OpPerformed);
    if (op->placement) op->placement->start.resolved = op->placement->end.resolved = op->placement->third.resolved = 0;
    DetachOperationEndpoints(op);
  }
  // Cleared so that finding it set later in the pass means the stock was resized during that pass.
  stock->flags &= ~StockModelOutOfDate;
  for (int b = 0; b < 3; ++b) {
    PlacementPoint* block = &stock->dims[b];
    const bool nearIsOperation = block->primaryRef < kFirstOperationId && block->alternateRef >= kFirstOperationId;
    // In stock mode a dimension running from the stock to an operation starts unresolved, so
    // points that need the stock size wait for it. A dimension with an operation on its near side
    // keeps 7 here but still gets status 0 below.
    block->resolved = (mode && nearIsOperation) ? 0 : 7;
    const bool stockOnly = block->primaryRef < kFirstOperationId && block->alternateRef < kFirstOperationId;
    status[b] = (!mode || stockOnly) ? 7 : 0;
  }
}

SolveWord WordOf(const OperationRecord* op) {
  const PlacementRecord* r = op->placement;
  return {op->flags & OpResolved, r ? r->start.resolved : 0, r ? r->end.resolved : 0, r ? r->third.resolved : 0};
}

bool SameWord(const SolveWord& a, const SolveWord& b) {
  return a.flags == b.flags && a.start == b.start && a.end == b.end && a.third == b.third;
}

// One operation of a sweep. True when the pass must end at once (the stock was resized from an
// operation and the length and width are final).
bool SolveOne(StockRecord* stock, OperationRecord* op, bool mode, int setHeights, std::uint32_t status[3]) {
  PlacementRecord* r = op->placement;
  Vec3 dir;
  // A direction that cannot be normalised is used as it stands.
  if (!VecNormalize(&r->direction, &dir)) dir = r->direction;
  if (op->tool) op->tool->direction = dir;
  Vec3 normal;
  VecNegate(&dir, &normal);
  const Vec3 lock = {1, 1, 1};
  SetSnapFrame(&gPlacement.userOrigin, &normal, 0.0, &lock);
  if (setHeights) {
    const bool down = r->direction.z < 0.0;
    // Work pointing down enters at the top face: with a thickness of 3 it runs from z = 3 to z =
    // 0, and otherwise from 0 to 3.
    r->startPos.z = down ? stock->thickness : 0.0;
    r->endPos.z = down ? 0.0 : stock->thickness;
  }
  if (op->extraSize > 0 && op->tool && (op->tool->machineKind & MachineKindMask) == MachineBrake)
    UpdateBendAllowanceIfBrake(r, op, stock, op->tool);
  const int result = ResolveOperationPlacement(stock, op, r, PointStart, PointThird, 0);
  if (result == 7) ResolveReferenceNodes(r, op, -1);
  if (result == 7)
    op->flags |= OpResolved;
  else
    op->flags &= ~OpResolved;
  // A result of 1 is enough, as a partly resolved operation may already fix a stock dimension.
  if (mode && result != 0 && StockDimensionRefersTo(stock, op)) {
    ResolveStockDimensions(stock, op, status);
    // Operations placed earlier in the pass used the old size, so finishing the pass would be
    // wasted work.
    if ((stock->flags & StockModelOutOfDate) && status[StockDimLength] == 7 && status[StockDimWidth] == 7)
      return true;
  }
  return false;
}

}  // namespace

int ResolvePlacements(StockRecord* stock, List* operations, ListNode** firstUnresolved, int setHeights) {
  // Has to be read before BeginPass, which clears the flag.
  const bool mode = (stock->flags & StockModelOutOfDate) != 0;
  if (firstUnresolved) *firstUnresolved = nullptr;
  std::uint32_t status[3];
  for (int pass = 0;; ++pass) {
    BeginPass(stock, operations, mode, status);
    bool endPass = false;
    // Progress is any change of a resolved word or of the resolved flag; those only grow within a
    // pass, so the sweeps end.
    for (bool progress = true; progress && !endPass;) {
      progress = false;
      bool anyUnresolved = false;
      for (ListNode* n = ListHead(operations); n && !endPass; n = n->next) {
        OperationRecord* op = OperationOf(n);
        if (!op->placement || (op->flags & OpResolved)) continue;
        const SolveWord before = WordOf(op);
        endPass = SolveOne(stock, op, mode, setHeights, status);
        if (!SameWord(before, WordOf(op))) progress = true;
        if (!(op->flags & OpResolved)) anyUnresolved = true;
      }
      if (!anyUnresolved) break;
    }
    // One repeat places everything against the new size; a resize in the second pass does not
    // start a third.
    if ((stock->flags & StockModelOutOfDate) && pass == 0) continue;
    break;
  }
  int result = 0;
  for (ListNode* n = ListHead(operations); n; n = n->next) {
    OperationRecord* op = OperationOf(n);
    if (op->flags & OpResolved) continue;
    result = kCircularReference;
    // A disabled operation still makes the result a circular reference, but it is neither
    // reattached nor reported as the first unresolved one.
    if (op->flags & OpDisabled) continue;
    ReattachOperationEndpoints(op);
    if (firstUnresolved && !*firstUnresolved) *firstUnresolved = n;
  }
  return result;
}
