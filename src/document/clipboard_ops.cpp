// The operations clipboard: the private format "QX_OPER" of 640-byte blocks, Copy, Cut and Paste,
// the paste list, and the remapping of pasted references to the pasted copies.
#include <cstring>

#include "records/byte_image.h"
#include "document/edit_links.h"
#include "document/operation_check.h"
#include "document/operation_list.h"
#include "document/placement.h"
#include "document/rebuild.h"
#include "document/reference_solver.h"
#include "document/selection.h"
#include "kernel/alloc.h"
#include "platform/clipboard.h"
#include "settings/settings_links.h"

namespace {

// Operations travel as fixed-size blocks: Copy writes the selected ones into a global memory
// block, and Paste reads them back into gSelection.pasteList, where they stay while they are being
// placed. Paste then gives the entries fresh ids and hands over to the placing link. The paste
// list maps old ids to new ones, which is how references between copied operations are turned to
// their copies. The format must be registered before Copy or Paste can do anything.
constexpr char kFormatName[] = "QX_OPER";

HWND Frame() { return gSettingsLinks.frameWindow ? gSettingsLinks.frameWindow() : nullptr; }

// Bits outside MachineKindMask are ignored, so a kind that carries extra flags still passes.
bool KnownMachine(std::uint32_t kind) {
  kind &= MachineKindMask;
  return kind == MachineBrake || kind == MachinePunch || kind == MachineDrill;
}

void FreePasteEntry(void* data) { FreeMemory(data); }

}  // namespace

void ReadClipboardOperation(const std::uint8_t* bytes, ClipboardOperation* out) {
  out->sourceId = GetLE32(bytes + ClipboardImage::kSourceId);
  out->newId = GetLE32(bytes + ClipboardImage::kNewId);
  ReadToolRecord(bytes + ClipboardImage::kTool, &out->tool);
  ReadPlacementRecord(bytes + ClipboardImage::kPlacement, &out->placement);
}

void WriteClipboardOperation(const ClipboardOperation* block, std::uint8_t* bytes) {
  PutLE32(bytes + ClipboardImage::kSourceId, block->sourceId);
  PutLE32(bytes + ClipboardImage::kNewId, block->newId);
  WriteToolRecord(&block->tool, bytes + ClipboardImage::kTool);
  WritePlacementRecord(&block->placement, bytes + ClipboardImage::kPlacement);
}

bool IsClipboardOperationSound(const ClipboardOperation& b) {
  // Any program may offer the format: a block is held to the rules an operations file's records
  // are held to, and it must be of an operation our Copy writes (a copied id, a machine we have).
  return b.sourceId >= kFirstOperationId && KnownMachine(b.tool.machineKind) && IsToolRecordSound(b.tool) &&
         IsPlacementRecordSound(b.placement);
}

// A failed registration leaves the format at 0, and that turns copying and pasting off, since both
// test it first.
int RegisterOperationClipboardFormat() {
  gSelection.format = RegisterClipboardFormat(kFormatName);
  return gSelection.format != 0;
}

int CountPasteOperations() { return ListCount(gSelection.pasteList); }

// The cursor points at a node of this list, so it has to be dropped together with it.
void ClearPasteList() {
  ListFreeWith(gSelection.pasteList, FreePasteEntry);
  gSelection.pasteList = nullptr;
  gSelection.pasteCursor = nullptr;
}

// The list gets its own copy, so the caller may pass a local block. A copy that could not be
// appended is freed here, because no list owns it yet.
int AppendPasteEntry(const ClipboardOperation* block) {
  if (!gSelection.pasteList && !(gSelection.pasteList = ListNew())) return 0;
  auto* copy = static_cast<ClipboardOperation*>(AllocMemory(sizeof(ClipboardOperation)));
  if (!copy) return 0;
  *copy = *block;
  if (!ListAppend(gSelection.pasteList, copy)) {
    FreeMemory(copy);
    return 0;
  }
  return 1;
}

// Start a walk with *index at 0; later calls go on from the shared cursor, so two walks cannot be
// interleaved. At the end it returns 0 and leaves the index and outputs alone. The tool and
// placement pointers lead into the entry itself and die with the paste list.
std::uint32_t NextPasteEntry(int* index, ToolRecord** tool, PlacementRecord** placement) {
  ListNode* n = *index == 0 ? ListHead(gSelection.pasteList) : (gSelection.pasteCursor ? gSelection.pasteCursor->next : nullptr);
  if (!n) return 0;
  gSelection.pasteCursor = n;
  ++*index;
  auto* b = static_cast<ClipboardOperation*>(n->data);
  if (tool) *tool = &b->tool;
  if (placement) *placement = &b->placement;
  return b->newId;
}

// 0 means the operation is not among the pasted ones; if a source id occurs twice, the first entry
// wins.
std::uint32_t PastedIdOf(std::uint32_t sourceId) {
  for (ListNode* n = ListHead(gSelection.pasteList); n; n = n->next) {
    const auto* b = static_cast<const ClipboardOperation*>(n->data);
    if (b->sourceId == sourceId) return b->newId;
  }
  return 0;
}

bool IsOperationsFormatOnClipboard() { return gSelection.format && IsClipboardFormatAvailable(gSelection.format); }

