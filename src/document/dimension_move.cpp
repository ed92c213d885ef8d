// A dimension's value edited in place: the selected operation's point or the stock dimension moves
// by the difference; turning with the end; the own-start offset; measuring a dimension's value.
#include <cmath>

#include "document/document_links.h"
#include "document/placement.h"
#include "document/rebuild.h"
#include "document/reference_solver.h"
#include "document/undo.h"
#include "platform/msgbox.h"

namespace {

constexpr double kRadPerDeg = 0.0174532925199433;
constexpr double kDegPerRad = 57.29577951308231;

double Sign(double x) { return x > 0.0 ? 1.0 : -1.0; }
// Takes off whole turns, keeping the result between -180 and 540 degrees: -200 becomes 160, 270
// stays.
double StoredRange(double r) { return std::fmod(r - 180.0, 360.0) + 180.0; }

// The polar distance edit: along the point's X-Y offset (or the diagonal when it has none).
void PolarDistanceMove(PlacementPoint* p, Vec3* pos, bool absolute, double delta) {
  if (absolute) {
    // A point on the world Z axis has no direction from the origin, so it stays where it is.
    Vec3 w = {pos->x, pos->y, 0.0};
    if (!VecNormalize(&w, &w)) return;
    VecAddScaled(pos, &w, -delta, pos);
    return;
  }
  // With offsets (3, 4) and delta -5, w is (0.6, 0.8) and the offsets end as (6, 8): the distance
  // goes from 5 to 10.
  Vec3 w = {p->offsets[0], p->offsets[1], 0.0};
  if (IsZero(w.x) && IsZero(w.y)) w = {1.0, 1.0, 0.0};
  VecNormalize(&w, &w);
  Vec3 m;
  // Offsets are in frame axes, the position in world axes; MoveOperationPoint calls
  // GetDimensionFrame first so that gPlacement fits this point.
  XformVector(&w, &gPlacement.frameToWorld, &m);
  VecAddScaled(pos, &m, -delta, pos);
  p->offsets[0] -= w.x * delta;
  p->offsets[1] -= w.y * delta;
}

// The polar angle edit, in degrees about the operation's direction.
void PolarAngleMove(PlacementRecord* r, PlacementPoint* p, Vec3* pos, bool absolute, double delta) {
  const double angle = delta * kRadPerDeg;
  if (absolute) {
    const Vec3 flat = {pos->x, pos->y, 0.0};
    const Vec3 origin = {0, 0, 0};
    Vec3 turned;
    RotatePointAboutAxis(&flat, &origin, &r->direction, angle, &turned);
    pos->x = turned.x;  // the point keeps its height
    pos->y = turned.y;
    return;
  }
  const Vec3 w = {p->offsets[0], p->offsets[1], 0.0};
  Vec3 turned;
  RotateVectorAboutAxis(&w, &r->direction, angle, &turned);
  RotatePointAboutAxis(pos, &r->startPos, &r->direction, angle, pos);
  p->offsets[0] = turned.x;
  p->offsets[1] = turned.y;
}

}  // namespace

// Turns the operation by the change of the start-to-end heading in X-Y. Raw differences jump where
// atan2 wraps: from 170 to -170 gives -340, which becomes 20. A direction with positive z negates
// the angle. Returns 0 when there is no turn to make.
int TurnWithEnd(PlacementRecord* r, const Vec3* newEnd, const Vec3* oldEnd) {
  const double before = std::atan2(oldEnd->y - r->startPos.y, oldEnd->x - r->startPos.x);
  const double after = std::atan2(newEnd->y - r->startPos.y, newEnd->x - r->startPos.x);
  double angle = std::fmod((after - before) * kDegPerRad, 360.0);
  if (angle < 0.0) angle += 360.0;
  if (r->direction.z > 0.0) angle = -angle;
  if (IsZero(angle) || IsZero(std::fabs(angle) - 360.0)) return 0;
  r->rotation += angle;
  // The shift takes the opposite turn, so its sum with the rotation is unchanged apart from whole
  // circles.
  if (r->start.refWord & RefLocalFrame) r->start.bendShifts[2] = StoredRange(r->start.bendShifts[2] - angle);
  return 1;
}

// Works in frame axes, replacing one component and keeping the other two: with offset 2 and bend
// shift 0.1, an end at 1.5 goes to 2.1. Returns 1 only if the end moved.
int ApplyOwnStartOffset(PlacementRecord* r, int axis) {
  if ((GetAxisRefCode(axis, &r->end) & RefKindMask) != RefOwnStart) return 0;
  GetDimensionFrame(r, PointEnd, nullptr);
  Vec3 f;
  XformPoint(&r->endPos, &gPlacement.worldToFrame, &f);
  const double want = r->end.offsets[axis] + r->end.bendShifts[axis];
  if (IsZero(VecComponent(&f, axis) - want)) return 0;
  (*VecComponentPtr(&f, axis)) = want;
  XformPoint(&f, &gPlacement.frameToWorld, &r->endPos);
  return 1;
}

