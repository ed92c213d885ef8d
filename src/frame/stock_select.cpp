// The stock libraries listed in the machine's settings: loading one by the id it reports, binding
// its functions by ordinal, and the stock choice of a new part or of the open part (Edit/Stock).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "document/document_links.h"
#include "document/fabricator.h"
#include "document/part_links.h"
#include "document/placement.h"
#include "document/rebuild.h"
#include "document/undo.h"
#include "frame/stock_library_binding.h"
#include "frame/frame_state.h"
#include "frame/tool_bar.h"
#include "frame/tool_bar_frame_links.h"
#include "kernel/list.h"
#include "platform/library.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "records/document_records.h"
#include "records/operation_record.h"
#include "settings/environment.h"
#include "settings/store.h"
#include "view/part_view.h"

namespace {

constexpr std::uint32_t kKeyStock1 = 1401;          // "Stock1": its digit is the slot
constexpr UINT kStrLibraryNotLoaded = 13;           // "Error reading stock libraries.\n%s\n may ..."
constexpr double kStockSideTolerance = 0.0001;

const char* HelpPath() {
  const char* path = gPartLinks.helpFilePath ? gPartLinks.helpFilePath() : nullptr;
  return path ? path : "";
}

}  // namespace

bool ReadStockLibraryPath(int slot, char* out, std::uint32_t size) {
  out[0] = '\0';
  char key[16] = "";
  LoadString(nullptr, kKeyStock1, key, sizeof key);
  const std::size_t length = std::strlen(key);
  if (length == 0) return false;
  key[length - 1] = static_cast<char>('0' + slot);
  const int previous = SetSettingsRoot(1);
  GetStrSettingByName(kSectionStock, key, "", out, size, 0);
  SetSettingsRoot(previous);
  out[size - 1] = '\0';
  return out[0] != '\0';
}

void ShowLibraryNotLoaded(HWND owner, const char* path) {
  char format[160] = "";
  LoadString(nullptr, kStrLibraryNotLoaded, format, sizeof format);
  char text[512];
  std::snprintf(text, sizeof text, format, path);
  MessageBox(owner, text, nullptr, MB_OK | MB_ICONSTOP);
}

int AskStockId(HMODULE module, std::uint32_t* id, std::uint32_t* bitmapId) {
  auto getId = reinterpret_cast<GetStockIdProc>(GetProcAddress(module, MAKEINTRESOURCE(kOrdinalGetStockId)));
  if (!getId) return 0;
  std::uint32_t i = 0, b = 0;
  getId(&i, &b);
  if (id) *id = i;
  if (bitmapId) *bitmapId = b;
  return 1;
}

// The library is looked for by the id it reports among the listed ones, whatever slot lists it;
// *path gets the path tried last (for the message when none answers).
HMODULE FindStockLibrary(std::uint32_t stockLibraryId, char* path, std::uint32_t size) {
  // When nothing answers, the message names the slot the id names: its path, or its key.
  std::snprintf(path, size, "Stock%u", static_cast<unsigned>(stockLibraryId - kIdStock));
  char slotPath[129];
  for (int slot = 1; slot <= kMaxStockButtons; ++slot) {
    if (!ReadStockLibraryPath(slot, slotPath, sizeof slotPath)) break;
    if (static_cast<std::uint32_t>(kIdStock + slot) == stockLibraryId) std::snprintf(path, size, "%s", slotPath);
    HMODULE module = LoadLibrary(slotPath);
    if (!module) continue;
    std::uint32_t id = 0;
    if (AskStockId(module, &id, nullptr) && id == stockLibraryId) return module;
    FreeLibrary(module);
  }
  return nullptr;
}

HMODULE LoadStockLibrary(HINSTANCE, std::uint32_t stockLibraryId) {
  char path[129];
  return FindStockLibrary(stockLibraryId, path, sizeof path);
}

void FreeStockLibrary() {
  if (StockLibraryModule()) FreeLibrary(StockLibraryModule());
  StockLibraryModule() = nullptr;
}

// The current library loaded with the ordinals the caller needs, or refused with string 13.
HMODULE LoadCurrentStockLibrary(HWND owner, std::initializer_list<unsigned> ordinals) {
  FreeStockLibrary();
  char path[129];
  HMODULE module = FindStockLibrary(CurrentStockLibraryId(), path, sizeof path);
  for (unsigned n : ordinals) {
    if (module && !GetProcAddress(module, MAKEINTRESOURCE(n))) {
      FreeLibrary(module);
      module = nullptr;
    }
  }
  if (!module) {
    ShowLibraryNotLoaded(owner, path);
    return nullptr;
  }
  StockLibraryModule() = module;
  return module;
}

