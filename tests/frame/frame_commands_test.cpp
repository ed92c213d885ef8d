// The frame's command map driven by messages: each command does what its menu line says; a greyed
// item swallows its accelerator; the document commands change nothing during a rebuild (10023) or
// with no part open; the Edit popup's Paste and Delete; the help context of the browsed menus.
#include "document/undo.h"
#include "frame/recent_files.h"
#include "frame_fixture.h"
#include "platform/ui_test_hooks.h"
#include "platform/mdi.h"
#include "platform/test_qt.h"
#include "platform/ui_test_hooks.h"
#include "platform/window.h"

// Qt after the program's headers: its keyword macros would clash with their names.
#include <QApplication>
#include <QKeyEvent>

namespace frametest {
namespace {

// The whole text is compared, line break included, so a change in the wording of the message must
// be made here too.
constexpr const char* kRebuilding = "Cannot perform this function while rebuilding.\nPlease Cancel the rebuild first.";

// A window procedure is a plain function without an object, so the recorded ids and the procedure
// it replaced are kept at file level.
std::vector<WORD> gCommands;
WNDPROC gFrameProc = nullptr;
// Notes the command id from the low word of wParam and passes the message on, so the commands
// still run while they are recorded.
LRESULT RecordingFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) gCommands.push_back(LOWORD(wParam));
  return CallWindowProc(gFrameProc, hwnd, message, wParam, lParam);
}

// A separate pair for the child window, whose former procedure differs from the frame's.
std::vector<UINT> gViewCommands;
WNDPROC gViewProc = nullptr;
LRESULT RecordingViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) gViewCommands.push_back(LOWORD(wParam));
  return CallWindowProc(gViewProc, hwnd, message, wParam, lParam);
}

// Drives a real frame in two ways: by sending it WM_COMMAND directly, or by feeding Qt key events
// through the accelerator table. The second way shows whether a greyed item lets its key through.
class FrameCommandsTest : public FrameTest {
 protected:
  void Open(const char* name = "cover-plate") {
    // The frame is started once, so a second Open() adds a document to the same frame.
    if (frame_ == nullptr) StartFrame();
    ASSERT_EQ(OpenDocument(frame_, SamplePath(name).c_str()), 1);
    Drain();
  }
  // A key pressed on the frame as Qt delivers it, through the main loop's translation.
  void Key(int key, Qt::KeyboardModifiers mods) {
    // The events go to the widget, and what they post is then pumped as a main loop would do it. A
    // message taken by TranslateAccelerator() must not be dispatched as well, or the key would act
    // twice. WM_QUIT is skipped, so the pump runs until the queue is empty.
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(TestWindowWidget(frame_), &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(TestWindowWidget(frame_), &release);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) continue;
      if (TranslateAccelerator(frame_, gFrame.frameAccelerators, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  // Call this once per frame: a second call would store the recorder as its own predecessor, and
  // it would then call itself without end.
  void RecordCommands() {
    gCommands.clear();
    gFrameProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(frame_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingFrameProc)));
  }
};

// The lines run in order on one frame and build on each other. 220 switches off and then on, and
// 4500 unfolds and then folds. 1801 finds "angle-bracket" second because "cover-plate" was opened
// after it, and the two then change places in the recent list.
TEST_F(FrameCommandsTest, EachCommandDoesWhatItsLineSays) {
  Open("angle-bracket");
  Open("cover-plate");
  struct Line {
    UINT id;
    const char* does;
    bool (*check)(FrameCommandsTest& t);
  };
  const Line lines[] = {
      {220, "Auto Rebuild turns off with its check",
       [](FrameCommandsTest& t) { return !t.Checked(220) && GetAutoRebuild() == 0; }},
      {220, "and on again", [](FrameCommandsTest& t) { return t.Checked(220) && GetAutoRebuild() == 1; }},
      {1200, "Save does nothing", [](FrameCommandsTest&) { return DocumentIsOpen() && gFrame.documentSaved == 1; }},
      {1250, "Save As does nothing", [](FrameCommandsTest&) { return DocumentIsOpen(); }},
      {181, "an Export item does nothing", [](FrameCommandsTest&) { return DocumentIsOpen(); }},
      {183, "an NC post item does nothing", [](FrameCommandsTest&) { return DocumentIsOpen(); }},
      {1801, "the second recent file opens",
       [](FrameCommandsTest&) { return gFrame.documentTitle == "angle-bracket.qxo" && RecentFile(1) == SamplePath("cover-plate"); }},
      {4500, "Unfold unfolds", [](FrameCommandsTest& t) { return gFrame.unfolded == 1 && t.ItemText(4500) == "&Fold\tF5"; }},
      {4500, "Fold folds", [](FrameCommandsTest&) { return gFrame.unfolded == 0; }},
      {8250, "F1 shows the help context's topic (no help file here)",
       [](FrameCommandsTest&) { return Messages().size() == 1; }},
      {1150, "Close closes the topmost child", [](FrameCommandsTest&) { return gFrame.activePartView == nullptr ||
                                                                             !DocumentIsOpen(); }},
      {1050, "New closes the part and asks for the new part's stock (cancelled here)", [](FrameCommandsTest& t) {
         // With no part open the bar has four menus. The stock dialog must have been asked for
         // exactly once, and its Cancel leaves the frame without a document.
         return !DocumentIsOpen() && gFrame.documentTitle == "untitled" && GetMenuItemCount(t.Menu()) == 4 &&
                DialogLog().size() == 1 && DialogLog()[0].name == "STOCKDIM" && DialogLog()[0].result == IDCANCEL;
       }},
      {1100, "Open with a path opens it", [](FrameCommandsTest&) { return gFrame.documentTitle == "tapped-strap.qxo"; }},
  };
  // lParam carries a pointer into this string, so it has to outlive the command.
  std::string strap = SamplePath("tapped-strap");
  for (const Line& line : lines) {
    // Messages and dialogs are logged across commands, so both logs are emptied to let a check
    // count those of its own line.
    ResetMessageBoxesForTest();
    SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
    ResetDialogsForTest();
    if (line.id == 1050) ScriptDialogButtons({IDCANCEL});
    LPARAM lParam = line.id == 1100 ? reinterpret_cast<LPARAM>(strap.c_str()) : 0;
    EXPECT_EQ(Command(line.id, lParam), 0);
    EXPECT_TRUE(line.check(*this)) << line.id << ": " << line.does;
  }
}

TEST_F(FrameCommandsTest, ExitClosesTheFrameAndAsksTheLoopToEnd) {
  Open();
  // Sent directly, since the window no longer exists when the call returns.
  SendMessage(frame_, WM_COMMAND, kCmdExit, 0);
  EXPECT_FALSE(IsWindow(frame_));
  EXPECT_FALSE(DocumentIsOpen());
  MSG msg;
  bool quit = false;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) quit = quit || (msg.message == WM_QUIT && msg.wParam == 0);
  EXPECT_TRUE(quit);
  EXPECT_EQ(gFrame.frameWindow, nullptr);
}

