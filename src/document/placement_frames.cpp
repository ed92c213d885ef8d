// Measuring a point's dimensions from its position, switching points into and out of the local
// frame of their reference, and swapping or reversing an operation's ends with their references.
#include <cmath>
#include <utility>

#include "document/placement.h"

namespace {

// Converts between a point's world position and its stored dimensions. MeasurePointAxis splits the
// distance from a reference into an offset and a bend shift, in the frame GetDimensionFrame left
// in gPlacement. Switching the local frame changes the flag, rebuilds the frame and measures
// again, so the position stays and the numbers change. Swapping or reversing the ends first takes
// both points out of their local frames, exchanges references and positions, and then puts the
// points back.
bool IsQuarterTurn(double degrees) {
  const double r = std::fabs(ReduceRotation(degrees));
  return r >= 45.0 && r < 135.0;
}

// Uses the current frame as it stands, so the caller must have built it for this point. The
// position is only read; offsets and bend shifts are rewritten from it.
void MeasureXY(PlacementRecord* record, int pointIndex) {
  PlacementPoint* p = PlacementPointOf(record, pointIndex);
  for (int a = 0; a < 2; ++a) {
    Vec3 u;
    AxisDirectionInFrame(a, &u);
    MeasurePointAxis(record, pointIndex, a, PlacementPosition(record, pointIndex), &u, &p->offsets[a], &p->bendShifts[a]);
  }
}

void ToggleLocalFrame(PlacementRecord* record, int pointIndex, bool set) {
  PlacementPoint* p = PlacementPointOf(record, pointIndex);
  // The flag is changed before the frame is built, because GetDimensionFrame reads it to decide
  // whether to turn the axes.
  if (set)
    p->refWord |= RefLocalFrame;
  else
    p->refWord &= ~RefLocalFrame;
  const PlacementRecord* ref = nullptr;
  GetDimensionFrame(record, pointIndex, &ref);
  if (!ref) {
    // Without a reference there is no frame to enter, so the flag is taken back and the old
    // dimensions stay.
    if (set) p->refWord &= ~RefLocalFrame;
    return;
  }
  // With the reference at 90 degrees the frame's X runs along world Y, so the two codes change
  // places to go with the directions they were given for. Leaving the frame swaps them back. Turns
  // from 45 up to 135 degrees, either way, count as a quarter.
  if (IsQuarterTurn(ref->rotation)) {
    const std::uint32_t x = GetAxisRefCode(0, p), y = GetAxisRefCode(1, p);
    SetAxisRefCode(0, p, y);
    SetAxisRefCode(1, p, x);
  }
  MeasureXY(record, pointIndex);
  // In a local frame the start's third bend shift holds the relative rotation instead of a length;
  // outside it is 0.
  if (pointIndex == PointStart) p->bendShifts[2] = set ? RelativeRotation(record, ref) : 0.0;
}

std::uint32_t UsedReference(const PlacementPoint* p, std::uint32_t code) {
  return (code & RefAlternate) ? p->alternateRef : p->primaryRef;
}

void SetUsedReference(PlacementPoint* p, std::uint32_t code, std::uint32_t id) {
  if (code & RefAlternate)
    p->alternateRef = id;
  else
    p->primaryRef = id;
}


// Other operations measured from this one's start now measure from its end, and back.
void SwapStartEndReferencesOfOthers(std::uint32_t id) {
  for (ListNode* n = ListHead(OperationList); n; n = n->next) {
    PlacementRecord* r = OperationOf(n)->placement;
    if (!r) continue;
    for (int pi = 0; pi < 3; ++pi) {
      PlacementPoint* p = PlacementPointOf(r, pi);
      for (int a = 0; a < 3; ++a) {
        const std::uint32_t code = GetAxisRefCode(a, p);
        const bool alternate = (code & RefAlternate) != 0;
        // Compares the id this axis uses; the same id in the unused slot does not count.
        if ((alternate ? p->alternateRef : p->primaryRef) != id) continue;
        const std::uint32_t kind = code & RefKindMask;
        // Only the kind is replaced, so the alternate and bend bits of the code survive.
        if (kind == RefOpStart)
          SetAxisRefCode(a, p, (code & ~RefKindMask) | RefOpEnd);
        else if (kind == RefOpEnd)
          SetAxisRefCode(a, p, (code & ~RefKindMask) | RefOpStart);
      }
    }
  }
}

// Takes both points out of the local frame and returns which were in it.
void LeaveLocalFrames(PlacementRecord* r, bool local[2]) {
  for (int pi = 0; pi < 2; ++pi) {
    local[pi] = (PlacementPointOf(r, pi)->refWord & RefLocalFrame) != 0;
    if (local[pi]) ClearLocalFrame(r, pi);
  }
}

// The flags belong to the place, not to the data moved by the swap: if the start was local, the
// new start is made local. A new start without a usable reference stays out, since
// ToggleLocalFrame drops the flag.
void EnterLocalFrames(PlacementRecord* r, const bool local[2]) {
  for (int pi = 0; pi < 2; ++pi)
    if (local[pi]) SetLocalFrame(r, pi);
}

void SwapEnds(PlacementRecord* r) {
  // References go first, because they work out distances from the positions before these are
  // exchanged.
  SwapPointReferences(r);
  std::swap(r->startPos, r->endPos);
}

}  // namespace

