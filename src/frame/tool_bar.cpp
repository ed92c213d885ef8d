// The tool bar window: its buttons (stock libraries before a part; then STOCK, the machines, the
// tool pages with MORE, the patterns), its two lists, their faces, and building and tearing it down.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "document/fabricator.h"
#include "frame/stock_library_binding.h"
#include "frame/frame_state.h"
#include "frame/tool_bar.h"
#include "frame/tool_bar_frame_links.h"
#include "frame/tool_bar_internal.h"
#include "kernel/curve3d.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/library.h"
#include "platform/menu.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "records/operation_record.h"
#include "settings/store.h"

// Holds the tool bar's shared state and builds its child buttons and lists in two stages. Creation
// fills the bar with stock library buttons; once gStock is specified, the next paint replaces them
// with the machine buttons, the first page of the current machine's tools and the size list. The
// button tables are filled from the front and closed by a null window, which the destroying loops
// rely on. Buttons are owner-drawn, their control id choosing the bitmap and the pressed entries
// in gToolBar choosing its raised or pressed face. Teardown must come before a rebuild, because
// building clears the tables without destroying what they hold.
ToolBarState gToolBar;

// Only puts the fields back to their defaults; windows and bitmaps whose handles were stored are
// not destroyed.
void ResetToolBarForTest() { gToolBar = ToolBarState{}; }

namespace {

constexpr int kHelpToolBar = 11;
// For a drop-down list the height given at creation includes the opened list, not just the closed
// box.
constexpr int kDroppedHeight = 180;
constexpr int kFirstButtonX = 10;
constexpr int kButtonY = 4;

struct BitmapName {
  UINT id;
  const char* name;
};
// Maps a control id to the name of its bitmap resource. DrawToolBarButton appends DN for the
// pressed face, so a new name needs both resources and must fit, with the suffix, in that
// function's 16 bytes.
constexpr BitmapName kBitmapNames[] = {
    {20000, "STOCK"},  {20102, "BRAKE"},  {20103, "PUNCH"},  {20107, "DRILL"},   {20202, "STDDRL"},
    {20207, "STDTAP"}, {21000, "SIMPLE"}, {21001, "PAIR"},   {21002, "QUAD"},    {21003, "ARRAY2"},
    {21004, "RADIAL"}, {20300, "RNDPUN"}, {20301, "SQRPUN"}, {20302, "OVLPUN"},  {20303, "RECPUN"},
    {20304, "RNDFLP"}, {20305, "DBLDEE"}, {20306, "HEXPUN"}, {20307, "DB9PUN"},  {20308, "RADPUN"},
    {20309, "RNDKYP"}, {20310, "ARCSLT"}, {20311, "RNDREC"}, {20312, "TRIANG"},  {20313, "ITNGL"},
    {20399, "MORE"},   {20400, "A30DEG"}, {20401, "GOOSE"},  {20402, "FLATTN"},  {20403, "HEMMNG"},
    {20404, "OFFSET"}, {20405, "COIN"},   {20406, "ARADIUS"},
};

HMENU FrameMenu() {
  HWND frame = ToolBarFrame();
  return frame ? GetMenu(frame) : nullptr;
}

void DestroyWindows(HWND* table, int count) {
  // Stops at the first null entry, so a table with a gap would keep the windows behind it.
  for (int i = 0; i < count && table[i]; ++i) {
    DestroyWindow(table[i]);
    table[i] = nullptr;
  }
}

bool IsStockButton(UINT id) { return id >= kIdStockButtonFirst && id < kIdStockButtonFirst + kMaxStockButtons; }

}  // namespace

const char* ToolBarBitmapName(UINT id) {
  for (const BitmapName& b : kBitmapNames)
    if (b.id == id) return b.name;
  return "BLANK";
}

