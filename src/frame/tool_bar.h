// The tool bar (stock libraries, then STOCK, machines, tool pages, sizes, patterns or brake angles),
// the status bar with its seven panes, the stock choice through the stock libraries and Select Tool.
#pragma once
#include <cstddef>
#include <cstdint>

#include "kernel/vec.h"
#include "platform/types.h"

struct ToolRecord;

// Command ids of the tool bar.
enum ToolBarId : UINT {
  kIdStock = 20000,           // STOCK; 20001-20005 the stock library buttons of "Stock1" to "Stock5"
  kIdStockButtonFirst = 20001,
  kIdMachineBase = 20100,     // + machine kind / 4096
  kIdBrake = 20102,
  kIdPunch = 20103,
  kIdDrill = 20107,
  kIdMore = 20399,
  kIdSizeCombo = 20900,
  kIdAngleCombo = 20910,
  kIdPatternSingle = 21000,   // 21000-21003 Single, Pair, Quad, Array
};

constexpr int kMaxStockButtons = 5;
constexpr int kMaxToolIds = 30;
constexpr int kToolsPerPage = 4;
constexpr int kButtonSize = 24;
constexpr int kToolBarHeight = 34;
constexpr int kStatusBarHeight = 25;
constexpr int kStatusPanes = 7;

struct ToolBarButton {
  UINT id;
  HWND window;
};

struct StockButton {
  HWND window;              // null ends the table
  std::uint32_t libraryId;  // the StockLibraryId the library reported
  HBITMAP up, down;
};

struct MachineButton {
  HWND window;  // null ends the table; entry 0 is STOCK (kind 0)
  std::uint32_t kind;
};

// The module's state, one record (ResetToolBarForTest puts it back).
struct ToolBarState {
  StockButton stockButtons[kMaxStockButtons + 1];
  MachineButton machineButtons[5];
  std::uint32_t toolIds[kMaxToolIds];
  int toolIdCount;
  int toolPageStart;
  HWND toolButtons[kToolsPerPage + 2];  // the page shown and MORE, ended by null
  HWND patternButtons[5];
  HWND sizeCombo, angleCombo;
  ToolBarButton pressedMachine, pressedTool, pressedPattern, focusedStock;
  int machinesEnd;  // x where the tool buttons start
  int toolsEnd;     // x of the size list
  int patternX;     // x of the angle list and of the pattern buttons
  bool machinesBuilt;
  // The frame-state item this module keeps beside the frame's record (the tool bar and status bar
  // windows, the stock library and machine items are the frame state's own).
  std::uint32_t currentPatternCommand;
  // The status panes: texts (0 prompt 128, 1 stock 64, 2 machine or hovered item 32, 3 tool
  // rotation 32, 4-6 coordinates 16 each) and the rectangles of the last full paint.
  char panes[kStatusPanes][129];
  RECT paneRects[kStatusPanes];
};
extern ToolBarState gToolBar;
void ResetToolBarForTest();

// The width of each pane's text (without the NUL).
int StatusPaneWidth(int pane);

// Window classes "ToolBar" and "StatusBar": 0, or -1 when a registration failed.
int RegisterToolBarClasses(HINSTANCE instance);
void UnregisterToolBarClasses(HINSTANCE instance);

// 1 or 0 (after "Could not open: TOOLBAR"); the tool bar refuses to be made when no stock library loads.
int CreateToolBar(HWND frame);
// 1 or 2 (after "Could not open: STATUSBAR").
int CreateStatusBar(HWND frame);
void SizeToolBar(HWND frame);
void SizeStatusBar(HWND frame);
LRESULT ToolBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StatusBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Tears the tool bar down and builds it again with the stock library buttons (closing a part).
void ResetToolBar(HWND toolBar);

// The stock: a new part's (button 20001-20005 or File/New with the current library) or the open
// part's (20000, Edit/Stock). 1 accepted, 0 not.
int SelectStock(HWND owner, std::uint32_t id);
int ReselectStock();
// The listed library of this StockLibraryId, loaded; null when none is listed or it does not load.
HMODULE LoadStockLibrary(HINSTANCE instance, std::uint32_t stockLibraryId);
void FreeStockLibrary();

// Presses by menu command: the machines 4105, 4110, 4115 and the patterns 4305-4320. 1, or 0 when
// the machine has no button.
int PressToolBarButton(UINT menuId);
void DeselectTool();
int SelectMachineForTool(const ToolRecord* tool);
int CheckToolBarMenuItem(UINT oldId, UINT newId);
UINT GetPatternButtonId();

// One page of the tool list: the first code shown, how many, whether MORE is shown, and where the
// next page starts (0: back to the first).
struct ToolPage {
  int first, count;
  bool more;
  int next;
};
ToolPage ComputeToolPage(int count, int start);
// The bitmap name of a button id ("BLANK" when it has none).
const char* ToolBarBitmapName(UINT id);

// Status panes.
void ResetStatusPanes(HWND statusBar, int repaint);
void InvalidateStatusPane(int index);
void SetStatusPane(int pane, const char* text);  // cut to the pane's width, then repainted
const char* StatusPaneText(int pane);
// What a paint shows in the pane: pane 1 shows "%-15.15s" of the stock description in a full
// paint and of the stock's thickness and " sheet " in a partial one.
void StatusPaneShownText(int pane, int partial, char* out, std::size_t size);
void ShowPromptText();  // pane 0 = the text of the prompt mode, repainted
void ShowCoordinates(const Vec3* point, int polar, const char* text);

// Sizes and brake angles.
int FillToolSizeList(HWND box, ToolRecord* tool, int* selection, int makeCurrent);
void ApplyToolSize(HWND combo, int index, ToolRecord* tool);
void FillBrakeAngleList(HWND combo, std::uint32_t toolCode);
int GetBrakeAngle(double* angle);
int GetComboSelection(HWND combo);

// Select Tool.
LRESULT DoSelectTool(HWND frame);
LRESULT SelectToolMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void UpdateSelectToolDialog(HWND dialog);

// Fills the document's, the part's and the rebuild's link entries this module provides.
void RegisterToolBarLinks();
