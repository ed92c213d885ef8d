// The operation record that the model and the document share: its flags, its reference nodes,
// its extra data, the operation and tool lists it lives in, and the stock's stand-in node.
#pragma once
#include <cstdint>

#include "kernel/list.h"
#include "platform/types.h"
#include "records/document_records.h"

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

inline OperationRecord* OperationOf(const ListNode* node) {
  return node && node != kStockNode ? static_cast<OperationRecord*>(node->data) : nullptr;
}
