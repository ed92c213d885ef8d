// Stand-ins, for the file readers' tests only, of functions other parts of the program define
// and have not yet: the model's operation endpoints, the solver's reference clearing, the
// selection, undo and the tool stamp. Weak, so that a real definition always wins; delete each
// once its own module exists.
#include <cstring>
#include <ctime>
#include <initializer_list>

#include "document/operation_list.h"
#include "document/reference_solver.h"
#include "document/selection.h"
#include "document/tool_list.h"
#include "document/undo.h"
#include "kernel/alloc.h"
#include "model/endpoints.h"

#define WEAK __attribute__((weak))

WEAK int CreateOperationEndpoints(OperationRecord* op) {
  op->startPoint = static_cast<OperationEndpoint*>(AllocMemory(sizeof(OperationEndpoint)));
  op->endPoint = static_cast<OperationEndpoint*>(AllocMemory(sizeof(OperationEndpoint)));
  if (op->startPoint) std::memset(op->startPoint, 0, sizeof(OperationEndpoint));
  if (op->endPoint) std::memset(op->endPoint, 0, sizeof(OperationEndpoint));
  return op->startPoint && op->endPoint;
}

WEAK int UpdateOperationEndpoints(OperationRecord* op, ModelFace*) {
  if (op->startPoint) op->startPoint->point = op->placement->startPos;
  if (op->endPoint) op->endPoint->point = op->placement->endPos;
  return 1;
}

WEAK int FreeOperationEndpoints(OperationRecord* op) {
  FreeMemory(op->startPoint);
  FreeMemory(op->endPoint);
  op->startPoint = op->endPoint = nullptr;
  return 1;
}

// Clears start and end references that name the operation (enough for the tests' parts).
WEAK bool ClearReferencesTo(List* operations, ListNode* node, int clear) {
  OperationRecord* gone = OperationOf(node);
  bool found = false;
  for (ListNode* n = ListHead(operations); n; n = NodeNext(n)) {
    OperationRecord* op = OperationOf(n);
    if (!op || op == gone || !op->placement) continue;
    for (PlacementPoint* p : {&op->placement->start, &op->placement->end}) {
      if (p->primaryRef == gone->operationId) {
        found = true;
        if (clear) p->primaryRef = 0;
      }
    }
  }
  return found;
}

WEAK int DeselectOperation(ListNode*) { return 0; }

WEAK int RecordUndo(ListNode*, int, int) { return 1; }

WEAK void StampToolRecord(ToolRecord* tool, int) {
  tool->id = NewToolRecordId(static_cast<std::uint32_t>(std::time(nullptr)));
  tool->useCount = 0;
}
