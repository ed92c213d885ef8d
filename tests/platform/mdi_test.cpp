// MDI: a client the frame lays out itself, children created, activated and destroyed with the
// messages in the platform's order, the creation parameter reaching WM_CREATE, the system keys,
// cascade and tile, and the default frame procedure passing commands to the active child.
#include <QApplication>
#include <QKeyEvent>

#include "platform/mdi.h"
#include "platform/test_qt.h"
#include "ui_fixture.h"

namespace {

using MdiTest = UiTest;

// Builds a frame, an MDI client and one or two children, drives them with MDI messages or Qt key
// events, and reads the outcome back. Both window procedures append to the shared SeenLog before
// handing on to the default procedure, so a test can prove an order by comparing positions in the
// log. MakeMdi has to run before NewChild, since it registers the child class and sets gClient,
// which FrameProc passes on. Tests clear the log just before the step they measure; gCreateParam
// keeps the parameter of the latest WM_CREATE a child received.
void* gCreateParam = nullptr;

LRESULT ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Logged before the default procedure runs, so a message stands ahead of those its handling
  // sends in turn.
  SeenLog().push_back(Seen{hwnd, message, wParam, lParam});
  // lParam points to a CREATESTRUCT for this message, so the cast must stay behind the check.
  if (message == WM_CREATE) gCreateParam = reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams;
  return DefMDIChildProc(hwnd, message, wParam, lParam);
}

HWND gClient = nullptr;

LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  SeenLog().push_back(Seen{hwnd, message, wParam, lParam});
  // The default frame procedure needs the client handle as well, because commands the frame leaves
  // alone travel through the client's active child.
  return DefFrameProc(hwnd, gClient, message, wParam, lParam);
}

const char* Class(const char* name, WNDPROC proc) {
  WNDCLASS wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  RegisterClass(&wc);
  // Handing the name back lets the call sit inside CreateWindowEx; the registration result is not
  // looked at here.
  return name;
}

struct Mdi {
  HWND frame;
  HWND client;
};

Mdi MakeMdi() {
  HWND frame = CreateWindowEx(0, Class("MdiFrame", FrameProc), "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                              480, nullptr, nullptr, nullptr, nullptr);
  // Child ids count up from 3100, so the first child gets 3100 and the second 3101.
  CLIENTCREATESTRUCT ccs{nullptr, 3100};
  gClient = CreateWindowEx(0, kMdiClientClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 10, 20, 600, 400,
                           frame, reinterpret_cast<HMENU>(std::uintptr_t{1}), nullptr, &ccs);
  Class("MdiKid", ChildProc);
  return Mdi{frame, gClient};
}

// Fills the caller's structure rather than a local one, because its address is what the child
// receives as creation parameter and what the first test compares.
HWND NewChild(HWND client, const char* title, MDICREATESTRUCT* mcs) {
  *mcs = MDICREATESTRUCT{"MdiKid", title, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                         WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, 77};
  return reinterpret_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(mcs)));
}

// Gives the log position of the first entry matching in all four fields, or -1. Comparing both
// parameters tells apart activations that differ just in who loses and who wins.
int At(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  for (std::size_t i = 0; i < SeenLog().size(); ++i) {
    const Seen& s = SeenLog()[i];
    if (s.hwnd == hwnd && s.message == message && s.wParam == wParam && s.lParam == lParam) return static_cast<int>(i);
  }
  return -1;
}

HWND Active(HWND client, BOOL* maximised = nullptr) {
  return reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximised)));
}

