// The automatic references of a new operation: per axis the nearest operation's start or end, the
// alternate's, the own start, the nearer stock edge or the stock's middle; brakes at the outside radius.
#include "document/auto_references.h"

#include <cmath>
#include <cstring>

#include "document/edit_links.h"
#include "document/placement.h"
#include "document/reference_solver.h"
#include "document/snap.h"
#include "kernel/xform.h"
#include "settings/environment.h"

namespace {

constexpr std::uint32_t kDefaultEndWord = 0x8300C030u;  // own start on X, Y and Z, local frame

bool Zero(double x) { return IsZero(x) != 0; }

double Component(const Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The class sits in bits 24 to 27 of the shape word, so a word with 2u << 24 set gives 2. Without
// a tool the class is 0, which passes the "below 4" test and fails the "4 and above" one.
std::uint32_t ShapeClass(const ToolRecord* tool) { return tool ? (tool->tool.shapeWord >> 24) & 0xFu : 0; }

// A tool handed in wins over the one stored with the operation. The lookup by id serves callers
// that pass none, and the result is null when the operation is not found or has no tool.
const ToolRecord* OwnTool(const PlacementRecord* record, const ToolRecord* given) {
  if (given) return given;
  const OperationRecord* op = OperationOf(FindOperation(record->operationId));
  return op ? op->tool : nullptr;
}

// Both helpers read the shared gPlacement.worldToFrame, so GetDimensionFrame has to run for the
// right point before either is used.
void ToFrame(const Vec3* world, Vec3* out) { XformPoint(world, &gPlacement.worldToFrame, out); }
void VectorToFrame(const Vec3* world, Vec3* out) { XformVector(world, &gPlacement.worldToFrame, out); }

// The better of two candidates: the smaller distance along the axis, or, when equal, the shorter
// straight distance; a tie keeps the first.
bool Beats(double da, double length, double bestDa, double bestLength) {
  // Signs are dropped here: -1 beats 1.5 whatever the straight distances are, while 2 against -2
  // is settled by the shorter length.
  const double a = std::fabs(da), b = std::fabs(bestDa);
  if (Zero(a - b)) return length < bestLength && !Zero(length - bestLength);
  return a < b;
}

// d keeps its sign because it becomes the stored offset; length serves only to break ties.
struct Candidate {
  std::uint32_t code;
  double d;  // along the axis, in the frame
  double length;
};

// The reference operation's start and end as candidates (its end stands in for its start for
// classes 4 and above placed by datum A); the better one.
Candidate BestOfOperation(const OperationRecord* ref, const Vec3& tFrame, const Vec3& tWorld, int axis,
                          std::uint32_t alternateBit) {
  const PlacementRecord* r = ref->placement;
  const bool endIsStart = ShapeClass(ref->tool) >= 4 && (r->flags & PlacementDatumA);
  // When the end stands in for the start, both entries are the same point, so the second can't
  // beat the first and the code stays RefOpStart.
  const Vec3* points[2] = {&r->startPos, endIsStart ? &r->startPos : &r->endPos};
  Candidate best = {};
  for (int k = 0; k < 2; ++k) {
    Vec3 q, diff;
    ToFrame(points[k], &q);
    VecSub(&tWorld, points[k], &diff);
    // The distance runs from the reference to the point: with the point at 10, a start at 4 and an
    // end at 12 give 6 and -2, and the end wins with -2.
    const Candidate c = {(k == 0 ? RefOpStart : RefOpEnd) | alternateBit, Component(tFrame, axis) - Component(q, axis),
                         VecLength(&diff)};
    if (k == 0 || Beats(c.d, c.length, best.d, best.length)) best = c;
  }
  return best;
}

// Tells whether stock edges may be offered for this point. A start in a local frame depends on the
// primary's rotation, an end on the operation's own; 45 degrees fails, 270 passes. Polar points
// never qualify.
bool IsSquare(const PlacementRecord* record, const PlacementPoint* p, bool start, const OperationRecord* primary) {
  if (p->refWord & RefPolar) return false;
  const bool local = (p->refWord & RefLocalFrame) != 0;
  if (start && primary && local) return Zero(std::fmod(primary->placement->rotation, 90.0));
  if (!start && local) return Zero(std::fmod(record->rotation, 90.0));
  return true;
}

}  // namespace

// Picks the code and signed offset for one axis. With a usable primary, operation points compete
// with the own start and the stock edge; otherwise only the stock, the absolute position and the
// own start remain. The caller must have set the dimension frame for this point, and a start with
// a primary also gets its relative rotation written into the record.
void ChooseAxisReference(PlacementRecord* record, const OperationRecord* primary, const OperationRecord* alternate,
                         int explicitPrimary, int startPoint, int axis, std::uint32_t* code, double* value,
                         const ToolRecord* ownTool) {
  const bool start = startPoint != 0;
  const int pi = start ? PointStart : PointEnd;
  const PlacementPoint* p = PlacementPointOf(record, pi);
  // BestOfOperation dereferences the placement, so an operation without one counts as not given.
  if (primary && !primary->placement) primary = nullptr;
  if (alternate && !alternate->placement) alternate = nullptr;
  const bool square = IsSquare(record, p, start, primary);
  const Vec3& tWorld = *PlacementPosition(record, pi);
  Vec3 tFrame, extentWorld, extent, u;
  ToFrame(&tWorld, &tFrame);
  VecSub(&record->endPos, &record->startPos, &extentWorld);
  VectorToFrame(&extentWorld, &extent);
  AxisDirectionInFrame(axis, &u);
  const double da = Component(extent, axis);
  *code = 0;
  *value = 0;
  const bool polar = (p->refWord & RefPolar) != 0;
  // An end that is polar or has no extent on this axis skips the operations and is handled further
  // down.
  if (primary && (start || (!polar && !Zero(da)))) {
    Candidate best = BestOfOperation(primary, tFrame, tWorld, axis, 0);
    if (alternate) {
      const Candidate alt = BestOfOperation(alternate, tFrame, tWorld, axis, RefAlternate);
      const double a = std::fabs(alt.d), b = std::fabs(best.d);
      // Same rule as Beats: the alternate must be clearly nearer, or level and shorter in a
      // straight line. A full tie stays with the primary.
      if (a < b && !Zero(a - b)) best = alt;
      else if (Zero(a - b) && alt.length < best.length && !Zero(alt.length - best.length)) best = alt;
    }
    // The marked primary, the Z axis, and a point level with its reference while the operation
    // has an extent on this axis keep the operation's point.
    if (!explicitPrimary && axis != 2 && !(Zero(best.d) && !Zero(da))) {
      // The own start competes only for an end: with an extent of 3 and the nearest operation
      // point 5 away, the end is measured from its own start.
      if (!start && Beats(da, VecLength(&extent), best.d, best.length)) best = {RefOwnStart, da, VecLength(&extent)};
      if (square) {
        double d1 = 0, d2 = 0;
        int order = 0;
        StockDistances(&tWorld, &u, &d1, &d2, &order);
        // An edge must be clearly nearer than the best so far; on a tie the earlier choice stays.
        if (std::fabs(d1) < std::fabs(best.d) && !Zero(std::fabs(d1) - std::fabs(best.d))) best = {RefNearerEdge + static_cast<std::uint32_t>(order), d1, 0};
      }
    }
    *code = best.code;
    *value = best.d;
    // Stores the primary's rotation relative to this operation, negating the primary's when the
    // two directions oppose. For 30 against 10 degrees that gives 20, or -40 when opposed.
    if (start) {
      double r = primary->placement->rotation;
      if (VecDot(&primary->placement->direction, &record->direction) < 0) r = -r;
      r -= record->rotation;
      record->start.bendShifts[2] = std::fmod(r - 180.0, 360.0) + 180.0;
    }
    return;
  }
  if (axis == 2 || (!start && Zero(da))) {
    *code = start ? RefAbsolute : RefOwnStart;
    *value = da;
    return;
  }
  *code = start ? RefAbsolute : RefOwnStart;
  *value = start ? 0.0 : da;
  // On a turned axis the stock edges are not considered, and the fallback set just above stands.
  if (!square) return;
  double d1 = 0, d2 = 0;
  int order = 0;
  StockDistances(&tWorld, &u, &d1, &d2, &order);
  // The sum is zero when the operation lies midway: distances 19 and -29 with extent 10 give 0, 57
  // exceeds 10, and the value is 24, half the stock. With 4, -44 and 40 the sum is also 0, but 12
  // is below 40, so the edge is used.
  if (start && Zero(da + d1 + d2) && ShapeClass(OwnTool(record, ownTool)) < 4 && std::fabs(3 * d1) > std::fabs(da) &&
      !Zero(std::fabs(3 * d1) - std::fabs(da))) {
    *code = RefCentred;
    *value = std::fabs(d2 - d1) * 0.5;
    return;
  }
  // A start takes the edge regardless of distance; an end only when the edge is nearer than its
  // own start.
  if (start || std::fabs(d1) < std::fabs(da)) {
    *code = RefNearerEdge + static_cast<std::uint32_t>(order);
    *value = d1;
  }
}

// Sets one axis of the start, the end, or both when which is -1, overwriting that axis's offset
// and code. The polar and local-frame bits already in the point's word steer the choice, so they
// must be set beforehand.
int SetPointReferences(PlacementRecord* record, int which, int axis, const OperationRecord* primary,
                       const OperationRecord* alternate, int explicitPrimary, const ToolRecord* ownTool) {
  for (int pi = PointStart; pi <= PointEnd; ++pi) {
    if (which != -1 && which != pi) continue;
    PlacementPoint* p = PlacementPointOf(record, pi);
    // Start and end may be dimensioned in different frames, so the transform is renewed for each
    // point before the choice reads it.
    GetDimensionFrame(record, pi, nullptr);
    std::uint32_t code = 0;
    double value = 0;
    ChooseAxisReference(record, primary, alternate, explicitPrimary, pi == PointStart, axis, &code, &value, ownTool);
    p->offsets[axis] = value;
    SetAxisRefCode(axis, p, code);
    const std::uint32_t kind = code & RefKindMask;
    // The fallback kinds refer to no operation, so the ids are left alone for them. Otherwise the
    // alternate bit decides which id is written.
    if (primary && kind != (pi == PointStart ? RefAbsolute : RefOwnStart)) {
      if (!(code & RefAlternate))
        p->primaryRef = primary->operationId;
      else if (alternate)
        p->alternateRef = alternate->operationId;
    }
  }
  return 1;
}

// Takes the hits in list order without comparing distances. Ids 7, 7, 9 give primary 7 and
// alternate 9; ids with no operation are passed over. A primary already given is kept along with
// its alternate, and the return is 1, as when nothing is found.
int PickNearestOperations(const List* hits, ListNode** primary, ListNode** alternate) {
  if (*primary || !hits || !ListHead(hits)) return 1;
  std::uint32_t first = 0;
  *alternate = nullptr;
  for (ListNode* n = ListHead(hits); n; n = n->next) {
    const std::uint32_t id = *static_cast<const std::uint32_t*>(n->data);
    ListNode* node = FindOperation(id);
    if (!node) continue;
    if (!first) {
      first = id;
      *primary = node;
    } else if (id != first) {
      *alternate = node;
      break;
    }
  }
  return *primary ? 0 : 1;
}

// Rebuilds all references of the record from scratch, then lets SetPointReferences fill X and Y.
// Its positions, rotation and direction must already be final, since the offsets are derived from
// them.
int InitPlacementReferences(PlacementRecord* record, ListNode* primary, ListNode* alternate, const List* hits,
                            const ToolRecord* ownTool) {
  // Must be read before PickNearestOperations, which may fill primary itself; a picked one still
  // has to compete with the own start and the stock.
  const bool explicitPrimary = primary != nullptr;
  std::memset(&record->third, 0, sizeof record->third);
  if ((!hits && !primary) || !GetSmartReferences()) {
    std::memset(&record->start, 0, sizeof record->start);
    std::memset(&record->end, 0, sizeof record->end);
    record->start.resolved = 7;
    record->end.resolved = 7;
    record->end.refWord = kDefaultEndWord;
    GetDimensionFrame(record, PointEnd, nullptr);
    Vec3 extent, inFrame;
    // The end is stored as its extent from the start: in a frame parallel to the world, an end
    // 0.06 straight below gives 0, 0, -0.06.
    VecSub(&record->endPos, &record->startPos, &extent);
    VectorToFrame(&extent, &inFrame);
    record->end.offsets[0] = inFrame.x;
    record->end.offsets[1] = inFrame.y;
    record->end.offsets[2] = inFrame.z;
    return 1;
  }
  PickNearestOperations(hits, &primary, &alternate);
  const OperationRecord* p = primary ? OperationOf(primary) : nullptr;
  const OperationRecord* a = alternate ? OperationOf(alternate) : nullptr;
  std::memset(&record->start, 0, sizeof record->start);
  std::memset(&record->end, 0, sizeof record->end);
  const std::uint32_t polar = GetSnapMode() == 2 ? RefPolar : 0u;
  record->start.resolved = 7;
  record->start.refWord = polar;
  // With two operations in play the id is left at 0 here, and SetPointReferences writes whichever
  // ones the axes use.
  record->start.primaryRef = p && !a ? p->operationId : 0;
  record->end.resolved = 7;
  record->end.refWord = polar;
  // Rotations of 0, 90, 180 or 270 degrees, of either sign, put the end in the local frame; 45
  // does not.
  const double r = std::fabs(record->rotation);
  for (int k = 0; k <= 3; ++k)
    if (Zero(r - 90.0 * k)) record->end.refWord |= RefLocalFrame;
  for (int axis = 0; axis < 2; ++axis) SetPointReferences(record, -1, axis, p, a, explicitPrimary, ownTool);
  // Purging waits until both axes are set, because one id may serve either of them.
  PurgeStaleReferences(record, PointStart);
  PurgeStaleReferences(record, PointEnd);
  return 1;
}

// Moves X and Y dimensions to the outside of the bend, for the operation's own bend and for a
// brake it is measured from. What leaves the offset goes into bendShifts, so their sum is
// unchanged: 10 with a shift of 0.06 becomes 9.94 and 0.06.
int SetOutsideRadiusReferences(OperationRecord* op) {
  PlacementRecord* r = op ? op->placement : nullptr;
  if (!r) return 1;
  const bool brake = (op->machineKind & MachineKindMask) == MachineBrake;
  for (int pi = PointStart; pi <= PointEnd; ++pi) {
    PlacementPoint* p = PlacementPointOf(r, pi);
    GetDimensionFrame(r, pi, nullptr);
    for (int axis = 0; axis < 2; ++axis) {
      const std::uint32_t code = GetAxisRefCode(axis, p);
      const std::uint32_t kind = code & RefKindMask;
      // The side of the bend follows the sign of the offset; an offset of exactly 0 counts as
      // negative.
      const double sign = p->offsets[axis] > 0 ? 1.0 : -1.0;
      std::uint32_t changed = code;
      Vec3 v = {0, 0, 0}, world, w;
      if (brake && kind != RefOwnStart) {
        BendOffsetVector(r, op, RefBendOutside, axis, sign, &world);
        VectorToFrame(&world, &v);
        if (!Zero(Component(v, axis))) changed |= RefBendOutside;
      }
      // Relies on the numeric order of the reference kinds: those from RefOpStart up are looked up
      // by operation id.
      if (kind >= RefOpStart) {
        const std::uint32_t id = (code & RefAlternate) ? p->alternateRef : p->primaryRef;
        const OperationRecord* ref = OperationOf(FindOperation(id));
        if (ref && ref->placement && (ref->machineKind & MachineKindMask) == MachineBrake) {
          BendOffsetVector(ref->placement, ref, RefBendOutside, axis, sign, &world);
          VectorToFrame(&world, &w);
          // v gathers both shifts for the offset, while w alone decides whether the code changes
          // to the referenced brake's outside.
          VecAdd(&v, &w, &v);
          // The alternate bit stays: it names which of the two references the axis measures from.
          if (!Zero(Component(w, axis))) changed = RefOpOutsideBend | (changed & (RefBendMask | RefAlternate));
        }
      }
      // An axis whose code already carries the outside bits is skipped, so its offset isn't
      // reduced a second time.
      if (changed == code) continue;
      SetAxisRefCode(axis, p, changed);
      p->offsets[axis] -= Component(v, axis);
      p->bendShifts[axis] = Component(v, axis);
    }
  }
  return 1;
}

// Lets the edit code re-reference a single axis through gEditLinks. No operations are passed, so
// only the stock, the absolute position and the own start can be chosen.
void RegisterAutoReferenceLinks() {
  gEditLinks.setPointReferences = [](PlacementRecord* record, int pointIndex, int axis) {
    return SetPointReferences(record, pointIndex, axis, nullptr, nullptr, 0);
  };
}
