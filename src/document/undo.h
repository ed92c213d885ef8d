// Undo and redo: every change to the operation list, the tool list or the stock is recorded as an
// entry that holds what reverses it; entries of one user action are chained by a more-follow flag.
#pragma once
#include <cstdint>

#include "kernel/list.h"

enum : int {
  UndoOperationAdded = 0,
  UndoOperationDeleted = 1,
  UndoOperationModified = 2,
  UndoToolAdded = 3,
  UndoToolRemoved = 4,
  UndoToolModified = 5,
  UndoStockChanged = 6,
};

inline constexpr std::uint32_t UndoMoreFollow = 0x1;
inline constexpr std::uint32_t UndoModelOutOfDate = 0x2;
inline constexpr int kUndoHistoryLimit = 200;

// Applying an entry turns it into its own inverse; what the pointers hold depends on the kind:
// 0 -, the live operation; 1 the operation that followed it, the deleted operation (owned);
// 2 the live operation, a copy of its head with a copy of its placement (owned); 3 -, the tool in
// the list; 4 the tool that followed it, the removed tool (owned); 5 the live tool, a copy (owned);
// 6 -, a copy of the stock (owned).
struct UndoEntry {
  std::int16_t kind;
  void* first;
  void* second;
  std::uint32_t flags;  // UndoMoreFollow, UndoModelOutOfDate
};

struct UndoState {
  List* history;         // of UndoEntry, oldest first
  ListNode* undoCursor;  // the last applied entry, or null
  ListNode* redoCursor;  // the first undone entry, or null
  // Entries at the tail that RecordUndo appended and that a caller may still discard: a call that
  // recorded nothing (no memory for its copy) sets it to 0, so that discarding after it never
  // drops an older entry that belongs to an earlier action.
  int discardable;
};
extern UndoState gUndo;

// The node is the operation-list node for kinds 0 to 2 and the tool-list node for 3 to 5 (still
// linked when recording); ignored for 6. 1 when recorded (also when a needed copy could not be
// made: then nothing is recorded); 0 for an unknown kind, a null node or no memory for the entry.
int RecordUndo(ListNode* node, int kind, int moreFollow);
// Ends the newest group: clears the more-follow flag of the newest entry. 1 when it had one.
int EndUndoGroup();
int Undo();  // Edit/Undo
int Redo();  // Edit/Redo
// Drops the newest entry (an edit that recorded it was abandoned) when the last recording put it
// there and nothing applied or dropped it since; 1 when dropped.
int DiscardLastUndo();
// Frees every entry and what it owns; 0 when there was no history.
int ClearUndoHistory();