TEST_F(MdiTest, ChildrenAreCreatedActivatedAndDestroyedWithTheMessagesInOrder) {
  Mdi m = MakeMdi();
  ASSERT_NE(m.client, nullptr);
  SeenLog().clear();
  MDICREATESTRUCT first{}, second{};
  HWND a = NewChild(m.client, "First", &first);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(gCreateParam, &first);  // the creation parameter reaches WM_CREATE
  EXPECT_EQ(GetDlgCtrlID(a), 3100);
  EXPECT_EQ(GetParent(a), m.client);
  int created = At(a, WM_CREATE, 0, reinterpret_cast<LPARAM>(nullptr));
  (void)created;
  // A child gets the loser in wParam and the winner in lParam; with no earlier child the loser is
  // 0.
  int activated = At(a, WM_MDIACTIVATE, 0, reinterpret_cast<LPARAM>(a));
  ASSERT_GE(activated, 0);
  EXPECT_LT(IndexOf(WM_CREATE, a), activated);
  EXPECT_EQ(Active(m.client), a);
  EXPECT_EQ(GetFocus(), a);
  // A second child: the first is told it loses, then the second that it wins.
  SeenLog().clear();
  HWND b = NewChild(m.client, "Second", &second);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(GetDlgCtrlID(b), 3101);
  auto aw = reinterpret_cast<WPARAM>(a);
  auto bl = reinterpret_cast<LPARAM>(b);
  int lose = At(a, WM_MDIACTIVATE, aw, bl), win = At(b, WM_MDIACTIVATE, aw, bl);
  ASSERT_GE(lose, 0);
  // Since lose is at least 0 by now, a missing second message (win = -1) fails here too.
  EXPECT_GT(win, lose);
  EXPECT_EQ(Active(m.client), b);
  // Back to the first by message.
  SeenLog().clear();
  // Sent to the client, the message names the child to activate in wParam, unlike the loser and
  // winner pair the children get.
  SendMessage(m.client, WM_MDIACTIVATE, aw, 0);
  EXPECT_GE(At(b, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(b), reinterpret_cast<LPARAM>(a)), 0);
  EXPECT_GE(At(a, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(b), reinterpret_cast<LPARAM>(a)), 0);
  EXPECT_EQ(Active(m.client), a);
  // Destroying the active child hands the activation on before it goes.
  SeenLog().clear();
  SendMessage(m.client, WM_MDIDESTROY, aw, 0);
  int handOver = At(b, WM_MDIACTIVATE, aw, bl);
  int gone = IndexOf(WM_DESTROY, a);
  ASSERT_GE(handOver, 0);
  ASSERT_GE(gone, 0);
  // Both positions were asserted to exist first, as a -1 for the hand-over would satisfy this
  // comparison.
  EXPECT_LT(handOver, gone);
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(Active(m.client), b);
  SendMessage(m.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(b), 0);
  EXPECT_EQ(Active(m.client), nullptr);
}

TEST_F(MdiTest, TheTitleFollowsTheWindowTextAndTheStyleGivesScrollBars) {
  Mdi m = MakeMdi();
  MDICREATESTRUCT mcs{};
  HWND a = NewChild(m.client, "untitled", &mcs);
  ASSERT_NE(a, nullptr);
  // The title sits on some widget around the child's own, so the loop climbs to the first ancestor
  // with one and ends at null if there is none.
  QWidget* frame = TestWindowWidget(a)->parentWidget();
  while (frame != nullptr && frame->windowTitle().isEmpty()) frame = frame->parentWidget();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("untitled"));
  SetWindowText(a, "PART.QXO*");
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("PART.QXO*"));
  SetScrollRange(a, SB_VERT, 0, 40000, TRUE);
  // 33000 lies above 32767; a position cut to a signed 16-bit value would read back as -32536.
  SetScrollPos(a, SB_VERT, 33000, TRUE);
  EXPECT_EQ(GetScrollPos(a, SB_VERT), 33000);
}

TEST_F(MdiTest, SystemKeysCloseAndMoveOnThroughTheChildren) {
  Mdi m = MakeMdi();
  MDICREATESTRUCT one{}, two{};
  HWND a = NewChild(m.client, "A", &one);
  HWND b = NewChild(m.client, "B", &two);
  ASSERT_EQ(Active(m.client), b);
  // Turns a Qt key press into the WM_KEYDOWN a main loop would fetch. The release is sent and
  // pumped before the translation, while the same child is still active, because the translation
  // may switch or close it.
  auto press = [&](int key) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::ControlModifier);
    QApplication::sendEvent(TestWindowWidget(Active(m.client)), &e);
    MSG msg;
    bool got = PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE) != 0;
    QKeyEvent up(QEvent::KeyRelease, key, Qt::ControlModifier);
    QApplication::sendEvent(TestWindowWidget(Active(m.client)), &up);
    Pump();
    // When no key message was found, the short circuit keeps the unfilled msg from being used.
    return got && TranslateMDISysAccel(m.client, &msg);
  };
  // With two children, moving on from b lands on a, which the next key then closes.
  EXPECT_TRUE(press(Qt::Key_F6));
  EXPECT_EQ(Active(m.client), a);
  EXPECT_TRUE(press(Qt::Key_F4));
  Pump();
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(Active(m.client), b);
  EXPECT_FALSE(TranslateMDISysAccel(m.client, nullptr));
}