// 9000 is not in the frame's map and must reach the active child. The frame handles kCmdViewTop
// itself, so the recorder on the child must hold 9000 alone.
TEST_F(FrameCommandsTest, IdsTheMapDoesNotHoldGoToTheActiveChild) {
  Open();
  gViewCommands.clear();
  gViewProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(gFrame.activePartView, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingViewProc)));
  // The child is activated explicitly, as the frame forwards to the active one.
  SendMessage(gFrame.mdiClientWindow, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(gFrame.activePartView), 0);
  Command(9000);
  Command(kCmdViewTop);  // one of the map's own: not passed on
  EXPECT_EQ(gViewCommands, std::vector<UINT>{9000});
}

// The same two commands are tried twice: with promptMode at kPromptModifyDimension they change
// nothing, and at kPromptSelect they work. The second half proves that the first was not passing
// because the commands were dead.
TEST_F(FrameCommandsTest, TabAndDeleteLeaveTheOperationsAloneWhileDragging) {
  Open();
  SendMessage(gFrame.mdiClientWindow, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(gFrame.activePartView), 0);
  int operations = ListCount(OperationList);
  // With a single operation there would be no other one for Tab to move to.
  ASSERT_GE(operations, 2);
  gOps.selected = ListHead(OperationList);
  gFrame.promptMode = kPromptModifyDimension;
  Command(kCmdNextOperation);
  EXPECT_EQ(gOps.selected, ListHead(OperationList));
  ASSERT_EQ(SelectOperation(ListHead(OperationList)), 1);
  Command(kCmdDelete);
  EXPECT_EQ(ListCount(OperationList), operations);
  gFrame.promptMode = kPromptSelect;
  Command(kCmdNextOperation);
  EXPECT_NE(gOps.selected, ListHead(OperationList));
  // Starts from an empty selection, so that the delete takes one operation and the count falls by
  // exactly one.
  ClearSelection();
  ASSERT_EQ(SelectOperation(ListHead(OperationList)), 1);
  Command(kCmdDelete);
  EXPECT_EQ(ListCount(OperationList), operations - 1);
}

