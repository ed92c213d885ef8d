// Validation of a loaded part. Deletions during an open leave no undo entries: the part as read
// is not a state the user can return to, and a chained entry would join the first edit after it.
#include "document/fab_validate.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "document/document_links.h"
#include "document/fabricator.h"
#include "document/operation_list.h"
#include "document/part_links.h"
#include "document/pattern.h"
#include "document/reference_solver.h"
#include "document/selection.h"
#include "document/tool_list.h"
#include "kernel/alloc.h"
#include "platform/msgbox.h"
#include "settings/settings_links.h"
#include "filehelp/bounded_file.h"
#include "filehelp/trim_and_centre.h"
#include "filehelp/stock_section.h"

// Answers given during the current validation, so that one tool type and size is asked about once.
// It is a ring: when full, the oldest answer is overwritten and its size may be asked about again.
SubstitutionCache gSubstitutions = {};

namespace {

constexpr char kCaption[] = "Varenlok";
constexpr char kNoMachineText[] = "%s does not have a %s machine.\nAll %s operations will be deleted.";
constexpr char kUnknownMachineText[] = "Machine type 0x%04X not found.";
constexpr char kNoToolText[] = "%s does not stock a %s.\nAll %s operations will be deleted.";

HWND Frame() { return gSettingsLinks.frameWindow ? gSettingsLinks.frameWindow() : nullptr; }

void Warn(const std::string& text) { MessageBox(Frame(), text.c_str(), kCaption, MB_OK | MB_ICONEXCLAMATION); }

// Text longer than 511 characters is cut.
std::string Format(const char* format, const char* a, const char* b, const char* c) {
  char text[512];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

// The first dimension-count size values, a size having six.
bool SameSizeValues(const std::int32_t* a, const std::int32_t* b, std::uint32_t dimensions) {
  // The cap keeps memcmp inside the six values; a count of 0 makes any two sizes equal.
  if (dimensions > 6) dimensions = 6;
  return std::memcmp(a, b, dimensions * sizeof(std::int32_t)) == 0;
}

SubstitutionEntry* FindDecision(const ToolRecord& tool) {
  for (int i = 0; i < gSubstitutions.count; ++i) {
    SubstitutionEntry& e = gSubstitutions.entries[i];
    // All six values must match here, whereas the stock search compares only the type's own
    // dimension count.
    if (e.tool.toolCode == tool.toolCode && SameSizeValues(e.tool.size.sizes, tool.size.sizes, 6)) return &e;
  }
  return nullptr;
}

SubstitutionEntry* AddDecision(const ToolRecord& tool, int decision, const FabricatorToolSize& size) {
  SubstitutionEntry& e = gSubstitutions.entries[gSubstitutions.next];
  e.tool = tool;
  // The cached tool may be freed while the entry lives on, so the entry keeps no pointers to its
  // outlines.
  e.tool.outline = nullptr;
  e.tool.outline2 = nullptr;
  e.decision = decision;
  e.substitute = size;
  gSubstitutions.next = (gSubstitutions.next + 1) % kSubstitutionCacheSize;
  if (gSubstitutions.count < kSubstitutionCacheSize) ++gSubstitutions.count;
  return &e;
}

const char* MachineWords(std::uint32_t kind) {
  switch (kind) {
    case MachinePunch: return "punch press";
    case MachineDrill: return "drill press";
    case MachineBrake: return "brake press";
    default: return nullptr;
  }
}

// The tool's size in the fabricator's table of its type: 1 found (the size out), 0 not.
int FindFabricatorSize(const ToolRecord& tool, FabricatorToolSize* out) {
  if (!SelectFabTool(tool.toolCode)) return 0;
  for (std::uint32_t i = 0; ReadFabToolSize(i, out); ++i) {
    if (SameSizeValues(out->sizes, tool.size.sizes, tool.tool.dimensionCount)) {
      // The loop is left early, so the size table is closed here.
      CloseFabToolSizes();
      return 1;
    }
  }
  return 0;
}

}  // namespace

int ValidateLoadedPart() {
  if (!(gStock.flags & StockSpecified)) return 0;
  int changed = RecheckStock();
  // Runs whatever the stock check gave; either result marks the part as changed.
  changed |= ValidateOperationsAgainstFabricator();
  return changed;
}

int RecheckStock() {
  // The check works on a copy, so a library that fails to load or a stock that fails the check
  // leaves gStock as it was.
  StockRecord copy = gStock;
  if (gPartLinks.freeStockLibrary) gPartLinks.freeStockLibrary();
  if (!gPartLinks.loadStockLibrary || !gPartLinks.loadStockLibrary(gStock.stockLibraryId)) return 0;
  if (!gPartLinks.checkStock || !gPartLinks.checkStock(&copy, gFab.stockSectionOffset)) return 0;
  gStock = copy;
  // Set after the assignment, which replaces the flags too.
  gStock.flags |= StockModelOutOfDate;
  char descr[64] = "";
  if (gPartLinks.describeStock) gPartLinks.describeStock(&gStock, descr, sizeof descr);
  descr[sizeof descr - 1] = '\0';
  if (gDocumentLinks.setStatusPane) gDocumentLinks.setStatusPane(1, descr);
  // The library of the current part stays loaded until the next choice or the document's close.
  return 1;
}

// Takes an operation out for good: first the pointers in gOps and the selection let go of the
// node, then references to it are cleared while it is still in the list, and only then are node
// and record removed. Its tool goes too once no use is left, so callers must not touch node or
// tool afterwards.
void RemoveInvalidOperation(List* list, ListNode* node) {
  OperationRecord* op = OperationOf(node);
  if (!op) return;
  if (gOps.selected == node) gOps.selected = nullptr;
  if (gOps.hover == node) gOps.hover = nullptr;
  if (gOps.primaryMark == node) gOps.primaryMark = nullptr;
  if (gOps.alternateMark == node) gOps.alternateMark = nullptr;
  if (gOps.origin == node) gOps.origin = nullptr;
  if (DeselectOperation(node) && gDocumentLinks.enableSelectionCommands) gDocumentLinks.enableSelectionCommands();
  ToolRecord* tool = op->tool;
  // A pattern counts once per instance: with 4 instances of a tool used 4 times, 0 uses are left
  // and the tool is freed below. The count is read now, before FreeOperation ends the record.
  int left = AdjustToolUseCount(tool, -GetPatternCount(op->placement));
  ClearReferencesTo(list, node, 1);
  ListRemoveNode(list, node);
  FreeOperation(op);
  if (list == OperationList) RecomputeFirstBrake();
  if (tool && left == 0) {
    RemoveToolRecord(tool, 1, 0);
    FreeMemory(tool);
  }
}

// Checks each operation in three steps: its machine, its tool type and its tool size. A missing
// machine or type deletes it; a size not stocked is settled by the user's answer. Returns 1 if
// anything was deleted or substituted.
int ValidateOperationsAgainstFabricator() {
  BoundedFile* f = OpenFabricatorFile();
  if (f == kFabFileInvalid) return 0;
  char name[33] = "";
  if (f) ReadFabricatorName(f, name);
  CloseFabricatorFile(f);

  // Indexed by the top four bits of the 16-bit kind: 0x2000 would use entry 2.
  bool reportedKind[16] = {};
  std::vector<std::uint32_t> reportedCodes;
  gSubstitutions.count = 0;
  gSubstitutions.next = 0;
  FreeFabTools();
  int changed = 0;
  ListNode* next = nullptr;
  for (ListNode* node = OperationList ? ListHead(OperationList) : nullptr; node; node = next) {
    // Fetched first because the node may be removed below.
    next = NodeNext(node);
    OperationRecord* op = OperationOf(node);
    ToolRecord* tool = op ? op->tool : nullptr;
    if (!tool) continue;
    std::uint32_t kind = tool->machineKind & MachineKindMask;
    if (!GetFabMachine(kind, nullptr)) {
      const char* words = MachineWords(kind);
      if (!words) {
        char text[64];
        std::snprintf(text, sizeof text, kUnknownMachineText, kind);
        Warn(text);
        // An unknown machine kind is reported but the operation stays.
        continue;
      }
      if (!reportedKind[kind >> 12]) {
        reportedKind[kind >> 12] = true;
        Warn(Format(kNoMachineText, name, words, words));
      }
      RemoveInvalidOperation(OperationList, node);
      gStock.flags |= StockModelOutOfDate;
      changed = 1;
      continue;
    }
    // Neighbouring operations of one machine kind share the loaded table.
    if (gFab.toolKind != kind) LoadFabTools(kind);
    if (!FindFabTool(tool->toolCode, nullptr)) {
      bool reported = false;
      for (std::uint32_t code : reportedCodes) reported |= code == tool->toolCode;
      if (!reported) {
        reportedCodes.push_back(tool->toolCode);
        char type[33];
        FieldText(type, tool->tool.name, sizeof tool->tool.name);
        Warn(Format(kNoToolText, name, type, type));
      }
      RemoveInvalidOperation(OperationList, node);
      gStock.flags |= StockModelOutOfDate;
      changed = 1;
      continue;
    }
    FabricatorToolSize size;
    if (FindFabricatorSize(*tool, &size)) {
      // The stocked name replaces the stored one; this alone does not count as a change.
      std::memcpy(tool->size.name, size.name, sizeof tool->size.name);
      continue;
    }
    SubstitutionEntry* decision = FindDecision(*tool);
    if (!decision) {
      // The dialog changes the copy, so the decision is filed under the old size and the next tool
      // of that size finds it.
      ToolRecord copy = *tool;
      int answer = QueryToolSubstitution(Frame(), name, &copy);
      // The dialog reads the sizes itself: the machine's table is read again for what follows.
      LoadFabTools(kind);
      decision = AddDecision(*tool, answer == QuerySubstitute ? SubstituteSize
                                    : answer == QueryDelete   ? SubstituteDelete
                                                              : SubstituteUseAnyway,
                             copy.size);
    }
    if (decision->decision == SubstituteDelete) {
      RemoveInvalidOperation(OperationList, node);
      gStock.flags |= StockModelOutOfDate;
      changed = 1;
    } else if (decision->decision == SubstituteSize) {
      // Later operations sharing this tool record will then find their size in stock.
      tool->size = decision->substitute;
      gStock.flags |= StockModelOutOfDate;
      changed = 1;
    }
  }
  FreeFabTools();
  return changed;
}
