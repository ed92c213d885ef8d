// The operation list (the part, in performing order) and its id counter, with the operation
// record, its creation, lookup and bookkeeping, and the selection, hover and reference-mark state.
#pragma once
#include <cstdint>

#include "document/records.h"
#include "kernel/list.h"
#include "platform/types.h"

struct OperationEndpoint;

// Operation flags.
inline constexpr std::uint32_t OpReattach = 0x01;      // endpoints must be re-attached
inline constexpr std::uint32_t OpMerged = 0x02;        // a later operation merged one of its faces
inline constexpr std::uint32_t OpMarkerShown = 0x04;   // its marker rectangle is on screen
inline constexpr std::uint32_t OpResolved = 0x08;      // its position is resolved
inline constexpr std::uint32_t OpPerformed = 0x10;     // set by the machining on success
inline constexpr std::uint32_t OpDisabled = 0x20;      // not performed

// The six reference operations, in the order of the placement's point references.
enum : int {
  RefNodeStartPrimary = 0,
  RefNodeStartAlternate,
  RefNodeEndPrimary,
  RefNodeEndAlternate,
  RefNodeThirdPrimary,
  RefNodeThirdAlternate,
};

// One element of the operation list; memory only. Extra data of extraSize bytes follows the head.
struct OperationRecord {
  std::uint32_t flags;
  RECT markerRect;  // device units of the part view, for picking
  ListNode* refNodes[6];
  std::uint32_t machineKind;
  ToolRecord* tool;            // a record of ToolList, not owned
  PlacementRecord* placement;  // owned
  std::uint32_t operationId;   // the placement's id, or 3 for an operation made without one
  OperationEndpoint* startPoint;  // owned
  OperationEndpoint* endPoint;    // owned
  Vec3 direction;                 // unit, from the placement's direction
  std::uint32_t extraSize;
};
// A brake's extra data: inside radius, bend allowance and thickness, written by the brake.
inline constexpr std::uint32_t kBrakeExtraSize = 3 * sizeof(double);
inline double* OperationExtra(OperationRecord* op) { return reinterpret_cast<double*>(op + 1); }

// Ids below this name stock edges in references, never an operation.
inline constexpr std::uint32_t kFirstOperationId = 20000;
inline constexpr std::uint32_t kOperationIdWithoutPlacement = 3;

// The document's lists and the tool bar's current tool (one document at a time).
extern List* OperationList;  // of OperationRecord
extern List* ToolList;       // of ToolRecord
extern ToolRecord CurrentTool;

// The node that stands for the stock where an operation node is expected (selection, hover).
extern ListNode StockSelection;
inline ListNode* const kStockNode = &StockSelection;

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
ListNode* GetOperationNode(std::uint32_t id);  // the same without the lower bound
// Changing the id of an operation in the list goes through here, so the index learns of it.
void SetOperationId(OperationRecord* op, std::uint32_t id);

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
inline OperationRecord* OperationOf(const ListNode* node) {
  return node && node != kStockNode ? static_cast<OperationRecord*>(node->data) : nullptr;
}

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

void ClearEndpointDirtyFlags();
void FlagOperationMerged(std::uint32_t id);
ListNode* CopyPlacementRecord(std::uint32_t id, const List* list, PlacementRecord* out);
int AdjustToolUseCount(ToolRecord* tool, int delta);
int UpdateOriginOperation(const PlacementRecord* placement);
