// The solve's side of the operation endpoints: a pass lets every endpoint go from its edge, and an
// operation left unresolved is placed from its stored points and attached so that it can be shown.
#include "document/reference_solver.h"
#include "model/endpoints.h"
#include "model/part_model.h"

namespace {

void LetGo(OperationEndpoint* p) {
  if (!p) return;
  if (ModelEdge* e = p->edge) ListRemove(e->endpoints, p);
  p->edge = nullptr;
  p->bestDistance = 1e16;
}

}  // namespace

void DetachOperationEndpoints(OperationRecord* op) {
  LetGo(op->startPoint);
  LetGo(op->endPoint);
}

void ReattachOperationEndpoints(OperationRecord* op) {
  if (!op->placement) return;
  UpdateOperationEndpoints(op, nullptr);
  AttachOperationEndpoints(op, nullptr, 0);
}
