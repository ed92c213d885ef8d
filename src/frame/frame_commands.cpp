// The frame's command map: one line per menu item or key, what it does, and whether it needs an
// open part; with the view, fold, Shop Pattern and Design commands that move the menu's checks.
#include <iterator>

#include "document/fabricator.h"
#include "document/op_dialogs.h"
#include "document/operation_list.h"
#include "document/operation_marks.h"
#include "document/rebuild.h"
#include "document/selection.h"
#include "document/undo.h"
#include "frame/doc_info.h"
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/tool_bar.h"
#include "frame/frame_window.h"
#include "view/custom_view.h"
#include "view/part_view.h"
#include "view/print.h"
#include "frame/recent_files.h"
#include "frame/reports.h"
#include "platform/controls.h"
#include "platform/help.h"
#include "platform/input.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "settings/display.h"
#include "settings/display_dialog.h"
#include "settings/dxf_dialog.h"
#include "settings/environment_dialog.h"
#include "view/placement_feedback.h"
#include "view/view_setup.h"

namespace {

// Routes the frame's commands through one table. DoFrameCommand looks the id up in kCommandMap,
// turns the command away when it needs a part and none is open, and otherwise runs the handler,
// often a thin call into the module that does the work. ChooseView, ToggleFold, EnterShopPattern
// and EnterDesign share the view index, the unfolded flag and the shop pattern mode in gFrame.
// They settle these fields and hand the fold state to SetViewFoldState before they rebuild the
// model or refresh the picture.
constexpr UINT kZoomWindowRequest = WM_USER + 1;  // the part view's private zoom-window request

// A command's handler: the id (low word of wParam), the notification (high word) and lParam.
using CommandFn = void (*)(HWND frame, UINT id, WORD code, LPARAM lParam);

enum : unsigned {
  kAnyTime = 0,
  kNeedsPart = 1,  // does nothing while no part is open (the keys of the main menu still reach the map)
};

struct CommandLine {
  UINT first, last;
  unsigned flags;
  CommandFn run;  // null: the module that does it is not part of the program yet; nothing happens
};

HWND View() { return gFrame.activePartView; }
HMENU Menu(HWND frame) { return GetMenu(frame); }
void Check(HMENU menu, UINT id, bool on) { CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); }
// GetMenuState answers 0xFFFFFFFF for an id the menu does not hold. That value has every bit set,
// so without the first test a missing item would count as checked.
bool IsChecked(HMENU menu, UINT id) {
  UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
  return state != 0xFFFFFFFFu && (state & MF_CHECKED) != 0;
}

// Shop Pattern and Design act as a pair of which one is checked. Both are set here because
// CheckMenuItem does not clear the other item by itself.
void ShowDesignChecked(HMENU menu) {
  Check(menu, kCmdShopPattern, false);
  Check(menu, kCmdDesign, true);
}

void ActivatePartView() {
  if (gFrame.mdiClientWindow != nullptr && View() != nullptr)
    SendMessage(gFrame.mdiClientWindow, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(View()), 0);
}

HWND TopmostChild() { return gFrame.mdiClientWindow ? GetWindow(gFrame.mdiClientWindow, GW_CHILD) : nullptr; }

void SelectNeighbour(HWND, UINT id, WORD, LPARAM) {
  // Acts only while the part view is the top child, and not while a dimension is being modified,
  // so the selection stays put in those cases.
  if (TopmostChild() == View() && View() != nullptr && gFrame.promptMode != kPromptModifyDimension)
    SelectNextOperation(id == kCmdNextOperation ? 1 : 0);
}

void ToggleAutoRebuild(HWND frame, UINT, WORD, LPARAM) {
  // The menu's check mark is the state that gets flipped, and SetAutoRebuild is told the result.
  // Code that changes the setting elsewhere must move the check too, or the next toggle goes the
  // wrong way.
  bool on = !IsChecked(Menu(frame), kCmdAutoRebuild);
  Check(Menu(frame), kCmdAutoRebuild, on);
  SetAutoRebuild(on ? 1 : 0);
}

