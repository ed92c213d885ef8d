// The two endpoint records of an operation, tied after each rebuild step to the nearest model edge.
#pragma once
#include <cstdint>

#include "kernel/vec.h"
#include "kernel/list.h"
#include "kernel/xform.h"

struct Curve3D;
struct ModelEdge;
struct ModelFace;
struct OperationRecord;

struct OperationEndpoint {
  std::uint32_t faceId;  // the face it lies on, or whose edges it may attach to
  std::uint32_t zero;
  Vec3 point;           // model space
  double bestDistance;  // to the attached edge; 1e16 when none
  Curve3D* line;        // brakes: the bend line from this endpoint to the other
  ModelEdge* edge;      // the attached edge, or null
  OperationRecord* operation;  // the operation that owns it, so that a vanishing edge can flag it
};

int CreateOperationEndpoints(OperationRecord* op);
int UpdateOperationEndpoints(OperationRecord* op, ModelFace* face);
int FreeOperationEndpoints(OperationRecord* op);
// Mode 0: against every edge; otherwise against the operation's own new edges first. Without an
// operation (or for one whose faces a later one merged), every operation flagged for re-attaching.
int AttachOperationEndpoints(OperationRecord* op, ModelFace* face, int mode);
int AttachEndpointsToEdges(OperationRecord* op, const List* candidates, int mode);
// The edge goes away: the operations leaning on it are flagged and let go; 0 when it had none.
int DetachEdgeEndpoints(ModelEdge* edge);
// The transform of the face the start endpoint's edge lies on, or null.
Xform* EndpointFaceTransform(const OperationRecord* op);
