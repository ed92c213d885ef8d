// Adding and removing tool-list records with their undo entries.
// Kept apart from the record logic so that the list can be used before undo is linked in.
#include "document/tool_list.h"
#include "document/undo.h"

ToolRecord* AddToolRecord(ToolRecord* tool, int force) {
  int appended = 0;
  ToolRecord* record = MergeToolRecord(tool, force, &appended);
  if (record && appended) RecordUndo(ListTail(ToolList), UndoToolAdded, 1);
  return record;
}

void RemoveToolRecord(ToolRecord* tool, int noUndo, int moreFollow) {
  ListNode* node = ListFind(ToolList, tool);
  if (!node) return;
  if (!noUndo) RecordUndo(node, UndoToolRemoved, moreFollow);
  ListRemoveNode(ToolList, node);
}
