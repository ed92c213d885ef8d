// Input: mouse messages with MK_ state and double clicks by class style, ClipCursor clamping and
// routing, SetCursorPos, the WM_SETCURSOR chain, keyboard messages with the repeat bit, the key
// state, Tab as a plain key, and the thread keyboard hook that sees each key before anything else.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include "layer_fixture.h"
#include "platform/cursor.h"
#include "platform/input.h"
#include "platform/test_qt.h"

namespace {

// Feeds made-up Qt mouse and key events to the widgets behind window handles and checks what the
// layer turns them into. A typical case creates a window of a recording class, clears the log of
// creation traffic, delivers events, pumps the queue and then reads the log. Posted messages such
// as key and button messages show up after the pump, whereas WM_SETCURSOR, the key state and the
// keyboard hook are also checked straight after the event, with no pump in between.
class InputTest : public LayerTest {
 protected:
  // Pumps before returning, so that messages queued by the creation are handled before a test
  // clears the log and starts counting.
  HWND Popup(const char* cls, int x, int y, int w, int h) {
    HWND hwnd = CreateWindowEx(0, cls, "i", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
    Pump();
    return hwnd;
  }
  // Delivers the event synchronously to the widget, with the screen point derived from the local
  // one. As in Qt, button is the one that changed and buttons is the set held after the change, so
  // a release passes the button in the first and leaves it out of the second.
  static void Mouse(HWND hwnd, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons,
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* w = TestWindowWidget(hwnd);
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, buttons, mods);
    QCoreApplication::sendEvent(w, &e);
  }
  // Takes a widget instead of a window handle so that a plain Qt control can be driven too. The
  // repeat argument becomes Qt's auto-repeat flag.
  static void Key(QWidget* w, QEvent::Type type, int key, const QString& text, bool repeat = false,
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(type, key, mods, text, repeat);
    QCoreApplication::sendEvent(w, &e);
  }
  // The GET_ macros extract signed halves, so points left of or above the client origin come out
  // negative.
  static QPoint XY(LPARAM l) { return QPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)); }
};

