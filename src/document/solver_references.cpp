// Keeping references consistent: the node pointers mirror the ids, ids that name no operation are
// dropped, and an operation that disappears takes every reference to it along.
#include <cstring>

#include "document/placement.h"
#include "document/reference_solver.h"
#include "document/selection.h"

namespace {

bool NamesOperation(std::uint32_t kind) { return kind >= RefOpStart && kind <= RefOpOutsideBend; }

std::uint32_t UsedId(const PlacementPoint* p, std::uint32_t code) {
  return (code & RefAlternate) ? p->alternateRef : p->primaryRef;
}

bool PointRefersTo(const PlacementPoint* p, std::uint32_t id) { return p->primaryRef == id || p->alternateRef == id; }

}  // namespace

void PurgeStaleReferences(PlacementRecord* r, int pi) {
  PlacementPoint* p = PlacementPointOf(r, pi);
  for (int a = 0; a < 3; ++a) {
    const std::uint32_t code = GetAxisRefCode(a, p);
    if (!NamesOperation(code & RefKindMask)) continue;
    const std::uint32_t id = UsedId(p, code);
    if (!FindOperation(id)) ClearOperationReference(r, pi, id);
  }
  std::uint32_t usedPrimary = 0, usedAlternate = 0;
  for (int a = 0; a < 3; ++a) {
    const std::uint32_t code = GetAxisRefCode(a, p);
    if (!NamesOperation(code & RefKindMask)) continue;
    if (code & RefAlternate)
      usedAlternate = p->alternateRef;
    else
      usedPrimary = p->primaryRef;
  }
  if (usedAlternate && (!usedPrimary || usedAlternate == usedPrimary)) {
    // The alternate stands alone (or repeats the primary): it becomes the primary. The point's own
    // bend offset bits stay, so that folding the reference moves nothing.
    for (int a = 0; a < 3; ++a) {
      const std::uint32_t code = GetAxisRefCode(a, p);
      if (code & RefAlternate) SetAxisRefCode(a, p, code & ~RefAlternate);
    }
    usedPrimary = usedAlternate;
    usedAlternate = 0;
  }
  p->primaryRef = usedPrimary;
  p->alternateRef = usedAlternate;
}

int ResolveReferenceNodes(PlacementRecord* r, OperationRecord* op, int pointIndex) {
  int differs = 0;
  for (int pi = PointStart; pi <= PointThird; ++pi) {
    if (pointIndex != -1 && pi != pointIndex) continue;
    PurgeStaleReferences(r, pi);
    const PlacementPoint* p = PlacementPointOf(r, pi);
    if (op->placement && op->placement != r && !PointBlocksEqual(p, PlacementPointOf(op->placement, pi))) differs = 1;
    op->refNodes[2 * pi] = FindReferenceNode(p, 0, nullptr);
    op->refNodes[2 * pi + 1] = FindReferenceNode(p, RefAlternate, nullptr);
  }
  return differs;
}

bool ClearReferencesTo(List* operations, ListNode* node, int clear) {
  const OperationRecord* gone = OperationOf(node);
  if (!gone) return false;
  const std::uint32_t id = gone->operationId;
  bool found = false;
  if (id >= kFirstOperationId) {  // lower ids are stock faces, never an operation
    for (int b = 0; b < 3; ++b) {
      if (!PointRefersTo(&gStock.dims[b], id)) continue;
      if (!clear) return true;
      found = true;
      ResetStockReferences(&gStock, b);
    }
  }
  for (ListNode* n = ListHead(operations); n; n = n->next) {
    OperationRecord* op = OperationOf(n);
    if (!op || op == gone || IsOperationRecordSelected(op)) continue;
    for (int pi = PointStart; pi <= PointThird; ++pi) {
      // The ids are the truth and the nodes mirror them; a record read but not yet solved has ids only.
      const bool byNode = op->refNodes[2 * pi] == node || op->refNodes[2 * pi + 1] == node;
      const bool byId = id >= kFirstOperationId && op->placement && PointRefersTo(PlacementPointOf(op->placement, pi), id);
      if (!byNode && !byId) continue;
      if (!clear) return true;
      found = true;
      if (op->refNodes[2 * pi] == node) op->refNodes[2 * pi] = nullptr;
      if (op->refNodes[2 * pi + 1] == node) op->refNodes[2 * pi + 1] = nullptr;
      if (op->placement) ClearOperationReference(op->placement, pi, id);
    }
  }
  return found;
}