void SingleStep(HWND, UINT, WORD, LPARAM) {
  gRebuild.state = RebuildSingleStep;
  RebuildModel(0, 1, 1);
}

void NewPart(HWND frame, UINT, WORD, LPARAM lParam) {
  // A running rebuild refuses the command before anything is changed. With no part open
  // CloseDocument does nothing and its answer is not needed, so New still goes on to the choice of
  // stock.
  if (!QueryCloseDocument()) return;
  CloseDocument(frame);
  gFrame.documentTitle = gFrame.untitledText;
  // From the menu or a key the stock of the new part is chosen next, with the current library;
  // the part view's own close (lParam 1) only closes.
  if (lParam != 1) SelectStock(gFrame.toolBarWindow, gFrame.currentStockLibraryId);
}

void EditStock(HWND, UINT, WORD, LPARAM) { ReselectStock(); }
void PressOnToolBar(HWND, UINT id, WORD, LPARAM) { PressToolBarButton(id); }
void ChooseTool(HWND frame, UINT, WORD, LPARAM) { DoSelectTool(frame); }
void LetToolGo(HWND, UINT, WORD, LPARAM) { DeselectTool(); }

// lParam carries a path when code sends the command, and is 0 from the menu or a key, in which
// case OpenDocument asks with its dialog. The pointer is read while the message is handled, so the
// text must live until then.
void Open(HWND frame, UINT, WORD, LPARAM lParam) { OpenDocument(frame, reinterpret_cast<const char*>(lParam)); }

void CloseTopChild(HWND, UINT, WORD, LPARAM) {
  // Posted rather than sent, so the window closes after this command has returned and not inside
  // it.
  if (HWND child = TopmostChild()) PostMessage(child, WM_CLOSE, 0, 0);
}

void NoAction(HWND, UINT, WORD, LPARAM) {}

void MessageListChoice(HWND, UINT, WORD code, LPARAM) {
  if (code == LBN_SELCHANGE) SelectMessageListEntry();
}

void Exit(HWND frame, UINT, WORD, LPARAM) { RunClosePath(frame, false); }

void OpenRecent(HWND frame, UINT id, WORD, LPARAM) {
  // The first recent item is file 0. The path is held in a local string because OpenDocument
  // itself adds to the recent list; an empty path opens nothing, where OpenDocument would have
  // shown its dialog.
  std::string path = RecentFile(static_cast<int>(id - kCmdRecentFirst));
  if (!path.empty()) OpenDocument(frame, path.c_str());
}

void EditUndo(HWND, UINT, WORD, LPARAM) { Undo(); }
void EditRedo(HWND, UINT, WORD, LPARAM) { Redo(); }
void EditCut(HWND, UINT, WORD, LPARAM) { CutSelection(); }
void EditCopy(HWND, UINT, WORD, LPARAM) { CopySelection(); }
void EditPaste(HWND, UINT, WORD, LPARAM) { PasteOperations(); }
void EditDelete(HWND, UINT, WORD, LPARAM) {
  if (gFrame.promptMode != kPromptModifyDimension) DeleteSelectedOperations();
}

void EditModifyOperation(HWND frame, UINT, WORD, LPARAM) { DoModifyOperation(frame); }
void EditSequence(HWND frame, UINT, WORD, LPARAM) { DoModifySequence(frame); }
void EditFindOperation(HWND frame, UINT, WORD, LPARAM) { DoFindOperation(frame); }

void ViewCommand(HWND frame, UINT id, WORD, LPARAM) { ChooseView(frame, static_cast<int>(id - kCmdViewFirst)); }