int DescribeStock(const StockRecord* stock, char* out, std::uint32_t size) {
  if (size == 0) return 0;
  out[0] = '\0';
  auto describe = reinterpret_cast<GetStockDescrProc>(
      StockLibraryModule() ? GetProcAddress(StockLibraryModule(), MAKEINTRESOURCE(kOrdinalGetStockDescr)) : nullptr);
  if (!describe) return 0;
  describe(stock, out, size);
  out[size - 1] = '\0';  // outside code: the text ends within the buffer whatever it wrote
  return 1;
}

int CheckStockWithLibrary(StockRecord* copy, std::uint32_t stockSectionOffset) {
  auto check = reinterpret_cast<CheckStockProc>(
      StockLibraryModule() ? GetProcAddress(StockLibraryModule(), MAKEINTRESOURCE(kOrdinalCheckStock)) : nullptr);
  if (!check) return 0;
  return check(ToolBarFrame(), copy->stockLibraryId, copy, stockSectionOffset, HelpPath(), GetUnits() ? 1u : 0u);
}

void ShowStockDescription() {
  char description[64];
  DescribeStock(&gStock, description, sizeof description);
  SetStatusPane(1, description);
}

namespace {

void ChangeStock(const StockRecord& old) {
  // The undo entry holds the old stock: it is put in place for the recording.
  StockRecord now = gStock;
  gStock = old;
  RecordUndo(nullptr, UndoStockChanged, 0);
  gStock = now;
  if (std::fabs(now.length - old.length) > kStockSideTolerance) ResetStockReferences(&gStock, StockDimLength);
  if (std::fabs(now.width - old.width) > kStockSideTolerance) ResetStockReferences(&gStock, StockDimWidth);
  RebuildModel(1, 1, 1);
  ShowPromptText();
  InvalidateStatusPane(1);
}

void StartPart() {
  ResetStockReferences(&gStock, -1);
  HWND frame = ToolBarFrame();
  if (gToolBarFrame.setFrameMenu) gToolBarFrame.setFrameMenu(frame, 1);
  CurrentMachineCommand() = 0;
  CurrentMachineKind() = 0;
  gToolBar.toolIdCount = 0;
  gToolBar.currentPatternCommand = 0;
  LoadSnapSettings();
  // The tool bar's next paint builds the part's buttons; the frame's makes the part view, which
  // the rebuild draws into.
  if (gFrame.toolBarWindow) InvalidateRect(gFrame.toolBarWindow, nullptr, TRUE);
  if (frame) {
    InvalidateRect(frame, nullptr, TRUE);
    UpdateWindow(frame);
  }
  RebuildModel(1, 1, 1);
  ToolBarSetPromptMode(52);
  ShowPromptText();
  InvalidateStatusPane(1);
}

}  // namespace

int SelectStock(HWND owner, std::uint32_t id) {
  const StockRecord backup = gStock;
  StockRecord working = gStock;
  const std::uint32_t previousId = CurrentStockLibraryId();
  if (id != kIdStock) CurrentStockLibraryId() = id;
  HMODULE module = LoadCurrentStockLibrary(owner, {kOrdinalSpecifyStock, kOrdinalGetStockDescr, kOrdinalGetStockId});
  if (!module) {
    CurrentStockLibraryId() = previousId;
    return 0;
  }
  auto specify = reinterpret_cast<SpecifyStockProc>(GetProcAddress(module, MAKEINTRESOURCE(kOrdinalSpecifyStock)));
  const int answer = specify(owner, CurrentStockLibraryId(), &working, gFab.stockSectionOffset, HelpPath(),
                             GetUnits() ? 1u : 0u);
  if (answer != 1 || !(working.flags & StockSpecified)) {
    gStock = backup;
    if (id != kIdStock) CurrentStockLibraryId() = previousId;
    return 0;
  }
  // The library's texts end within their fields whatever it wrote.
  working.material.material[sizeof working.material.material - 1] = '\0';
  working.material.alloy[sizeof working.material.alloy - 1] = '\0';
  working.size.description[sizeof working.size.description - 1] = '\0';
  working.flags |= StockModelOutOfDate;
  gStock = working;
  std::uint32_t libraryId = 0;
  if (AskStockId(module, &libraryId, nullptr) && libraryId != 0) CurrentStockLibraryId() = libraryId;
  if (!OperationList) OperationList = ListNew();
  if (!BuildBlankFromStock(&gStock)) {
    gStock = backup;
    return 0;
  }
  if (id != kIdStock) {
    CurrentTool.machineKind = MachinePunch;
    gToolBar.machinesBuilt = false;
  }
  // Described for a new part and for a changed one alike, so that the pane and the reports follow.
  ShowStockDescription();
  if (id == kIdStock) ChangeStock(backup);
  else StartPart();
  if (gDocumentLinks.setDocumentSaved) gDocumentLinks.setDocumentSaved(0);
  return 1;
}

int ReselectStock() {
  if (RefuseWhileRebuilding()) return 1;
  if (gStock.flags & StockSpecified) return SelectStock(gFrame.toolBarWindow, kIdStock);
  return SelectStock(gFrame.toolBarWindow, gStock.stockLibraryId);
}