void EnableFrameCommand(UINT id, bool enable) {
  if (HMENU menu = FrameMenu()) EnableMenuItem(menu, id, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

void EnablePatternPopup(bool enable) {
  HMENU menu = FrameMenu();
  if (!menu) return;
  // The popup is found by position, not by id: index 3 when the menu bar has exactly seven
  // entries, otherwise index 4. Adding or moving a top-level menu or an entry before position 2 of
  // the popup changes what gets greyed.
  HMENU construct = GetSubMenu(menu, GetMenuItemCount(menu) == 7 ? 3 : 4);
  if (construct) EnableMenuItem(construct, 2, MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
}

void CheckFrameCommand(UINT id, bool check) {
  if (HMENU menu = FrameMenu()) CheckMenuItem(menu, id, MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
}

HWND CreateToolBarButton(HWND parent, UINT id, int x) {
  HWND button = CreateWindow(kButtonClass, "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, x, kButtonY, kButtonSize,
                             kButtonSize, parent, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)),
                             GetModuleHandle(nullptr), nullptr);
  // The pressed machine may be recorded by id before its button exists, as BuildPartToolBar does;
  // the window is filled in here, and ShownPressed needs it to match.
  if (button && id == gToolBar.pressedMachine.id) gToolBar.pressedMachine.window = button;
  return button;
}

HWND CreateToolBarCombo(HWND parent, UINT id, int x, int y, int width) {
  HWND combo = CreateWindow(kComboBoxClass, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_DISABLED | CBS_DROPDOWNLIST | CBS_SORT,
                            x, y < 0 ? 0 : y, width, kDroppedHeight, parent,
                            reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), GetModuleHandle(nullptr), nullptr);
  // A negative y asks for vertical centring. The closed height is known only once the window
  // exists, so the list is made at 0, measured and then moved: a box 24 high in a bar 60 high goes
  // to y 18.
  if (combo && y < 0) {
    RECT r, p;
    GetWindowRect(combo, &r);
    GetClientRect(parent, &p);
    MoveWindow(combo, x, (p.bottom - (r.bottom - r.top)) / 2, width, r.bottom - r.top, FALSE);
  }
  return combo;
}

void EmptyCombo(HWND combo) {
  if (combo) SendMessage(combo, CB_RESETCONTENT, 0, 0);
}

void DestroyCombos() {
  for (HWND* c : {&gToolBar.sizeCombo, &gToolBar.angleCombo}) {
    if (*c) {
      SendMessage(*c, CB_RESETCONTENT, 0, 0);
      DestroyWindow(*c);
    }
    *c = nullptr;
  }
}

// --- Stock library buttons ----------------------------------------------------------------------

int CreateStockButtons(HWND toolBar) {
  // Slots are read in order up to the first one without a path. A library that fails to load or
  // has no id function gets a message and is skipped without leaving a gap on the bar, though its
  // number stays reserved: if slot 2 fails, slots 1 and 3 stand side by side with the ids kIdStock
  // + 1 and kIdStock + 3. The result is the number of buttons made.
  if (CurrentStockLibraryId() == 0) CurrentStockLibraryId() = kIdStockButtonFirst;
  int made = 0, x = kFirstButtonX;
  char path[129];
  for (int slot = 1; slot <= kMaxStockButtons; ++slot) {
    if (!ReadStockLibraryPath(slot, path, sizeof path)) break;
    HMODULE module = LoadLibrary(path);
    std::uint32_t id = 0, bitmap = 0;
    if (!module || !AskStockId(module, &id, &bitmap)) {
      if (module) FreeLibrary(module);
      ShowLibraryNotLoaded(toolBar, path);
      continue;
    }
    StockButton& b = gToolBar.stockButtons[made];
    b.libraryId = id;
    // The library reports the raised bitmap's id, and the pressed one is the next id. Both are
    // loaded before FreeLibrary because the module's resources are needed for that; the bitmaps
    // outlive the module and are deleted in DestroyStockButtons.
    b.up = LoadBitmap(module, MAKEINTRESOURCE(bitmap));
    b.down = LoadBitmap(module, MAKEINTRESOURCE(bitmap + 1));
    FreeLibrary(module);
    b.window = CreateToolBarButton(toolBar, static_cast<UINT>(kIdStock + slot), x);
    x += kButtonSize;
    ++made;
  }
  // Closes the table behind the last button, so it needs one entry more than kMaxStockButtons.
  gToolBar.stockButtons[made].window = nullptr;
  InvalidateRect(toolBar, nullptr, TRUE);
  ToolBarSetPromptMode(50);
  ShowPromptText();
  return made;
}

void DestroyStockButtons() {
  for (StockButton& b : gToolBar.stockButtons) {
    if (b.window) DestroyWindow(b.window);
    if (b.up) DeleteObject(b.up);
    if (b.down) DeleteObject(b.down);
    // Clearing the entry lets this run again without destroying a window or bitmap twice, as
    // happens when teardown follows the change to machine buttons.
    b = StockButton{};
  }
  gToolBar.focusedStock = ToolBarButton{};
}

// --- Machines, tools and patterns ---------------------------------------------------------------

void CreateMachineButtons(HWND toolBar) {
  // The stock library buttons start at the same x as the STOCK button, so they have to go first.
  DestroyStockButtons();
  int n = 0;
  gToolBar.machineButtons[n++] = MachineButton{CreateToolBarButton(toolBar, kIdStock, kFirstButtonX), 0};
  int x = 54;
  for (std::uint32_t kind : {MachineBrake, MachineDrill, MachinePunch}) {
    // A machine the fabricator does not have gets no button, and the following ones move up. The
    // button id encodes the kind as kind / 4096 above the base, which CreateToolButtons turns back
    // into a kind.
    if (!GetFabMachine(kind, nullptr)) continue;
    gToolBar.machineButtons[n++] = MachineButton{CreateToolBarButton(toolBar, kIdMachineBase + kind / 4096, x), kind};
    x += kButtonSize;
  }
  gToolBar.machineButtons[n] = MachineButton{};
  gToolBar.machinesEnd = x + 44;
  gToolBar.machinesBuilt = true;
}

void DestroyMachineButtons() {
  for (MachineButton& m : gToolBar.machineButtons) {
    if (m.window) DestroyWindow(m.window);
    m = MachineButton{};
  }
  gToolBar.machinesBuilt = false;
}

// Works out one page of a list of count tools. A start outside the list falls back to 0. With four
// tools to a page and ten tools, start 0 gives four and next 4, while start 8 gives the last two
// and next 0, so MORE wraps round to the beginning. MORE is wanted on the last page too, but not
// when a single page holds everything.
ToolPage ComputeToolPage(int count, int start) {
  ToolPage p{};
  p.first = start >= 0 && start < count ? start : 0;
  p.count = std::min(kToolsPerPage, count - p.first);
  if (p.count < 0) p.count = 0;
  const bool follow = p.first + p.count < count;
  p.more = follow || p.first != 0;
  p.next = follow ? p.first + kToolsPerPage : 0;
  return p;
}

void DestroyToolButtons() {
  // The count covers a full page, MORE and the closing null.
  DestroyWindows(gToolBar.toolButtons, kToolsPerPage + 2);
  gToolBar.pressedTool = ToolBarButton{};
}

void DestroyPatternButtons() {
  // Four patterns and the closing null. The menu popup is greyed along with them, so patterns
  // cannot be chosen there while the bar has no buttons for them.
  DestroyWindows(gToolBar.patternButtons, 5);
  gToolBar.pressedPattern = ToolBarButton{};
  EnablePatternPopup(false);
}

void CreatePatternButtons(int x) {
  HWND toolBar = gFrame.toolBarWindow;
  for (int i = 0; i < 4; ++i) gToolBar.patternButtons[i] = CreateToolBarButton(toolBar, kIdPatternSingle + i, x + i * kButtonSize);
  gToolBar.patternButtons[4] = nullptr;
  // A new row starts with the first pattern selected; the button, the current command and the menu
  // check marks are set together so that they agree.
  gToolBar.pressedPattern = ToolBarButton{kIdPatternSingle, gToolBar.patternButtons[0]};
  gToolBar.currentPatternCommand = kIdPatternSingle;
  EnablePatternPopup(true);
  CheckFrameCommand(4305, true);
  for (UINT id : {4310u, 4315u, 4320u}) CheckFrameCommand(id, false);
}

// The buttons of one page from ToolPageStart, with MORE at a fifth button's place; the x after them.
int ShowToolPage(int x) {
  HWND toolBar = gFrame.toolBarWindow;
  const ToolPage page = ComputeToolPage(gToolBar.toolIdCount, gToolBar.toolPageStart);
  int n = 0;
  for (int i = 0; i < page.count; ++i)
    gToolBar.toolButtons[n++] = CreateToolBarButton(toolBar, gToolBar.toolIds[page.first + i], x + i * kButtonSize);
  int end = x + page.count * kButtonSize;
  if (page.more) {
    // MORE keeps its place even when the page holds fewer tools, so it stays under the cursor
    // while paging.
    gToolBar.toolButtons[n++] = CreateToolBarButton(toolBar, kIdMore, x + kToolsPerPage * kButtonSize);
    end = x + (kToolsPerPage + 1) * kButtonSize;
  }
  gToolBar.toolButtons[n] = nullptr;
  // After the call toolPageStart names the following page, not the one shown. Calling again
  // without setting it therefore turns the page.
  gToolBar.toolPageStart = page.next;
  EnableFrameCommand(4200, true);
  return end;
}

// Replaces the tools with those of another machine and answers the x after them plus a gap of 20.
// The patterns and list contents go too, since they belong to the earlier tool. When the new tools
// cannot be loaded the row stays empty and x comes back unchanged.
int CreateToolButtons(UINT machineCommand, int x) {
  DestroyPatternButtons();
  DestroyToolButtons();
  EmptyCombo(gToolBar.sizeCombo);
  EmptyCombo(gToolBar.angleCombo);
  FreeFabTools();
  gToolBar.toolIdCount = 0;
  gToolBar.toolPageStart = 0;
  // Undoes the encoding of the machine button's id. Command 20102 gives 20098, whose remainder by
  // 16 is 2, so the kind is 8192.
  const std::uint32_t kind = ((machineCommand - 4) % 16) * 4096;
  if (!LoadFabTools(kind)) return x;
  const FabricatorTool* tool = nullptr;
  for (std::uint32_t i = 0; GetFabTool(i, &tool) && tool; ++i) {
    // The low 16 bits of the shape word serve as the tool's code, which becomes both the button's
    // id and the key to its bitmap. Two codes get no button, and codes beyond kMaxToolIds are
    // dropped.
    const std::uint32_t code = tool->shapeWord & 0xFFFF;
    if (code == 20205 || code == 20206) continue;
    if (gToolBar.toolIdCount < kMaxToolIds) gToolBar.toolIds[gToolBar.toolIdCount++] = code;
  }
  return ShowToolPage(x) + 20;
}

void PageToolButtons(UINT, int x, std::uint32_t toolCode) {
  DestroyPatternButtons();
  EmptyCombo(gToolBar.sizeCombo);
  EmptyCombo(gToolBar.angleCombo);
  DestroyToolButtons();
  // Code 0 shows the page toolPageStart already points to, which is how MORE advances. Another
  // code jumps to the page holding that tool: with four to a page, index 6 gives start 4. A code
  // not in the list leaves the start as it was.
  if (toolCode != 0) {
    for (int i = 0; i < gToolBar.toolIdCount; ++i)
      if (gToolBar.toolIds[i] == toolCode) gToolBar.toolPageStart = i / kToolsPerPage * kToolsPerPage;
  }
  ShowToolPage(x);
}

// The machine buttons, the page of the current machine and the size list, as a part's first paint
// makes them.
void BuildPartToolBar(HWND toolBar) {
  const std::uint32_t kind = CurrentTool.machineKind & MachineKindMask;
  CurrentMachineCommand() = kIdMachineBase + kind / 4096;
  CurrentMachineKind() = kind;
  // Must precede CreateMachineButtons: CreateToolBarButton compares each new id with this one and
  // adds the window.
  gToolBar.pressedMachine = ToolBarButton{CurrentMachineCommand(), nullptr};
  CreateMachineButtons(toolBar);
  CheckToolBarMenuItem(0, CurrentMachineCommand());
  const int x = CreateToolButtons(CurrentMachineCommand(), gToolBar.machinesEnd);
  gToolBar.toolsEnd = x;
  // Leaves 10 pixels between the size list, 180 wide, and the pattern buttons.
  gToolBar.patternX = x + 190;
  DestroyCombos();
  gToolBar.sizeCombo = CreateToolBarCombo(toolBar, kIdSizeCombo, x, -1, 180);
  ShowPromptText();
  InvalidateStatusPane(1);
}

// --- Faces --------------------------------------------------------------------------------------

namespace {

void Blit(HDC dc, const RECT& rc, HBITMAP bitmap) {
  if (!bitmap) return;  // "BLANK": nothing is drawn
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, memory, 0, 0, SRCCOPY);
  // The bitmap has to leave the memory DC before the caller can delete it; Blit itself does not
  // take ownership.
  SelectObject(memory, old);
  DeleteDC(memory);
}

// Id and window must both match, so an entry left without a window never marks a button as
// pressed.
bool ShownPressed(UINT id, HWND window) {
  for (const ToolBarButton& b : {gToolBar.pressedMachine, gToolBar.pressedTool, gToolBar.pressedPattern, gToolBar.focusedStock})
    if (b.id == id && b.window == window && window) return true;
  return false;
}

bool CursorInside(HWND window) {
  POINT p;
  if (!GetCursorPos(&p)) return false;
  ScreenToClient(window, &p);
  RECT rc;
  GetClientRect(window, &rc);
  return PtInRect(&rc, p) != 0;
}

}  // namespace

