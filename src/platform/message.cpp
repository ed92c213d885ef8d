// The message queue: our own FIFO of posted and input messages, pumped over Qt's event loop;
// WM_PAINT and WM_TIMER come only when nothing else waits, as the platform orders them.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <list>

#include "platform/internal.h"

namespace {

// Keeps one process-wide MessageState and feeds it to the program's own message loop. PostMessage,
// PostInputMessage and the timers add work and wake Qt's event loop; GetMessage and PeekMessage
// run Qt's events and then let TakeMessage pick what comes next; DispatchMessage hands it to the
// window procedure. SendMessage skips the queue and calls the procedure directly. The state has no
// lock, so it belongs to the thread that runs the loop.
struct Timer {
  HWND hwnd = nullptr;
  std::uintptr_t id = 0;
  TIMERPROC proc = nullptr;
  QTimer* qt = nullptr;
  bool pending = false;  // fired and not yet taken: coalesces into one WM_TIMER
};

struct MessageState {
  std::deque<MSG> queue;
  // Quitting is a flag and not a queue entry, so messages already queued are still delivered
  // before WM_QUIT.
  bool quit = false;
  int quitCode = 0;
  // A list, because the timeout handler in SetTimer keeps a pointer to its Timer, and list
  // elements do not move when others are added or removed.
  std::list<Timer> timers;
  std::uintptr_t nextTimerId = 1;  // ids of timers without a window
  std::vector<std::string> registered;
  DWORD lastTime = 0;
  QElapsedTimer clock;
};

MessageState& M() {
  static MessageState state;
  return state;
}

// 0 and 0 mean no filter; otherwise both ends are included.
bool InRange(UINT message, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (message >= lo && message <= hi); }

// A window filter takes its own messages and its children's; HWND(-1) takes only thread messages.
bool ForWindow(HWND target, HWND filter) {
  if (filter == nullptr) return true;
  if (filter == reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1))) return target == nullptr;
  return target == filter || (target != nullptr && IsChild(filter, target));
}

// Stamps the message with the time and cursor position of this moment. For queued messages that is
// when they were posted; WM_QUIT, WM_PAINT and WM_TIMER are made only when they are taken.
MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD character) {
  POINT pt{0, 0};
  GetCursorPos(&pt);
  return MSG{hwnd, message, wParam, lParam, GetTickCount(), pt, character};
}

// Looks in order at the queue, the quit flag, windows to paint and fired timers, and reports the
// first match. Queued messages that do not pass the filter keep their place.
bool TakeMessage(MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
  auto& q = M().queue;
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (!InRange(it->message, lo, hi) || !ForWindow(it->hwnd, filter)) continue;
    *out = *it;
    if (remove) q.erase(it);
    return true;
  }
  if (M().quit && (filter == nullptr) && InRange(WM_QUIT, lo, hi)) {
    *out = Make(nullptr, WM_QUIT, static_cast<WPARAM>(M().quitCode), 0, 0);
    // Taking WM_QUIT clears the flag, so one PostQuitMessage ends one loop.
    if (remove) M().quit = false;
    return true;
  }
  if (InRange(WM_PAINT, lo, hi)) {
    // Nothing is removed for WM_PAINT, whatever the remove argument says: the window is found
    // again until it has been painted or validated.
    if (HWND h = FindWindowToPaint(filter)) {
      *out = Make(h, WM_PAINT, 0, 0, 0);
      return true;
    }
  }
  if (InRange(WM_TIMER, lo, hi)) {
    for (Timer& t : M().timers) {
      if (!t.pending || !ForWindow(t.hwnd, filter)) continue;
      *out = Make(t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), 0);
      if (remove) t.pending = false;
      return true;
    }
  }
  return false;
}

void RunQtEvents(bool wait) {
  // processEvents does not by itself carry out deletions requested with deleteLater, so they are
  // flushed here on each pass.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

}  // namespace

DWORD GetTickCount() {
  // The clock starts with the first call, so the count begins near 0.
  if (!M().clock.isValid()) M().clock.start();
  return static_cast<DWORD>(M().clock.elapsed());
}

DWORD GetMessageTime() { return M().lastTime; }
BOOL InSendMessage() { return FALSE; }

// Our queue is invisible to Qt, so without this a GetMessage waiting in processEvents would sleep
// on after a message was added.
void WakeMessageLoop() {
  if (auto* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc != nullptr ? proc(hwnd, message, wParam, lParam) : 0;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    for (HWND h : TopLevelWindows()) {
      // The procedure of an earlier window may have destroyed this one.
      if (LiveWindow(h)) SendMessage(h, message, wParam, lParam);
    }
    return 0;
  }
  if (!LiveWindow(hwnd)) return 0;
  return CallWindowProc(hwnd->proc, hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    for (HWND h : TopLevelWindows()) M().queue.push_back(Make(h, message, wParam, lParam, 0));
  } else {
    // A null window is allowed and queues a thread message, while a dead handle is refused.
    if (hwnd != nullptr && !LiveWindow(hwnd)) return FALSE;
    M().queue.push_back(Make(hwnd, message, wParam, lParam, 0));
  }
  WakeMessageLoop();
  return TRUE;
}

void PostInputMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD character) {
  auto& q = M().queue;
  // Only a move at the very end of the queue is replaced, so moves never merge across another
  // message: move, move, button down, move leaves the second move, the button and the last move.
  if (message == WM_MOUSEMOVE && !q.empty() && q.back().message == WM_MOUSEMOVE && q.back().hwnd == hwnd) {
    q.back() = Make(hwnd, message, wParam, lParam, character);
  } else {
    q.push_back(Make(hwnd, message, wParam, lParam, character));
  }
  WakeMessageLoop();
}

