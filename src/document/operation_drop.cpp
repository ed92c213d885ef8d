// A dragged dimension end dropped on an operation: the selected operation's point (or the stock's
// length or width) is measured from that operation's nearest start, centre, end or bend line.
#include "document/operation_drop.h"

#include <cmath>

#include "document/document_links.h"
#include "document/op_dialogs.h"
#include "document/operation_list.h"
#include "document/placement.h"
#include "document/rebuild.h"
#include "document/reference_solver.h"
#include "document/undo.h"
#include "kernel/xform.h"
#include "model/endpoints.h"
#include "model/part_model.h"
#include "platform/gdi.h"

namespace {

bool IsBrake(const OperationRecord* op) { return op && (op->machineKind & MachineKindMask) == MachineBrake; }
double Sign(double x) { return x > 0.0 ? 1.0 : -1.0; }

// Where the ray meets the plane of face A of the edge the operation's start endpoint is attached
// to, carried back by that face's transform to the flat sheet the placements are measured on.
bool DropPosition(const OperationRecord* op, const DropRay* ray, Vec3* out) {
  if (!op || !op->startPoint || !op->startPoint->edge || !op->startPoint->edge->faceA || !ray) return false;
  const ModelFace* face = op->startPoint->edge->faceA;
  const double along = VecDot(&face->normal, &ray->direction);
  if (IsZero(along)) return false;
  const double t = (face->offset - VecDot(&face->normal, &ray->point)) / along;
  Vec3 hit;
  VecAddScaled(&ray->point, &ray->direction, t, &hit);
  if (face->xform) {
    Xform back;
    if (!XformInvert(face->xform, &back)) return false;
    const Vec3 folded = hit;
    XformPoint(&folded, &back, &hit);
  }
  *out = hit;
  return true;
}

double Axis(const Vec3& v, int a) { return VecComponent(&v, a); }

void InFrame(const Vec3* world, Vec3* out) { XformPoint(world, &gPlacement.worldToFrame, out); }

// The bend offset vector of an operation along the axis, in the current dimension frame when the
// point is in its local frame.
double BendOffsetAlong(const PlacementRecord* record, const OperationRecord* op, std::uint32_t bits, int axis,
                       double sign, bool local) {
  Vec3 v;
  BendOffsetVector(record, op, bits, axis, sign, &v);
  if (local) {
    Vec3 f;
    XformVector(&v, &gPlacement.worldToFrame, &f);
    v = f;
  }
  return VecComponent(&v, axis);
}

// Whether the axis uses the point's primary reference (an operation kind without the alternate bit).
bool UsesPrimary(const PlacementPoint* p, int axis) {
  const std::uint32_t code = GetAxisRefCode(axis, p);
  const std::uint32_t kind = code & RefKindMask;
  return !(code & RefAlternate) && kind >= RefOpStart && kind <= RefOpOutsideBend;
}

// The point may leave its local frame: the frame hangs on another operation than the target and
// no other axis uses that reference.
bool CanLeaveLocalFrame(const PlacementPoint* p, int axis, std::uint32_t targetId) {
  if (p->primaryRef == targetId) return false;
  for (int a = 0; a < 3; ++a)
    if (a != axis && UsesPrimary(p, a)) return false;
  return true;
}

void RefreshReferenceNodes(OperationRecord* op) {
  if (op && op->placement) ResolveReferenceNodes(op->placement, op, -1);
}

// A target's bend offset kind falls back to none when its outside radius gives nothing on the axis.
std::uint32_t TargetBendKind(const OperationRecord* target, std::uint32_t bendKind, int axis, double sign) {
  if (!bendKind) return 0;
  Vec3 v;
  BendOffsetVector(nullptr, target, RefBendOutside, axis, sign, &v);
  return IsZero(VecComponent(&v, axis)) ? 0 : bendKind;
}

std::uint32_t BendKindCode(std::uint32_t bendKind) {
  return bendKind == RefBendInside ? RefOpInsideBend : RefOpOutsideBend;
}

// One axis of the point takes the target; 1 when it changed.
int ReferAxis(OperationRecord* op, int pointIndex, int axis, const OperationRecord* target, const Vec3* dropWorld,
              std::uint32_t bendKind, bool leave) {
  PlacementRecord* r = op->placement;
  PlacementPoint* p = PlacementPointOf(r, pointIndex);
  const PlacementPoint before = *p;
  const bool local = (p->refWord & RefLocalFrame) != 0;
  if (leave && local) {
    ClearLocalFrame(r, pointIndex);
    p->primaryRef = 0;
  }
  GetDimensionFrame(r, pointIndex, nullptr);
  Vec3 P, Q;
  InFrame(PlacementPosition(r, pointIndex), &P);
  InFrame(dropWorld, &Q);
  std::uint32_t picked = 0;
  double offset = 0.0;
  PickReferencePoint(r, target->placement, pointIndex, axis, &P, &Q, &picked, &offset);
  const std::uint32_t code = GetAxisRefCode(axis, p);
  const std::uint32_t ownBits = code & RefBendMask;
  const bool nowLocal = (p->refWord & RefLocalFrame) != 0;
  const double sign = Sign(offset);
  const std::uint32_t kind = TargetBendKind(target, bendKind, axis, sign);
  double shift = BendOffsetAlong(r, op, ownBits, axis, sign, nowLocal);
  if (kind) shift += BendOffsetAlong(nullptr, target, kind, axis, sign, nowLocal);
  if (picked == RefOwnStart) {
    SetAxisRefCode(axis, p, RefOwnStart | ownBits);
  } else {
    std::uint32_t newCode = (kind ? BendKindCode(kind) : picked) | ownBits;
    const std::uint32_t id = target->operationId;
    const int other = axis == 0 ? 1 : 0;
    const bool otherUsesPrimary = UsesPrimary(p, other);
    if (!p->primaryRef || !otherUsesPrimary || p->primaryRef == id) {
      p->primaryRef = id;
    } else {
      p->alternateRef = id;
      newCode |= RefAlternate;
    }
    SetAxisRefCode(axis, p, newCode);
    if (pointIndex == PointStart && nowLocal && !(newCode & RefAlternate))
      p->bendShifts[2] = RelativeRotation(r, target->placement);
  }
  p->offsets[axis] = offset - shift;
  p->bendShifts[axis] = shift;
  return !PointBlocksEqual(&before, p);
}

}  // namespace