void DrawToolBarButton(const DRAWITEMSTRUCT* dis) {
  const UINT id = dis->CtlID;
  if (IsStockButton(id)) {
    // A focus change is only recorded, not drawn. While the button is being pressed or released
    // its selected state decides the face; in any other draw the recorded focus does.
    if (dis->itemAction == ODA_FOCUS) {
      if (dis->itemState & ODS_FOCUS) gToolBar.focusedStock = ToolBarButton{id, dis->hwndItem};
      else if (gToolBar.focusedStock.window == dis->hwndItem) gToolBar.focusedStock = ToolBarButton{};
      return;
    }
    const StockButton* b = nullptr;
    for (const StockButton& s : gToolBar.stockButtons)
      if (s.window == dis->hwndItem) b = &s;
    if (!b) return;
    bool down = dis->itemAction == ODA_SELECT ? (dis->itemState & ODS_SELECTED) != 0
                                              : gToolBar.focusedStock.window == dis->hwndItem;
    Blit(dis->hDC, dis->rcItem, down ? b->down : b->up);
    return;
  }
  const bool held = (dis->itemState & ODS_SELECTED) != 0;
  const bool down = held || ShownPressed(id, dis->hwndItem);
  // Releasing the mouse over the button would show the raised face for a moment before the command
  // marks it pressed. Skipping that draw avoids the flicker; a release outside the button is no
  // click, so the raised face is drawn.
  if (!down && dis->itemAction == ODA_SELECT && CursorInside(dis->hwndItem)) return;  // the click redraws it
  char name[16];
  std::snprintf(name, sizeof name, "%s%s", ToolBarBitmapName(id), down ? "DN" : "");
  HBITMAP bitmap = LoadBitmap(GetModuleHandle(nullptr), name);
  Blit(dis->hDC, dis->rcItem, bitmap);
  if (bitmap) DeleteObject(bitmap);
}

