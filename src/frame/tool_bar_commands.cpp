// What the tool bar's buttons and size list do when pressed or chosen, and the presses the menus
// and the part view make through it; the menu check marks follow the pressed machine and pattern.
#include <cstdio>
#include <initializer_list>

#include "document/fabricator.h"
#include "document/pattern.h"
#include "document/rebuild.h"
#include "frame/frame_state.h"
#include "frame/tool_bar.h"
#include "frame/tool_bar_frame_links.h"
#include "frame/tool_bar_internal.h"
#include "kernel/curve3d.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "records/operation_record.h"
#include "settings/store.h"

namespace {

// Carries out what a press or a list choice on the tool bar asks for. ToolBarCommand sorts the
// command ids: a machine press makes that machine's tool buttons and size list, a tool press fills
// CurrentTool and then the lists, and a second press of the same tool lets it go. Menu commands
// and the part view come in through PressButton, which turns them into button messages, so they
// end in the same handlers as a mouse click. The handlers share gToolBar, CurrentTool and the
// frame's prompt mode, and set the prompt mode before ShowPromptText shows its text.
constexpr UINT kStrToolNotFound = 10012;  // "Operation tool record not found."

struct MenuPair {
  UINT button, item;
};
constexpr MenuPair kMenuPairs[] = {{20102, 4105}, {20107, 4110}, {20103, 4115}, {21000, 4305},
                                   {21001, 4310}, {21002, 4315}, {21003, 4320}};

bool IsPatternButton(UINT id) { return id >= kIdPatternSingle && id < kIdPatternSingle + 4; }
bool IsMachineButton(UINT id) { return id == kIdBrake || id == kIdPunch || id == kIdDrill; }
// Guards the size list: ReleaseTool sets toolCode to 0, so a selection arriving without a tool in
// hand fails here and stamps nothing.
bool IsToolCode(UINT id) {
  return id == 20202 || id == 20207 || (id >= 20300 && id <= 20313) || (id >= 20400 && id <= 20406);
}

// Placing ends: the outline the part view shows goes before the tool does (a menu command or a
// key ends it with the cursor still over the view, and nothing else would take the outline away).
void StopPlacing() {
  if (gToolBarFrame.endPlacing) gToolBarFrame.endPlacing();
}

// The null test matters because InvalidateRect with a null window repaints every window on the
// desktop, and a ToolBarButton that was never pressed has none.
void Repaint(HWND window) {
  if (window) InvalidateRect(window, nullptr, FALSE);
}

void FocusTopmostChild() {
  if (HWND child = TopmostMdiChild()) SetFocus(child);
}

void ShowRotation() {
  char text[33];
  // The buffer is pane 3's 32 characters and the NUL; \xB0 is the degree sign, so a rotation of 45
  // shows as "  45.0" followed by it.
  std::snprintf(text, sizeof text, "%6.1lf\xB0", CurrentTool.rotation);
  SetStatusPane(3, text);
}

// The library a stock button stands for: the id it reported when the bar was built.
std::uint32_t LibraryIdOfButton(UINT id) {
  for (const StockButton& b : gToolBar.stockButtons) {
    if (!b.window) break;
    if (static_cast<UINT>(GetDlgCtrlID(b.window)) == id) return b.libraryId;
  }
  // An id with no button in the table is passed on unchanged.
  return id;
}

// The old button is copied before the record is overwritten, since its window has to be repainted
// as released and its menu item unchecked. The pattern choice counts from 0, so 21002 becomes 2.
void PressPattern(UINT id, HWND window) {
  const ToolBarButton old = gToolBar.pressedPattern;
  gToolBar.pressedPattern = ToolBarButton{id, window};
  Repaint(old.window);
  Repaint(window);
  CheckToolBarMenuItem(old.id, id);
  gToolBar.currentPatternCommand = id;
  SetPatternChoice(static_cast<int>(id) - static_cast<int>(kIdPatternSingle));
}

void MachineCommand(HWND toolBar, UINT id, HWND window) {
  // Pressing the machine already in use changes nothing, and placing goes on.
  if (id == CurrentMachineCommand()) return;
  StopPlacing();
  const HWND old = gToolBar.pressedMachine.window;
  gToolBar.pressedMachine = ToolBarButton{id, window};
  Repaint(old);
  Repaint(window);
  // Must come before CurrentMachineCommand() is assigned below, because it still reads the old
  // machine there to uncheck its menu item.
  CheckToolBarMenuItem(CurrentMachineCommand(), id);
  gToolBar.panes[3][0] = '\0';
  CurrentMachineCommand() = id;
  // CreateToolButtons returns the x where the tool buttons end; the size list starts there, and
  // the angle list or the pattern buttons follow 190 further on, past its width of 180.
  const int x = CreateToolButtons(id, gToolBar.machinesEnd);
  DestroyCombos();
  gToolBar.sizeCombo = CreateToolBarCombo(toolBar, kIdSizeCombo, x, -1, 180);
  gToolBar.toolsEnd = x;
  gToolBar.patternX = x + 190;
  ToolBarSetPromptMode(52);
  // Turns the button id into the machine kind: 20102 gives 20098 % 16 = 2 and so 8192, 20107 gives
  // 7 and so 28672. This holds for ids 20100 to 20115 and is the reverse of kIdMachineBase + kind
  // / 4096.
  const std::uint32_t kind = ((id - 4) % 16) * 4096;
  FabricatorMachine machine{};
  char name[33] = "";
  if (GetFabMachine(kind, &machine)) std::snprintf(name, sizeof name, "%.32s", machine.name);
  SetStatusPane(2, name);
  CurrentTool.size.name[0] = '\0';
  CurrentMachineKind() = kind;
  ShowPromptText();
  // Pane 3 was emptied directly in gToolBar.panes and not through SetStatusPane, so it has to be
  // repainted by hand.
  InvalidateStatusPane(3);
}

// Shows the next page of tools. No tool counts as taken afterwards, so the rotation, the size name
// and commands 4400 and 4250 are cleared as in ReleaseTool; TakeTool enables the two commands
// again.
void MoreCommand() {
  DestroyToolButtons();
  PageToolButtons(CurrentMachineCommand(), gToolBar.machinesEnd, 0);
  gToolBar.panes[3][0] = '\0';
  CurrentTool.size.name[0] = '\0';
  ToolBarSetPromptMode(52);
  EnableFrameCommand(4400, false);
  EnableFrameCommand(4250, false);
  ShowPromptText();
  InvalidateStatusPane(3);
}

void ReleaseTool() {
  StopPlacing();
  ToolBarSetPromptMode(52);
  gToolBar.panes[3][0] = '\0';
  CurrentTool.toolCode = 0;
  CurrentTool.size.name[0] = '\0';
  // The lists are emptied and disabled but kept, so the next TakeTool can fill them again; the
  // pattern buttons are destroyed and made anew.
  for (HWND combo : {gToolBar.sizeCombo, gToolBar.angleCombo}) {
    EmptyCombo(combo);
    if (combo) EnableWindow(combo, FALSE);
  }
  DestroyPatternButtons();
  EnableFrameCommand(4400, false);
  EnableFrameCommand(4250, false);
  ShowPromptText();
  CurveFree(CurrentTool.outline);
  // CurrentTool owns its outline; the null keeps a later free or paint from using the freed curve.
  CurrentTool.outline = nullptr;
}

void TakeTool(HWND toolBar, UINT code) {
  SetPatternChoice(0);
  ToolBarSetPromptMode(56);
  const FabricatorTool* tool = nullptr;
  if (!FindFabTool(code, &tool) || !tool) {
    ShowErrorMessage(kStrToolNotFound);
    return;
  }
  // The code and the copied tool must be in CurrentTool before FillToolSizeList, which looks the
  // sizes up by toolCode and words them from the tool. Its last argument 1 stamps the first size
  // into CurrentTool, which also builds the outline and sets the rotation to 0.
  CurrentTool.toolCode = code;
  CurrentTool.tool = *tool;
  FillToolSizeList(gToolBar.sizeCombo, &CurrentTool, nullptr, 1);
  // The angle list and the pattern buttons share the place at patternX, so one goes before the
  // other is made. Each is made only when absent and is kept from one tool to the next of the same
  // sort.
  if (IsBrakeCode(code)) {
    DestroyPatternButtons();
    if (!gToolBar.angleCombo) gToolBar.angleCombo = CreateToolBarCombo(toolBar, kIdAngleCombo, gToolBar.patternX, -1, 90);
    FillBrakeAngleList(gToolBar.angleCombo, code);
  } else {
    if (gToolBar.angleCombo) {
      DestroyWindow(gToolBar.angleCombo);
      gToolBar.angleCombo = nullptr;
    }
    if (!gToolBar.patternButtons[0]) CreatePatternButtons(gToolBar.patternX);
  }
  ShowRotation();
  EnableFrameCommand(4400, true);
  EnableFrameCommand(4250, true);
  ShowPromptText();
}

void ToolCommand(HWND toolBar, UINT id, HWND window) {
  const ToolBarButton old = gToolBar.pressedTool;
  bool released = false;
  // Three cases: no tool pressed takes this one, the same tool again lets it go, and another tool
  // replaces the old one and puts a pattern other than Single back to Single. The record is
  // changed before the repaints, so the buttons draw in their new state.
  if (old.id == 0) {
    gToolBar.pressedTool = ToolBarButton{id, window};
  } else if (old.id == id) {
    gToolBar.pressedTool = ToolBarButton{};
    released = true;
  } else {
    gToolBar.pressedTool = ToolBarButton{id, window};
    Repaint(old.window);
    if (gToolBar.pressedPattern.id != 0 && gToolBar.pressedPattern.id != kIdPatternSingle && gToolBar.patternButtons[0])
      PressPattern(kIdPatternSingle, gToolBar.patternButtons[0]);
  }
  Repaint(window);
  if (released) ReleaseTool();
  else TakeTool(toolBar, id);
  InvalidateStatusPane(3);
}

void SizeComboCommand(HWND combo, UINT notification) {
  switch (notification) {
    case CBN_SELCHANGE:
      if (RefuseWhileRebuilding()) return;
      if (!IsToolCode(CurrentTool.toolCode)) return;
      // Stamping a size sets the rotation to 0, so ShowRotation has to come after it.
      ApplyToolSize(combo, GetComboSelection(combo), &CurrentTool);
      FocusTopmostChild();
      ToolBarSetPromptMode(56);
      ShowPromptText();
      ShowRotation();
      return;
    case CBN_DROPDOWN:
      ToolBarSetPromptMode(53);
      ShowPromptText();
      return;
    case CBN_CLOSEUP:
      // Also reached when the list closes without a choice, so the prompt of the open list is
      // taken back here. Focus moves only if the list still has it, which leaves a click elsewhere
      // alone.
      ToolBarSetPromptMode(56);
      ShowPromptText();
      if (GetFocus() == combo) FocusTopmostChild();
      return;
    default: return;
  }
}

}  // namespace

