// Checking an opened part against the stock library and the fabricator: a missing machine or
// tool type deletes the operations that need it, a missing size offers another size.
#pragma once
#include <cstdint>

#include "records/document_records.h"
#include "kernel/list.h"
#include "platform/types.h"

// Decisions on a missing size, as the cache keeps them.
enum : int { SubstituteUseAnyway = 0, SubstituteDelete = 1, SubstituteSize = 2 };
// Answers of QueryToolSubstitution.
enum : int { QuerySubstitute = 1, QueryUseAnyway = 2, QueryDelete = 3 };

constexpr int kSubstitutionCacheSize = 100;

struct SubstitutionEntry {
  ToolRecord tool;  // the tool as it was, with its missing size
  int decision;
  FabricatorToolSize substitute;
};

struct SubstitutionCache {
  SubstitutionEntry entries[kSubstitutionCacheSize];
  int count;  // entries in use
  int next;   // where the next entry goes; after 100 it starts again from the first
};
extern SubstitutionCache gSubstitutions;

// Nonzero when the document changed; only when the stock is specified.
int ValidateLoadedPart();
// 1 when the stock library substituted the stock.
int RecheckStock();
// Nonzero when operations were deleted or their sizes substituted.
int ValidateOperationsAgainstFabricator();
// Takes an operation out of the part for good: marks, references, use count, tool.
void RemoveInvalidOperation(List* list, ListNode* node);

// SUB_QUERY: 1 substitute (the tool record then carries the chosen size), 2 use anyway,
// 3 delete; closing it is Use Anyway. SUB_TOOL: 1 when a size was chosen (then in the record).
int QueryToolSubstitution(HWND owner, const char* fabricatorName, ToolRecord* tool);
int SubstituteToolDialog(HWND owner, ToolRecord* tool);
LRESULT ToolSubQueryMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SubToolMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