void PostQuitMessage(int exitCode) {
  M().quit = true;
  M().quitCode = exitCode;
  WakeMessageLoop();
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT lo, UINT hi) {
  // -1 is not FALSE, so a loop that tests only for zero goes on.
  if (msg == nullptr) return -1;
  // Lets Qt deliver input it already holds, so that it joins the queue before the first look.
  RunQtEvents(false);
  while (!TakeMessage(msg, hwnd, lo, hi, true)) RunQtEvents(true);
  M().lastTime = msg->time;
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT lo, UINT hi, UINT flags) {
  if (msg == nullptr) return FALSE;
  RunQtEvents(false);
  if (!TakeMessage(msg, hwnd, lo, hi, (flags & PM_REMOVE) != 0)) return FALSE;
  M().lastTime = msg->time;
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr || msg->lPrivate == 0) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // The character comes next, before anything posted after the key.
  M().queue.push_front(Make(msg->hwnd, charMessage, msg->lPrivate, msg->lParam, 0));
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (msg == nullptr) return 0;
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    // The timer may have been killed after its message was taken, so the procedure is called only
    // while some timer still uses it.
    bool known = std::any_of(M().timers.begin(), M().timers.end(), [&](const Timer& t) { return t.proc == proc; });
    if (known) proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  HWND hwnd = msg->hwnd;
  if (!LiveWindow(hwnd)) return 0;
  if (msg->message != WM_PAINT) return CallWindowProc(hwnd->proc, hwnd, msg->message, msg->wParam, msg->lParam);
  hwnd->paintBegun = false;
  LRESULT r = CallWindowProc(hwnd->proc, hwnd, WM_PAINT, 0, 0);
  // A procedure that ignored WM_PAINT is validated all the same, or it would be asked forever.
  if (LiveWindow(hwnd) && !hwnd->paintBegun) ValidateRect(hwnd, nullptr);
  return r;
}

// For a window, an existing timer with the same id is restarted with the new interval and
// procedure, and a firing not yet taken is dropped. Without a window the id passed in is ignored
// and a new one is handed out.
std::uintptr_t SetTimer(HWND hwnd, std::uintptr_t id, UINT elapseMs, TIMERPROC proc) {
  if (hwnd != nullptr && !LiveWindow(hwnd)) return 0;
  // The upper bound keeps the value within an int; the lower one turns 0 or 5 into 10 ms.
  int interval = static_cast<int>(std::clamp<UINT>(elapseMs, 10, 0x7FFFFFFF));
  Timer* timer = nullptr;
  if (hwnd != nullptr) {
    for (Timer& t : M().timers) {
      if (t.hwnd == hwnd && t.id == id) timer = &t;
    }
  } else {
    id = M().nextTimerId++;
  }
  if (timer == nullptr) {
    M().timers.push_back(Timer{});
    timer = &M().timers.back();
    timer->hwnd = hwnd;
    timer->id = id;
    timer->qt = new QTimer;
    QObject::connect(timer->qt, &QTimer::timeout, [timer] {
      timer->pending = true;
      WakeMessageLoop();
    });
  }
  timer->proc = proc;
  timer->pending = false;
  timer->qt->start(interval);
  // 0 means failure, so a window timer with id 0 reports 1, though it is stored, and killed, under
  // 0.
  return hwnd != nullptr && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND hwnd, std::uintptr_t id) {
  auto& list = M().timers;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->hwnd == hwnd && it->id == id) {
      // Deleting the QTimer first ends its connection, so its handler cannot run on the erased
      // record. A firing not yet taken is lost with it.
      delete it->qt;
      list.erase(it);
      // A message already taken from the timer but still queued by a pump stays harmless.
      return TRUE;
    }
  }
  return FALSE;
}

// Drops the queued messages and timers of a window that goes away; left behind, they could reach a
// later window that got the same handle value.
void NoteWindowDestroyed(HWND hwnd) {
  auto& q = M().queue;
  q.erase(std::remove_if(q.begin(), q.end(), [&](const MSG& m) { return m.hwnd == hwnd; }), q.end());
  auto& list = M().timers;
  for (auto it = list.begin(); it != list.end();) {
    if (it->hwnd == hwnd) {
      delete it->qt;
      it = list.erase(it);
    } else {
      ++it;
    }
  }
}

// The id is the name's place in the list: the first name gets 0xC000, the second 0xC001, and a
// known name in other letter case gets its old id.
UINT RegisterWindowMessage(const char* name) {
  if (name == nullptr || *name == '\0') return 0;
  auto& names = M().registered;
  QString wanted = QString::fromLatin1(name);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (QString::fromLatin1(names[i].c_str()).compare(wanted, Qt::CaseInsensitive) == 0) {
      return WM_REGISTERED_FIRST + static_cast<UINT>(i);
    }
  }
  // With at most 0x3FFF names the highest id is 0xFFFE. A full list still answers for names it
  // already holds.
  if (names.size() >= 0x3FFF) return 0;
  names.push_back(name);
  return WM_REGISTERED_FIRST + static_cast<UINT>(names.size() - 1);
}

void ResetMessages() {
  // The QTimers are owned through plain pointers, so they are deleted before the records are
  // cleared. The clock is left running.
  for (Timer& t : M().timers) delete t.qt;
  M().timers.clear();
  M().queue.clear();
  M().quit = false;
  M().quitCode = 0;
  M().nextTimerId = 1;
  // Registered names stay: ids handed out must keep meaning the same name for the process.
}