UINT MenuItemOf(UINT buttonId) {
  for (const MenuPair& p : kMenuPairs)
    if (p.button == buttonId) return p.item;
  return 0;
}

// The old item is unchecked first, so passing the same id twice leaves it checked. From 20102 to
// 20107, item 4105 loses its mark and 4110 gets it; an id without an item, such as 0, is passed
// over.
int CheckToolBarMenuItem(UINT oldId, UINT newId) {
  if (UINT item = MenuItemOf(oldId)) CheckFrameCommand(item, false);
  const UINT item = MenuItemOf(newId);
  if (item == 0) return 0;
  CheckFrameCommand(item, true);
  return 1;
}

UINT GetPatternButtonId() { return gToolBar.pressedPattern.id != 0 ? gToolBar.pressedPattern.id : kIdPatternSingle; }

void ToolBarCommand(HWND toolBar, UINT id, UINT notification, HWND control) {
  // The lists are sorted out before the BN_CLICKED test, as their notifications have codes of
  // their own. A chosen angle needs no handling: GetBrakeAngle reads the list when the angle is
  // wanted.
  if (id == kIdSizeCombo) {
    SizeComboCommand(control, notification);
    return;
  }
  if (id == kIdAngleCombo) return;
  if (notification != BN_CLICKED) return;
  if (RefuseWhileRebuilding()) return;
  if (id >= kIdStock && id < kIdStockButtonFirst + kMaxStockButtons) {
    SelectStock(toolBar, id == kIdStock ? kIdStock : LibraryIdOfButton(id));
  } else if (IsMachineButton(id)) {
    MachineCommand(toolBar, id, control);
  } else if (id == kIdMore) {
    MoreCommand();
  } else if (IsPatternButton(id)) {
    PressPattern(id, control);
  } else {
    // Every id not claimed above is taken for a tool code, so a new kind of button needs its own
    // test before this one.
    ToolCommand(toolBar, id, control);
  }
  FocusTopmostChild();
}

