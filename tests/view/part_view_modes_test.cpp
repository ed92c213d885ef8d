// The part view's interaction modes driven by messages: what a press, a move, a release, a double
// click, a right click and the keys do in each mode, as one table, and the placing keys' details.
#include <functional>

#include "part_view_fixture.h"

namespace {

using PartViewModes = PartViewTest;

struct ModeCase {
  const char* name;
  int mode;                      // the mode before the message
  std::function<void(PartViewTest&)> arrange;  // may be empty
  UINT message;
  WPARAM wParam;
  POINT at;                      // client point of a mouse message; x is the key of a key message
  int expectMode;
  std::function<void(PartViewTest&)> check;    // may be empty
};

// Client points: outside the blank, on the blank away from the hole, and the hole's marker.
constexpr POINT kOutside = {10, 10}, kOnStock = {600, 300};

bool Selected(const OperationRecord* op) { return IsOperationRecordSelected(op); }

TEST_F(PartViewModes, EachMessageDoesWhatItsModeSays) {
  const POINT hole = HoleCentre();
  auto selectHole = [](PartViewTest& t) {
    t.Mouse(WM_LBUTTONDOWN, t.HoleCentre());
    t.Mouse(WM_LBUTTONUP, t.HoleCentre());
  };
  const std::vector<ModeCase> cases = {
      // Hover in the select modes follows what lies under the cursor.
      {"move over nothing", kModeModifyOperation, nullptr, WM_MOUSEMOVE, 0, kOutside, kModeSelect,
       [](PartViewTest&) { EXPECT_EQ(gPartView.currentCursor, LoadCursor(nullptr, IDC_ARROW)); }},
      {"move over the hole", kModeSelect, nullptr, WM_MOUSEMOVE, 0, hole, kModeModifyOperation,
       [](PartViewTest& t) {
         EXPECT_EQ(gPartView.currentCursor, LoadCursor(nullptr, IDC_SIZENESW));
         EXPECT_EQ(OperationOf(gOps.hover), t.hole_);
         EXPECT_EQ(gPartView.savedMode, kModeSelect);
       }},
      {"move over the stock", kModeSelect, nullptr, WM_MOUSEMOVE, 0, kOnStock, kModeModifyStock, nullptr},
      // Presses in the select modes select.
      {"press on the hole", kModeModifyOperation, nullptr, WM_LBUTTONDOWN, 0, hole, kModeModifyOperation,
       [](PartViewTest& t) {
         EXPECT_EQ(OperationOf(gOps.selected), t.hole_);
         EXPECT_TRUE(Selected(t.hole_));
         EXPECT_EQ(gPartView.buttonDown, 1);
       }},
      {"Ctrl press on the selected hole takes it out", kModeModifyOperation, selectHole, WM_LBUTTONDOWN, MK_CONTROL,
       hole, kModeModifyOperation,
       [](PartViewTest& t) {
         EXPECT_FALSE(Selected(t.hole_));
         EXPECT_EQ(gOps.selected, nullptr);
       }},
      {"press on the stock", kModeModifyStock, selectHole, WM_LBUTTONDOWN, 0, kOnStock, kModeModifyStock,
       [](PartViewTest& t) {
         EXPECT_EQ(gOps.selected, kStockNode);
         EXPECT_FALSE(Selected(t.hole_));
       }},
      {"press on nothing", kModeSelect, selectHole, WM_LBUTTONDOWN, 0, kOutside, kModeSelect,
       [](PartViewTest&) {
         EXPECT_EQ(gOps.selected, nullptr);
         EXPECT_EQ(CountSelectedOperations(), 0);
       }},
      {"Ctrl press on nothing changes nothing", kModeSelect, selectHole, WM_LBUTTONDOWN, MK_CONTROL, kOutside,
       kModeSelect, [](PartViewTest& t) { EXPECT_TRUE(Selected(t.hole_)); }},
      // A left drag from empty space with nothing selected opens a selection window.
      {"drag from nothing", kModeSelect,
       [](PartViewTest& t) { t.Mouse(WM_LBUTTONDOWN, kOutside); }, WM_MOUSEMOVE, MK_LBUTTON, {300, 400},
       kModeSelectWindow, [](PartViewTest&) { EXPECT_TRUE(gPartView.band.active); }},
      {"release of a selection window", kModeSelect,
       [](PartViewTest& t) {
         t.Mouse(WM_LBUTTONDOWN, kOutside);
         t.Mouse(WM_MOUSEMOVE, {20, 20}, MK_LBUTTON);  // the window starts at the first move
         t.Mouse(WM_MOUSEMOVE, {300, 400}, MK_LBUTTON);
       },
       WM_LBUTTONUP, 0, {300, 400}, kModeModifyStock,
       [](PartViewTest& t) {
         EXPECT_TRUE(Selected(t.hole_)) << "the hole's marker lies inside the window";
         EXPECT_FALSE(gPartView.band.active);
       }},
      {"double click on the hole", kModeModifyOperation, nullptr, WM_LBUTTONDBLCLK, 0, hole, kModeModifyOperation,
       [](PartViewTest& t) { EXPECT_EQ(OperationOf(gOps.selected), t.hole_); }},
      {"double click in placing does nothing", kModePlace, nullptr, WM_LBUTTONDBLCLK, 0, hole, kModePlace,
       [](PartViewTest&) { EXPECT_EQ(gOps.selected, nullptr); }},
      // The zoom window: the press anchors the band, the release zooms to it and the mode returns.
      {"zoom window press", kModeZoomWindow, nullptr, WM_LBUTTONDOWN, 0, {200, 150}, kModeZoomWindow,
       [](PartViewTest&) { EXPECT_EQ(GetCursor(), LoadCursor(GetModuleHandle(nullptr), MAKEINTRESOURCE(139))); }},
      {"zoom window release", kModeZoomWindow,
       [](PartViewTest& t) {
         gPartView.savedMode = kModeSelect;
         t.Mouse(WM_LBUTTONDOWN, {200, 150});
         t.Mouse(WM_MOUSEMOVE, {600, 450}, MK_LBUTTON);
       },
       WM_LBUTTONUP, 0, {600, 450}, kModeSelect,
       [](PartViewTest&) { EXPECT_NEAR(gView.zoom, 2.0, 1e-9) << "half the width of the client"; }},
      {"release in a context menu", kModeContextMenu,
       [](PartViewTest& t) {
         gPartView.savedMode = kModeModifyOperation;
         t.Mouse(WM_LBUTTONDOWN, kOutside);
       },
       WM_LBUTTONUP, 0, kOutside, kModeModifyOperation, nullptr},
      {"release without its press does nothing", kModeContextMenu, nullptr, WM_LBUTTONUP, 0, kOutside,
       kModeContextMenu, nullptr},
      // Right clicks while placing turn the tool.
      {"right click while placing", kModePlace, [](PartViewTest& t) { t.ChooseCurrentTool(170); }, WM_RBUTTONDOWN, 0,
       hole, kModePlace,
       [](PartViewTest& t) {
         EXPECT_DOUBLE_EQ(CurrentTool.rotation, -160.0) << "170 + 30 wraps into (-180, 180]";
         EXPECT_EQ(t.frame_.panes[3], "Rot: -160.0\xB0");
       }},
      {"Ctrl right click while placing", kModePlace, [](PartViewTest& t) { t.ChooseCurrentTool(10); }, WM_RBUTTONDOWN,
       MK_CONTROL, hole, kModePlace, [](PartViewTest&) { EXPECT_DOUBLE_EQ(CurrentTool.rotation, 15.0); }},
      {"right click with the direction flag set", kModePlace,
       [](PartViewTest& t) {
         t.ChooseCurrentTool(-150);
         gPartView.rotationDirection = 1;
       },
       WM_RBUTTONDBLCLK, 0, hole, kModePlace,
       [](PartViewTest&) { EXPECT_DOUBLE_EQ(CurrentTool.rotation, 180.0) << "-150 - 30 is the half turn"; }},
      {"right click on the stock", kModeModifyStock, nullptr, WM_RBUTTONDOWN, 0, kOnStock, kModeModifyStock,
       [](PartViewTest&) { EXPECT_EQ(gPartView.currentCursor, LoadCursor(nullptr, IDC_ARROW)); }},
      // Keys.
      {"Page Up zooms in", kModeSelect, nullptr, WM_KEYDOWN, 0, {VK_PRIOR, 0}, kModeSelect,
       [](PartViewTest&) { EXPECT_NEAR(gView.zoom, gView.minorStep, 1e-9); }},
      {"Page Down at the smallest zoom beeps", kModeSelect, [](PartViewTest&) { gView.zoom = gView.minZoom; },
       WM_KEYDOWN, 0, {VK_NEXT, 0}, kModeSelect,
       [](PartViewTest&) {
         ASSERT_FALSE(MessageBoxLog().empty());
         EXPECT_TRUE(MessageBoxLog().back().beep);
         EXPECT_EQ(MessageBoxLog().back().type, MB_ICONEXCLAMATION);
       }},
      {"Right arrow scrolls a line", kModeSelect, nullptr, WM_KEYDOWN, 0, {VK_RIGHT, 0}, kModeSelect,
       [](PartViewTest&) { EXPECT_EQ(gView.bars[kBarHorz].pos, 3550) << "one line is 5 percent of the page"; }},
      {"Escape clears the selection", kModeModifyDimension, selectHole, WM_KEYDOWN, 0, {VK_ESCAPE, 0},
       kModeModifyOperation,
       [](PartViewTest& t) {
         EXPECT_FALSE(Selected(t.hole_));
         EXPECT_EQ(gOps.selected, nullptr);
       }},
      {"a repeated Escape does nothing", kModeModifyOperation, selectHole, WM_KEYDOWN, 1, {VK_ESCAPE, 0},
       kModeModifyOperation, [](PartViewTest& t) { EXPECT_TRUE(Selected(t.hole_)); }},
      {"Space steps the datum while placing", kModePlace,
       [](PartViewTest& t) {
         t.ChooseCurrentTool();
         CurrentTool.size.datumA[0] = 2500;
       },
       WM_KEYDOWN, 0, {VK_SPACE, 0}, kModePlace,
       [](PartViewTest&) { EXPECT_EQ(CurrentTool.size.datumInUse, 1u); }},
      // Focus and menus carry the steady mode.
      {"focus lost in a select mode saves it", kModeModifyStock, nullptr, WM_KILLFOCUS, 0, {0, 0}, kModeModifyStock,
       [](PartViewTest&) { EXPECT_EQ(gPartView.savedMode, kModeModifyStock); }},
      {"a menu opening", kModeModifyOperation, nullptr, WM_INITMENU, 0, {0, 0}, kModeContextMenu,
       [](PartViewTest&) { EXPECT_EQ(gPartView.savedMode, kModeModifyOperation); }},
      {"a menu command", kModeContextMenu, [](PartViewTest&) { gPartView.savedMode = kModeModifyStock; }, WM_COMMAND,
       0, {0, 0}, kModeModifyStock, nullptr},
      {"zoom window request", kModeSelect, nullptr, kMsgZoomWindow, 0, {0, 0}, kModeZoomWindow,
       [](PartViewTest&) {
         EXPECT_EQ(gPartView.savedMode, kModeSelect);
         EXPECT_EQ(gPartView.currentCursor, LoadCursor(GetModuleHandle(nullptr), MAKEINTRESOURCE(139)));
       }},
      // The other modes.
      {"press without a machine", kModeNoMachine, [](PartViewTest&) { ShowViewCursor(nullptr); }, WM_LBUTTONDOWN, 0,
       hole, kModeNoMachine,
       [](PartViewTest&) {
         EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
         EXPECT_EQ(gOps.selected, nullptr) << "nothing is selected without a machine";
       }},
      {"move while the size list is open", kModeToolSize, [](PartViewTest&) { ShowViewCursor(nullptr); }, WM_MOUSEMOVE,
       0, hole, kModeToolSize, [](PartViewTest&) { EXPECT_EQ(GetCursor(), nullptr) << "nothing changes"; }},
      {"paint after the view changed while placing", kModeViewChanged,
       [](PartViewTest& t) { InvalidateRect(t.view_, nullptr, FALSE); }, WM_PAINT, 0, {0, 0}, kModePlace,
       [](PartViewTest&) {
         EXPECT_NE(CurrentTool.outline, nullptr) << "the outline is rebuilt for the new view";
         EXPECT_EQ(gPartView.savedMode, kModePlace);
       }},
      {"paint during a rebuild keeps its mode", kModeRebuilding,
       [](PartViewTest& t) { InvalidateRect(t.view_, nullptr, FALSE); }, WM_PAINT, 0, {0, 0}, kModeRebuilding, nullptr},
      {"focus during a rebuild shows the wait cursor", kModeRebuilding, nullptr, WM_SETFOCUS, 0, {0, 0},
       kModeRebuilding, [](PartViewTest&) { EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT)); }},
      {"hover from a dimension-arrow mode", kModeDimensionArrow, nullptr, WM_MOUSEMOVE, 0, kOnStock, kModeModifyStock,
       nullptr},
      {"right click while pasting leaves the current tool", kModePlacePaste,
       [](PartViewTest& t) { t.ChooseCurrentTool(10); }, WM_RBUTTONDOWN, 0, hole, kModePlacePaste,
       [](PartViewTest&) { EXPECT_DOUBLE_EQ(CurrentTool.rotation, 10.0); }},
      {"release while pasting keeps pasting", kModePlacePaste,
       [](PartViewTest& t) {
         gPartView.extentLock = 1;
         t.Mouse(WM_LBUTTONDOWN, {400, 300});
       },
       WM_LBUTTONUP, 0, {400, 300}, kModePlacePaste,
       [](PartViewTest&) {
         EXPECT_EQ(gPartView.savedMode, kModePlacePaste);
         EXPECT_EQ(gPartView.extentLock, 0) << "the extent lock ends with the drag";
       }},
      {"release while placing keeps placing", kModePlace,
       [](PartViewTest& t) {
         gPartView.extentLock = 1;
         t.Mouse(WM_LBUTTONDOWN, {400, 300});
       },
       WM_LBUTTONUP, 0, {400, 300}, kModePlace,
       [](PartViewTest&) {
         EXPECT_EQ(gPartView.savedMode, kModePlace);
         EXPECT_EQ(gPartView.extentLock, 0);
       }},
      // Last: it takes the hole away.
      {"Delete removes the selected hole", kModeModifyOperation, selectHole, WM_KEYDOWN, 0, {VK_DELETE, 0},
       kModeSelect,  // the repaint after the deletion returns to the steady mode
       [](PartViewTest&) { EXPECT_EQ(ListCount(OperationList), 0); }},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the rendered part, nothing selected, no zoom, the button up.
    ClearSelection();
    HighlightOperation(gPartView.windowDc, nullptr, 1, 1, 0);
    gOps.selected = nullptr;
    ZoomToWindow(view_, nullptr);
    gView.previous.valid = 0;
    InitViewScrollBars(view_);
    RefreshPartImage(1, 1);
    ChooseCurrentTool();
    gPartView.buttonDown = 0;
    gPartView.rotationDirection = 0;
    gPartView.savedMode = kModeSelect;
    FreeCursor();
    ResetMessageBoxesForTest();
    SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
    frame_.mode = c.mode;
    if (c.arrange) c.arrange(*this);
    if (c.message == WM_KEYDOWN || c.message == WM_KEYUP)
      Key(c.message, c.at.x, c.wParam != 0);
    else if (c.message >= WM_MOUSEFIRST && c.message <= WM_MOUSELAST)
      Mouse(c.message, c.at, c.wParam);
    else
      Send(c.message, c.wParam, 0);
    EXPECT_EQ(frame_.mode, c.expectMode);
    if (c.check) c.check(*this);
    Mouse(WM_LBUTTONUP, kOutside);  // a press of the case ends
  }
}

