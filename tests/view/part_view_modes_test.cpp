// The part view's interaction modes driven by messages: what a press, a move, a release, a double
// click, a right click and the keys do in each mode, as one table, and the placing keys' details.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "part_view_fixture.h"

namespace {

using PartViewModes = PartViewTest;

struct ModeCase {
  const char* name;
  // Written straight into the frame, not through SetPartViewMode, so the view sees the mode
  // without having gone through a change to it.
  int mode;                      // the mode before the message
  std::function<void(PartViewTest&)> arrange;  // may be empty
  UINT message;
  // The button and Ctrl mask of a mouse message. For a key message any nonzero value means a
  // repeat of a held key; for the rest it is passed on as it is.
  WPARAM wParam;
  POINT at;                      // client point of a mouse message; x is the key of a key message
  // Compared right after the message, before the loop's closing release can change the mode again.
  int expectMode;
  std::function<void(PartViewTest&)> check;    // may be empty
};

// Client points: outside the blank, on the blank away from the hole, and the hole's marker.
constexpr POINT kOutside = {10, 10}, kOnStock = {600, 300};

// The selection is kept both as a state of each operation, asked for here, and as the current node
// in gOps.selected. Rows that clear a selection check the two apart, because one could be cleared
// without the other.
bool Selected(const OperationRecord* op) { return IsOperationRecordSelected(op); }

// The dialogs a case opened, by template name; each is answered with Cancel.
std::vector<std::string> gOpened;
// Calls with a nonzero round are ignored, so they neither add a name nor press a button. The loop
// empties gOpened before arrange, so an empty list in a check means that nothing in the whole row
// opened a dialog.
void CancelEveryDialog(const DialogCall& c, void*) {
  if (c.round != 0) return;
  gOpened.push_back(c.name);
  TestPressButton(c.dialog, IDCANCEL);
}
// Modify Operation opened once on the hole, and Cancel left its place and name as they were.
void ExpectModifyCancelledOnTheHole(const PartViewTest& t, const PlacementRecord& before) {
  // Comparing the whole list also fails on a second dialog or a different one. A failed ASSERT
  // leaves just this helper; the loop goes on with the next row.
  ASSERT_EQ(gOpened, std::vector<std::string>{"Modify_Op"});
  EXPECT_EQ(OperationOf(gOps.selected), t.hole_);
  // A bytewise compare of the whole record, so a change to any field counts, not just to the
  // position.
  EXPECT_EQ(std::memcmp(t.hole_->placement, &before, sizeof before), 0);
}

TEST_F(PartViewModes, EachMessageDoesWhatItsModeSays) {
  // Taken once in the unzoomed view. It stays the right pixel for each row because the loop undoes
  // zoom and scrolling before the row runs.
  const POINT hole = HoleCentre();
  // A copy by value from before the first row, so the Modify Operation rows also notice a
  // placement changed by a row ahead of them.
  const PlacementRecord holeBefore = *hole_->placement;
  // Selects through the view's own handlers, so both forms of the selection are set as in real
  // use. The release is part of it: without it the row's press would arrive while the button is
  // still down.
  auto selectHole = [](PartViewTest& t) {
    t.Mouse(WM_LBUTTONDOWN, t.HoleCentre());
    t.Mouse(WM_LBUTTONUP, t.HoleCentre());
  };
  // The loop restores view and selection state but not the model, so a row that removes an
  // operation has to stay at the end. The Delete row can still read hole_->operationId afterwards
  // because the record passes to the undo entry, which TearDown clears.
  const std::vector<ModeCase> cases = {
      // Hover in the select modes follows what lies under the cursor.
      {"move over nothing", kPromptModifyOperation, nullptr, WM_MOUSEMOVE, 0, kOutside, kPromptSelect,
       [](PartViewTest&) { EXPECT_EQ(gPartView.currentCursor, LoadCursor(nullptr, IDC_ARROW)); }},
      {"move over the hole", kPromptSelect, nullptr, WM_MOUSEMOVE, 0, hole, kPromptModifyOperation,
       [](PartViewTest& t) {
         EXPECT_EQ(gPartView.currentCursor, LoadCursor(nullptr, IDC_SIZENESW));
         EXPECT_EQ(OperationOf(gOps.hover), t.hole_);
         // Hovering changes the current mode to modify operation but leaves the saved steady mode
         // at select.
         EXPECT_EQ(gPartView.savedMode, kPromptSelect);
       }},
      {"move over the stock", kPromptSelect, nullptr, WM_MOUSEMOVE, 0, kOnStock, kPromptModifyStock, nullptr},
      // Presses in the select modes select.
      {"press on the hole", kPromptModifyOperation, nullptr, WM_LBUTTONDOWN, 0, hole, kPromptModifyOperation,
       [](PartViewTest& t) {
         // The press sets the current node and the operation's own selected state, and marks the
         // button as down. The last can be seen here because the closing release comes after the
         // check.
         EXPECT_EQ(OperationOf(gOps.selected), t.hole_);
         EXPECT_TRUE(Selected(t.hole_));
         EXPECT_EQ(gPartView.buttonDown, 1);
       }},
      {"Ctrl press on the selected hole takes it out", kPromptModifyOperation, selectHole, WM_LBUTTONDOWN, MK_CONTROL,
       hole, kPromptModifyOperation,
       [](PartViewTest& t) {
         EXPECT_FALSE(Selected(t.hole_));
         EXPECT_EQ(gOps.selected, nullptr);
       }},
      {"press on the stock", kPromptModifyStock, selectHole, WM_LBUTTONDOWN, 0, kOnStock, kPromptModifyStock,
       [](PartViewTest& t) {
         // The stock has a node value of its own, distinct from the null that means nothing is
         // selected. Choosing it drops the hole from the selection.
         EXPECT_EQ(gOps.selected, kStockNode);
         EXPECT_FALSE(Selected(t.hole_));
       }},
      {"press on nothing", kPromptSelect, selectHole, WM_LBUTTONDOWN, 0, kOutside, kPromptSelect,
       [](PartViewTest&) {
         // A plain press on empty space clears everything, while the same press with Ctrl in the
         // next row must keep the selection.
         EXPECT_EQ(gOps.selected, nullptr);
         EXPECT_EQ(CountSelectedOperations(), 0);
       }},
      {"Ctrl press on nothing changes nothing", kPromptSelect, selectHole, WM_LBUTTONDOWN, MK_CONTROL, kOutside,
       kPromptSelect, [](PartViewTest& t) { EXPECT_TRUE(Selected(t.hole_)); }},
      // A left drag from empty space with nothing selected opens a selection window.
      {"drag from nothing", kPromptSelect,
       [](PartViewTest& t) { t.Mouse(WM_LBUTTONDOWN, kOutside); }, WM_MOUSEMOVE, MK_LBUTTON, {300, 400},
       kPromptSelectWindow, [](PartViewTest&) { EXPECT_TRUE(gPartView.band.active); }},
      {"release of a selection window", kPromptSelect,
       [](PartViewTest& t) {
         t.Mouse(WM_LBUTTONDOWN, kOutside);
         t.Mouse(WM_MOUSEMOVE, {20, 20}, MK_LBUTTON);  // the window starts at the first move
         t.Mouse(WM_MOUSEMOVE, {300, 400}, MK_LBUTTON);
       },
       WM_LBUTTONUP, 0, {300, 400}, kPromptModifyStock,
       [](PartViewTest& t) {
         EXPECT_TRUE(Selected(t.hole_)) << "the hole's marker lies inside the window";
         EXPECT_FALSE(gPartView.band.active);
       }},
      {"double click on the hole opens Modify Operation on it", kPromptModifyOperation, nullptr, WM_LBUTTONDBLCLK, 0,
       hole, kPromptModifyOperation,  // the focus comes back to the view in this mode: it stays
       [&](PartViewTest& t) { ExpectModifyCancelledOnTheHole(t, holeBefore); }},
      {"double click over nothing opens nothing", kPromptSelect, nullptr, WM_LBUTTONDBLCLK, 0, kOutside, kPromptSelect,
       [](PartViewTest&) { EXPECT_TRUE(gOpened.empty()); }},
      {"double click in placing does nothing", kPromptPositionOperation, nullptr, WM_LBUTTONDBLCLK, 0, hole, kPromptPositionOperation,
       [](PartViewTest&) {
         // The press is on the hole, which would select it in a select mode; while placing, the
         // point under the cursor is a position and not a pick.
         EXPECT_EQ(gOps.selected, nullptr);
         EXPECT_TRUE(gOpened.empty());
       }},
      // The zoom window: the press anchors the band, the release zooms to it and the mode returns.
      {"zoom window press", kPromptZoomWindow, nullptr, WM_LBUTTONDOWN, 0, {200, 150}, kPromptZoomWindow,
       [](PartViewTest&) { EXPECT_EQ(GetCursor(), LoadCursor(GetModuleHandle(nullptr), MAKEINTRESOURCE(139))); }},
      {"zoom window release", kPromptZoomWindow,
       [](PartViewTest& t) {
         // The release returns to savedMode. The band runs from 200 to 600 and from 150 to 450,
         // that is 400 x 300 of the 800 x 600 client, so both directions give a zoom of 2.
         gPartView.savedMode = kPromptSelect;
         t.Mouse(WM_LBUTTONDOWN, {200, 150});
         t.Mouse(WM_MOUSEMOVE, {600, 450}, MK_LBUTTON);
       },
       WM_LBUTTONUP, 0, {600, 450}, kPromptSelect,
       [](PartViewTest&) { EXPECT_NEAR(gView.zoom, 2.0, 1e-9) << "half the width of the client"; }},
      {"release in a context menu", kPromptContextMenu,
       [](PartViewTest& t) {
         // Different from the select mode the loop stores, so the expected mode can only come from
         // savedMode. The press is needed too: the next row shows that a release alone changes
         // nothing.
         gPartView.savedMode = kPromptModifyOperation;
         t.Mouse(WM_LBUTTONDOWN, kOutside);
       },
       WM_LBUTTONUP, 0, kOutside, kPromptModifyOperation, nullptr},
      {"release without its press does nothing", kPromptContextMenu, nullptr, WM_LBUTTONUP, 0, kOutside,
       kPromptContextMenu, nullptr},
      // Right clicks while placing turn the tool.
      {"right click while placing", kPromptPositionOperation, [](PartViewTest& t) { t.ChooseCurrentTool(170); }, WM_RBUTTONDOWN, 0,
       hole, kPromptPositionOperation,
       [](PartViewTest& t) {
         EXPECT_DOUBLE_EQ(CurrentTool.rotation, -160.0) << "170 + 30 wraps into (-180, 180]";
         // The angle takes six places with one decimal: -160.0 fills them, while -30.0 in the
         // Shift test gets a leading space. The last byte is the degree sign in the Windows Latin
         // code page.
         EXPECT_EQ(gHeadless.panes[3], "Rot: -160.0\xB0");
       }},
      {"Ctrl right click while placing", kPromptPositionOperation, [](PartViewTest& t) { t.ChooseCurrentTool(10); }, WM_RBUTTONDOWN,
       MK_CONTROL, hole, kPromptPositionOperation, [](PartViewTest&) { EXPECT_DOUBLE_EQ(CurrentTool.rotation, 15.0); }},
      {"right click with the direction flag set", kPromptPositionOperation,
       [](PartViewTest& t) {
         // With the flag set the step is subtracted: -150 - 30 = -180, which lies just outside
         // (-180, 180] and is stored as 180. The view class has CS_DBLCLKS, so a quick second
         // right click arrives as WM_RBUTTONDBLCLK and has to turn the tool as well.
         t.ChooseCurrentTool(-150);
         gPartView.rotationDirection = 1;
       },
       WM_RBUTTONDBLCLK, 0, hole, kPromptPositionOperation,
       [](PartViewTest&) { EXPECT_DOUBLE_EQ(CurrentTool.rotation, 180.0) << "-150 - 30 is the half turn"; }},
      {"right click on the stock", kPromptModifyStock, nullptr, WM_RBUTTONDOWN, 0, kOnStock, kPromptModifyStock,
       [](PartViewTest&) { EXPECT_EQ(gPartView.currentCursor, LoadCursor(nullptr, IDC_ARROW)); }},
      // Keys.
      {"Page Up zooms in", kPromptSelect, nullptr, WM_KEYDOWN, 0, {VK_PRIOR, 0}, kPromptSelect,
       [](PartViewTest&) { EXPECT_NEAR(gView.zoom, gView.minorStep, 1e-9); }},
      {"Page Down at the smallest zoom beeps", kPromptSelect, [](PartViewTest&) { gView.zoom = gView.minZoom; },
       WM_KEYDOWN, 0, {VK_NEXT, 0}, kPromptSelect,
       [](PartViewTest&) {
         // An ASSERT because back() on an empty log is undefined.
         ASSERT_FALSE(MessageBoxLog().empty());
         EXPECT_TRUE(MessageBoxLog().back().beep);
         EXPECT_EQ(MessageBoxLog().back().type, MB_ICONEXCLAMATION);
       }},
      {"Right arrow scrolls a line", kPromptSelect, nullptr, WM_KEYDOWN, 0, {VK_RIGHT, 0}, kPromptSelect,
       [](PartViewTest&) { EXPECT_EQ(gView.bars[kBarHorz].pos, 3550) << "one line is 5 percent of the page"; }},
      {"Escape clears the selection", kPromptModifyDimension, selectHole, WM_KEYDOWN, 0, {VK_ESCAPE, 0},
       kPromptModifyOperation,
       [](PartViewTest& t) {
         EXPECT_FALSE(Selected(t.hole_));
         EXPECT_EQ(gOps.selected, nullptr);
       }},
      {"Enter opens Modify Operation on the selected hole", kPromptModifyOperation, selectHole, WM_KEYDOWN, 0,
       {VK_RETURN, 0}, kPromptModifyOperation, [&](PartViewTest& t) { ExpectModifyCancelledOnTheHole(t, holeBefore); }},
      {"a repeated Enter opens nothing", kPromptModifyOperation, selectHole, WM_KEYDOWN, 1, {VK_RETURN, 0},
       kPromptModifyOperation, [](PartViewTest&) { EXPECT_TRUE(gOpened.empty()); }},
      {"Enter with nothing selected opens nothing", kPromptSelect, nullptr, WM_KEYDOWN, 0, {VK_RETURN, 0}, kPromptSelect,
       [](PartViewTest&) { EXPECT_TRUE(gOpened.empty()); }},
      {"a repeated Escape does nothing", kPromptModifyOperation, selectHole, WM_KEYDOWN, 1, {VK_ESCAPE, 0},
       kPromptModifyOperation, [](PartViewTest& t) { EXPECT_TRUE(Selected(t.hole_)); }},
      {"Space steps the datum while placing", kPromptPositionOperation,
       [](PartViewTest& t) {
         // First the tool, then the offset: ChooseCurrentTool overwrites the whole record. The
         // nonzero x offset makes datum A exist, so Space can step from 0 to 1.
         t.ChooseCurrentTool();
         CurrentTool.size.datumA[0] = 2500;
       },
       WM_KEYDOWN, 0, {VK_SPACE, 0}, kPromptPositionOperation,
       [](PartViewTest&) { EXPECT_EQ(CurrentTool.size.datumInUse, 1u); }},
      // Focus and menus carry the steady mode.
      {"focus lost in a select mode saves it", kPromptModifyStock, nullptr, WM_KILLFOCUS, 0, {0, 0}, kPromptModifyStock,
       [](PartViewTest&) { EXPECT_EQ(gPartView.savedMode, kPromptModifyStock); }},
      {"a menu opening", kPromptModifyOperation, nullptr, WM_INITMENU, 0, {0, 0}, kPromptContextMenu,
       [](PartViewTest&) { EXPECT_EQ(gPartView.savedMode, kPromptModifyOperation); }},
      {"a menu command", kPromptContextMenu, [](PartViewTest&) { gPartView.savedMode = kPromptModifyStock; }, WM_COMMAND,
       0, {0, 0}, kPromptModifyStock, nullptr},
      {"zoom window request", kPromptSelect, nullptr, kMsgZoomWindow, 0, {0, 0}, kPromptZoomWindow,
       [](PartViewTest&) {
         // The request stores the mode it interrupts, which the release of the zoom window then
         // goes back to.
         EXPECT_EQ(gPartView.savedMode, kPromptSelect);
         EXPECT_EQ(gPartView.currentCursor, LoadCursor(GetModuleHandle(nullptr), MAKEINTRESOURCE(139)));
       }},
      // The other modes.
      {"press without a machine", kPromptNoMachine, [](PartViewTest&) { ShowViewCursor(nullptr); }, WM_LBUTTONDOWN, 0,
       hole, kPromptNoMachine,
       [](PartViewTest&) {
         // arrange has taken the cursor away, so an arrow here was set by the press itself. The
         // next row uses the same start to show that a move leaves it null.
         EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
         EXPECT_EQ(gOps.selected, nullptr) << "nothing is selected without a machine";
       }},
      {"move while the size list is open", kPromptToolSize, [](PartViewTest&) { ShowViewCursor(nullptr); }, WM_MOUSEMOVE,
       0, hole, kPromptToolSize, [](PartViewTest&) { EXPECT_EQ(GetCursor(), nullptr) << "nothing changes"; }},
      {"paint after the view changed while placing", kPromptViewChanged,
       [](PartViewTest& t) { InvalidateRect(t.view_, nullptr, FALSE); }, WM_PAINT, 0, {0, 0}, kPromptPositionOperation,
       [](PartViewTest&) {
         // ChooseCurrentTool leaves the outline null, so a pointer here was made during the paint.
         EXPECT_NE(CurrentTool.outline, nullptr) << "the outline is rebuilt for the new view";
         EXPECT_EQ(gPartView.savedMode, kPromptPositionOperation);
       }},
      {"paint during a rebuild keeps its mode", kPromptRebuilding,
       [](PartViewTest& t) { InvalidateRect(t.view_, nullptr, FALSE); }, WM_PAINT, 0, {0, 0}, kPromptRebuilding, nullptr},
      {"focus during a rebuild shows the wait cursor", kPromptRebuilding, nullptr, WM_SETFOCUS, 0, {0, 0},
       kPromptRebuilding, [](PartViewTest&) { EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT)); }},
      {"hover from a dimension-arrow mode", kPromptDimensionArrow, nullptr, WM_MOUSEMOVE, 0, kOnStock, kPromptModifyStock,
       nullptr},
      {"right click while pasting turns the drag by the major step", kPromptPlacePaste,
       [](PartViewTest& t) { t.ChooseCurrentTool(10); }, WM_RBUTTONDOWN, 0, hole, kPromptPlacePaste,
       [](PartViewTest&) { EXPECT_DOUBLE_EQ(CurrentTool.rotation, 40.0); }},
      {"release while pasting keeps pasting", kPromptPlacePaste,
       [](PartViewTest& t) {
         // The loop does not reset extentLock, so the release in this row has to clear it or later
         // rows would start with it set.
         gPartView.extentLock = 1;
         t.Mouse(WM_LBUTTONDOWN, {400, 300});
       },
       WM_LBUTTONUP, 0, {400, 300}, kPromptPlacePaste,
       [](PartViewTest&) {
         // The loop stored the select mode, so finding the paste mode here shows that the drag
         // wrote it.
         EXPECT_EQ(gPartView.savedMode, kPromptPlacePaste);
         EXPECT_EQ(gPartView.extentLock, 0) << "the extent lock ends with the drag";
       }},
      {"release while placing keeps placing", kPromptPositionOperation,
       [](PartViewTest& t) {
         gPartView.extentLock = 1;
         t.Mouse(WM_LBUTTONDOWN, {400, 300});
       },
       WM_LBUTTONUP, 0, {400, 300}, kPromptPositionOperation,
       [](PartViewTest&) {
         // As for pasting: savedMode started as select, so the placing mode was written during the
         // drag.
         EXPECT_EQ(gPartView.savedMode, kPromptPositionOperation);
         EXPECT_EQ(gPartView.extentLock, 0);
       }},
      // Last: it takes the hole away.
      {"Delete removes the selected hole", kPromptModifyOperation, selectHole, WM_KEYDOWN, 0, {VK_DELETE, 0},
       kPromptSelect,  // the repaint after the deletion returns to the steady mode
       [](PartViewTest& t) { EXPECT_EQ(GetOperationNode(t.hole_->operationId), nullptr); }},
  };
  // The order inside the loop matters: first the leftovers of the row before, then the view and
  // its picture, then tool and flags, and the mode last.
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the rendered part, nothing selected, no zoom, the button up.
    ClearSelection();
    HighlightOperation(gPartView.windowDc, nullptr, 1, 1, 0);
    gOps.selected = nullptr;
    // A null window means the whole view. The rows expect absolute zooms, 2.0 after the zoom
    // window and exactly one minorStep after Page Up, so each must start from 1.
    ZoomToWindow(view_, nullptr);
    // After ZoomToWindow, so that a view remembered by that very call is dropped too.
    gView.previous.valid = 0;
    // The Right arrow row expects an absolute bar position, which holds only from the initial one.
    InitViewScrollBars(view_);
    // Follows the zoom reset, so that the picture and the hole's marker again match the pixel in
    // hole.
    RefreshPartImage(1, 1);
    // Gives a fresh copy of the round punch: rotation 0, no outline, and datum offsets and
    // datumInUse at zero. An arrange that needs other values sets them over this.
    ChooseCurrentTool();
    gPartView.buttonDown = 0;
    // At 0 a right click adds its step, as the rows with 170 and 10 degrees expect.
    gPartView.rotationDirection = 0;
    gPartView.savedMode = kPromptSelect;
    FreeCursor();
    ResetMessageBoxesForTest();
    // Message boxes get the answer 0, so none waits for a user.
    SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
    gOpened.clear();
    SetDialogHook(CancelEveryDialog, nullptr);
    // Set after the resets, since the view's functions can write the mode through the link, and
    // before arrange, whose messages need it.
    frame_.mode = c.mode;
    if (c.arrange) c.arrange(*this);
    // Key messages carry their key in at.x and need the flag bits that Key builds. Mouse messages
    // pack the point into lParam. Paint, focus, menu and the view's own messages go with lParam 0.
    if (c.message == WM_KEYDOWN || c.message == WM_KEYUP)
      Key(c.message, c.at.x, c.wParam != 0);
    else if (c.message >= WM_MOUSEFIRST && c.message <= WM_MOUSELAST)
      Mouse(c.message, c.at, c.wParam);
    else
      Send(c.message, c.wParam, 0);
    EXPECT_EQ(frame_.mode, c.expectMode);
    if (c.check) c.check(*this);
    // Comes after the checks, so they still see the pressed state. The mode it leaves does not
    // matter, as the next row sets its own.
    Mouse(WM_LBUTTONUP, kOutside);  // a press of the case ends
  }
  // PartViewTest's TearDown takes out only the popup menu hook, so the dialog hook has to be
  // removed here.
  SetDialogHook(nullptr, nullptr);
}