// The print request reaches the active child by Ctrl+P only while the test hook is switched on;
// without it Ctrl+P is no system key.
TEST_F(MdiTest, ThePrintKeyHookSendsThePrintRequestToTheActiveChild) {
  Mdi m = MakeMdi();
  MDICREATESTRUCT one{}, two{};
  NewChild(m.client, "A", &one);
  HWND b = NewChild(m.client, "B", &two);
  ASSERT_EQ(Active(m.client), b);
  auto press = [&]() {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier);
    QApplication::sendEvent(TestWindowWidget(b), &e);
    MSG msg;
    bool got = PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE) != 0;
    bool taken = got && TranslateMDISysAccel(m.client, &msg);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_P, Qt::ControlModifier);
    QApplication::sendEvent(TestWindowWidget(b), &up);
    // Cleared after the translation and before the pump, so what remains is what the queue
    // delivers. The request must therefore be posted: one sent during the translation would be
    // wiped here and the last check would fail.
    SeenLog().clear();
    Pump();
    return taken;
  };
  // Starts from a known state even if the variable was set in the environment of the test run.
  unsetenv("VARENLOK_PRINTKEY");
  EXPECT_FALSE(press());
  EXPECT_LT(At(b, WM_USER, 0, 0), 0);
  setenv("VARENLOK_PRINTKEY", "1", 1);
  EXPECT_TRUE(press());
  // The variable belongs to the whole process, so it goes before later tests can see it.
  unsetenv("VARENLOK_PRINTKEY");
  EXPECT_GE(At(b, WM_USER, 0, 0), 0);
}

TEST_F(MdiTest, TheFrameLaysOutTheClientAndPassesCommandsToTheActiveChild) {
  Mdi m = MakeMdi();
  MDICREATESTRUCT mcs{};
  HWND a = NewChild(m.client, "A", &mcs);
  RECT before;
  GetWindowRect(m.client, &before);
  SetWindowPos(m.frame, nullptr, 0, 0, 700, 520, SWP_NOMOVE | SWP_NOZORDER);  // WM_SIZE to DefFrameProc
  RECT after;
  GetWindowRect(m.client, &after);
  // Growing the frame from 640x480 to 700x520 must leave the client's size as it was; its position
  // is not compared.
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
  SeenLog().clear();
  // SendMessage returns after the frame has handled the command, so the child's entry can be
  // checked without a pump.
  SendMessage(m.frame, WM_COMMAND, MAKEWPARAM(4242, 0), 0);
  EXPECT_GE(At(a, WM_COMMAND, MAKEWPARAM(4242, 0), 0), 0);
}

TEST_F(MdiTest, CascadeAndTileMoveTheChildrenAndTellThemTheirSize) {
  Mdi m = MakeMdi();
  MDICREATESTRUCT one{}, two{};
  HWND a = NewChild(m.client, "A", &one);
  HWND b = NewChild(m.client, "B", &two);
  SeenLog().clear();
  SendMessage(m.client, WM_MDITILE, MDITILE_VERTICAL, 0);
  RECT ra, rb;
  GetWindowRect(a, &ra);
  GetWindowRect(b, &rb);
  // Tiled: side by side or one above the other, without overlapping.
  RECT both;
  EXPECT_FALSE(IntersectRect(&both, &ra, &rb));
  EXPECT_FALSE(SeenOf(WM_SIZE).empty());
  SendMessage(m.client, WM_MDICASCADE, 0, 0);
  GetWindowRect(a, &ra);
  GetWindowRect(b, &rb);
  // Cascaded windows are stepped, so their left edges differ while the rectangles still overlap.
  EXPECT_NE(ra.left, rb.left);
  EXPECT_TRUE(IntersectRect(&both, &ra, &rb));
  // Starts as TRUE so that the FALSE expected below must have been written by the client; the
  // later TRUE is proved the same way.
  BOOL maximised = TRUE;
  EXPECT_EQ(Active(m.client, &maximised), b);
  EXPECT_FALSE(maximised);
  SendMessage(m.client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
  Active(m.client, &maximised);
  EXPECT_TRUE(maximised);
}

}  // namespace
