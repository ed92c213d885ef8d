// Windows: creation and its messages, WM_CREATE refusing, destruction order, the tree, words,
// text, geometry, showing, enabling and focus.
#include <QIcon>
#include <QWidget>

#include <algorithm>

#include "layer_fixture.h"
#include "platform/cursor.h"
#include "platform/test_qt.h"

namespace {

using WindowTest = LayerTest;

// The default style lacks WS_VISIBLE, so these windows start hidden and a test that needs one on
// screen calls ShowWindow.
HWND Top(const char* cls, DWORD style = WS_OVERLAPPEDWINDOW, void* param = nullptr) {
  return CreateWindowEx(0, cls, "Top", style, 20, 30, 300, 200, nullptr, nullptr, nullptr, param);
}

// For a child window the menu argument carries the control id, which GetDlgItem and GetDlgCtrlID
// use. The extra style is added to WS_CHILD and WS_VISIBLE, so a child shows as soon as its parent
// does.
HWND Child(const char* cls, HWND parent, int id, int x = 0, int y = 0, int w = 50, int h = 40, DWORD style = 0) {
  return CreateWindowEx(0, cls, "child", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                        reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
}

TEST_F(WindowTest, CreationSendsNcCreateThenCreateWithTheParametersThenSize) {
  int param = 42;
  // Being static, it can be used by the lambda without a capture.
  static void* seenParam = nullptr;
  SetAnswer([](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
    if (m == WM_CREATE) seenParam = reinterpret_cast<const CREATESTRUCT*>(l)->lpCreateParams;
    // False leaves the message to its normal handling, so this lambda only observes.
    return false;
  });
  HWND h = Top(RecordingClass("Create"), WS_OVERLAPPEDWINDOW, &param);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(seenParam, &param);
  int nc = IndexOf(WM_NCCREATE), cr = IndexOf(WM_CREATE), sz = IndexOf(WM_SIZE);
  // IndexOf gives -1 for a message that never came. Requiring the first index to be at least 0
  // makes the two comparisons below prove that the later messages arrived too.
  ASSERT_GE(nc, 0);
  EXPECT_LT(nc, cr);
  EXPECT_LT(cr, sz);
  RECT rc;
  GetClientRect(h, &rc);
  // The client area is the full 300 by 200 that was asked for: a top-level window's caption and
  // frame take nothing from it.
  EXPECT_EQ(rc.right, 300);
  EXPECT_EQ(rc.bottom, 200);
  Seen size = SeenOf(WM_SIZE).back();
  // WM_SIZE packs the client width into the low word and the height into the high word.
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(size.lParam)), 300);
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(size.lParam)), 200);
  char text[16];
  EXPECT_EQ(GetWindowText(h, text, sizeof text), 3);
  EXPECT_STREQ(text, "Top");
}

TEST_F(WindowTest, CreateReturningMinusOneGivesDestroyAndNull) {
  SetAnswer([](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_CREATE) return false;
    *r = -1;
    return true;
  });
  HWND h = Top(RecordingClass("Refuse"));
  EXPECT_EQ(h, nullptr);
  int cr = IndexOf(WM_CREATE), de = IndexOf(WM_DESTROY), nd = IndexOf(WM_NCDESTROY);
  ASSERT_GE(cr, 0);
  EXPECT_GT(de, cr);
  EXPECT_GT(nd, de);
  // Creation returned null, so the handle of the refused window can only be recovered from the
  // log.
  HWND refused = SeenLog()[static_cast<std::size_t>(cr)].hwnd;
  EXPECT_FALSE(IsWindow(refused));
  // The size message follows a successful WM_CREATE, so a refused window never gets one.
  EXPECT_EQ(IndexOf(WM_SIZE), -1);
}

TEST_F(WindowTest, UnknownClassOrDeadParentCreatesNothing) {
  EXPECT_EQ(Top("NoSuchClass"), nullptr);
  const char* cls = RecordingClass("Orphan");
  HWND p = Top(cls);
  // The variable keeps the old handle value, which now stands for a dead parent.
  DestroyWindow(p);
  EXPECT_EQ(Child(cls, p, 1), nullptr);
  WNDCLASS wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "RecOrphan";
  EXPECT_EQ(RegisterClass(&wc), 0);  // already registered for this module
  EXPECT_TRUE(GetClassInfo(nullptr, "recorphan", &wc));  // names compare without case
}

