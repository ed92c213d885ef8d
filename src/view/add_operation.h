// Adding an operation: from a click, the Add Operation dialog or a pasted record to an operation
// performed on the model and kept in the list; clearing the part; the progress of a large pattern.
#pragma once
#include <cstdint>

#include "kernel/list.h"
#include "platform/types.h"
#include "records/document_records.h"
#include "records/placement_record.h"

struct Curve3D;
struct OperationRecord;
struct SheetFacePair;

// The model's machining as adding performs it; tests may wrap an entry. Each returns 0, a string
// id (the model unchanged) or its negation (the model changed).
struct AddOperationMachining {
  int (*punch)(const Curve3D* outline, OperationRecord* op, const Vec3* direction, SheetFacePair* pair, List* ids);
  int (*drill)(const Curve3D* outline, OperationRecord* op, SheetFacePair* pair, List* ids);
  int (*brake)(ToolRecord* tool, const Curve3D* outline, OperationRecord* op, double angle, std::uint32_t kFactor,
               SheetFacePair* pair, List* ids);
};
extern AddOperationMachining gAddMachining;

struct AddOperationState {
  int lastCode;  // the code of the last add: 0, a failure kept or removed, -47 for a cancelled pattern
};
extern AddOperationState gAddOperation;

// point: the click's lParam (unused when programmatic). programmatic: the dialog or a pasted
// record (the bend angle comes from the placement, never from the tool bar). resolveReferences:
// the reference ids become node pointers at once. undoContinues: the undo entry is part of a group.
// 1 when it ran, 0 when no outline could be built.
int AddOperation(HWND window, HDC dc, WPARAM keys, LPARAM point, ToolRecord* tool, PlacementRecord* placement,
                 int programmatic, int resolveReferences, int undoContinues);
// Discards the part: model, operations, tools, undo, ids back to 20000, mode 50.
void ClearPart();
ListNode* FindOperationInList(const List* list, std::uint32_t id);

// The modeless progress of a grid of 21 or more instances, with its Cancel.
struct PatternProgressState {
  HWND dialog;  // null when none
  int cancelled;
  char format[64];
  unsigned total;  // U x V
  HWND disabledFrame;  // the frame disabled while the dialog pumps; null when none
};
extern PatternProgressState gPatternProgress;
inline constexpr unsigned kProgressThreshold = 21;
inline constexpr int kProgressUpdateCommand = 1;
// Opens the dialog for grids (kind 3 and up) of at least 21 instances; 1 when it opened.
int OpenPatternProgress(unsigned kind, std::uint32_t patternWord);
void UpdatePatternProgress(unsigned index);
// Pending messages handled (those for the dialog by it); the cancel flag.
int PumpPatternProgress();
// Destroys an open dialog and enables the frame again.
void ClosePatternProgress();
LRESULT PatternProgressMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void AddOperationReset();  // tests: no dialog, the model's machining, no last code