void ZoomWindow(HWND, UINT, WORD, LPARAM) {
  // An open part does not prove that its window exists, so the zoom handlers test View() for
  // themselves.
  if (View()) SendMessage(View(), kZoomWindowRequest, 0, 0);
}
void ZoomBack(HWND, UINT, WORD, LPARAM) {
  if (View()) ZoomPrevious(View());
}
void ZoomFit(HWND, UINT, WORD, LPARAM) {
  if (View()) ZoomToWindow(View(), nullptr);
}
void ZoomInOut(HWND, UINT id, WORD, LPARAM) {
  if (View()) ZoomStep(View(), id == kCmdZoomIn ? 1 : 2, 1);
}

// The view forgets Shift and Ctrl of the accelerator before the dialog takes the keyboard.
void AddByDialog(HWND, UINT, WORD, LPARAM) {
  if (!View()) return;
  // The lParam of a real key release: repeat count 1, with bit 30 (the key was down) and bit 31
  // (it is going up) set.
  constexpr LPARAM kKeyRelease = static_cast<LPARAM>(0xC0000001u);
  SendMessage(View(), WM_KEYUP, VK_SHIFT, kKeyRelease);
  SendMessage(View(), WM_KEYUP, VK_CONTROL, kKeyRelease);
  AddOperationByDialog(View());
}

void Fold(HWND frame, UINT, WORD, LPARAM) { ToggleFold(frame); }
void RebuildNow(HWND, UINT, WORD, LPARAM) { RebuildModel(0, 0, 1); }
void WatchConstruction(HWND, UINT, WORD, LPARAM) {
  SetWatchingRebuild(1);
  RebuildModel(0, 0, 1);
}
void Filters(HWND frame, UINT, WORD, LPARAM) { DoOperationFilters(frame); }

void Environment(HWND frame, UINT, WORD, LPARAM) {
  if (DoEnvironmentOptions(frame) == 1 && DocumentIsOpen()) {
    // The stock model is marked stale before the rebuild, as in ToggleFold, so that the rebuild
    // finds the mark.
    gStock.flags |= StockModelOutOfDate;
    RebuildModel(0, 1, 1);
  }
}

void Display(HWND frame, UINT, WORD, LPARAM) {
  int answer = DoDisplayOptions(frame);
  if (!DocumentIsOpen()) return;
  // An answer of 2 needs the model built anew; any other but 0 only needs the picture refreshed,
  // and 0 leaves both alone.
  if (answer == 2) RebuildModel(0, 1, 1);
  else if (answer != 0) RefreshPartImage(1, 1);
}

void Directories(HWND frame, UINT, WORD, LPARAM) { DoDirectoryOptions(frame); }
void DxfOutput(HWND frame, UINT, WORD, LPARAM) { DoDxfOptions(frame); }
void Fabricator(HWND, UINT, WORD, LPARAM) { DoFabricatorOptions(); }
void Cascade(HWND, UINT, WORD, LPARAM) { SendMessage(gFrame.mdiClientWindow, WM_MDICASCADE, 0, 0); }
void Tile(HWND, UINT, WORD, LPARAM) { SendMessage(gFrame.mdiClientWindow, WM_MDITILE, 0, 0); }
void ShopPattern(HWND frame, UINT, WORD, LPARAM) { EnterShopPattern(frame); }
// F10, F11, F12: the report written and shown, or its open window brought forward.
void Report(HWND, UINT id, WORD, LPARAM) {
  // A command's place in kReportCommands is the number of its report; an id that is not in the
  // table writes nothing.
  for (int i = 0; i < kReportCount; ++i)
    if (kReportCommands[i] == id) WriteReport(gFrame.appInstance, i, 0);
}
void Design(HWND frame, UINT, WORD, LPARAM) { EnterDesign(frame); }

