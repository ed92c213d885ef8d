// Creating an operation record with its endpoints and freeing what it owns.
// Apart from the list code because the endpoints belong to the part model.
#include <cstring>

#include "document/operation_list.h"
#include "kernel/alloc.h"
#include "model/endpoints.h"

OperationRecord* CreateOperation(PlacementRecord* placement, std::uint32_t machineKind, ToolRecord* tool,
                                 ListNode* before, std::uint32_t extraSize) {
  auto* op = static_cast<OperationRecord*>(AllocMemory(static_cast<std::uint32_t>(sizeof(OperationRecord)) + extraSize));
  if (!op) return nullptr;
  std::memset(op, 0, sizeof(OperationRecord) + extraSize);
  op->tool = tool;
  op->machineKind = machineKind;
  op->extraSize = extraSize;
  CreateOperationEndpoints(op);
  if (placement) {
    op->operationId = placement->operationId;
    op->placement = placement;
    op->direction = placement->direction;
    UpdateOperationEndpoints(op, nullptr);
  } else {
    op->operationId = kOperationIdWithoutPlacement;
  }
  VecNormalize(&op->direction, &op->direction);
  if ((!OperationList && !(OperationList = ListNew())) || !ListInsertBefore(OperationList, before, op)) {
    op->placement = nullptr;  // still the caller's
    FreeOperationEndpoints(op);
    FreeMemory(op);
    return nullptr;
  }
  return op;
}

void FreeOperation(void* data) {
  auto* op = static_cast<OperationRecord*>(data);
  if (!op) return;
  FreeOperationEndpoints(op);
  FreeMemory(op->placement);
  FreeMemory(op);
}
