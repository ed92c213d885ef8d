// The undo history: recording entries, applying them backwards (Undo) and forwards (Redo), each
// application turning an entry into its own inverse, and freeing what the entries own.
#include "document/undo.h"

#include <cstring>
#include <utility>

#include "document/document_links.h"
#include "document/edit_links.h"
#include "document/operation_list.h"
#include "document/pattern.h"
#include "document/placement.h"
#include "document/rebuild.h"
#include "document/tool_list.h"
#include "kernel/alloc.h"
#include "settings/settings_links.h"

UndoState gUndo = {nullptr, nullptr, nullptr, 0};

namespace {

UndoEntry* EntryOf(const ListNode* n) { return n ? static_cast<UndoEntry*>(n->data) : nullptr; }

void FreeEntry(void* data) {
  auto* e = static_cast<UndoEntry*>(data);
  if (!e) return;
  switch (e->kind) {
    case UndoOperationDeleted: FreeOperation(e->second); break;
    case UndoOperationModified: {
      // The copy's endpoint pointers are the live operation's: only its placement is its own.
      auto* copy = static_cast<OperationRecord*>(e->second);
      if (copy) FreeMemory(copy->placement);
      FreeMemory(copy);
      break;
    }
    case UndoToolRemoved:
    case UndoToolModified:
    case UndoStockChanged: FreeMemory(e->second); break;
    default: break;
  }
  FreeMemory(e);
}

// Takes an entry out of the history with what it owns; the undo cursor steps back off it.
void DropNode(ListNode* n) {
  if (gUndo.undoCursor == n) gUndo.undoCursor = n->prev;
  if (gUndo.redoCursor == n) gUndo.redoCursor = n->next;
  void* data = n->data;
  ListRemoveNode(gUndo.history, n);
  FreeEntry(data);
}

void* CopyOf(const void* source, std::size_t bytes) {
  void* copy = AllocMemory(static_cast<std::uint32_t>(bytes));
  if (copy) std::memcpy(copy, source, bytes);
  return copy;
}

// The head of an operation copied with room for its extra data (not copied), and its placement.
OperationRecord* CopyOperationHead(const OperationRecord* op) {
  auto* copy = static_cast<OperationRecord*>(AllocMemory(static_cast<std::uint32_t>(sizeof(OperationRecord) + op->extraSize)));
  if (!copy) return nullptr;
  std::memset(copy, 0, sizeof(OperationRecord) + op->extraSize);
  std::memcpy(copy, op, sizeof(OperationRecord));
  copy->placement = nullptr;
  if (op->placement) {
    copy->placement = static_cast<PlacementRecord*>(CopyOf(op->placement, sizeof(PlacementRecord)));
    if (!copy->placement) {
      FreeMemory(copy);
      return nullptr;
    }
  }
  return copy;
}

bool IsOriginName(const PlacementRecord* r) {
  return r && std::strncmp(r->name, OriginName(), sizeof r->name) == 0;
}

// The node pointers of a returning or swapped operation, from its ids: the nodes it remembered
// may have gone with operations deleted and brought back since.
void RefreshReferenceNodes(OperationRecord* op) {
  if (!op->placement) return;
  for (int pi = PointStart; pi <= PointThird; ++pi) {
    const PlacementPoint* p = PlacementPointOf(op->placement, pi);
    op->refNodes[2 * pi] = FindReferenceNode(p, 0, nullptr);
    op->refNodes[2 * pi + 1] = FindReferenceNode(p, RefAlternate, nullptr);
  }
}

bool ApplyOperationAdded(UndoEntry* e) {
  auto* op = static_cast<OperationRecord*>(e->second);
  ListNode* node = ListFind(OperationList, op);
  if (!node) return false;
  OperationRecord* next = OperationOf(node->next);
  if (!DeleteOperation(OperationList, node, 1, 0)) return false;  // the user kept the references
  e->first = next;
  e->kind = UndoOperationDeleted;
  return true;
}

bool ApplyOperationDeleted(UndoEntry* e) {
  auto* op = static_cast<OperationRecord*>(e->second);
  if (!OperationList && !(OperationList = ListNew())) return false;
  ListNode* before = e->first ? ListFind(OperationList, e->first) : nullptr;
  ListNode* node = ListInsertBefore(OperationList, before, op);
  if (!node) return false;
  if (op->placement) AdjustToolUseCount(op->tool, GetPatternCount(op->placement));
  RefreshReferenceNodes(op);
  if (op->placement && UpdateOriginOperation(op->placement)) gOps.origin = node;
  RecomputeFirstBrake();
  e->first = nullptr;
  e->kind = UndoOperationAdded;
  return true;
}

void ApplyOperationModified(UndoEntry* e) {
  auto* live = static_cast<OperationRecord*>(e->first);
  auto* copy = static_cast<OperationRecord*>(e->second);
  // The endpoints belong to the live operation whatever its head says.
  OperationEndpoint* start = live->startPoint;
  OperationEndpoint* end = live->endPoint;
  OperationRecord head;
  std::memcpy(&head, live, sizeof head);
  std::memcpy(live, copy, sizeof head);
  std::memcpy(copy, &head, sizeof head);
  live->startPoint = copy->startPoint = start;
  live->endPoint = copy->endPoint = end;
  if (live->operationId != copy->operationId) ListMarkChanged(OperationList);  // the index by id
  RefreshReferenceNodes(live);
  ListNode* node = ListFind(OperationList, live);
  if (IsOriginName(live->placement)) {
    UpdateOriginOperation(live->placement);
    gOps.origin = node;
  } else if (IsOriginName(copy->placement)) {
    gOps.origin = nullptr;
    SetUserOrigin(nullptr);
  }
}

bool ApplyToolAdded(UndoEntry* e) {
  auto* tool = static_cast<ToolRecord*>(e->second);
  ListNode* node = ListFind(ToolList, tool);
  if (!node) return false;
  e->first = node->next ? node->next->data : nullptr;
  ListRemoveNode(ToolList, node);
  e->kind = UndoToolRemoved;
  return true;
}

bool ApplyToolRemoved(UndoEntry* e) {
  if (!ToolList && !(ToolList = ListNew())) return false;
  ListNode* before = e->first ? ListFind(ToolList, e->first) : nullptr;
  if (!ListInsertBefore(ToolList, before, e->second)) return false;
  e->first = nullptr;
  e->kind = UndoToolAdded;
  return true;
}

void ApplyToolModified(UndoEntry* e) {
  auto* live = static_cast<ToolRecord*>(e->first);
  auto* copy = static_cast<ToolRecord*>(e->second);
  std::swap(*live, *copy);
  std::swap(live->outline, copy->outline);  // the outlines stay with the live record
  std::swap(live->outline2, copy->outline2);
}

bool ApplyEntry(UndoEntry* e) {
  switch (e->kind) {
    case UndoOperationAdded: return ApplyOperationAdded(e);
    case UndoOperationDeleted: return ApplyOperationDeleted(e);
    case UndoOperationModified: ApplyOperationModified(e); return true;
    case UndoToolAdded: return ApplyToolAdded(e);
    case UndoToolRemoved: return ApplyToolRemoved(e);
    case UndoToolModified: ApplyToolModified(e); return true;
    case UndoStockChanged: std::swap(gStock, *static_cast<StockRecord*>(e->second)); return true;
    default: return false;
  }
}

// Walks one group from its start entry backwards (undo) or forwards (redo).
int ApplyGroup(bool undo) {
  if (!gUndo.history) return 0;
  gUndo.discardable = 0;  // what an action recorded is no longer its own to drop
  ListNode* n = undo ? gUndo.undoCursor : gUndo.redoCursor;
  if (!n) return 0;
  bool applied = false, light = true;
  while (n) {
    UndoEntry* e = EntryOf(n);
    const int kind = e->kind;
    if (!ApplyEntry(e)) break;
    applied = true;
    if (kind != UndoOperationAdded && kind != UndoToolAdded && kind != UndoToolRemoved) light = false;
    if (e->flags & UndoModelOutOfDate) gStock.flags |= StockModelOutOfDate;
    if (undo) {
      gUndo.redoCursor = n;
      gUndo.undoCursor = n->prev;
      n = (n->prev && (EntryOf(n->prev)->flags & UndoMoreFollow)) ? n->prev : nullptr;
    } else {
      gUndo.undoCursor = n;
      gUndo.redoCursor = n->next;
      n = (e->flags & UndoMoreFollow) ? n->next : nullptr;
    }
  }
  // A walk whose first entry was refused changed nothing: no refresh, nothing marked.
  if (!applied) return 0;
  ForgetCancelledRebuild();
  if (!(gStock.flags & StockModelOutOfDate) && light) {
    if (gSettingsLinks.refreshReports) gSettingsLinks.refreshReports();
    if (gDocumentLinks.refreshPartImage) gDocumentLinks.refreshPartImage(1, 1);
  } else {
    RebuildModel(0, 1, 0);
  }
  if (gDocumentLinks.setDocumentSaved) gDocumentLinks.setDocumentSaved(0);
  return 1;
}

}  // namespace