void BeginHeldDrop(HeldDrop* d, PlacementRecord* record, int pointIndex, int axis, WPARAM keys) {
  // With Ctrl the point keeps its reference: the stock change's own entry is recorded once the
  // user confirms it.
  d->held = (keys & MK_CONTROL) != 0;
  d->kept = *PlacementPointOf(record, pointIndex);
  BeginDimensionMove(&d->move, d->blocks);
  if (d->held)
    DetachDimension(&d->move, record, pointIndex, axis);
  else
    RecordUndo(gOps.selected, UndoOperationModified, 0);
}

int EndHeldDrop(HeldDrop* d, PlacementRecord* record, int pointIndex, int axis) {
  Vec3 bend = {0, 0, 0};
  AttachDimension(&d->move, record, &bend, d->blocks, pointIndex, axis, 1);
  const int changed = CommitDimensionMove(&gStock, &d->move, d->blocks);
  *PlacementPointOf(record, pointIndex) = d->kept;  // the old reference, whatever the user answered
  return changed;
}

void MarkDropChanged(HWND window) {
  gStock.flags |= StockModelOutOfDate;
  if (!RebuildModel(0, 0, 0) && window) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }
  if (gDocumentLinks.setDocumentSaved) gDocumentLinks.setDocumentSaved(0);
}

void PickReferencePoint(const PlacementRecord* record, const PlacementRecord* target, int pointIndex, int axis,
                        const Vec3* P, const Vec3* Q, std::uint32_t* code, double* offset) {
  Vec3 S, E, M;
  GetOperationReferencePoint(target, RefOpStart, &S);
  GetOperationReferencePoint(target, RefOpEnd, &E);
  GetOperationReferencePoint(target, RefOpCentre, &M);
  if (record) {
    InFrame(&S, &S);
    InFrame(&E, &E);
    InFrame(&M, &M);
  }
  const double a = Axis(*Q, axis);
  Vec3 winner = S;
  std::uint32_t kind = RefOpStart;
  const PlacementPoint* p = record ? PlacementPointOf(record, pointIndex) : nullptr;
  if (record && target == record && pointIndex == PointEnd) {
    kind = RefOwnStart;
  } else if (p && (p->refWord & RefPolar)) {
    const double ds = VecDistance(Q, &S), de = VecDistance(Q, &E), dm = VecDistance(Q, &M);
    if (!(ds < de)) winner = E, kind = RefOpEnd;
    if (dm <= std::fmin(ds, de)) winner = M, kind = RefOpCentre;
  } else {
    const double ds = std::fabs(a - Axis(S, axis)), de = std::fabs(a - Axis(E, axis));
    if (!IsZero(ds - de)) {
      if (de < ds) winner = E, kind = RefOpEnd;
    } else if (record && !(VecDistance(Q, &S) < VecDistance(Q, &E))) {
      winner = E, kind = RefOpEnd;  // a tie along the axis: the start only when strictly nearer in space
    }
    if (std::fabs(a - Axis(M, axis)) < std::fabs(a - Axis(winner, axis))) winner = M, kind = RefOpCentre;
  }
  *code = kind;
  *offset = Axis(*P, axis) - Axis(winner, axis);
}

