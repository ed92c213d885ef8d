// Deleting operations: references, selection, marks, the tool's use count, the model's faces and the
// undo entries. A group of deletions ends its undo group and refreshes or rebuilds once, at the end.
#include "document/document_links.h"
#include "document/operation_list.h"
#include "document/pattern.h"
#include "document/placement.h"
#include "document/rebuild.h"
#include "document/reference_solver.h"
#include "document/selection.h"
#include "document/tool_list.h"
#include "document/undo.h"
#include "model/part_faces.h"
#include "platform/msgbox.h"
#include "resources/message_ids.h"
#include "settings/settings_links.h"
#include "settings/store.h"

namespace {

// The model is redrawn when it still matches the list, else rebuilt; stock flag bit 1 also
// counts, since an earlier deletion of a group may have left the model out of date.
void RefreshAfterDeletion() {
  if (!(gStock.flags & StockModelOutOfDate)) {
    if (gSettingsLinks.refreshReports) gSettingsLinks.refreshReports();
    if (gDocumentLinks.refreshPartImage) gDocumentLinks.refreshPartImage(1, 1);
  } else {
    RebuildModel(0, 1, 1);
  }
}

}  // namespace

int DeleteOperation(List* list, ListNode* node, int quiet, int moreFollow) {
  if (!node || node == kStockNode) {
    MessageBeep(MB_ICONHAND);
    return 0;
  }
  if (ClearReferencesTo(list, node, 0) && AskMessage(kWarningText, kReferencesClearedText, MB_OKCANCEL) == IDCANCEL)
    return 0;
  OperationRecord* op = OperationOf(node);
  ForgetCancelledRebuild();
  if (gOps.origin == node) {
    gOps.origin = nullptr;
    SetUserOrigin(nullptr);
  }
  if (gOps.selected == node) {
    gOps.selected = nullptr;
    if (gDocumentLinks.enableSelectionCommands) gDocumentLinks.enableSelectionCommands();
  }
  if (gOps.primaryMark == node) gOps.primaryMark = nullptr;
  if (gOps.alternateMark == node) gOps.alternateMark = nullptr;
  if (gOps.hover == node) gOps.hover = nullptr;
  if (op->placement) AdjustToolUseCount(op->tool, -GetPatternCount(op->placement));
  const bool removeTool = op->tool && op->tool->useCount == 0;
  bool modelKept = true;
  if (op->flags & OpPerformed)
    modelKept = !(op->flags & OpMerged) && RemoveOperationFaces(op->operationId, &op->direction);
  ClearReferencesTo(list, node, 1);
  DeleteMessageListEntry(op->operationId);
  if (!modelKept) gStock.flags |= StockModelOutOfDate;
  if (!quiet) RecordUndo(node, UndoOperationDeleted, moreFollow || removeTool);
  ListRemoveNode(list, node);
  if (list == OperationList) RecomputeFirstBrake();
  if (!quiet && removeTool) RemoveToolRecord(op->tool, 0, moreFollow);
  if (!quiet && !moreFollow) RefreshAfterDeletion();
  if (gDocumentLinks.setDocumentSaved) gDocumentLinks.setDocumentSaved(0);
  return 1;
}

int DeleteSelectedOperations() {
  if (RefuseWhileRebuilding()) return 0;
  // Every deletion says more follow; a refused one (the reference question) may be the last, so
  // the group is ended and the display refreshed after the loop, once.
  int deleted = 0;
  int index = 0;
  ListNode* cursor = nullptr;
  while (OperationRecord* op = NextSelectedOperation(&index, &cursor)) {
    ListNode* node = ListFind(OperationList, op);
    if (node && DeleteOperation(OperationList, node, 0, 1)) ++deleted;
  }
  ClearSelection();
  if (deleted) {
    EndUndoGroup();
    RefreshAfterDeletion();
  }
  return 0;
}