int RecordUndo(ListNode* node, int kind, int moreFollow) {
  const int discardable = gUndo.discardable;
  gUndo.discardable = 0;  // until an entry of this call stands at the tail
  if (kind < UndoOperationAdded || kind > UndoStockChanged) return 0;
  if (kind != UndoStockChanged && !node) return 0;
  auto* e = static_cast<UndoEntry*>(AllocMemory(sizeof(UndoEntry)));
  if (!e) return 0;
  *e = {static_cast<std::int16_t>(kind), nullptr, nullptr, moreFollow ? UndoMoreFollow : 0u};
  if (gStock.flags & StockModelOutOfDate) e->flags |= UndoModelOutOfDate;
  switch (kind) {
    case UndoOperationAdded: e->second = node->data; break;
    case UndoOperationDeleted:
      e->first = node->next ? node->next->data : nullptr;
      e->second = node->data;
      break;
    case UndoOperationModified:
      e->first = node->data;
      e->second = CopyOperationHead(OperationOf(node));
      break;
    case UndoToolAdded: e->second = node->data; break;
    case UndoToolRemoved:
      e->first = node->next ? node->next->data : nullptr;
      e->second = node->data;
      break;
    case UndoToolModified: {
      auto* copy = static_cast<ToolRecord*>(CopyOf(node->data, sizeof(ToolRecord)));
      if (copy) copy->outline = copy->outline2 = nullptr;
      e->first = node->data;
      e->second = copy;
      break;
    }
    case UndoStockChanged:
      e->second = CopyOf(&gStock, sizeof(StockRecord));
      e->flags |= UndoModelOutOfDate;
      break;
  }
  const bool copies = kind == UndoOperationModified || kind == UndoToolModified || kind == UndoStockChanged;
  if (copies && !e->second) {
    FreeMemory(e);
    return 1;
  }
  if (!gUndo.history && !(gUndo.history = ListNew())) {
    FreeEntry(e);
    return 0;
  }
  // The redo part goes: everything after the undo cursor, or all when nothing is applied.
  ListNode* from = gUndo.undoCursor ? gUndo.undoCursor->next : ListHead(gUndo.history);
  const bool redoDropped = from != nullptr;
  while (from) {
    ListNode* next = from->next;
    DropNode(from);
    from = next;
  }
  gUndo.redoCursor = nullptr;
  EnableEditCommand(kCmdRedo, 0);
  if (ListCount(gUndo.history) >= kUndoHistoryLimit) DropNode(ListHead(gUndo.history));
  if (!ListAppend(gUndo.history, e)) {
    FreeEntry(e);
    return 0;
  }
  gUndo.undoCursor = ListTail(gUndo.history);
  // The redo part dropped above held nothing of the chain: the chain is what stood before it.
  gUndo.discardable = (redoDropped ? 0 : discardable) + 1;
  EnableEditCommand(kCmdUndo, 1);
  ForgetCancelledRebuild();
  return 1;
}