int ReferenceByDrop(HWND window, ListNode* target, int pointIndex, int axis, WPARAM keys, const DropRay* ray,
                    std::uint32_t bendKind) {
  OperationRecord* op = OperationOf(gOps.selected);
  const OperationRecord* to = OperationOf(target);
  if (!op || !op->placement || !to || !to->placement || axis < 0 || axis > 2) return 0;
  if (pointIndex == PointStart && to == op) return 0;  // a start cannot be measured from itself
  if (RefuseWhileRebuilding()) return 0;
  if (ray && ray->folded && !bendKind && IsBrake(to)) bendKind = RefBendOutside;
  Vec3 drop;
  if (bendKind) {
    drop = to->placement->startPos;
  } else if (!DropPosition(op, ray, &drop)) {
    return 0;
  }
  PlacementRecord* r = op->placement;
  PlacementPoint* p = PlacementPointOf(r, pointIndex);
  const std::uint32_t polar = p->refWord & RefPolar;
  const bool wasLocal = (p->refWord & RefLocalFrame) != 0;
  const bool leave = CanLeaveLocalFrame(p, axis, to->operationId);
  HeldDrop hold;
  BeginHeldDrop(&hold, r, pointIndex, axis, keys);
  if (leave && polar && wasLocal) ClearLocalFrame(r, pointIndex);
  int changed = 0;
  const int first = polar ? 0 : axis, last = polar ? 1 : axis;
  for (int a = first; a <= last; ++a) changed |= ReferAxis(op, pointIndex, a, to, &drop, bendKind, leave);
  p->refWord = (p->refWord & ~RefPolar) | polar;  // leaving the frame keeps the point polar
  if (hold.held) {
    changed = EndHeldDrop(&hold, r, pointIndex, axis);
    RefreshReferenceNodes(op);
    if (changed) MarkDropChanged(window);
    return changed;
  }
  RefreshReferenceNodes(op);
  if (wasLocal && !(p->refWord & RefLocalFrame)) SetLocalFrame(r, pointIndex);
  if (!changed) {
    DiscardLastUndo();
    return 0;
  }
  MarkDropChanged(window);
  return 1;
}

int ReferenceStockDimension(HWND window, ListNode* target, int block, const DropRay* ray, std::uint32_t bendKind) {
  const OperationRecord* to = OperationOf(target);
  if (gOps.selected != kStockNode || !to || !to->placement || block < 0 || block > 1) return 0;
  if (!to->startPoint || !to->startPoint->edge) return 0;
  if (RefuseWhileRebuilding()) return 0;
  if (ray && ray->folded && !bendKind && IsBrake(to)) bendKind = RefBendOutside;
  Vec3 drop;
  // Carried back like an operation's drop, so that the nearest point is chosen on the flat sheet
  // where the target's points are measured.
  if (!DropPosition(to, ray, &drop)) return 0;
  Vec3 nearPoint, farPoint;
  const OperationRecord *nearOp = nullptr, *farOp = nullptr;
  if (!GetStockDimensionReferences(&gStock, block, &nearPoint, &nearOp, &farPoint, &farOp)) return 0;
  RecordUndo(nullptr, UndoStockChanged, 0);
  std::uint32_t picked = 0;
  double offset = 0.0;
  PickReferencePoint(nullptr, to->placement, PointStart, block, &farPoint, &drop, &picked, &offset);
  const std::uint32_t kind = TargetBendKind(to, bendKind, block, Sign(offset));
  double shift = 0.0;
  if (kind) {
    Vec3 v;
    BendOffsetVector(nullptr, to, kind, block, Sign(offset), &v);
    shift = VecComponent(&v, block);
  }
  PlacementPoint* b = &gStock.dims[block];
  const std::uint32_t bits = GetAxisRefCode(block, b) & RefBendMask;
  SetAxisRefCode(block, b, (kind ? BendKindCode(kind) : picked) | bits);
  b->bendShifts[block] = shift;
  b->offsets[block] = offset - shift;
  b->alternateRef = to->operationId;
  MarkDropChanged(window);
  return 1;
}
