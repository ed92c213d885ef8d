// The tool bar's seams: the frame record it reads, the frame-state items it keeps, and the link
// entries of the document, the part and the rebuild that it fills.
#include "document/document_links.h"
#include "document/part_links.h"
#include "document/rebuild_links.h"
#include "document/operation_list.h"
#include "document/pattern.h"
#include "document/reference_dimensions.h"
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/stock_library_binding.h"
#include "frame/tool_bar.h"
#include "frame/tool_bar_frame_links.h"
#include "frame/reports.h"
#include "platform/window.h"
#include "view/placement_feedback.h"

// Joins the tool bar to the frame, the document, the part and the rebuild through records of
// function pointers. The tool bar's own code reads the frame through the small wrappers here,
// which fall back to a harmless value while an entry is null, and reaches the frame-state items
// through references. RegisterToolBarLinks fills the entries and has to run before the other
// modules call through them.
ToolBarFrameLinks gToolBarFrame;

HWND ToolBarFrame() { return gToolBarFrame.frameWindow ? gToolBarFrame.frameWindow() : nullptr; }
int ToolBarPromptMode() { return gToolBarFrame.promptMode ? gToolBarFrame.promptMode() : 50; }
void ToolBarSetPromptMode(int mode) {
  if (gToolBarFrame.setPromptMode) gToolBarFrame.setPromptMode(mode);
}
// GetTopWindow with a null window would return the topmost window of the desktop, so a missing
// client gives null here. The first child in the Z order is the active document window.
HWND TopmostMdiChild() {
  HWND client = gToolBarFrame.mdiClientWindow ? gToolBarFrame.mdiClientWindow() : nullptr;
  return client ? GetTopWindow(client) : nullptr;
}

// These return references into gFrame, so an assignment such as CurrentMachineKind() = kind
// changes the frame's own record.
std::uint32_t& CurrentStockLibraryId() { return gFrame.currentStockLibraryId; }
HMODULE& StockLibraryModule() { return gFrame.stockLibraryModule; }
std::uint32_t& CurrentMachineCommand() { return gFrame.currentMachineCommand; }
std::uint32_t& CurrentMachineKind() { return gFrame.currentMachineKind; }

void RegisterToolBarLinks() {
  // The lambdas capture nothing, as plain function pointers require, and read gFrame at each call,
  // so windows made after registration are found too.
  gToolBarFrame.frameWindow = [] { return gFrame.frameWindow; };
  gToolBarFrame.mdiClientWindow = [] { return gFrame.mdiClientWindow; };
  gToolBarFrame.promptMode = [] { return static_cast<int>(gFrame.promptMode); };
  gToolBarFrame.setPromptMode = [](int mode) { gFrame.promptMode = static_cast<std::uint16_t>(mode); };
  gToolBarFrame.setFrameMenu = SetFrameMenu;
  gToolBarFrame.setHelpContextId = [](int id) { gFrame.helpContextId = id; };
  gToolBarFrame.redrawPlacementFeedback = RedrawPlacementFeedback;
  gToolBarFrame.endPlacing = EndPlacingForToolBar;
  // The reports' "Stock:" line reads the stock pane; placing reads the bend angle and shows its
  // coordinates and the selected operation's position on the panes.
  gReportLinks.stockPaneText = [] { return StatusPaneText(1); };
  gPlacingLinks.brakeAngle = []() -> double {
    double angle = 1.5707963267948966;  // without an angle list, a right angle
    // GetBrakeAngle leaves the angle unwritten when it has no list or no selected line, so the
    // starting value is then the answer.
    GetBrakeAngle(&angle);
    return angle;
  };
  gPlacingLinks.showCoordinates = [](const Vec3* relative, int polar) { ShowCoordinates(relative, polar, nullptr); };
  gPlacingLinks.showSelectedPosition = [] { ShowSelectedPosition(gOps.selected); };
  gDocumentLinks.chooseToolOnToolBar = [](const ToolRecord* tool) { SelectMachineForTool(tool); };
  // A count of 0 is enough to forget the tool ids; the array keeps its old contents. The pressed
  // pattern button is not touched, so GetPatternButtonId still answers as before.
  gDocumentLinks.forgetToolBarToolIds = [] {
    gToolBar.toolIdCount = 0;
    gToolBar.currentPatternCommand = 0;
  };
  gDocumentLinks.setStatusPane = SetStatusPane;
  gPartLinks.freeStockLibrary = FreeStockLibrary;
  gPartLinks.loadStockLibrary = [](std::uint16_t id) -> int {
    // The load call below takes no id, so the library is chosen by storing its id first. The id
    // stays stored even if the load fails and the entry returns 0.
    CurrentStockLibraryId() = id;
    return LoadCurrentStockLibrary(gFrame.toolBarWindow ? gFrame.toolBarWindow : ToolBarFrame(),
                                   {kOrdinalGetStockDescr, kOrdinalCheckStock}) != nullptr;
  };
  gPartLinks.describeStock = DescribeStock;
  gPartLinks.checkStock = CheckStockWithLibrary;
  // Gives the status bar's top in its parent's client coordinates, or 0 without a status bar.
  // GetWindowRect answers in screen coordinates: a top at 700 with the parent's client area
  // starting at 100 gives 600.
  gRebuildLinks.statusBarTop = []() -> int {
    if (!gFrame.statusBarWindow) return 0;
    RECT r;
    GetWindowRect(gFrame.statusBarWindow, &r);
    POINT p{r.left, r.top};
    ScreenToClient(GetParent(gFrame.statusBarWindow), &p);
    return p.y;
  };
  // Counts from 0: 21003 gives 3, and no pressed pattern counts as Single and gives 0.
  gRebuildLinks.patternChoice = []() -> int { return static_cast<int>(GetPatternButtonId()) - kIdPatternSingle; };
  gRebuildLinks.setPatternChoice = SetPatternChoice;
  gRebuildLinks.currentMachineKind = []() -> std::uint32_t { return CurrentMachineKind(); };
}