int EndUndoGroup() {
  UndoEntry* e = EntryOf(ListTail(gUndo.history));
  if (!e || !(e->flags & UndoMoreFollow)) return 0;
  e->flags &= ~UndoMoreFollow;
  return 1;
}

int Undo() {
  if (RefuseWhileRebuilding()) return 0;
  const int result = ApplyGroup(true);
  if (result) EnableEditCommand(kCmdRedo, 1);
  if (!gUndo.undoCursor) EnableEditCommand(kCmdUndo, 0);
  return result;
}

int Redo() {
  if (RefuseWhileRebuilding()) return 0;
  const int result = ApplyGroup(false);
  if (result) EnableEditCommand(kCmdUndo, 1);
  if (!gUndo.redoCursor) EnableEditCommand(kCmdRedo, 0);
  return result;
}

int DiscardLastUndo() {
  ListNode* tail = ListTail(gUndo.history);
  if (!tail || gUndo.undoCursor != tail || gUndo.discardable <= 0) return 0;
  --gUndo.discardable;
  DropNode(tail);
  if (!gUndo.undoCursor) EnableEditCommand(kCmdUndo, 0);
  return 1;
}

int ClearUndoHistory() {
  if (!gUndo.history) return 0;
  ListFreeWith(gUndo.history, FreeEntry);
  gUndo = {nullptr, nullptr, nullptr, 0};
  EnableEditCommand(kCmdUndo, 0);
  EnableEditCommand(kCmdRedo, 0);
  return 1;
}