TEST_F(InputTest, MouseMessagesCarryClientPointAndKeyState) {
  HWND hwnd = Popup(RecordingClass("Mouse"), 40, 30, 200, 150);
  SeenLog().clear();
  Mouse(hwnd, QEvent::MouseButtonPress, QPoint(12, 34), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
  Mouse(hwnd, QEvent::MouseMove, QPoint(20, 40), Qt::NoButton, Qt::LeftButton);
  Mouse(hwnd, QEvent::MouseButtonRelease, QPoint(20, 40), Qt::LeftButton, Qt::NoButton);
  Pump();
  auto downs = SeenOf(WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(XY(downs[0].lParam), QPoint(12, 34));
  EXPECT_EQ(downs[0].wParam, MK_LBUTTON | MK_SHIFT);
  ASSERT_EQ(SeenOf(WM_MOUSEMOVE).size(), 1u);
  EXPECT_EQ(SeenOf(WM_MOUSEMOVE)[0].wParam, MK_LBUTTON);
  ASSERT_EQ(SeenOf(WM_LBUTTONUP).size(), 1u);
  EXPECT_EQ(SeenOf(WM_LBUTTONUP)[0].wParam, 0u);  // the released button is no longer down
  // The window is asked about its cursor before it hears of the move.
  EXPECT_LT(IndexOf(WM_SETCURSOR), IndexOf(WM_MOUSEMOVE));
  POINT p;
  GetCursorPos(&p);
  // The window's origin plus the client point of the last event, (20, 40), gives the screen
  // position (60, 70).
  EXPECT_EQ(p.x, 40 + 20);
  EXPECT_EQ(p.y, 30 + 40);
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskForThem) {
  for (bool dbl : {true, false}) {
    HWND hwnd = Popup(RecordingClass(dbl ? "Dbl" : "NoDbl", dbl ? CS_DBLCLKS : 0), 0, 0, 100, 100);
    SeenLog().clear();
    Mouse(hwnd, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    Mouse(hwnd, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    // Qt sends this in place of the second press. A class with CS_DBLCLKS gets one button-down and
    // one double click from the sequence; a class without it gets two button-downs. Both see two
    // releases.
    Mouse(hwnd, QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    Mouse(hwnd, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    Pump();
    EXPECT_EQ(SeenOf(WM_LBUTTONDBLCLK).size(), dbl ? 1u : 0u);
    EXPECT_EQ(SeenOf(WM_LBUTTONDOWN).size(), dbl ? 1u : 2u);
    EXPECT_EQ(SeenOf(WM_LBUTTONUP).size(), 2u);
    DestroyWindow(hwnd);
  }
}

TEST_F(InputTest, ClipCursorClampsEveryPositionAndRoutesInputToTheConfiningWindow) {
  HWND confine = Popup(RecordingClass("Confine"), 0, 0, 200, 150);
  HWND other = Popup(RecordingClass("Other"), 300, 0, 100, 100);
  // Right and bottom are exclusive, so positions are held to x 10 to 99 and y 10 to 79. The
  // confining window starts at the screen origin, which makes its client points equal to screen
  // points.
  RECT clip{10, 10, 100, 80};
  ASSERT_TRUE(ClipCursor(&clip));
  SeenLog().clear();
  // Clamped to (99, 79), but the next move replaces it in the queue before the pump.
  Mouse(confine, QEvent::MouseMove, QPoint(150, 120), Qt::NoButton, Qt::NoButton);
  // Screen point (350, 50) is clamped to (99, 50), which lies over the confining window, so the
  // move goes there although Qt gave it to the other one.
  Mouse(other, QEvent::MouseMove, QPoint(50, 50), Qt::NoButton, Qt::NoButton);  // beyond the right edge
  // Both coordinates lie before the rectangle and are pulled up to its corner, (10, 10).
  Mouse(confine, QEvent::MouseButtonRelease, QPoint(2, 3), Qt::LeftButton, Qt::NoButton);
  Pump();
  auto moves = SeenOf(WM_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 1u);  // consecutive moves to one window coalesce into the latest
  EXPECT_EQ(moves[0].hwnd, confine);
  EXPECT_EQ(XY(moves[0].lParam), QPoint(99, 50));  // right edge is outside the rectangle
  auto ups = SeenOf(WM_LBUTTONUP);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(XY(ups[0].lParam), QPoint(10, 10));
  for (const Seen& s : SeenLog()) EXPECT_NE(s.hwnd, other);  // no WM_SETCURSOR to it either
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 10);
  RECT got;
  GetClipCursor(&got);
  EXPECT_TRUE(EqualRect(&got, &clip));
  ClipCursor(nullptr);
  SeenLog().clear();
  // With the clip lifted, the same point as before now arrives unchanged.
  Mouse(confine, QEvent::MouseMove, QPoint(150, 120), Qt::NoButton, Qt::NoButton);
  Pump();
  ASSERT_EQ(SeenOf(WM_MOUSEMOVE).size(), 1u);
  EXPECT_EQ(XY(SeenOf(WM_MOUSEMOVE)[0].lParam), QPoint(150, 120));
}

TEST_F(InputTest, SetCursorPosWarpsClampedAndPostsAMoveToTheWindow) {
  HWND hwnd = Popup(RecordingClass("Warp"), 0, 0, 200, 150);
  RECT clip{0, 0, 200, 150};
  ClipCursor(&clip);
  SeenLog().clear();
  EXPECT_TRUE(SetCursorPos(500, 40));
  POINT p;
  // Read before the pump: the position changes at once, while the move message waits in the queue.
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 199);
  EXPECT_EQ(p.y, 40);
  Pump();
  auto moves = SeenOf(WM_MOUSEMOVE);
  // Looks at the last move and sets no exact count, so extra moves ahead of it do not matter.
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().hwnd, hwnd);
  EXPECT_EQ(XY(moves.back().lParam), QPoint(199, 40));
  ClipCursor(nullptr);
}

TEST_F(InputTest, SetCursorBubblesToTheParentAndAParentAnsweringTrueStopsIt) {
  // Static, so the answer function below can use both without capturing them, and a later change
  // of parentTakes takes effect at once.
  static bool parentTakes = true;
  static HWND parentWindow = nullptr;
  SetAnswer([](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    // Answers for the parent's WM_SETCURSOR alone; the rest, the child's own WM_SETCURSOR
    // included, falls through to DefWindowProc, which is what carries the question up to the
    // parent.
    if (m != WM_SETCURSOR || h != parentWindow || !parentTakes) return false;
    *r = TRUE;
    return true;
  });
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  HCURSOR ibeam = LoadCursor(nullptr, IDC_IBEAM);
  EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), arrow);
  parentWindow = Popup(RecordingClass("CursorParent"), 0, 0, 200, 150);
  HWND child = CreateWindowEx(0, RecordingClass("CursorChild", 0, nullptr, 0, ibeam), "c", WS_CHILD | WS_VISIBLE,
                              10, 10, 50, 50, parentWindow, nullptr, nullptr, nullptr);
  SetCursor(arrow);
  SeenLog().clear();
  Mouse(child, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
  auto asks = SeenOf(WM_SETCURSOR);
  // The child is asked first and its default handling asks the parent, so one move makes two
  // entries.
  ASSERT_EQ(asks.size(), 2u);
  EXPECT_EQ(asks[0].hwnd, child);
  EXPECT_EQ(asks[1].hwnd, parentWindow);
  EXPECT_EQ(asks[1].wParam, reinterpret_cast<WPARAM>(child));  // the window under the cursor
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(asks[1].lParam)), HTCLIENT);
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(asks[1].lParam)), WM_MOUSEMOVE);
  EXPECT_EQ(GetCursor(), arrow);  // the parent took it: the child's class cursor is not set
  parentTakes = false;
  Mouse(child, QEvent::MouseMove, QPoint(6, 6), Qt::NoButton, Qt::NoButton);
  // With the parent declining, the child's default handling goes on to set the class cursor, and
  // the Qt widget shows the same shape.
  EXPECT_EQ(GetCursor(), ibeam);
  EXPECT_EQ(TestWindowWidget(child)->cursor().shape(), Qt::IBeamCursor);
  // Restores the starting value, since a static keeps it if the test runs again in the same
  // process.
  parentTakes = true;
}

