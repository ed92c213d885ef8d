// The operation list (the part, in performing order) and its id counter: the operation
// record's creation, lookup and bookkeeping, and the selection, hover and reference-mark state.
#pragma once
#include <cstdint>

#include "kernel/list.h"
#include "records/operation_record.h"
// What the model calls of this module is declared in the model's narrow interface.
#include "model/from_document.h"

struct OperationListState {
  std::uint32_t nextOperationId;  // 20000 for a cleared part
  ListNode* firstBrake;           // the first operation whose tool is a brake, or null
  ListNode* selected;             // null, an operation, or kStockNode
  ListNode* hover;                // the operation under the cursor
  ListNode* origin;               // the operation named "ORIGIN", or null
  ListNode* primaryMark;          // the marked primary and alternate references
  ListNode* alternateMark;
};
extern OperationListState gOps;
void OperationListStateReset();  // ids from 20000, nothing selected, marked or hovered, no index (tests)

// Ids.
std::uint32_t TakeOperationId();            // the next id; the counter grows by one
void RaiseOperationId(std::uint32_t idRead);  // a file's id: the counter goes past it

// Lookup: the first operation of the list with the id, found through an index by id that is
// rebuilt whenever the list's stamp shows it changed.
ListNode* FindOperation(std::uint32_t id);     // null for ids below 20000 or when absent

struct OperationIndexSlot {
  std::uint32_t id;
  ListNode* node;  // null: an empty slot
};
struct OperationIndexState {
  OperationIndexSlot* slots;  // open addressing, capacity a power of two (plain heap)
  std::uint32_t capacity;
  int bits;                   // log2 of the capacity
  const List* list;           // the list and stamp the table was built from; null: none
  std::uint64_t stamp;
  const List* seenList;       // the stale state last met: met twice, the table is built
  std::uint64_t seenStamp;
};
extern OperationIndexState gOperationIndex;
void OperationIndexReset();  // frees the table (tests)

// Performing order: punches and drills go before the first brake, brakes at the end.
ListNode* RecomputeFirstBrake();  // from the list as it stands
ListNode* OperationInsertionNode(std::uint32_t machineKind);  // the node to insert before; null: append

// Creation and freeing (the record is freed with the list; FreeOperation frees what it owns).
OperationRecord* CreateOperation(PlacementRecord* placement, std::uint32_t machineKind, ToolRecord* tool,
                                 ListNode* before, std::uint32_t extraSize);
void FreeOperation(void* op);  // the list's free callback

// 1 deleted, 0 refused (the stock, nothing, or Cancel on the reference question). The record is
// unlinked, not freed: its undo entry owns it.
int DeleteOperation(List* list, ListNode* node, int quiet, int moreFollow);
int DeleteSelectedOperations();  // Edit/Delete; 0

ListNode* CopyPlacementRecord(std::uint32_t id, const List* list, PlacementRecord* out);
int UpdateOriginOperation(const PlacementRecord* placement);