TEST_F(PartViewModes, ThePromptFollowsTheModeAndModesWithoutTextShowNone) {
  frame_.mode = kModeModifyOperation;
  Mouse(WM_MOUSEMOVE, kOutside);
  EXPECT_EQ(frame_.panes[0], "Select a tool.");
  Mouse(WM_MOUSEMOVE, HoleCentre());
  EXPECT_EQ(frame_.panes[0], "Modify the operation.");
  SetPartViewMode(kModeZoomWindow);
  EXPECT_EQ(frame_.panes[0], "");
  SetPartViewMode(kModeEditDimension);
  EXPECT_EQ(frame_.panes[0], "Edit the dimension.  Press <esc> to abort.");
}

// Space never selects a datum whose offsets are both zero; a brake ignores it.
TEST_F(PartViewModes, SpaceStepsTheDatumOverTheOnesThatExist) {
  struct Case {
    const char* name;
    std::int32_t a, b;  // datum A's x offset, datum B's y offset (0: that datum is empty)
    bool brake;
    std::vector<std::uint32_t> steps;  // datum in use after each press
  };
  const Case cases[] = {
      {"both datums", 1000, 2000, false, {1, 2, 0, 1}},
      {"datum A only", 1000, 0, false, {1, 0, 1}},
      {"datum B only: A empty never reaches B", 0, 2000, false, {0, 0}},
      {"neither", 0, 0, false, {0, 0}},
      {"a brake", 1000, 2000, true, {0, 0}},
  };
  frame_.mode = kModePlace;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChooseCurrentTool();
    if (c.brake) CurrentTool.machineKind = MachineBrake;
    CurrentTool.size.datumA[0] = c.a;
    CurrentTool.size.datumB[1] = c.b;
    for (std::uint32_t expected : c.steps) {
      Key(WM_KEYDOWN, VK_SPACE);
      Key(WM_KEYUP, VK_SPACE);
      EXPECT_EQ(CurrentTool.size.datumInUse, expected);
    }
    Key(WM_KEYDOWN, VK_SPACE, true);  // a held key's repeat steps nothing
    EXPECT_EQ(CurrentTool.size.datumInUse, c.steps.back());
  }
}