TEST_F(InputTest, ResourceCursorsComeFromTheLoaderHook) {
  static HCURSOR made = nullptr;
  std::uint32_t pixels[4] = {0xFF000000u, 0xFFFFFFFFu, 0x00000000u, 0xFF000000u};
  made = CreateCursorFromPixels(2, 2, pixels, 1, 1);
  ASSERT_NE(made, nullptr);
  auto* module = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x1000));  // never dereferenced
  // The call hands back the loader that was in place, which is kept so it can be reinstated after
  // the lookups.
  ResourceCursorLoader resources = SetResourceCursorLoader([](HINSTANCE, const char* name) -> HCURSOR {
    // The name is a numeric resource id carried in a pointer, so it is compared as a number and
    // must not be read as a string.
    return reinterpret_cast<std::uintptr_t>(name) == 144 ? made : nullptr;
  });
  EXPECT_EQ(LoadCursor(module, reinterpret_cast<const char*>(std::uintptr_t{144})), made);
  EXPECT_EQ(LoadCursor(module, reinterpret_cast<const char*>(std::uintptr_t{145})), nullptr);
  EXPECT_EQ(LoadCursor(nullptr, reinterpret_cast<const char*>(std::uintptr_t{144})), nullptr);  // not a system one
  SetResourceCursorLoader(resources);
  EXPECT_EQ(SetCursor(made), nullptr);
  EXPECT_EQ(GetCursor(), made);
  EXPECT_TRUE(DestroyCursor(made));  // a shared cursor stays
  EXPECT_EQ(GetCursor(), made);
}

