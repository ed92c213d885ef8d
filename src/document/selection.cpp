// The selection list (operations in the order they were selected, not owned) with its iterators,
// and the Cut and Copy commands that follow it.
#include "document/selection.h"

#include "document/edit_links.h"
#include "document/operation_list.h"
#include "kernel/alloc.h"

// Keeps pointers to the picked operation records in picking order and turns the Cut and Copy
// commands on and off with them. The list is created by the first selection and freed when the
// last entry goes, so a null list means nothing is selected.
SelectionState gSelection = {nullptr, nullptr, 0, nullptr, nullptr};

void SelectionStateReset() {
  ListFree(gSelection.selection);
  ClearPasteList();
  gSelection = {nullptr, nullptr, 0, nullptr, nullptr};
}

int CountSelectedOperations() { return ListCount(gSelection.selection); }

int SelectOperation(ListNode* node) {
  OperationRecord* op = OperationOf(node);
  if (!op || IsOperationRecordSelected(op)) return 0;
  if (!gSelection.selection && !(gSelection.selection = ListNew())) return 0;
  if (!ListAppend(gSelection.selection, op)) return 0;
  EnableEditCommand(kCmdCut, 1);
  EnableEditCommand(kCmdCopy, 1);
  return 1;
}

int DeselectOperation(ListNode* node) {
  OperationRecord* op = OperationOf(node);
  if (!op || !ListRemove(gSelection.selection, op)) return 0;
  // Emptying goes through ClearSelection so that the commands are switched off as well.
  if (ListCount(gSelection.selection) == 0) ClearSelection();
  return 1;
}

bool IsOperationRecordSelected(const OperationRecord* op) {
  return op && ListFind(gSelection.selection, op) != nullptr;
}

bool IsNodeSelected(const ListNode* node) { return IsOperationRecordSelected(OperationOf(node)); }

void ClearSelection() {
  EnableEditCommand(kCmdCut, 0);
  EnableEditCommand(kCmdCopy, 0);
  ListFree(gSelection.selection);
  gSelection.selection = nullptr;
  // The cursor pointed into the list just freed.
  gSelection.selectedCursor = nullptr;
}

OperationRecord* NextSelectedOperation(int* index, ListNode** cursor) {
  ListNode** last = cursor ? cursor : &gSelection.selectedCursor;
  // The index merely tells the first call from later ones; the position is in the cursor, so its
  // node must outlive the next call.
  ListNode* n = *index == 0 ? ListHead(gSelection.selection) : (*last ? (*last)->next : nullptr);
  *last = n;
  if (!n) return nullptr;
  ++*index;
  return static_cast<OperationRecord*>(n->data);
}

ListNode* NextSelectedOperationNode(int* index, ListNode** cursor) {
  // Selected records no longer in the operation list are passed over.
  for (OperationRecord* op; (op = NextSelectedOperation(index, cursor));)
    if (ListNode* node = ListFind(OperationList, op)) return node;
  return nullptr;
}