// Measures along one axis so that offset plus bend shift is the full distance: 2.0 with a shift of
// 0.25 gives an offset of 1.75. The frame must be the one built for this point, as its origin is
// the reference for codes that name nothing else.
void MeasurePointAxis(const PlacementRecord* record, int pointIndex, int axis, const Vec3* position,
                      const Vec3* axisDirection, double* offset, double* bendShift) {
  const PlacementPoint* p = PlacementPointOf(record, pointIndex);
  const std::uint32_t code = GetAxisRefCode(axis, p);
  const std::uint32_t kind = code & RefKindMask;
  Vec3 ref = gPlacement.frameOrigin;
  const OperationRecord* refOp = nullptr;
  if (kind == RefOwnStart) {
    ref = record->startPos;
  } else if (kind == RefFarEdge) {
    VecSet(gStock.length, gStock.width, gStock.thickness, &ref);
  } else if (kind >= RefOpStart && kind <= RefOpOutsideBend) {
    refOp = OperationOf(FindOperation(UsedReference(p, code)));
    if (refOp && refOp->placement)
      GetOperationReferencePoint(refOp->placement, code, &ref);
    else
      VecZero(&ref);
  }
  Vec3 d;
  VecSub(position, &ref, &d);
  const double raw = VecDot(axisDirection, &d);
  // The sign tells the bend helpers on which side of the reference the point lies; a distance of
  // exactly 0 counts as negative.
  const double sign = raw > 0.0 ? 1.0 : -1.0;
  Vec3 shift = {0, 0, 0}, v;
  if (refOp && (kind == RefOpInsideBend || kind == RefOpOutsideBend)) {
    GetBendReferencePoint(refOp->placement, refOp, kind, axis, sign, &v);
    VecAdd(&shift, &v, &shift);
  }
  // The bend bits add a shift for this record's own operation, on top of one for the reference's
  // bend.
  if (code & RefBendMask) {
    BendOffsetVector(record, OperationOf(GetOperationNode(record->operationId)), code & RefBendMask, axis, sign, &v);
    VecAdd(&shift, &v, &shift);
  }
  *bendShift = VecDot(axisDirection, &shift);
  *offset = raw - *bendShift;
}

void SetLocalFrame(PlacementRecord* record, int pointIndex) { ToggleLocalFrame(record, pointIndex, true); }

void ClearLocalFrame(PlacementRecord* record, int pointIndex) { ToggleLocalFrame(record, pointIndex, false); }

void SetLocalFrameIfClear(PlacementRecord* record, int pointIndex) {
  const PlacementPoint* p = PlacementPointOf(record, pointIndex);
  // An end hangs on its own record, so it can always enter; other points need a primary reference.
  if (!(p->refWord & RefLocalFrame) && (pointIndex == PointEnd || p->primaryRef)) SetLocalFrame(record, pointIndex);
}