int MeasureDimension(int axis, int pointIndex, const Vec3* position, PlacementRecord* r, int* edgeMode,
                     double* value) {
  if (!GetDimensionFrame(r, pointIndex, nullptr)) return 0;
  const PlacementPoint* p = PlacementPointOf(r, pointIndex);
  Vec3 u;
  AxisDirectionInFrame(axis, &u);
  // A polar point gives the axis's heading in degrees; position and edgeMode are left out of it.
  if (p->refWord & RefPolar) {
    *value = std::atan2(u.y, u.x) * kDegPerRad;
    return 1;
  }
  double d1, d2;
  if (!StockDistances(position, &u, &d1, &d2, edgeMode)) return 0;
  const Vec3 shifts = {p->bendShifts[0], p->bendShifts[1], p->bendShifts[2]};
  *value = d1;
  AddAxisOffset(&shifts, axis, -1.0, GetAxisRefCode(axis, p) & RefBendMask, value);
  return 1;
}

// The new offset and size are held in locals until the size check passes, so a refused edit leaves
// the stock's dimensions untouched.
int MoveStockDimension(PlacementPoint* block, int axis, double delta) {
  double* sizes[3] = {&gStock.length, &gStock.width, &gStock.thickness};
  const std::uint32_t kind = GetAxisRefCode(axis, block) & RefKindMask;
  double offset = block->offsets[axis];
  double size = *sizes[axis];
  if (kind == RefAbsolute) {
    size -= delta;
    offset = 0.0;
  } else if (kind >= RefOpStart && kind <= RefOpOutsideBend) {
    offset -= delta;
    // The size follows the offset's magnitude: delta -2 takes an offset of 1 to 3, delta 2 takes
    // -1 to -3, and both make the size 2 larger.
    size -= Sign(offset) * delta;
  } else {
    offset -= delta;
    size -= delta;
  }
  if (!(size > 0.0)) {  // a stock of no size cannot be built
    MessageBeep(MB_ICONHAND);
    return 0;
  }
  block->offsets[axis] = offset;
  *sizes[axis] = size;
  return 1;
}

int MoveOperationPoint(int pointIndex, int axis, double delta) {
  OperationRecord* op = OperationOf(gOps.selected);
  PlacementRecord* r = op ? op->placement : nullptr;
  if (!r) return 0;
  PlacementPoint* p = PlacementPointOf(r, pointIndex);
  Vec3* pos = PlacementPosition(r, pointIndex);
  // Kept for TurnWithEnd, which needs the end as it was before the move.
  const Vec3 oldEnd = r->endPos;
  GetDimensionFrame(r, pointIndex, nullptr);
  const bool absolute = (GetAxisRefCode(axis, p) & RefKindMask) == RefAbsolute;
  // Axis 2 of a polar point is still a straight distance.
  if (!(p->refWord & RefPolar) || axis == 2) {
    Vec3 u;
    AxisDirectionInFrame(axis, &u);
    VecAddScaled(pos, &u, -delta, pos);
    if (!absolute) p->offsets[axis] -= delta;
  } else if (axis == 0) {
    PolarDistanceMove(p, pos, absolute, delta);
  } else {
    PolarAngleMove(r, p, pos, absolute, delta);
  }
  if (pointIndex == PointEnd && !(r->end.refWord & RefLocalFrame) && !VecEqual(&oldEnd, &r->endPos))
    TurnWithEnd(r, &r->endPos, &oldEnd);
  return 1;
}

int MoveByDimension(int pointIndex, int axis, double delta) {
  if (gOps.selected == kStockNode) return MoveStockDimension(&gStock.dims[axis], axis, delta);
  return MoveOperationPoint(pointIndex, axis, delta);
}

int MoveOperationByDimension(int pointIndex, int axis, double shown, double entered, int reversed) {
  if (!gOps.selected || IsZero(shown - entered)) return 0;
  // The editor's commit reaches here from the rebuild's own message pump: the rebuild holds the
  // placements it is performing, so nothing may move them under it.
  if (RefuseWhileRebuilding()) return 0;
  const bool stock = gOps.selected == kStockNode;
  gStock.flags |= StockModelOutOfDate;
  // Recorded before the move, while the old values are still in place.
  RecordUndo(stock ? nullptr : gOps.selected, stock ? UndoStockChanged : UndoOperationModified, 0);
  // Showing 4 and entering 6 gives -2; points move by -delta, so 2 further along the axis.
  double delta = shown - entered;
  if (reversed) delta = -delta;
  if (!MoveByDimension(pointIndex, axis, delta)) {
    DiscardLastUndo();
    return 0;
  }
  RebuildModel(0, 0, 0);
  if (gDocumentLinks.setDocumentSaved) gDocumentLinks.setDocumentSaved(0);
  return 1;
}