TEST_F(PartViewModes, ThePromptFollowsTheModeAndModesWithoutTextShowNone) {
  // Starts from a mode that does not fit the empty spot under the cursor, so the first move has a
  // real change to make and the prompt must be written.
  frame_.mode = kPromptModifyOperation;
  Mouse(WM_MOUSEMOVE, kOutside);
  EXPECT_EQ(gHeadless.panes[0], "Select a tool.");
  Mouse(WM_MOUSEMOVE, HoleCentre());
  EXPECT_EQ(gHeadless.panes[0], "Modify the operation.");
  // Called directly instead of by a message, so the text is shown to follow from the mode change
  // and not from the mouse handler.
  SetPartViewMode(kPromptZoomWindow);
  EXPECT_EQ(gHeadless.panes[0], "");
  SetPartViewMode(kPromptEditDimension);
  EXPECT_EQ(gHeadless.panes[0], "Edit the dimension.  Press <esc> to abort.");
}

// Space never selects a datum whose offsets are both zero; a brake ignores it.
TEST_F(PartViewModes, SpaceStepsTheDatumOverTheOnesThatExist) {
  struct Case {
    const char* name;
    std::int32_t a, b;  // datum A's x offset, datum B's y offset (0: that datum is empty)
    bool brake;
    // Starts from datum 0, which ChooseCurrentTool sets.
    std::vector<std::uint32_t> steps;  // datum in use after each press
  };
  // The step goes to the next datum, and to 0 if that one is empty. With both present it runs 0,
  // 1, 2, 0, 1. With A only, 1 leads to the empty B and so to 0. With B only, 0 leads to the empty
  // A and stays 0, so 2 is not reached.
  const Case cases[] = {
      {"both datums", 1000, 2000, false, {1, 2, 0, 1}},
      {"datum A only", 1000, 0, false, {1, 0, 1}},
      {"datum B only: A empty never reaches B", 0, 2000, false, {0, 0}},
      {"neither", 0, 0, false, {0, 0}},
      {"a brake", 1000, 2000, true, {0, 0}},
  };
  frame_.mode = kPromptPositionOperation;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChooseCurrentTool();
    // Changes the copy in CurrentTool, so punch1_ remains a punch for the next case.
    if (c.brake) CurrentTool.machineKind = MachineBrake;
    CurrentTool.size.datumA[0] = c.a;
    CurrentTool.size.datumB[1] = c.b;
    for (std::uint32_t expected : c.steps) {
      Key(WM_KEYDOWN, VK_SPACE);
      // The release makes the following press a first one; a repeat would not step.
      Key(WM_KEYUP, VK_SPACE);
      EXPECT_EQ(CurrentTool.size.datumInUse, expected);
    }
    Key(WM_KEYDOWN, VK_SPACE, true);  // a held key's repeat steps nothing
    EXPECT_EQ(CurrentTool.size.datumInUse, c.steps.back());
  }
}

