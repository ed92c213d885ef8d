// The points other operations are measured from: an operation's start, centre or end, and a brake's
// start shifted to its inside or outside bend radius; and clearing a point's reference to an operation.
#include <cmath>

#include "document/placement.h"

void GetOperationReferencePoint(const PlacementRecord* reference, std::uint32_t code, Vec3* out) {
  if (!reference) {
    VecZero(out);
    return;
  }
  // The inside and outside bend kinds fall to the start point here; their shift comes separately
  // from GetBendReferencePoint.
  switch (code & RefKindMask) {
    case RefOpCentre: VecMidpoint(&reference->startPos, &reference->endPos, out); break;
    case RefOpEnd: *out = reference->endPos; break;
    default: *out = reference->startPos; break;
  }
}

// Gives the shift from a brake's start to its bend radius as a vector along the bend's normal. It
// stays zero for other bend bits, other machines, or an extra block too short for the three values
// read below.
void BendOffsetVector(const PlacementRecord* record, const OperationRecord* op, std::uint32_t bendBits, int axis,
                      double sign, Vec3* out) {
  VecZero(out);
  if (bendBits != RefBendInside && bendBits != RefBendOutside) return;
  if (!op || (op->machineKind & MachineKindMask) != MachineBrake || op->extraSize < kBrakeExtraSize) return;
  const double* extra = OperationExtra(const_cast<OperationRecord*>(op));
  const double insideRadius = extra[0], allowance = extra[1], thickness = extra[2];
  const PlacementRecord* r = record ? record : op->placement;
  Vec3 n = {1, 0, 0};
  if (r && r->rotation != 0.0) {
    Vec3 turned;
    // The normal starts along x and is turned back by the rotation, given in degrees; if turning
    // fails, x is kept.
    if (RotateVectorAboutAxis(&n, &r->direction, -r->rotation * 0.0174532925199433, &turned)) n = turned;
  }
  double rad = insideRadius;
  if (bendBits == RefBendOutside) rad += thickness;
  const double k = r ? VecLength(&r->direction) : 1.0;
  // A direction shorter than 1 stands for a shallower bend: length 0.5 gives tan(22.5°), about
  // 0.414, so a radius of 2 becomes 0.83. At length 1 the tangent is 1, which joins on without a
  // jump.
  if (k < 1.0) rad *= std::tan(k * 1.570796326794897 * 0.5);
  if (op->tool && op->tool->toolCode == 20404)
    rad += -0.5 * (op->tool->size.sizes[0] * 0.0001 - 4.0 * insideRadius - thickness) - allowance;
  else
    rad += -0.5 * allowance;
  Vec3 u;
  AxisDirectionInFrame(axis, &u);
  if (VecDot(&u, &n) < 0.0) rad = -rad;
  // The two sign changes can cancel: an axis against the normal and a positive sign leave the
  // distance as computed.
  if (sign > 0.0) rad = -rad;
  VecScale(&n, rad, out);
}

// For kinds without a bend the vector is zeroed, so callers can use it without testing the result.
int GetBendReferencePoint(const PlacementRecord* reference, const OperationRecord* referenceOp, std::uint32_t kind,
                          int axis, double sign, Vec3* out) {
  kind &= RefKindMask;
  if (kind != RefOpInsideBend && kind != RefOpOutsideBend) {
    VecZero(out);
    return 0;
  }
  BendOffsetVector(reference, referenceOp, kind == RefOpInsideBend ? RefBendInside : RefBendOutside, axis, sign, out);
  return 1;
}

void ClearOperationReference(PlacementRecord* record, int pointIndex, std::uint32_t id) {
  PlacementPoint* p = PlacementPointOf(record, pointIndex);
  if (pointIndex != PointEnd && (p->refWord & RefLocalFrame) && p->primaryRef) ClearLocalFrame(record, pointIndex);
  for (int a = 0; a < 3; ++a) {
    const std::uint32_t code = GetAxisRefCode(a, p);
    const std::uint32_t kind = code & RefKindMask;
    // Each axis names its operation through one of two ids, so only axes that really use this id
    // fall back to absolute with zero offsets.
    const std::uint32_t used = (code & RefAlternate) ? p->alternateRef : p->primaryRef;
    if (kind >= RefOpStart && kind <= RefOpOutsideBend && used == id) {
      SetAxisRefCode(a, p, RefAbsolute);
      p->offsets[a] = 0.0;
      p->bendShifts[a] = 0.0;
    }
  }
  // The ids are cleared last because the loop above compares against them.
  if (p->primaryRef == id) p->primaryRef = 0;
  if (p->alternateRef == id) p->alternateRef = 0;
}