void Help(HWND frame, UINT id, WORD, LPARAM) {
  const char* file = gFrame.helpFilePath.c_str();
  switch (id) {
    case kCmdHelpContents: WinHelp(frame, file, HELP_CONTENTS, 0); break;
    case kCmdHelpSearch: WinHelp(frame, file, HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>("")); break;
    case kCmdHelpOverview: WinHelp(frame, file, HELP_KEY, reinterpret_cast<std::uintptr_t>("overview")); break;
    case kCmdHelpIndex: WinHelp(frame, file, HELP_KEY, reinterpret_cast<std::uintptr_t>("index")); break;
    default: WinHelp(frame, file, HELP_CONTEXT, static_cast<std::uintptr_t>(gFrame.helpContextId)); break;
  }
}

void PageSetupCommand(HWND frame, UINT, WORD, LPARAM) { DoPageSetup(frame); }
void PrintSetupCommand(HWND frame, UINT, WORD, LPARAM) { PrintSetupDialog(frame, nullptr); }
void DocumentInfoCommand(HWND frame, UINT, WORD, LPARAM) { DoDocumentInfo(frame); }
void CustomViewpointCommand(HWND frame, UINT, WORD, LPARAM) { DoCustomViewpoint(frame); }
void AboutCommand(HWND frame, UINT, WORD, LPARAM) { DoAbout(frame); }

// Lines with a null handler belong to modules of their own (sequence and find dialogs, the Modify
// dialog, reference marks, the tool bar).
const CommandLine kCommandMap[] = {
    {kCmdNextOperation, kCmdPreviousOperation, kNeedsPart, SelectNeighbour},
    {kCmdExportFirst, kCmdExportLast, kNeedsPart, NoAction},
    {kCmdSequence, kCmdSequence, kNeedsPart, EditSequence},
    {kCmdFindOperation, kCmdFindOperation, kNeedsPart, EditFindOperation},
    {kCmdAutoRebuild, kCmdAutoRebuild, kAnyTime, ToggleAutoRebuild},
    {kCmdSingleStep, kCmdSingleStep, kNeedsPart, SingleStep},
    {kCmdNew, kCmdNew, kAnyTime, NewPart},
    {kCmdOpen, kCmdOpen, kAnyTime, Open},
    {kCmdClose, kCmdClose, kNeedsPart, CloseTopChild},
    {kCmdSave, kCmdSave, kNeedsPart, NoAction},
    {kCmdSaveAs, kCmdSaveAs, kNeedsPart, NoAction},
    {kCmdPageSetup, kCmdPageSetup, kAnyTime, PageSetupCommand},
    {kCmdPrint, kCmdPrint, kNeedsPart, NoAction},
    {kCmdPrintSetup, kCmdPrintSetup, kAnyTime, PrintSetupCommand},
    {kCmdMessageList, kCmdMessageList, kNeedsPart, MessageListChoice},
    {kCmdExit, kCmdExit, kAnyTime, Exit},
    {kCmdRecentFirst, kCmdRecentLast, kAnyTime, OpenRecent},
    {kCmdUndoItem, kCmdUndoItem, kNeedsPart, EditUndo},
    {kCmdRedoItem, kCmdRedoItem, kNeedsPart, EditRedo},
    {kCmdCutItem, kCmdCutItem, kNeedsPart, EditCut},
    {kCmdCopyItem, kCmdCopyItem, kNeedsPart, EditCopy},
    {kCmdPasteItem, kCmdPasteItem, kNeedsPart, EditPaste},
    {kCmdDelete, kCmdDelete, kNeedsPart, EditDelete},
    {kCmdModifyOperation, kCmdModifyOperation, kNeedsPart, EditModifyOperation},
    {kCmdMarkPrimary, kCmdMarkAlternate, kNeedsPart, nullptr},
    {kCmdClearReferences, kCmdClearReferences, kNeedsPart, nullptr},
    {kCmdStock, kCmdStock, kNeedsPart, EditStock},
    {kCmdDocumentInfo, kCmdDocumentInfo, kNeedsPart, DocumentInfoCommand},
    {kCmdViewFirst, kCmdViewCustom, kNeedsPart, ViewCommand},
    {kCmdCustomViewpoint, kCmdCustomViewpoint, kNeedsPart, CustomViewpointCommand},
    {kCmdZoomWindow, kCmdZoomWindow, kNeedsPart, ZoomWindow},
    {kCmdZoomPrevious, kCmdZoomPrevious, kNeedsPart, ZoomBack},
    {kCmdZoomToFit, kCmdZoomToFit, kNeedsPart, ZoomFit},
    {kCmdZoomIn, kCmdZoomIn, kNeedsPart, ZoomInOut},
    {kCmdZoomOut, kCmdZoomOut, kNeedsPart, ZoomInOut},
    {kCmdBrake, kCmdPunch, kNeedsPart, PressOnToolBar},
    {kCmdSelectTool, kCmdSelectTool, kNeedsPart, ChooseTool},
    {kCmdDeselectTool, kCmdDeselectTool, kNeedsPart, LetToolGo},
    {kCmdPatternSingle, kCmdPatternArray, kNeedsPart, PressOnToolBar},
    {kCmdAddOperation, kCmdAddOperation, kNeedsPart, AddByDialog},
    {kCmdFold, kCmdFold, kAnyTime, Fold},
    {kCmdRebuildNow, kCmdRebuildNow, kNeedsPart, RebuildNow},
    {kCmdWatchConstruction, kCmdWatchConstruction, kNeedsPart, WatchConstruction},
    {kCmdOperationFilters, kCmdOperationFilters, kAnyTime, Filters},
    {kCmdEnvironment, kCmdEnvironment, kAnyTime, Environment},
    {kCmdDisplay, kCmdDisplay, kAnyTime, Display},
    {kCmdDirectories, kCmdDirectories, kAnyTime, Directories},
    {kCmdDxfOutput, kCmdDxfOutput, kAnyTime, DxfOutput},
    {kCmdFabricator, kCmdFabricator, kAnyTime, Fabricator},
    {kCmdCascade, kCmdCascade, kNeedsPart, Cascade},
    {kCmdTile, kCmdTile, kNeedsPart, Tile},
    {kCmdOperationsReport, kCmdMechanicalReport, kNeedsPart, Report},
    {kCmdShopPattern, kCmdShopPattern, kNeedsPart, ShopPattern},
    {kCmdDesign, kCmdDesign, kNeedsPart, Design},
    {kCmdHelpContents, kCmdHelpContext, kAnyTime, Help},
    {kCmdAbout, kCmdAbout, kAnyTime, AboutCommand},
};