TEST_F(FrameCommandsTest, DuringARebuildTheDocumentCommandsAnswer10023AndChangeNothing) {
  Open();
  std::string other = SamplePath("tapped-strap");
  ASSERT_EQ(SelectOperation(ListHead(OperationList)), 1);
  int operations = ListCount(OperationList);
  // The frame's own handle serves here, as a window in this field is enough to make the commands
  // refuse.
  gRebuild.dialog = frame_;  // a rebuild runs while its dialog exists
  struct Line {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  // Commands are mixed with WM_CLOSE and WM_ENDSESSION, because closing the window or ending the
  // session would also take the document away under the rebuild.
  const Line lines[] = {
      {WM_COMMAND, kCmdNew, 0},      {WM_COMMAND, kCmdOpen, reinterpret_cast<LPARAM>(other.c_str())},
      {WM_COMMAND, kCmdRecentFirst, 0}, {WM_COMMAND, kCmdExit, 0},
      {WM_CLOSE, 0, 0},              {WM_ENDSESSION, TRUE, 0},
      {WM_COMMAND, kCmdUndoItem, 0}, {WM_COMMAND, kCmdRedoItem, 0},
      {WM_COMMAND, kCmdCutItem, 0},  {WM_COMMAND, kCmdPasteItem, 0},
      {WM_COMMAND, kCmdDelete, 0},   {WM_COMMAND, kCmdAddOperation, 0},
  };
  for (const Line& line : lines) {
    // The log is emptied for each line, so the comparison also catches a command that shows the
    // message twice.
    ResetMessageBoxesForTest();
    SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
    SendMessage(frame_, line.message, line.wParam, line.lParam);
    EXPECT_EQ(Messages(), std::vector<std::string>{kRebuilding}) << line.message << " " << line.wParam;
    ASSERT_TRUE(IsWindow(frame_));
    EXPECT_TRUE(DocumentIsOpen());
    EXPECT_EQ(gFrame.documentTitle, "cover-plate.qxo");
    EXPECT_EQ(ListCount(OperationList), operations);
    EXPECT_EQ(CountSelectedOperations(), 1);
  }
  ResetMessageBoxesForTest();
  SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
  // 0 refuses the end of the session. Once the dialog is gone, the same question is answered with
  // 1.
  EXPECT_EQ(SendMessage(frame_, WM_QUERYENDSESSION, 0, 0), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{kRebuilding});
  gRebuild.dialog = nullptr;
  EXPECT_EQ(SendMessage(frame_, WM_QUERYENDSESSION, 0, 0), 1);
}

// An empty list means that the key sent no command at all, not that the command arrived and did
// nothing. The state checks after the loop show that the enabled ones really ran.
TEST_F(FrameCommandsTest, GreyedItemsSwallowTheirKeysAndEnabledOnesRun) {
  Open();
  SetFocus(frame_);
  RecordCommands();
  struct Line {
    int key;
    Qt::KeyboardModifiers mods;
    std::vector<WORD> arrives;
  };
  const Line lines[] = {
      {Qt::Key_Z, Qt::ControlModifier, {}},                             // Undo: greyed
      {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, {4200}},     // Select Tool: the tool page enables it
      {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, {}},         // Add Operation: greyed
      {Qt::Key_M, Qt::ControlModifier, {}},                             // Modify Operation: nothing selected
      {Qt::Key_T, Qt::ControlModifier, {3002}},                         // View/Top
      {Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier, {3005}},     // View/Bottom
      {Qt::Key_F5, Qt::NoModifier, {4500}},
      {Qt::Key_F4, Qt::NoModifier, {3215}},
      {Qt::Key_Tab, Qt::NoModifier, {173}},                             // not in the menu: always sent
      {Qt::Key_F1, Qt::NoModifier, {8250}},
  };
  // Ctrl+Shift+S does get through and opens a dialog, which needs a scripted answer before the
  // loop starts.
  ScriptDialogButtons({IDCANCEL});  // Select Tool, cancelled
  for (const Line& line : lines) {
    gCommands.clear();
    Key(line.key, line.mods);
    EXPECT_EQ(gCommands, line.arrives) << line.key;
  }
  // Of the two view commands the later one, 3005, decides the index. F5 was pressed once, so the
  // part is left unfolded.
  EXPECT_EQ(gFrame.currentViewIndex, 4);
  EXPECT_EQ(gFrame.unfolded, 1);
  // With an operation selected, Ctrl+M gets through and opens Modify Operation on it (cancelled).
  gOps.selected = ListHead(OperationList);
  // gOps.selected was set directly, so the menu item is brought up to date here; while it is
  // greyed, Ctrl+M is swallowed, as in the table above.
  EnableSelectionCommands();
  gCommands.clear();
  ScriptDialogButtons({IDCANCEL});
  Key(Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(gCommands, std::vector<WORD>{2450});
  ASSERT_FALSE(DialogLog().empty());
  EXPECT_EQ(DialogLog().back().name, "Modify_Op");
  EXPECT_EQ(DialogLog().back().result, 0);
}

TEST_F(FrameCommandsTest, WithNoPartTheDocumentKeysChangeNothing) {
  StartFrame();
  SetFocus(frame_);
  RecordCommands();
  // The modifiers are spelled out as Qt::KeyboardModifiers so that the pairs have one type, which
  // the list in the loop requires.
  for (auto [key, mods] : {std::pair{Qt::Key_T, Qt::KeyboardModifiers(Qt::ControlModifier)},
                           std::pair{Qt::Key_F6, Qt::KeyboardModifiers(Qt::NoModifier)},
                           std::pair{Qt::Key_Tab, Qt::KeyboardModifiers(Qt::NoModifier)},
                           std::pair{Qt::Key_F4, Qt::KeyboardModifiers(Qt::NoModifier)}}) {
    Key(key, mods);
  }
  EXPECT_EQ(gCommands, (std::vector<WORD>{3002, 4550, 173, 3215}));  // not in "NO_FILE": they arrive
  // The commands did arrive, Ctrl+T among them, yet the view index has not moved and no message
  // was shown.
  EXPECT_EQ(gFrame.currentViewIndex, 0);
  EXPECT_FALSE(DocumentIsOpen());
  EXPECT_TRUE(IsWindow(frame_));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FrameCommandsTest, TheEditPopupOffersPasteAndDeleteAsTheyApply) {
  Open();
  // Edit is the second popup, position 1, and the same position is sent as lParam with
  // WM_INITMENUPOPUP.
  HMENU edit = GetSubMenu(Menu(), 1);
  ClearSelection();
  SendMessage(frame_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
  EXPECT_TRUE(Greyed(kCmdDelete));
  // What the clipboard holds at this point is not set by the test, so Paste is compared with the
  // clipboard's state instead of a fixed answer.
  EXPECT_EQ(Greyed(kCmdPasteItem), !IsOperationsFormatOnClipboard());
  ASSERT_EQ(SelectOperation(ListHead(OperationList)), 1);
  SendMessage(frame_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
  EXPECT_FALSE(Greyed(kCmdDelete));
  ASSERT_EQ(CopySelection(), 1);
  SendMessage(frame_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
  EXPECT_FALSE(Greyed(kCmdPasteItem));
  // A maximised child's system menu in front of the bar moves Edit to position 2.
  EnableMenuItem(Menu(), kCmdDelete, MF_BYCOMMAND | MF_GRAYED);
  InsertMenu(Menu(), 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<std::uintptr_t>(CreatePopupMenu()), "-");
  ASSERT_EQ(GetMenuItemCount(Menu()), 8);
  // Position 1 now belongs to File. A handler that went by the fixed number would take it for Edit
  // and enable Delete.
  SendMessage(frame_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(Menu(), 1)), 1);  // File now
  EXPECT_TRUE(Greyed(kCmdDelete));
  SendMessage(frame_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(Menu(), 2)), 2);
  EXPECT_FALSE(Greyed(kCmdDelete));
}

// The context shown is the popup's position plus 3, so 0, 1 and 6 give 3, 4 and 9.
TEST_F(FrameCommandsTest, BrowsingTheMenuBarSetsTheHelpContextUntilTheMenuCloses) {
  Open();
  gFrame.helpContextId = 42;
  struct Line {
    int popup;
    int context;
  };
  for (const Line& l : {Line{0, 3}, Line{1, 4}, Line{6, 9}}) {
    SendMessage(frame_, WM_MENUSELECT, MAKEWPARAM(l.popup, MF_POPUP), reinterpret_cast<LPARAM>(Menu()));
    EXPECT_EQ(gFrame.helpContextId, l.context);
    // The saved value stays 42 while the user moves from menu to menu. Saving again at the second
    // popup would replace it with 3, and the context from before would be lost.
    EXPECT_EQ(gFrame.savedHelpContextId, 42);
  }
  // An item inside a popup, or another menu, leaves it.
  SendMessage(frame_, WM_MENUSELECT, MAKEWPARAM(3002, 0), reinterpret_cast<LPARAM>(GetSubMenu(Menu(), 2)));
  EXPECT_EQ(gFrame.helpContextId, 9);
  // Closing the menu puts 42 back and sets the saved value to -1, which marks that nothing is
  // saved, so the next browse can save afresh.
  SendMessage(frame_, WM_MENUSELECT, MAKEWPARAM(0, kMenuClosed), 0);
  EXPECT_EQ(gFrame.helpContextId, 42);
  EXPECT_EQ(gFrame.savedHelpContextId, -1);
}

}  // namespace
}  // namespace frametest