// --- The window ---------------------------------------------------------------------------------

namespace {

// Creation, also the second half of ResetToolBar: 0, or -1 when no stock library loaded.
int BuildToolBar(HWND toolBar) {
  // Stored first, because WM_CREATE arrives before CreateWindow has returned the handle to
  // CreateToolBar, and the page and pattern functions take the parent from here.
  gFrame.toolBarWindow = toolBar;
  // The outline is freed before CurrentTool is overwritten, since the record holds the pointer to
  // it.
  CurveFree(CurrentTool.outline);
  CurrentTool = ToolRecord{};
  for (StockButton& b : gToolBar.stockButtons) b = StockButton{};
  for (MachineButton& m : gToolBar.machineButtons) m = MachineButton{};
  for (HWND& w : gToolBar.toolButtons) w = nullptr;
  for (HWND& w : gToolBar.patternButtons) w = nullptr;
  gToolBar.toolIdCount = 0;
  gToolBar.pressedMachine = gToolBar.pressedTool = gToolBar.pressedPattern = gToolBar.focusedStock = ToolBarButton{};
  CheckFrameCommand(CurrentMachineCommand() == 0 ? 0 : MenuItemOf(CurrentMachineCommand()), false);
  EnableFrameCommand(4400, false);
  EnableFrameCommand(4250, false);
  gToolBar.sizeCombo = gToolBar.angleCombo = nullptr;
  gToolBar.machinesBuilt = false;
  // During WM_CREATE the value -1 makes Windows abandon the window, so CreateWindow returns null
  // and CreateToolBar reports the failure.
  return CreateStockButtons(toolBar) > 0 ? 0 : -1;
}

void TearDownToolBar() {
  FreeStockLibrary();
  DestroyPatternButtons();
  DestroyCombos();
  DestroyToolButtons();
  DestroyMachineButtons();
  DestroyStockButtons();
  FreeFabTools();
  CurveFree(CurrentTool.outline);
  // BuildToolBar frees the outline again when the bar is reset, so the pointer must not keep the
  // released curve.
  CurrentTool.outline = nullptr;
}

void PaintToolBar(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT rc;
  GetClientRect(hwnd, &rc);
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ old = SelectObject(dc, light);
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, rc.right, 0);
  SelectObject(dc, shadow);
  MoveToEx(dc, 0, rc.bottom - 1, nullptr);
  LineTo(dc, rc.right, rc.bottom - 1);
  SelectObject(dc, old);
  DeleteObject(light);
  DeleteObject(shadow);
  EndPaint(hwnd, &ps);
  // A part's first paint builds its buttons.
  if ((gStock.flags & StockSpecified) && !gToolBar.machinesBuilt) BuildPartToolBar(hwnd);
}

}  // namespace

