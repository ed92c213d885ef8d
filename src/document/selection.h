// The selection of operations (in selection order, not owned) that Cut, Copy and Delete act on, and
// the operations clipboard: the private format "QX_OPER", copying, cutting, pasting and remapping.
#pragma once
#include <cstddef>
#include <cstdint>

#include "records/document_records.h"
#include "kernel/list.h"

struct OperationRecord;

// One copied operation; its clipboard image is 640 bytes: source id, new id (0 on the clipboard),
// the tool (use count 0) and the placement (start and end in their local frames).
struct ClipboardOperation {
  std::uint32_t sourceId;
  std::uint32_t newId;
  ToolRecord tool;
  PlacementRecord placement;
};
namespace ClipboardImage {
inline constexpr std::size_t kSourceId = 0, kNewId = 4, kTool = 8, kPlacement = 260, kSize = 640;
}
static_assert(ClipboardImage::kTool + ToolImage::kSize == ClipboardImage::kPlacement &&
              ClipboardImage::kPlacement + PlacementImage::kSize == ClipboardImage::kSize);

void ReadClipboardOperation(const std::uint8_t* bytes, ClipboardOperation* out);
void WriteClipboardOperation(const ClipboardOperation* block, std::uint8_t* bytes);
// Whether a block read from the clipboard can stand for an operation: a copied operation's id, a
// machine the program has, and a tool and placement as an operations file must hold them.
bool IsClipboardOperationSound(const ClipboardOperation& block);

struct SelectionState {
  List* selection;  // of OperationRecord, in selection order
  List* pasteList;  // of ClipboardOperation, owned
  unsigned format;  // the registered "QX_OPER"
  ListNode* selectedCursor;  // the iterators' last nodes
  ListNode* pasteCursor;
};
extern SelectionState gSelection;
void SelectionStateReset();  // frees both lists, forgets the format (tests)

int RegisterOperationClipboardFormat();
int CountSelectedOperations();
int CountPasteOperations();
int SelectOperation(ListNode* node);    // 1 when added; the stock and a selected one are refused
int DeselectOperation(ListNode* node);  // 1 when removed
bool IsNodeSelected(const ListNode* node);
bool IsOperationRecordSelected(const OperationRecord* op);
void ClearSelection();
void ClearPasteList();
int AppendPasteEntry(const ClipboardOperation* block);  // copies the block
// The selected operations in selection order: *index 0 starts at the first and grows per call; a
// null cursor uses the iterator's own. Null at the end.
OperationRecord* NextSelectedOperation(int* index, ListNode** cursor);
ListNode* NextSelectedOperationNode(int* index, ListNode** cursor);
// The new id of the next paste block (0 at the end), with its tool and placement.
std::uint32_t NextPasteEntry(int* index, ToolRecord** tool, PlacementRecord** placement);

bool IsOperationsFormatOnClipboard();
int CopySelectionToClipboard();
int CopySelection();  // Edit/Copy
int CutSelection();   // Edit/Cut: deletes only what was copied
int ReadOperationsFromClipboard();
int PasteOperations();  // Edit/Paste
std::uint32_t PastedIdOf(std::uint32_t sourceId);
// References of a pasted placement to other pasted operations follow them; others are cleared.
int RemapPastedReferences(OperationRecord* op, PlacementRecord* placement);