// Shift mirrors the tool to the other side of the sheet while held; the snap plane follows.
TEST_F(PartViewModes, ShiftWhilePlacingMirrorsTheToolUntilReleased) {
  frame_.mode = kPromptPositionOperation;
  ChooseCurrentTool(30);
  ASSERT_TRUE(Near3(CurrentTool.direction, {0, 0, -1}, 1e-12)) << "the top view places from above";
  Key(WM_KEYDOWN, VK_SHIFT);
  EXPECT_EQ(gPartView.shiftMirror, 1);
  EXPECT_TRUE(Near3(CurrentTool.direction, {0, 0, 1}, 1e-12));
  // Seen from the other side of the sheet the same turn runs the other way, so the angle changes
  // sign with the direction.
  EXPECT_DOUBLE_EQ(CurrentTool.rotation, -30.0);
  EXPECT_NE(CurrentTool.outline, nullptr);
  EXPECT_EQ(gHeadless.panes[3], "Rot:  -30.0\xB0");
  // The release mirrors a second time: -(-30) gives back 30, and the direction points down again.
  Key(WM_KEYUP, VK_SHIFT);
  EXPECT_EQ(gPartView.shiftMirror, 0);
  EXPECT_TRUE(Near3(CurrentTool.direction, {0, 0, -1}, 1e-12));
  EXPECT_DOUBLE_EQ(CurrentTool.rotation, 30.0);
  // Released outside the view: the next move without Shift undoes the mirror.
  Key(WM_KEYDOWN, VK_SHIFT);
  gPartView.savedMode = kPromptPositionOperation;
  // Key state 0 lacks MK_SHIFT, which is how the view learns that Shift is up when the key release
  // went elsewhere.
  Mouse(WM_MOUSEMOVE, {400, 300}, 0);
  EXPECT_EQ(gPartView.shiftMirror, 0);
  EXPECT_DOUBLE_EQ(CurrentTool.rotation, 30.0);
  // A half turn keeps its sign.
  ChooseCurrentTool(180);
  // Negating 180 would give -180, which is outside (-180, 180] and the same half turn, so the
  // value stays.
  Key(WM_KEYDOWN, VK_SHIFT);
  EXPECT_DOUBLE_EQ(CurrentTool.rotation, 180.0);
  Key(WM_KEYUP, VK_SHIFT);
}

