// The two endpoint records of an operation, tied after each rebuild step to the nearest model edge.
#pragma once
#include <cstdint>

#include "kernel/vec.h"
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
};

int CreateOperationEndpoints(OperationRecord* op);
int UpdateOperationEndpoints(OperationRecord* op, ModelFace* face);
int FreeOperationEndpoints(OperationRecord* op);
// The transform of the face the start endpoint's edge lies on, or null.
Xform* EndpointFaceTransform(const OperationRecord* op);