// Counting comes before the clipboard is opened, so an empty selection leaves its present contents
// alone. Both passes must use the same test (selected and with a placement), because the first one
// sizes the memory the second one fills.
int CopySelectionToClipboard() {
  int count = 0;
  for (ListNode* n = ListHead(OperationList); n; n = n->next)
    if (IsOperationRecordSelected(OperationOf(n)) && OperationOf(n)->placement) ++count;
  if (count == 0 || !gSelection.format || !OpenClipboard(Frame())) return 0;
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<std::size_t>(count) * ClipboardImage::kSize);
  auto* bytes = block ? static_cast<std::uint8_t*>(GlobalLock(block)) : nullptr;
  if (!bytes) {
    if (block) GlobalFree(block);
    CloseClipboard();
    return 0;
  }
  // In list order, so that pasting performs them in the order they had.
  std::uint8_t* out = bytes;
  for (ListNode* n = ListHead(OperationList); n; n = n->next) {
    const OperationRecord* op = OperationOf(n);
    if (!IsOperationRecordSelected(op) || !op->placement) continue;
    // Zeroed first, so an operation without a tool writes zeros and not leftover stack contents.
    ClipboardOperation b = {};
    b.sourceId = op->operationId;
    if (op->tool) b.tool = *op->tool;
    b.tool.useCount = 0;
    // These are addresses in this process and mean nothing to whoever pastes the block, so the
    // copy goes without them.
    b.tool.outline = b.tool.outline2 = nullptr;
    b.placement = *op->placement;
    SetLocalFrameIfClear(&b.placement, PointStart);
    SetLocalFrameIfClear(&b.placement, PointEnd);
    WriteClipboardOperation(&b, out);
    out += ClipboardImage::kSize;
  }
  GlobalUnlock(block);
  // Once this succeeds the memory belongs to the system and must not be freed; after a failure it
  // is still ours.
  if (!SetClipboardData(gSelection.format, block)) {
    GlobalFree(block);
    CloseClipboard();
    return 0;
  }
  CloseClipboard();
  EnableEditCommand(kCmdPaste, 1);
  return 1;
}

int CopySelection() { return CopySelectionToClipboard(); }

int CutSelection() {
  if (RefuseWhileRebuilding()) return 0;
  // What could not be put on the clipboard is not taken out of the part.
  if (!CopySelectionToClipboard()) return 0;
  DeleteSelectedOperations();
  return 1;
}

// The handle belongs to the clipboard, so the blocks are copied out before it is unlocked and
// closed. The old paste list survives until new data is locked. One unsound block discards the
// whole paste.
int ReadOperationsFromClipboard() {
  if (!IsOperationsFormatOnClipboard() || !OpenClipboard(Frame())) return 0;
  HANDLE data = GetClipboardData(gSelection.format);
  auto* block = static_cast<HGLOBAL>(data);
  const auto* bytes = block ? static_cast<const std::uint8_t*>(GlobalLock(block)) : nullptr;
  if (!bytes) {
    CloseClipboard();
    return 0;
  }
  ClearPasteList();
  // GlobalSize may report more than was asked for; the division drops a remainder shorter than one
  // block.
  const std::size_t count = GlobalSize(block) / ClipboardImage::kSize;
  bool sound = true;
  for (std::size_t i = 0; i < count && sound; ++i) {
    ClipboardOperation b;
    ReadClipboardOperation(bytes + i * ClipboardImage::kSize, &b);
    sound = IsClipboardOperationSound(b);
    if (sound && !AppendPasteEntry(&b)) break;  // out of memory: what was copied stays
  }
  GlobalUnlock(block);
  CloseClipboard();
  if (!sound) {
    ClearPasteList();
    return 0;
  }
  return 1;
}

int PasteOperations() {
  if (RefuseWhileRebuilding()) return 0;
  // A block too short to hold one operation gives nothing to place.
  if (!ReadOperationsFromClipboard() || CountPasteOperations() == 0) return 0;
  // Ids are given to the whole list before placing begins: PastedIdOf's 0 reads as not pasted, so
  // an entry still without an id would have references to it cleared.
  for (ListNode* n = ListHead(gSelection.pasteList); n; n = n->next)
    static_cast<ClipboardOperation*>(n->data)->newId = TakeOperationId();
  if (gEditLinks.beginPlacingSelection) gEditLinks.beginPlacingSelection();
  return 1;
}

// If 70 and 71 are copied operations, pasted as 90 and 91, a reference to 70 in the copy of 71
// becomes 90. Values below kFirstOperationId are not operation ids and stay. op may be null, and
// then just the record is changed. Returns 1 if at least one reference was remapped; clearing does
// not count.
int RemapPastedReferences(OperationRecord* op, PlacementRecord* r) {
  int remapped = 0;
  for (int pi = PointStart; pi <= PointEnd; ++pi) {
    PlacementPoint* p = PlacementPointOf(r, pi);
    std::uint32_t* refs[2] = {&p->primaryRef, &p->alternateRef};
    for (int k = 0; k < 2; ++k) {
      const std::uint32_t id = *refs[k];
      const std::uint32_t newId = id >= kFirstOperationId ? PastedIdOf(id) : 0;
      if (newId) {
        *refs[k] = newId;
        // The cached node must follow the id: a point's primary sits at 2 * pi and its alternate
        // right after it.
        if (op) op->refNodes[2 * pi + k] = GetOperationNode(newId);
        remapped = 1;
      } else if (id >= kFirstOperationId) {
        // An operation that was not pasted: the copy does not measure from it.
        ClearOperationReference(r, pi, id);
        if (op) op->refNodes[2 * pi + k] = nullptr;
      }
    }
    // Runs once both references of the point are settled. Codes below RefOpStart, other than
    // RefOwnStart, are chosen anew through the link; the rest keep their reference and are
    // measured again, which needs op.
    for (int a = 0; a < 2; ++a) {
      const std::uint32_t code = GetAxisRefCode(a, p);
      if (code != RefOwnStart && (code & RefKindMask) < RefOpStart && gEditLinks.setPointReferences)
        gEditLinks.setPointReferences(r, pi, a);
      else if (op)
        RemeasureAxis(op, pi, a);
    }
  }
  return remapped;
}
