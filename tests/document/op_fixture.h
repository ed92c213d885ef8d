// A small document for the placement and list tests: operation records with their placements,
// made directly (no model endpoints), in the document's operation list, and freed again.
#pragma once
#include <cstring>

#include "document/operation_list.h"
#include "document/placement.h"
#include "kernel/alloc.h"

inline PlacementRecord* AddTestOperation(std::uint32_t id, std::uint32_t machine, ToolRecord* tool, Vec3 start,
                                         Vec3 end, ListNode* before = nullptr, std::uint32_t extra = 0) {
  if (!OperationList) OperationList = ListNew();
  auto* op = static_cast<OperationRecord*>(AllocMemory(sizeof(OperationRecord) + extra));
  std::memset(op, 0, sizeof(OperationRecord) + extra);
  auto* r = static_cast<PlacementRecord*>(AllocMemory(sizeof(PlacementRecord)));
  std::memset(r, 0, sizeof *r);
  r->operationId = id;
  r->startPos = start;
  r->endPos = end;
  r->direction = {0, 0, -1};
  r->start.resolved = r->end.resolved = 7;
  r->end.refWord = 0x8300C030u;  // own start on every axis, in the local frame
  op->placement = r;
  op->operationId = id;
  op->machineKind = machine;
  op->tool = tool;
  op->direction = {0, 0, -1};
  op->extraSize = extra;
  ListInsertBefore(OperationList, before, op);
  return r;
}

inline OperationRecord* TestOperation(std::uint32_t id) { return OperationOf(GetOperationNode(id)); }

inline void FreeTestOperations() {
  for (ListNode* n = ListHead(OperationList); n; n = n->next) FreeMemory(OperationOf(n)->placement);
  ListFreeWith(OperationList, FreeMemory);
  OperationList = nullptr;
  OperationListStateReset();
}
