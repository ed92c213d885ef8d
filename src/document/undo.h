// Undo and redo: every change to the operation list, the tool list or the stock is recorded as an
// entry that holds what reverses it; entries of one user action are chained by a more-follow flag.
#pragma once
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

// The node is the operation-list node for kinds 0 to 2 and the tool-list node for 3 to 5 (still
// linked when recording); ignored for 6. 1 when recorded (also when a needed copy could not be
// made: then nothing is recorded); 0 for an unknown kind, a null node or no memory for the entry.
int RecordUndo(ListNode* node, int kind, int moreFollow);
// Ends the newest group: clears the more-follow flag of the newest entry. 1 when it had one.
int EndUndoGroup();