TEST_F(WindowTest, DestroyGoesOwnedFirstThenParentBeforeChildrenAndFreesChildrenFirst) {
  const char* cls = RecordingClass("Destroy");
  HWND top = Top(cls);
  HWND child = Child(cls, top, 1);
  HWND grandchild = Child(cls, child, 2);
  // With WS_POPUP the parent argument makes the top window the owner, not the parent, so this
  // window is outside the child tree.
  HWND owned = CreateWindowEx(0, cls, "owned", WS_POPUP, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
  // Dropping the creation messages leaves only the destruction in the log, so the indices below
  // compare its order alone.
  SeenLog().clear();
  EXPECT_TRUE(DestroyWindow(top));
  EXPECT_LT(IndexOf(WM_NCDESTROY, owned), IndexOf(WM_DESTROY, top));
  // WM_DESTROY travels down and WM_NCDESTROY comes back up: top, child, grandchild, then
  // grandchild, child, top.
  EXPECT_LT(IndexOf(WM_DESTROY, top), IndexOf(WM_DESTROY, child));
  EXPECT_LT(IndexOf(WM_DESTROY, child), IndexOf(WM_DESTROY, grandchild));
  EXPECT_LT(IndexOf(WM_NCDESTROY, grandchild), IndexOf(WM_NCDESTROY, child));
  EXPECT_LT(IndexOf(WM_NCDESTROY, child), IndexOf(WM_NCDESTROY, top));
  for (HWND h : {top, child, grandchild, owned}) EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(DestroyWindow(top));
}

TEST_F(WindowTest, DestroyingItselfFromItsOwnProcedureIsSafe) {
  SetAnswer([](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_USER) return false;
    // This destroys the window while SendMessage is still inside its procedure, so the layer must
    // cope with the window being gone when the procedure returns.
    DestroyWindow(h);
    *r = DefWindowProc(h, WM_USER, 0, 0);  // the handle is dead: answered with 0, no crash
    return true;
  });
  HWND h = Top(RecordingClass("SelfDestroy"));
  EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
  EXPECT_FALSE(IsWindow(h));
}

TEST_F(WindowTest, TreeOrderIdsAndParents) {
  const char* cls = RecordingClass("Tree");
  HWND top = Top(cls);
  HWND a = Child(cls, top, 101), b = Child(cls, top, 102), c = Child(cls, top, 103);
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);  // the first created is first
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
  EXPECT_EQ(GetParent(b), top);
  EXPECT_TRUE(IsChild(top, c));
  EXPECT_FALSE(IsChild(a, b));
  EXPECT_EQ(GetDlgItem(top, 102), b);
  EXPECT_EQ(GetDlgCtrlID(c), 103);
  EXPECT_EQ(GetDlgItem(top, 999), nullptr);
  // The flags make the zero position and size count for nothing; only the order changes, from a,
  // b, c to c, a, b.
  SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), c);
  char name[32];
  EXPECT_GT(GetClassName(a, name, sizeof name), 0);
  EXPECT_STREQ(name, cls);
}