// The order of the four messages is kept either way. Posted, they run after the caller has
// returned, so nothing has changed yet when this function ends; sent, the command is complete on
// return.
void PressButton(HWND button, bool post) {
  HWND toolBar = gFrame.toolBarWindow;
  if (!button || !toolBar) return;
  const WPARAM command = MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(button)), BN_CLICKED);
  const LPARAM from = reinterpret_cast<LPARAM>(button);
  if (post) {
    PostMessage(button, WM_SETFOCUS, 0, 0);
    PostMessage(button, BM_SETSTATE, 1, 0);
    PostMessage(toolBar, WM_COMMAND, command, from);
    PostMessage(button, BM_SETSTATE, 0, 0);
  } else {
    SendMessage(button, WM_SETFOCUS, 0, 0);
    SendMessage(button, BM_SETSTATE, 1, 0);
    SendMessage(toolBar, WM_COMMAND, command, from);
    SendMessage(button, BM_SETSTATE, 0, 0);
  }
}

int PressToolBarButton(UINT menuId) {
  std::uint32_t kind = 0;
  switch (menuId) {
    case 4105: kind = MachineBrake; break;
    case 4110: kind = MachineDrill; break;
    case 4115: kind = MachinePunch; break;
    case 4305:
    case 4310:
    case 4315:
    case 4320: {
      // The pattern items are 5 apart, so 4315 gives index 2. The entry is null while no pattern
      // buttons exist, as with a brake tool.
      HWND button = gToolBar.patternButtons[(menuId - 4305) / 5];
      if (!button) return 0;
      PressButton(button, true);
      return 1;
    }
    default: return 0;
  }
  for (const MachineButton& m : gToolBar.machineButtons) {
    if (!m.window) break;
    if (m.kind == kind) {
      PressButton(m.window, true);
      return 1;
    }
  }
  return 0;
}

void DeselectTool() {
  if (RefuseWhileRebuilding()) return;
  // Pressing the pressed button again makes ToolCommand release the tool, but only once the posted
  // messages are handled; the code is therefore cleared at once below.
  if (gToolBar.pressedTool.window) PressButton(gToolBar.pressedTool.window, true);
  CurrentTool.toolCode = 0;
}

int SelectMachineForTool(const ToolRecord* tool) {
  if (!tool) return 0;
  std::uint32_t kind = tool->machineKind & MachineKindMask;
  // Every kind other than brake and drill is worked on the punch. The result 1 means a press was
  // asked for; CurrentMachineKind changes only when the posted command runs.
  if (kind != MachineBrake && kind != MachineDrill) kind = MachinePunch;
  if (kind == CurrentMachineKind()) return 0;
  PressToolBarButton(kind == MachineBrake ? 4105 : kind == MachineDrill ? 4110 : 4115);
  return 1;
}