// The first line that holds the id wins, both ends of its range included, so overlapping ranges
// would be decided by their order in the table.
const CommandLine* FindCommand(UINT id) {
  for (const CommandLine& line : kCommandMap) {
    if (id >= line.first && id <= line.last) return &line;
  }
  return nullptr;
}

}  // namespace

LRESULT DoFrameCommand(HWND frame, WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  const CommandLine* line = FindCommand(id);
  if (line == nullptr) {
    if (id >= kCmdFirstPost && id < kCmdSequence) return 0;  // the NC post items: no action
    // An MDI frame must pass on the commands it does not know, because DefFrameProc handles the
    // choice of a child from the window list and the system commands of a maximized child.
    return DefFrameProc(frame, gFrame.mdiClientWindow, WM_COMMAND, wParam, lParam);
  }
  if ((line->flags & kNeedsPart) && !DocumentIsOpen()) return 0;
  if (line->run != nullptr) line->run(frame, id, HIWORD(wParam), lParam);
  return 0;
}

void ChooseView(HWND frame, int index) {
  if (index < 0 || index > kViewCustom) return;
  HMENU menu = Menu(frame);
  // The old check is taken off before currentViewIndex changes, since the index tells which item
  // has it. The check is set again at the end even when the same view was chosen, because this
  // line has cleared it.
  Check(menu, kCmdViewFirst + gFrame.currentViewIndex, false);
  // The picture is made after the mode is left, so that it shows the design view.
  gFrame.shopPatternMode = 0;
  // Only the mode is left: unfolded keeps its value and, unlike in EnterDesign, the saved view and
  // fold are not brought back.
  SetViewFoldState(gFrame.unfolded, 0);
  // The custom view is refreshed even when it is already current, because its viewpoint can differ
  // while the index stays the same.
  if (index != gFrame.currentViewIndex || index == kViewCustom) {
    // Placing an operation or a paste does not go on across a change of view: its prompt mode is
    // replaced before the new picture is made.
    if (gFrame.promptMode == kPromptPositionOperation || gFrame.promptMode == kPromptPlacePaste)
      gFrame.promptMode = kPromptViewChanged;
    gFrame.currentViewIndex = index;
    RefreshPartImage(1, 1);
  }
  Check(menu, kCmdViewFirst + index, true);
  ShowDesignChecked(menu);
}