// Ctrl while placing shows the rotate cursor; its release turns the rotation direction round.
TEST_F(PartViewModes, CtrlWhilePlacingShowsTheRotateCursorAndItsReleaseTurnsTheDirection) {
  frame_.mode = kPromptPositionOperation;
  ChooseCurrentTool();
  HCURSOR before = LoadCursor(GetModuleHandle(nullptr), MAKEINTRESOURCE(144));
  // Puts up a known cursor, so that the release can be seen to restore what was shown before Ctrl.
  ShowViewCursor(before);
  HINSTANCE program = GetModuleHandle(nullptr);
  Key(WM_KEYDOWN, VK_CONTROL);
  EXPECT_EQ(GetCursor(), LoadCursor(program, MAKEINTRESOURCE(104))) << "direction equals the mirror flag";
  Key(WM_KEYUP, VK_CONTROL);
  // The flag flips at the release and not at the press, so the cursor shown while Ctrl is held
  // matches the direction in force during that time.
  EXPECT_EQ(gPartView.rotationDirection, 1);
  EXPECT_EQ(GetCursor(), before);
  Key(WM_KEYDOWN, VK_CONTROL);
  // The flag is now 1 while the mirror flag is still 0; they differ, so the other rotate cursor
  // appears.
  EXPECT_EQ(GetCursor(), LoadCursor(program, MAKEINTRESOURCE(105)));
  Key(WM_KEYUP, VK_CONTROL);
  // A second release flips it back, so two presses of Ctrl leave the direction as it was.
  EXPECT_EQ(gPartView.rotationDirection, 0);
}

}  // namespace
