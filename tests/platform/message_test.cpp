// The message queue: posted order, sent at once, WM_PAINT and WM_TIMER only when nothing else
// waits, timers taken out by PeekMessage, WM_QUIT, character translation and registered messages.
#include <QThread>

#include "layer_fixture.h"

namespace {

// Exercises the queue with windows whose recording procedure writes each received message to
// SeenLog. A test posts, sends or invalidates, then takes messages out with GetMessage,
// PeekMessage or Pump, and checks either the MSG returned or the log. Creating and showing a
// window produces messages of its own, so tests that count or order entries clear the log or
// filter it first. Timer tests sleep and poll, because their messages depend on elapsed time.
class MessageTest : public LayerTest {
 protected:
  // Painting tests need a visible window. Showing it leaves an area to paint, which callers must
  // validate or pump away before they measure a paint of their own.
  HWND MakeShown(const char* cls) {
    HWND h = CreateWindowEx(0, cls, "w", WS_OVERLAPPEDWINDOW, 10, 10, 200, 150, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(h, SW_SHOW);
    return h;
  }
};

TEST_F(MessageTest, PostedArriveInOrderAndSentOnesAtOnce) {
  HWND h = CreateWindowEx(0, RecordingClass("Order"), "w", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                          nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  SeenLog().clear();
  for (UINT i = 1; i <= 5; ++i) PostMessage(h, WM_USER + i, i, 0);
  EXPECT_TRUE(SeenLog().empty());  // posting calls nothing
  // The offset 100 keeps this message apart from the posted 1 to 5, which are still waiting when
  // it is handled.
  EXPECT_EQ(SendMessage(h, WM_USER + 100, 7, 8), 0);
  ASSERT_EQ(SeenLog().size(), 1u);  // sending calls the procedure before returning
  EXPECT_EQ(SeenLog()[0].message, WM_USER + 100);
  EXPECT_EQ(SeenLog()[0].wParam, 7u);
  SeenLog().clear();
  MSG msg;
  for (UINT i = 1; i <= 5; ++i) {
    // GetMessage waits on an empty queue, so the loop asks for exactly the five messages posted.
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + i);
    EXPECT_EQ(msg.hwnd, h);
    DispatchMessage(&msg);
  }
  ASSERT_EQ(SeenLog().size(), 5u);
}

TEST_F(MessageTest, FilterTakesOnlyItsRangeAndLeavesTheRest) {
  HWND h = CreateWindowEx(0, RecordingClass("Filter"), "w", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  PostMessage(h, WM_USER + 1, 0, 0);
  PostMessage(h, WM_COMMAND, 5, 0);
  PostMessage(h, WM_USER + 2, 0, 0);
  MSG msg;
  // Equal bounds select a single message, here taken from between two others without disturbing
  // their order.
  ASSERT_TRUE(PeekMessage(&msg, h, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
  // PM_NOREMOVE leaves the message in place, so the next call must return the same one.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 2);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER, WM_USER + 10, PM_REMOVE));
}

TEST_F(MessageTest, PaintComesOnlyWhenTheQueueIsEmpty) {
  HWND h = MakeShown(RecordingClass("PaintLate"));
  // Drops the area left from showing the window, so the paint below stems from InvalidateRect
  // alone.
  ValidateRect(h, nullptr);
  SeenLog().clear();
  RECT r{5, 5, 20, 20};
  // Invalidated before the two posts, yet painted after them: the order comes from priority, not
  // from time.
  InvalidateRect(h, &r, FALSE);
  PostMessage(h, WM_USER + 1, 0, 0);
  PostMessage(h, WM_USER + 2, 0, 0);
  Pump();
  std::vector<UINT> order;
  for (const Seen& s : SeenLog()) {
    // Other messages, such as the background erase, may fall in between and are left out of the
    // comparison.
    if (s.message == WM_USER + 1 || s.message == WM_USER + 2 || s.message == WM_PAINT) order.push_back(s.message);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_PAINT}));
  RECT u;
  EXPECT_FALSE(GetUpdateRect(h, &u, FALSE));  // DefWindowProc's BeginPaint validated it
}

TEST_F(MessageTest, UpdateWindowPaintsAtOnceAndOnlyWhenNeeded) {
  HWND h = MakeShown(RecordingClass("PaintNow"));
  Pump();
  SeenLog().clear();
  UpdateWindow(h);
  EXPECT_EQ(IndexOf(WM_PAINT), -1);  // nothing invalid: no paint
  RECT r{0, 0, 30, 40};
  InvalidateRect(h, &r, TRUE);
  PostMessage(h, WM_USER, 0, 0);  // waiting in the queue does not delay UpdateWindow
  UpdateWindow(h);
  ASSERT_EQ(SeenOf(WM_PAINT).size(), 1u);
  // UpdateWindow calls the procedure directly and does not pump, so the posted message is still
  // undelivered.
  EXPECT_EQ(IndexOf(WM_USER), -1);
  // The TRUE passed to InvalidateRect asks for the erase; with FALSE none would be due.
  EXPECT_GE(IndexOf(WM_ERASEBKGND), 0);
}

TEST_F(MessageTest, AProcedureThatIgnoresPaintIsValidatedAnyway) {
  SetAnswer([](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    *r = 0;
    // Returning true makes *r the answer and skips the default handling, which would have
    // validated the window.
    return m == WM_PAINT;  // answers WM_PAINT without BeginPaint
  });
  HWND h = MakeShown(RecordingClass("PaintIgnored"));
  Pump();
  // A second round would bring another WM_PAINT if the area were still invalid, and the count
  // below would be 2.
  Pump();
  EXPECT_EQ(SeenOf(WM_PAINT).size(), 1u);
  EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));
}

TEST_F(MessageTest, TimerMessageIsTakenOutByPeekMessageAndComesAfterPostedOnes) {
  HWND h = CreateWindowEx(0, RecordingClass("Timer"), "w", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(SetTimer(h, 7, 10, nullptr), 7u);
  // 60 ms at a 10 ms period is about six ticks, which must collapse into one message.
  QThread::msleep(60);  // several periods pass without a pump: one message waits, not several
  PostMessage(h, WM_USER, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER);  // posted first, timer last
  ASSERT_TRUE(PeekMessage(&msg, h, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_FALSE(PeekMessage(&msg, h, WM_TIMER, WM_TIMER, PM_REMOVE));  // removed, coalesced
  // It fires again while the pump runs, and stops once killed.
  bool again = false;
  // Polls for up to 200 rounds of 2 ms, so a slow machine gets time while a normal run ends at the
  // first tick.
  for (int i = 0; i < 200 && !again; ++i) {
    again = PeekMessage(&msg, h, WM_TIMER, WM_TIMER, PM_REMOVE) != 0;
    if (!again) QThread::msleep(2);
  }
  EXPECT_TRUE(again);
  EXPECT_TRUE(KillTimer(h, 7));
  // Three periods pass, enough for a timer still alive to show itself.
  QThread::msleep(30);
  EXPECT_FALSE(PeekMessage(&msg, h, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_FALSE(KillTimer(h, 7));
}

TEST_F(MessageTest, TimerProcedureIsCalledByDispatch) {
  // Static because a lambda passed as a plain function pointer cannot capture; reset below so that
  // a repeated run starts from zero.
  static int calls = 0;
  calls = 0;
  // Without a window the id asked for is not used: the returned one identifies the timer and is
  // needed to kill it.
  std::uintptr_t id = SetTimer(nullptr, 0, 10, [](HWND, UINT m, std::uintptr_t, DWORD) {
    if (m == WM_TIMER) ++calls;
  });
  ASSERT_NE(id, 0u);
  MSG msg;
  // Each round dispatches at most one message and the loop stops at the first call, so the count
  // ends at exactly 1.
  for (int i = 0; i < 200 && calls == 0; ++i) {
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    else QThread::msleep(2);
  }
  EXPECT_EQ(calls, 1);
  KillTimer(nullptr, id);
}

TEST_F(MessageTest, QuitEndsGetMessageAfterThePostedMessages) {
  HWND h = CreateWindowEx(0, RecordingClass("Quit"), "w", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // Quit is requested first but held back until the posted message has been taken; its exit code 3
  // arrives in wParam.
  PostQuitMessage(3);
  PostMessage(h, WM_USER, 0, 0);
  MSG msg;
  EXPECT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER);
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessageTest, TranslateMessagePutsTheCharacterNext) {
  HWND h = CreateWindowEx(0, RecordingClass("Char"), "w", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  PostMessage(h, WM_USER, 0, 0);
  // The last field carries the character, so key 'A' yields 'a'. With 0 there, as in noChar,
  // nothing is translated.
  MSG key{h, WM_KEYDOWN, 'A', 1, 0, {0, 0}, 'a'};
  EXPECT_TRUE(TranslateMessage(&key));
  MSG msg;
  // WM_USER was already waiting, so getting WM_CHAR here shows that the character goes to the
  // front.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_CHAR);
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>('a'));
  MSG noChar{h, WM_KEYDOWN, 0x70, 1, 0, {0, 0}, 0};
  EXPECT_FALSE(TranslateMessage(&noChar));
}

TEST_F(MessageTest, RegisteredMessagesAndBroadcastStayInProcess) {
  UINT a = RegisterWindowMessage("VarenlokMinimized");
  UINT b = RegisterWindowMessage("VarenlokRestored");
  EXPECT_GE(a, 0xC000u);
  EXPECT_NE(a, b);
  // Names compare without regard to case, so this spelling gives the same id.
  EXPECT_EQ(RegisterWindowMessage("varenlokminimized"), a);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
  const char* cls = RecordingClass("Broadcast");
  HWND t1 = CreateWindowEx(0, cls, "1", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND t2 = CreateWindowEx(0, cls, "2", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // The child shares the class and procedure, so its absence from the log is due to the broadcast
  // reaching top-level windows alone.
  HWND child = CreateWindowEx(0, cls, "c", WS_CHILD, 0, 0, 5, 5, t1, nullptr, nullptr, nullptr);
  SeenLog().clear();
  EXPECT_TRUE(PostMessage(HWND_BROADCAST, a, 0, 0));
  Pump();
  std::vector<HWND> got;
  for (const Seen& s : SeenOf(a)) got.push_back(s.hwnd);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NE(std::find(got.begin(), got.end(), t1), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), t2), got.end());
  EXPECT_EQ(std::find(got.begin(), got.end(), child), got.end());
}

TEST_F(MessageTest, MessagesForADestroyedWindowAreDropped) {
  HWND h = CreateWindowEx(0, RecordingClass("Dropped"), "w", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  PostMessage(h, WM_USER, 0, 0);
  DestroyWindow(h);
  // Clears what creation and destruction logged, so an entry after the pump could come just from
  // the queue.
  SeenLog().clear();
  Pump();
  EXPECT_TRUE(SeenLog().empty());
  // A stale handle makes posting report failure, while sending returns 0 without reaching a
  // procedure.
  EXPECT_FALSE(PostMessage(h, WM_USER, 0, 0));
  EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
}

}  // namespace