TEST_F(WindowTest, WindowWordsAndLongsStayInTheirBytes) {
  HWND h = Top(RecordingClass("Words", 0, nullptr, 4));
  // The call returns the previous word, and the extra bytes start at zero.
  EXPECT_EQ(SetWindowWord(h, 0, 0x1234), 0);
  EXPECT_EQ(SetWindowWord(h, 2, 0xBEEF), 0);
  EXPECT_EQ(GetWindowWord(h, 0), 0x1234);
  EXPECT_EQ(GetWindowWord(h, 2), 0xBEEF);
  // The word at offset 0 is the low half and the one at offset 2 the high half. The cast to DWORD
  // is needed because the top bit makes the LONG negative.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(h, 0)), 0xBEEF1234u);
  // A word at offset 3 would cover bytes 3 and 4, but the last valid byte is 3. Zero is also what
  // a successful first write returns, so the next line checks that the bytes are unchanged.
  EXPECT_EQ(SetWindowWord(h, 3, 1), 0);  // past the four bytes: refused
  EXPECT_EQ(GetWindowWord(h, 2), 0xBEEF);
  SetWindowLongPtr(h, GWL_USERDATA, 77);
  EXPECT_EQ(GetWindowLongPtr(h, GWL_USERDATA), 77);
  // WS_CAPTION is made of two bits, so the masked value is compared with the whole constant; a
  // nonzero test would accept one bit alone.
  EXPECT_EQ(GetWindowLong(h, GWL_STYLE) & static_cast<LONG>(WS_CAPTION), static_cast<LONG>(WS_CAPTION));
}

TEST_F(WindowTest, TextKeepsItsBytesAndTitlesTheWindow) {
  HWND h = Top(RecordingClass("Text"));
  // In code page 1252 these bytes are the degree sign and the curly quotes. GetWindowText must
  // return them untouched, while the widget's title has to hold the matching Unicode characters.
  const char degrees[] = "Rot: 45.0\xB0 \x93q\x94";
  EXPECT_TRUE(SetWindowText(h, degrees));
  char back[64];
  EXPECT_EQ(GetWindowText(h, back, sizeof back), static_cast<int>(sizeof degrees - 1));
  EXPECT_STREQ(back, degrees);
  EXPECT_EQ(TestWindowWidget(h)->windowTitle(), QString::fromUtf8("Rot: 45.0\u00B0 \u201Cq\u201D"));
  char small[4];
  // Four bytes hold three characters and the NUL. The return value counts what was copied, while
  // GetWindowTextLength still reports the whole text.
  EXPECT_EQ(GetWindowText(h, small, sizeof small), 3);
  EXPECT_STREQ(small, "Rot");
  EXPECT_EQ(GetWindowTextLength(h), static_cast<int>(sizeof degrees - 1));
}

TEST_F(WindowTest, ChildGeometryFollowsMoveAndBorders) {
  const char* cls = RecordingClass("Geometry");
  HWND top = Top(cls);
  ShowWindow(top, SW_SHOW);
  HWND child = Child(cls, top, 1, 10, 20, 100, 60, WS_BORDER);
  RECT rc;
  GetClientRect(child, &rc);
  EXPECT_EQ(rc.right, 98);  // a one-pixel border on each side
  EXPECT_EQ(rc.bottom, 58);
  SeenLog().clear();
  EXPECT_TRUE(MoveWindow(child, 30, 40, 80, 50, TRUE));
  Seen size = SeenOf(WM_SIZE).back();
  EXPECT_EQ(size.hwnd, child);
  // The new size is 80 by 50, and the border takes one pixel from each side: 78 by 48.
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(size.lParam)), 78);
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(size.lParam)), 48);
  Seen move = SeenOf(WM_MOVE).back();
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(move.lParam)), 31);  // client origin in the parent
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(move.lParam)), 41);
  POINT p{0, 0};
  ClientToScreen(child, &p);
  POINT q{0, 0};
  ClientToScreen(top, &q);
  // Subtracting the parent's client origin makes the check independent of where the window stands
  // on the screen.
  EXPECT_EQ(p.x - q.x, 31);
  EXPECT_EQ(p.y - q.y, 41);
  ScreenToClient(child, &p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  RECT wr;
  GetWindowRect(child, &wr);
  EXPECT_EQ(wr.right - wr.left, 80);
  // The window rectangle includes the border, so it starts at 30 where the client area starts at
  // 31.
  EXPECT_EQ(wr.left - q.x, 30);
  SeenLog().clear();
  SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_TRUE(SeenOf(WM_SIZE).empty());  // nothing changed, nothing reported
}