TEST_F(InputTest, KeysBecomeMessagesWithTheRepeatBitAndTheirCharacter) {
  HWND hwnd = Popup(RecordingClass("Keys"), 0, 0, 100, 100);
  SetFocus(hwnd);
  QWidget* w = TestWindowWidget(hwnd);
  SeenLog().clear();
  Key(w, QEvent::KeyPress, Qt::Key_A, "a");
  Key(w, QEvent::KeyPress, Qt::Key_A, "a", true);
  Key(w, QEvent::KeyRelease, Qt::Key_A, "a");
  Key(w, QEvent::KeyPress, Qt::Key_PageDown, "");
  Key(w, QEvent::KeyPress, Qt::Key_F10, "");
  Pump();
  auto downs = SeenOf(WM_KEYDOWN);
  // Two for A, the first press and the repeat, and one for Page Down. F10 arrives as WM_SYSKEYDOWN
  // instead.
  ASSERT_EQ(downs.size(), 3u);
  EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>('A'));
  EXPECT_EQ(downs[0].lParam & (1 << 30), 0);  // a first press
  EXPECT_NE(downs[1].lParam & (1 << 30), 0);  // a repeat: the key was down before
  EXPECT_EQ(downs[0].lParam & 0xFFFF, 1);     // repeat count
  EXPECT_EQ(downs[2].wParam, static_cast<WPARAM>(VK_NEXT));
  auto ups = SeenOf(WM_KEYUP);
  ASSERT_EQ(ups.size(), 1u);
  // A release has bit 30 set because the key was down before it, and bit 31 because it is going
  // up.
  EXPECT_NE(ups[0].lParam & (1 << 30), 0);
  EXPECT_NE(static_cast<std::uint32_t>(ups[0].lParam) & (1u << 31), 0u);
  auto chars = SeenOf(WM_CHAR);
  // Both A presses produce a character, the repeat included, and Page Down has none. The key
  // message carries the key code 'A', the character message the typed 'a'.
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('a'));
  ASSERT_EQ(SeenOf(WM_SYSKEYDOWN).size(), 1u);
  EXPECT_EQ(SeenOf(WM_SYSKEYDOWN)[0].wParam, static_cast<WPARAM>(VK_F10));
}

// A window that goes at a key's press (a popup closed by Enter) takes the key's release with it:
// the next press of that key is a first press again, not a repeat, whatever the layer last saw.
TEST_F(InputTest, APressWhoseReleaseWentElsewhereLeavesTheNextPressAFirstOne) {
  HWND hwnd = Popup(RecordingClass("LostRelease"), 0, 0, 100, 100);
  SetFocus(hwnd);
  QWidget* w = TestWindowWidget(hwnd);
  SeenLog().clear();
  Key(w, QEvent::KeyPress, Qt::Key_Return, "\r");
  // No release came in between, and Qt's repeat flag is off. Bit 30 has to follow that flag and
  // not a remembered key state: off, off, on gives 0, 0, 1.
  Key(w, QEvent::KeyPress, Qt::Key_Return, "\r");
  Key(w, QEvent::KeyPress, Qt::Key_Return, "\r", true);
  Pump();
  auto downs = SeenOf(WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 3u);
  EXPECT_EQ(downs[0].lParam & (1 << 30), 0);
  EXPECT_EQ(downs[1].lParam & (1 << 30), 0) << "its release was never seen, yet it is pressed anew";
  EXPECT_NE(downs[2].lParam & (1 << 30), 0) << "the window system's repeat";
}