// Shift mirrors the tool to the other side of the sheet while held; the snap plane follows.
TEST_F(PartViewModes, ShiftWhilePlacingMirrorsTheToolUntilReleased) {
  frame_.mode = kModePlace;
  ChooseCurrentTool(30);
  ASSERT_TRUE(Near3(CurrentTool.direction, {0, 0, -1}, 1e-12)) << "the top view places from above";
  Key(WM_KEYDOWN, VK_SHIFT);
  EXPECT_EQ(gPartView.shiftMirror, 1);
  EXPECT_TRUE(Near3(CurrentTool.direction, {0, 0, 1}, 1e-12));
  EXPECT_DOUBLE_EQ(CurrentTool.rotation, -30.0);
  EXPECT_NE(CurrentTool.outline, nullptr);
  EXPECT_EQ(frame_.panes[3], "Rot:  -30.0\xB0");
  Key(WM_KEYUP, VK_SHIFT);
  EXPECT_EQ(gPartView.shiftMirror, 0);
  EXPECT_TRUE(Near3(CurrentTool.direction, {0, 0, -1}, 1e-12));
  EXPECT_DOUBLE_EQ(CurrentTool.rotation, 30.0);
  // Released outside the view: the next move without Shift undoes the mirror.
  Key(WM_KEYDOWN, VK_SHIFT);
  gPartView.savedMode = kModePlace;
  Mouse(WM_MOUSEMOVE, {400, 300}, 0);
  EXPECT_EQ(gPartView.shiftMirror, 0);
  EXPECT_DOUBLE_EQ(CurrentTool.rotation, 30.0);
  // A half turn keeps its sign.
  ChooseCurrentTool(180);
  Key(WM_KEYDOWN, VK_SHIFT);
  EXPECT_DOUBLE_EQ(CurrentTool.rotation, 180.0);
  Key(WM_KEYUP, VK_SHIFT);
}

// Ctrl while placing shows the rotate cursor; its release turns the rotation direction round.
TEST_F(PartViewModes, CtrlWhilePlacingShowsTheRotateCursorAndItsReleaseTurnsTheDirection) {
  frame_.mode = kModePlace;
  ChooseCurrentTool();
  HCURSOR before = LoadCursor(GetModuleHandle(nullptr), MAKEINTRESOURCE(144));
  ShowViewCursor(before);
  HINSTANCE program = GetModuleHandle(nullptr);
  Key(WM_KEYDOWN, VK_CONTROL);
  EXPECT_EQ(GetCursor(), LoadCursor(program, MAKEINTRESOURCE(104))) << "direction equals the mirror flag";
  Key(WM_KEYUP, VK_CONTROL);
  EXPECT_EQ(gPartView.rotationDirection, 1);
  EXPECT_EQ(GetCursor(), before);
  Key(WM_KEYDOWN, VK_CONTROL);
  EXPECT_EQ(GetCursor(), LoadCursor(program, MAKEINTRESOURCE(105)));
  Key(WM_KEYUP, VK_CONTROL);
  EXPECT_EQ(gPartView.rotationDirection, 0);
}

}  // namespace