// Also runs with no part open. Then only the state and the menu change, and OpenDocument passes
// the flag on when it opens the next part.
void ToggleFold(HWND frame) {
  HMENU menu = Menu(frame);
  gFrame.unfolded = gFrame.unfolded ? 0 : 1;
  SetFoldMenuItem(menu);
  // Shop Pattern is entered unfolded, so folding the part ends that mode; unfolding does not start
  // it.
  if (!gFrame.unfolded) {
    gFrame.shopPatternMode = 0;
    ShowDesignChecked(menu);
  }
  SetViewFoldState(gFrame.unfolded, gFrame.shopPatternMode);
  if (DocumentIsOpen()) {
    gStock.flags |= StockModelOutOfDate;
    RebuildModel(1, 0, 1);
  }
}

void EnterShopPattern(HWND frame) {
  HMENU menu = Menu(frame);
  if (IsChecked(menu, kCmdShopPattern) || View() == nullptr) return;
  ActivatePartView();
  Check(menu, kCmdShopPattern, true);
  Check(menu, kCmdDesign, false);
  // With the mode already on, only the checks had to be put right. Going on would save the top
  // view over the view and fold that Design is to come back to.
  if (gFrame.shopPatternMode) return;
  Check(menu, kCmdViewFirst + gFrame.currentViewIndex, false);
  // Kept for EnterDesign: from view 3, folded, this saves 3 and 0, the part is shown unfolded in
  // kViewTop, and Design later brings back 3 and 0.
  gFrame.savedViewIndex = gFrame.currentViewIndex;
  gFrame.savedUnfolded = gFrame.unfolded;
  gFrame.currentViewIndex = kViewTop;
  Check(menu, kCmdViewTop, true);
  gFrame.shopPatternMode = 1;
  gFrame.unfolded = 1;
  SetFoldMenuItem(menu);
  SetViewFoldState(gFrame.unfolded, gFrame.shopPatternMode);
  if (DocumentIsOpen()) RebuildModel(1, 0, 1);
}

void EnterDesign(HWND frame) {
  HMENU menu = Menu(frame);
  if (IsChecked(menu, kCmdDesign) || View() == nullptr) return;
  ActivatePartView();
  ShowDesignChecked(menu);
  // Outside the mode the saved view and fold may be old, for example after ChooseView has left
  // Shop Pattern, so they are not restored and only the checks change.
  if (!gFrame.shopPatternMode) return;
  gFrame.shopPatternMode = 0;
  gFrame.currentViewIndex = gFrame.savedViewIndex;
  gFrame.unfolded = gFrame.savedUnfolded;
  // The order matters when the saved view is the top view itself: cleared afterwards, its check
  // would be lost.
  Check(menu, kCmdViewTop, false);
  Check(menu, kCmdViewFirst + gFrame.currentViewIndex, true);
  SetFoldMenuItem(menu);
  SetViewFoldState(gFrame.unfolded, gFrame.shopPatternMode);
  if (DocumentIsOpen()) RebuildModel(1, 1, 1);
}
