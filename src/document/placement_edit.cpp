// Edits of one placement that reach beyond it: a datum change (which moves the endpoints in the
// model), the origin operation (which asks and records undo) and a brake's bend allowance.
#include <cstdio>
#include <cstring>

#include "document/document_links.h"
#include "document/placement.h"
#include "document/undo.h"
#include "model/brake.h"
#include "model/endpoints.h"
#include "model/outline_helpers.h"
#include "platform/msgbox.h"
#include "resources/message_ids.h"
#include "settings/store.h"

namespace {

// Changes a placement and carries the effect to what depends on it. A datum change shifts the
// start and end by opposite vectors, then brings their stored offsets and the model's endpoints
// into line. Making an operation the origin also moves the user origin and exchanges names with
// the previous origin operation. The bend allowance is recomputed for brakes alone. AddInFrame
// rebuilds the shared dimension frame for the point it handles.
int CurrentDatum(const PlacementRecord* r) {
  return (r->flags & PlacementDatumA) ? 1 : ((r->flags & PlacementDatumB) ? 2 : 0);
}

void MoveEndpoint(OperationEndpoint* e, const Xform* faceTransform, const Vec3* d, double sign) {
  if (!e) return;
  // The placement's vector is used as it is when there is no face transform, otherwise it is first
  // turned by the transform.
  Vec3 v = *d;
  if (faceTransform) XformVector(d, faceTransform, &v);
  VecAddScaled(&e->point, &v, sign, &e->point);
}

void AddInFrame(PlacementRecord* r, int pointIndex, const Vec3* d, double sign) {
  GetDimensionFrame(r, pointIndex, nullptr);
  Vec3 f;
  // The offsets are kept along the frame's axes, so the world vector is brought into the frame of
  // this very point first.
  XformVector(d, &gPlacement.worldToFrame, &f);
  PlacementPoint* p = PlacementPointOf(r, pointIndex);
  const double c[3] = {f.x, f.y, f.z};
  for (int a = 0; a < 3; ++a) {
    p->offsets[a] += sign * c[a];
    // An end measured from its own start moves by d twice: the start moved the other way.
    if (pointIndex == PointEnd && a < 2 && (GetAxisRefCode(a, p) & RefKindMask) == RefOwnStart)
      p->offsets[a] += sign * c[a];
  }
}

}  // namespace

// Returns 0 when nothing changes: no placement, a brake, no tool, or the datum already set.
int SetPlacementDatum(OperationRecord* op, int datum) {
  PlacementRecord* r = op ? op->placement : nullptr;
  if (!r || (op->machineKind & MachineKindMask) == MachineBrake || !op->tool) return 0;
  const int current = CurrentDatum(r);
  if (datum == current) return 0;
  Vec3 before, after, d;
  GetToolOffsetVector(op->tool, static_cast<std::uint32_t>(current), &before);
  GetToolOffsetVector(op->tool, static_cast<std::uint32_t>(datum), &after);
  // Old offset minus new: going from 0.5 to 0.2 along X moves the start by 0.3 and the end by
  // -0.3. An end measured from its own start then loses 0.6, which AddInFrame applies in two
  // halves.
  VecSub(&before, &after, &d);
  if (r->rotation != 0.0) RotateVectorAboutAxis(&d, &r->direction, -r->rotation * 0.0174532925199433, &d);
  VecAdd(&r->startPos, &d, &r->startPos);
  VecSub(&r->endPos, &d, &r->endPos);
  // Both flags are cleared first, so datum 0 is stored as neither flag and the two are not set
  // together.
  r->flags &= ~(PlacementDatumA | PlacementDatumB);
  if (datum == 1) r->flags |= PlacementDatumA;
  if (datum == 2) r->flags |= PlacementDatumB;
  AddInFrame(r, PointStart, &d, 1.0);
  AddInFrame(r, PointEnd, &d, -1.0);
  const Xform* faceTransform = EndpointFaceTransform(op);
  MoveEndpoint(op->startPoint, faceTransform, &d, 1.0);
  MoveEndpoint(op->endPoint, faceTransform, &d, -1.0);
  return 1;
}

int SetOriginOperation(OperationRecord* op, PlacementRecord* record, ListNode* node) {
  if (node == gOps.origin) return 0;
  // A null node removes the origin: the operation gets its default name back and the user origin
  // returns to the world origin.
  if (!node) {
    if (op && op->placement) DefaultOperationName(op->operationId, op->placement->name, sizeof op->placement->name);
    SetUserOrigin(nullptr);
    gOps.origin = nullptr;
    return 1;
  }
  if (gOps.origin) {
    if (AskMessage(0, kOriginRedefinedText, MB_OKCANCEL) == IDCANCEL) {
      // On cancel the old origin stays, and this record gets its default name, so it cannot keep a
      // name that claims the origin.
      DefaultOperationName(op ? op->operationId : record->operationId, record->name, sizeof record->name);
      return 0;
    }
    OperationRecord* previous = OperationOf(gOps.origin);
    if (previous && previous->placement) {
      // Undo is recorded before the rename, while the previous origin still carries its old name.
      RecordUndo(gOps.origin, UndoOperationModified, 1);
      DefaultOperationName(previous->operationId, previous->placement->name, sizeof previous->placement->name);
    }
  }
  SetUserOrigin(&record->startPos);
  gOps.origin = node;
  // Clearing the field and copying one character less than its size keeps the name terminated.
  std::memset(record->name, 0, sizeof record->name);
  std::strncpy(record->name, OriginName(), sizeof record->name - 1);
  return 1;
}

int UpdateBendAllowanceIfBrake(PlacementRecord* record, OperationRecord* op, const StockRecord* stock,
                               const ToolRecord* tool) {
  // The size test makes sure the extra data is large enough to be used as brake data. Other
  // operations are left alone, and the result is 1 either way.
  if (tool && (tool->machineKind & MachineKindMask) == MachineBrake && op && op->extraSize >= kBrakeExtraSize)
    ComputeBendAllowance(record, OperationExtra(op), stock->thickness, stock->material.properties[MatKFactor], tool);
  return 1;
}