TEST_F(WindowTest, ShowingAndVisibilityFollowTheParents) {
  const char* cls = RecordingClass("Show");
  HWND top = Top(cls);
  HWND child = Child(cls, top, 1);
  EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
  // ShowWindow returns whether the window was visible before the call: false the first time, true
  // when repeated.
  EXPECT_FALSE(ShowWindow(top, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_TRUE(ShowWindow(top, SW_SHOW));
  EXPECT_TRUE(ShowWindow(child, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(child));
  EXPECT_FALSE(TestWindowWidget(child)->isVisible());
}

TEST_F(WindowTest, EnableReportsThePreviousStateAndTellsTheWindow) {
  HWND h = Top(RecordingClass("Enable"));
  EXPECT_TRUE(IsWindowEnabled(h));
  EXPECT_FALSE(EnableWindow(h, FALSE));
  EXPECT_FALSE(IsWindowEnabled(h));
  EXPECT_TRUE(EnableWindow(h, FALSE));  // already disabled
  EXPECT_TRUE(EnableWindow(h, TRUE));
  auto enables = SeenOf(WM_ENABLE);
  // Three calls give two messages, because disabling a window that is already disabled sends
  // nothing.
  ASSERT_EQ(enables.size(), 2u);
  EXPECT_EQ(enables[0].wParam, 0u);
  EXPECT_EQ(enables[1].wParam, 1u);
}

TEST_F(WindowTest, FocusMovesWithKillFocusFirstAndTheFocusAlreadyMoved) {
  static HWND focusDuringKill = nullptr;
  SetAnswer([](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    // Asking for the focus inside the handler records its state at the moment WM_KILLFOCUS is
    // delivered, which can't be seen after SetFocus returns.
    if (m == WM_KILLFOCUS) focusDuringKill = GetFocus();
    return false;
  });
  const char* cls = RecordingClass("Focus");
  HWND top = Top(cls);
  ShowWindow(top, SW_SHOW);
  HWND a = Child(cls, top, 1), b = Child(cls, top, 2);
  SetFocus(a);
  SeenLog().clear();
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(GetFocus(), b);
  int kill = IndexOf(WM_KILLFOCUS, a), set = IndexOf(WM_SETFOCUS, b);
  ASSERT_GE(kill, 0);
  EXPECT_LT(kill, set);
  // Each message names the other window: WM_KILLFOCUS the one gaining the focus, WM_SETFOCUS the
  // one that lost it.
  EXPECT_EQ(SeenLog()[static_cast<std::size_t>(kill)].wParam, reinterpret_cast<WPARAM>(b));
  EXPECT_EQ(SeenLog()[static_cast<std::size_t>(set)].wParam, reinterpret_cast<WPARAM>(a));
  EXPECT_EQ(focusDuringKill, b);
  SeenLog().clear();
  SetFocus(b);
  EXPECT_TRUE(SeenLog().empty());  // no change, no messages
  EXPECT_EQ(TestWindowWidget(top)->focusWidget(), TestWindowWidget(b));  // Qt's focus follows ours
  // The sibling that had the focus earlier still exists, so the next check tells the parent apart
  // from it.
  DestroyWindow(b);
  EXPECT_EQ(GetFocus(), top);  // a destroyed focus window hands the focus to its parent
}

TEST_F(WindowTest, TheClassIconBecomesTheTopLevelWindowsIcon) {
  std::uint32_t pixels[16 * 16];
  // Each pixel is alpha, red, green, blue from the top byte down, here fully opaque.
  std::fill(std::begin(pixels), std::end(pixels), 0xFF2060A0u);
  HICON icon = CreateCursorFromPixels(16, 16, pixels, 8, 8);
  WNDCLASS wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.hIcon = icon;
  wc.lpszClassName = "RecIcon";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND h = Top("RecIcon");
  // Asking for the icon's own size avoids scaling, so the centre pixel keeps its exact colour.
  QImage shown = TestWindowWidget(h)->windowIcon().pixmap(16, 16).toImage();
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.pixel(8, 8) & 0xFFFFFFu, 0x2060A0u);
  // A class without an icon must leave the widget's icon empty.
  EXPECT_TRUE(TestWindowWidget(Top(RecordingClass("NoIcon")))->windowIcon().isNull());
}

}  // namespace
