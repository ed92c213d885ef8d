// Stand-ins, for the file readers' tests only, of functions other parts of the program define
// and have not yet: the solver's reference clearing, the selection and undo. Weak, so that a
// real definition always wins; delete each once its own module exists.
#include <cstring>
#include <initializer_list>

#include "document/operation_list.h"
#include "document/reference_solver.h"
#include "document/selection.h"
#include "document/undo.h"

#define WEAK __attribute__((weak))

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