void ResetToolBar(HWND toolBar) {
  // The order matters: BuildToolBar sets the window tables to null, and any buttons still alive
  // would lose their handles.
  TearDownToolBar();
  if (BuildToolBar(toolBar) != 0) {
    // No library loads any more: the frame lives on without a part to start (the boxes said why).
  }
}

int RegisterToolBarClasses(HINSTANCE instance) {
  WNDCLASS wc{};
  wc.lpfnWndProc = ToolBarProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A class background may be a system colour index plus one in place of a brush. Both classes use
  // it, and the status bar's partial paints count on this erased background.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
  wc.lpszClassName = "ToolBar";
  if (!RegisterClass(&wc)) return -1;
  wc.lpfnWndProc = StatusBarProc;
  wc.lpszClassName = "StatusBar";
  if (!RegisterClass(&wc)) return -1;
  return 0;
}

void UnregisterToolBarClasses(HINSTANCE instance) {
  UnregisterClass("ToolBar", instance);
  UnregisterClass("StatusBar", instance);
}

int CreateToolBar(HWND frame) {
  RECT client;
  GetClientRect(frame, &client);
  HWND bar = CreateWindow("ToolBar", "", WS_CHILD | WS_VISIBLE, 0, 0, client.right, kToolBarHeight, frame,
                          reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(0)), GetModuleHandle(nullptr), nullptr);
  if (!bar) {
    // WM_CREATE has already stored a handle by the time creation fails, so it is cleared here.
    gFrame.toolBarWindow = nullptr;
    ShowErrorMessage(15);
    return 0;
  }
  gFrame.toolBarWindow = bar;
  return 1;
}

void SizeToolBar(HWND frame) {
  if (!gFrame.toolBarWindow) return;
  RECT client;
  GetClientRect(frame, &client);
  MoveWindow(gFrame.toolBarWindow, 0, 0, client.right, kToolBarHeight, TRUE);
}

LRESULT ToolBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: return BuildToolBar(hwnd);
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      // A parent receives WM_DESTROY while its children still exist, so teardown can still empty
      // the lists and destroy the buttons.
      TearDownToolBar();
      if (gFrame.toolBarWindow == hwnd) gFrame.toolBarWindow = nullptr;
      return 0;
    case WM_PAINT: PaintToolBar(hwnd); return 0;
    case WM_SETCURSOR:
      if (gToolBarFrame.setHelpContextId) gToolBarFrame.setHelpContextId(kHelpToolBar);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_DRAWITEM: DrawToolBarButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    // Clicks and list notifications from the child controls arrive here; the low word is the
    // control id and the high word the notification code.
    case WM_COMMAND: ToolBarCommand(hwnd, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