TEST_F(InputTest, KeyStateFollowsTheLatestInput) {
  HWND hwnd = Popup(RecordingClass("KeyState"), 0, 0, 100, 100);
  SetFocus(hwnd);
  QWidget* w = TestWindowWidget(hwnd);
  Key(w, QEvent::KeyPress, Qt::Key_Shift, "", false, Qt::ShiftModifier);
  // The top bit of the short means the key is down, so a held key reads as negative.
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
  Key(w, QEvent::KeyPress, Qt::Key_Control, "", false, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  Key(w, QEvent::KeyRelease, Qt::Key_Shift, "", false, Qt::ControlModifier);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  Key(w, QEvent::KeyRelease, Qt::Key_Control, "", false, Qt::NoModifier);
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
  // Only the change is tested, so the test does not depend on how the lock stood at the start.
  short before = GetKeyState(VK_CAPITAL) & 1;
  Key(w, QEvent::KeyPress, Qt::Key_CapsLock, "");
  Key(w, QEvent::KeyRelease, Qt::Key_CapsLock, "");
  EXPECT_NE(GetKeyState(VK_CAPITAL) & 1, before);  // the toggle bit
}

TEST_F(InputTest, TabIsAKeyForOurWindowsNotAFocusMove) {
  HWND top = Popup(RecordingClass("TabTop"), 0, 0, 200, 100);
  const char* cls = RecordingClass("TabChild");
  HWND a = CreateWindowEx(0, cls, "a", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 50, 50, top, nullptr, nullptr, nullptr);
  // Gives Tab somewhere to go: without a second tab stop, focus staying put would prove nothing.
  CreateWindowEx(0, cls, "b", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 60, 0, 50, 50, top, nullptr, nullptr, nullptr);
  SetFocus(a);
  SeenLog().clear();
  Key(TestWindowWidget(a), QEvent::KeyPress, Qt::Key_Tab, "\t");
  Pump();
  EXPECT_EQ(GetFocus(), a);
  ASSERT_EQ(SeenOf(WM_KEYDOWN).size(), 1u);
  EXPECT_EQ(SeenOf(WM_KEYDOWN)[0].hwnd, a);
  EXPECT_EQ(SeenOf(WM_KEYDOWN)[0].wParam, static_cast<WPARAM>(VK_TAB));
}

// What the hook saw and how it should reply: the keys pressed, the length of the message log at
// the latest press, and an answer that swallows the key when nonzero.
struct HookLog {
  std::vector<WPARAM> keys;
  std::size_t messagesAtHook = 0;
  LRESULT answer = 0;
};
HookLog& Hooked() {
  static HookLog log;
  return log;
}
// Global because the hook has to name its own handle when it passes a key on with CallNextHookEx.
HHOOK gFirst = nullptr;

TEST_F(InputTest, KeyboardHookSeesTheKeyBeforeAnythingElseAndCanSwallowIt) {
  Hooked() = HookLog{};
  HWND hwnd = Popup(RecordingClass("Hook"), 0, 0, 100, 100);
  SetFocus(hwnd);
  gFirst = SetWindowsHookEx(WH_KEYBOARD, [](int code, WPARAM w, LPARAM l) -> LRESULT {
    // Bit 31 is set for a release, so only presses are recorded.
    if (code == HC_ACTION && (l & (1u << 31)) == 0) {
      Hooked().keys.push_back(w);
      Hooked().messagesAtHook = SeenLog().size();
    }
    return Hooked().answer != 0 ? Hooked().answer : CallNextHookEx(gFirst, code, w, l);
  }, nullptr, GetCurrentThreadId());
  ASSERT_NE(gFirst, nullptr);
  SeenLog().clear();
  Key(TestWindowWidget(hwnd), QEvent::KeyPress, Qt::Key_Escape, "\x1b");
  ASSERT_EQ(Hooked().keys.size(), 1u);
  EXPECT_EQ(Hooked().keys[0], static_cast<WPARAM>(VK_ESCAPE));
  EXPECT_EQ(Hooked().messagesAtHook, 0u);  // the window had seen nothing yet
  Pump();
  EXPECT_EQ(SeenOf(WM_KEYDOWN).size(), 1u);

  // A Qt control of its own sees nothing the hook swallows.
  QLineEdit edit;
  edit.show();
  Hooked().answer = 1;
  Key(&edit, QEvent::KeyPress, Qt::Key_X, "x");
  EXPECT_EQ(edit.text(), QString());
  EXPECT_EQ(Hooked().keys.size(), 2u);
  Hooked().answer = 0;
  Key(&edit, QEvent::KeyPress, Qt::Key_Y, "y");
  EXPECT_EQ(edit.text(), QString("y"));
  EXPECT_EQ(Hooked().keys.size(), 3u);  // once per key, though Qt offers it to the parents too
  SeenLog().clear();
  Hooked().answer = 1;
  Key(TestWindowWidget(hwnd), QEvent::KeyPress, Qt::Key_Return, "\r");
  Pump();
  EXPECT_TRUE(SeenOf(WM_KEYDOWN).empty());
  EXPECT_TRUE(UnhookWindowsHookEx(gFirst));
  EXPECT_FALSE(UnhookWindowsHookEx(gFirst));
  // The answer is still 1 here, so a key that reaches the window shows the hook is really out of
  // the chain.
  Key(TestWindowWidget(hwnd), QEvent::KeyPress, Qt::Key_Return, "\r");
  Pump();
  EXPECT_EQ(SeenOf(WM_KEYDOWN).size(), 1u);
}

TEST_F(InputTest, ADisabledWindowTakesNoInput) {
  HWND hwnd = Popup(RecordingClass("Disabled"), 0, 0, 100, 100);
  EnableWindow(hwnd, FALSE);
  SeenLog().clear();
  // The event goes straight to the widget, past the window system's own choice of a target, and
  // still must not become a message.
  Mouse(hwnd, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
  Key(TestWindowWidget(hwnd), QEvent::KeyPress, Qt::Key_A, "a");
  Pump();
  EXPECT_TRUE(SeenOf(WM_LBUTTONDOWN).empty());
  EXPECT_TRUE(SeenOf(WM_KEYDOWN).empty());
}

}  // namespace
