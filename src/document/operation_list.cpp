// The operation list's state, id counter, lookup, performing order and per-operation bookkeeping.
// Creating and freeing operations, which own model endpoints, live beside it in operation_create.cpp.
#include "document/operation_list.h"

#include <cstring>

#include "document/placement.h"

namespace {
constexpr OperationListState kOpsInitial = {kFirstOperationId, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
}

OperationListState gOps = kOpsInitial;

// The index goes too, since its table holds pointers to list nodes.
void OperationListStateReset() {
  gOps = kOpsInitial;
  OperationIndexReset();
}

std::uint32_t TakeOperationId() { return gOps.nextOperationId++; }

void RaiseOperationId(std::uint32_t idRead) {
  // Reading 20004 with the counter at 20000 moves it to 20005; a lower id leaves it alone. The
  // largest id is skipped because adding one would wrap the counter to 0.
  if (idRead >= gOps.nextOperationId && idRead != 0xFFFFFFFFu) gOps.nextOperationId = idRead + 1;
}

ListNode* FindOperation(std::uint32_t id) { return id < kFirstOperationId ? nullptr : GetOperationNode(id); }

// Call after the list changes, as DeleteOperation does once the node is unlinked, or new punches
// would be inserted before a stale node.
ListNode* RecomputeFirstBrake() {
  gOps.firstBrake = nullptr;
  for (ListNode* n = ListHead(OperationList); n; n = n->next) {
    const OperationRecord* op = OperationOf(n);
    if (op->tool && (op->tool->machineKind & MachineKindMask) == MachineBrake) {
      gOps.firstBrake = n;
      break;
    }
  }
  return gOps.firstBrake;
}

ListNode* OperationInsertionNode(std::uint32_t machineKind) {
  return (machineKind & MachineKindMask) == MachineBrake ? nullptr : gOps.firstBrake;
}

void ClearEndpointDirtyFlags() {
  for (ListNode* n = ListHead(OperationList); n; n = n->next) OperationOf(n)->flags &= ~OpReattach;
}

// For a performed operation, this flag makes DeleteOperation mark the model out of date instead of
// removing its faces.
void FlagOperationMerged(std::uint32_t id) {
  if (ListNode* n = GetOperationNode(id)) OperationOf(n)->flags |= OpMerged;
}

// Scans because the id index covers OperationList alone. The first match decides: without a
// placement it returns null and leaves out untouched.
ListNode* CopyPlacementRecord(std::uint32_t id, const List* list, PlacementRecord* out) {
  for (ListNode* n = ListHead(list); n; n = n->next) {
    const OperationRecord* op = OperationOf(n);
    if (op->operationId == id) {
      if (!op->placement) return nullptr;
      *out = *op->placement;
      return n;
    }
  }
  return nullptr;
}

int AdjustToolUseCount(ToolRecord* tool, int delta) {
  if (!tool) return -1;
  // Summed in 64 bits so the clamp sees the true value: 3 with delta -5 gives 0.
  const long long count = static_cast<long long>(tool->useCount) + delta;
  tool->useCount = count < 0 ? 0 : (count > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<std::int32_t>(count));
  return tool->useCount;
}

int UpdateOriginOperation(const PlacementRecord* placement) {
  if (std::strncmp(placement->name, OriginName(), sizeof placement->name) != 0) return 0;
  SetUserOrigin(&placement->startPos);
  return 1;
}