void ClearLocalFrameIfSet(PlacementRecord* record, int pointIndex) {
  const PlacementPoint* p = PlacementPointOf(record, pointIndex);
  if ((p->refWord & RefLocalFrame) && (pointIndex == PointEnd || p->primaryRef)) ClearLocalFrame(record, pointIndex);
}

// Rewrites one axis from the unchanged position. Without a reference nothing is measured, yet the
// result is still 1; 0 means there is no placement.
int RemeasureAxis(OperationRecord* op, int pointIndex, int axis) {
  PlacementRecord* record = op ? op->placement : nullptr;
  if (!record) return 0;
  const PlacementRecord* ref = nullptr;
  GetDimensionFrame(record, pointIndex, &ref);
  if (ref) {
    PlacementPoint* p = PlacementPointOf(record, pointIndex);
    Vec3 u;
    AxisDirectionInFrame(axis, &u);
    MeasurePointAxis(record, pointIndex, axis, PlacementPosition(record, pointIndex), &u, &p->offsets[axis],
                     &p->bendShifts[axis]);
    if (pointIndex == PointStart) p->bendShifts[2] = RelativeRotation(record, ref);
  }
  return 1;
}

void SwapPointReferences(PlacementRecord* r) {
  // Both points are copied first, since each is overwritten from the other's old values.
  const PlacementPoint s = r->start, e = r->end;
  for (int a = 0; a < 3; ++a) {
    const std::uint32_t endCode = GetAxisRefCode(a, &e);
    const std::uint32_t startCode = GetAxisRefCode(a, &s);
    // An end measured from its own start cannot hand that code to the new start, so this axis
    // keeps its codes and converts the numbers. A start at 2 with an end 3 further on becomes a
    // start at 5 and an end at -3.
    const bool endOwnStart = (endCode & RefKindMask) == RefOwnStart;
    const bool absoluteZ = a == 2 && (startCode & RefKindMask) == RefAbsolute;
    const double along = VecComponent(&r->endPos, a) - VecComponent(&r->startPos, a);
    const double zSpan = r->startPos.z - r->endPos.z;
    // The new start.
    if (endOwnStart) {
      r->start.offsets[a] = absoluteZ ? zSpan : s.offsets[a] + along;
    } else {
      SetAxisRefCode(a, &r->start, endCode);
      r->start.offsets[a] = e.offsets[a];
      r->start.bendShifts[a] = e.bendShifts[a];
      // The id is copied into the slot the code points to, and only for kinds from RefOpStart up;
      // otherwise the start's ids stay.
      if ((endCode & RefKindMask) >= RefOpStart) SetUsedReference(&r->start, endCode, UsedReference(&e, endCode));
    }
    // The new end, from the start as it was.
    if (endOwnStart) {
      r->end.offsets[a] = absoluteZ ? zSpan : -e.offsets[a];
    } else {
      SetAxisRefCode(a, &r->end, startCode);
      r->end.offsets[a] = s.offsets[a];
      r->end.bendShifts[a] = s.bendShifts[a];
      SetUsedReference(&r->end, startCode, UsedReference(&s, startCode));
    }
  }
  SwapStartEndReferencesOfOthers(r->operationId);
}

// Keeps the direction and adds a half turn: a rotation of 30 becomes -150, and a second swap
// brings back 30.
void SwapStartEnd(PlacementRecord* r) {
  bool local[2];
  LeaveLocalFrames(r, local);
  SwapEnds(r);
  // The half turn comes before the points go back into their frames: a frame built with the old
  // rotation would store the end's offsets turned the wrong way round.
  r->rotation = std::fmod(r->rotation + 360.0, 360.0) - 180.0;
  EnterLocalFrames(r, local);
}

void ReverseOperation(PlacementRecord* r) {
  bool local[2];
  LeaveLocalFrames(r, local);
  SwapEnds(r);
  EnterLocalFrames(r, local);
  // Direction and rotation change sign together, because 30 degrees about an axis is the same turn
  // as -30 about its opposite. For 0 and a half turn the sign makes no difference, so these stay.
  VecNegate(&r->direction, &r->direction);
  if (!IsZero(r->rotation) && !IsZero(std::fabs(r->rotation) - 180.0)) r->rotation = -r->rotation;
}
