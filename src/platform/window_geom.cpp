// Window geometry, showing, Z order, enabling, focus and activation: the record is kept in step with
// the Qt widget, and WM_SIZE/WM_MOVE/WM_SETFOCUS/WM_KILLFOCUS are sent as the platform sends them.
#include <QApplication>
#include <QScreen>
#include <algorithm>

#include "platform/internal.h"

namespace {

// Focus and activation as this layer reports them, kept apart from Qt's own state so that messages
// go out once per change. focus may be a child window, active is a top-level one, and either may
// outlive its window, so readers test it with LiveWindow. settingQtFocus is a counter because a
// handler run during setFocus may set the focus again; FocusArrived ignores Qt's reports while it
// is above zero.
struct FocusState {
  HWND focus = nullptr;
  HWND active = nullptr;
  int settingQtFocus = 0;  // our own QWidget::setFocus is running: Qt's echo is not news
};

FocusState& F() {
  static FocusState state;
  return state;
}

// Child hosts are placed in widget coordinates, but callers count from the parent's client area.
// This offset is the difference, and it is zero for a top-level window.
QPoint ParentClientOffset(HWND hwnd) {
  return hwnd->parent != nullptr ? ClientRectInWidget(hwnd->parent).topLeft() : QPoint(0, 0);
}

// The window's rectangle in its parent's client coordinates (screen for top-level windows).
QRect WindowRectInParent(HWND hwnd) {
  // The position includes the window frame and the size does not, which matches what QWidget::move
  // and resize take, so SetWindowPos can write this rectangle back without a drift.
  if (hwnd->parent == nullptr) return QRect(hwnd->host->pos(), hwnd->host->size());
  return hwnd->host->geometry().translated(-ParentClientOffset(hwnd));
}

// Keeps the children at the same client coordinates when the client origin shifts. If the top
// margin grows from 0 to 20, a child at widget (5,5) goes to (5,25) and is still at client (5,5).
void MoveChildrenWithClient(HWND hwnd, QPoint oldOffset) {
  QPoint now = ClientRectInWidget(hwnd).topLeft();
  if (now == oldOffset) return;
  for (HWND c : hwnd->children) c->host->move(c->host->pos() + (now - oldOffset));
}

// Raising a top-level window where the platform can (the offscreen one cannot, and says so).
void RaiseHost(QWidget* host) {
  if (host->isWindow() && QGuiApplication::platformName() == QLatin1String("offscreen")) return;
  host->raise();
  // Topmost windows stay above the others even where no window manager keeps them there.
  if (!host->isWindow()) return;
  // Goes over the other visible topmost windows after the raise, so an ordinary window just
  // brought up does not cover them.
  for (HWND top : TopLevelWindows()) {
    if (LiveWindow(top) && top->host != host && (top->exStyle & WS_EX_TOPMOST) && top->host->isVisible())
      top->host->raise();
  }
}

bool IsAncestorOrSelf(HWND ancestor, HWND hwnd) {
  for (HWND h = hwnd; h != nullptr; h = h->parent) {
    if (h == ancestor) return true;
  }
  return false;
}

// Moves our focus record; the Qt focus follows unless it is already there.
HWND SwitchFocus(HWND to, bool moveQtFocus) {
  HWND old = F().focus;
  if (old == to) return old;
  // Recorded before any message goes out, so a WM_KILLFOCUS handler that calls GetFocus already
  // sees the new window.
  F().focus = to;
  if (LiveWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(to), 0);
  // The WM_KILLFOCUS handler may have destroyed the target or moved the focus elsewhere. In that
  // case the nested call has done its own work, and a WM_SETFOCUS from here would be stale.
  if (to != nullptr && F().focus == to && LiveWindow(to)) {
    if (moveQtFocus) {
      ++F().settingQtFocus;
      QWidget* top = TopLevelOf(to)->host;
      // Qt gives keyboard focus to a widget only in the active window, so the top-level window is
      // activated first.
      if (top->isVisible() && !top->isActiveWindow()) top->activateWindow();
      to->widget->setFocus(Qt::OtherFocusReason);
      --F().settingQtFocus;
    }
    SendMessage(to, WM_SETFOCUS, reinterpret_cast<WPARAM>(LiveWindow(old) ? old : nullptr), 0);
  }
  // The old window may have been destroyed by a handler; its handle is returned only while it is
  // live.
  return LiveWindow(old) ? old : nullptr;
}

}  // namespace

// The client area is what the margins leave of the widget, never below zero in size. A 200x100
// widget with margins left 1, top 20, right 17, bottom 1 gives origin (1,20) and size 182x79.
QRect ClientRectInWidget(HWND hwnd) {
  QSize s = hwnd->widget->size();
  const QMargins& m = hwnd->nonClient;
  return QRect(m.left(), m.top(), std::max(0, s.width() - m.left() - m.right()),
               std::max(0, s.height() - m.top() - m.bottom()));
}

QPoint ClientToGlobal(HWND hwnd, QPoint client) {
  return hwnd->widget->mapToGlobal(ClientRectInWidget(hwnd).topLeft() + client);
}

// The old origin must be read before the margins are replaced, since MoveChildrenWithClient needs
// the difference. The sync that follows sends WM_SIZE and WM_MOVE if the client area changed;
// equal margins do nothing.
void SetNonClient(HWND hwnd, QMargins margins) {
  if (!LiveWindow(hwnd) || hwnd->nonClient == margins) return;
  QPoint oldOffset = ClientRectInWidget(hwnd).topLeft();
  hwnd->nonClient = margins;
  MoveChildrenWithClient(hwnd, oldOffset);
  SyncGeometryFromWidget(hwnd);
  hwnd->widget->update();
}

// Compares the widget with the last reported size and position and sends messages just for
// differences, so calling it again without a change sends nothing. It stays silent until the
// window is created and once its destruction has begun.
void SyncGeometryFromWidget(HWND hwnd) {
  if (!LiveWindow(hwnd) || !hwnd->created || hwnd->destroying) return;
  QRect client = ClientRectInWidget(hwnd);
  if (hwnd->emulated && client.size() != hwnd->surface.size()) {
    UINT cs = hwnd->cls->wc.style;
    // The whole surface is redrawn only if a dimension changed and the class asked for it: a wider
    // window needs CS_HREDRAW, a taller one CS_VREDRAW.
    bool all = (client.width() != hwnd->surface.width() && (cs & CS_HREDRAW)) ||
               (client.height() != hwnd->surface.height() && (cs & CS_VREDRAW));
    ResizeSurface(hwnd, client.size(), all);
  }
  // The second test forces a first WM_SIZE even when the size equals the recorded one; the
  // position step below then replaces that starting value.
  if (client.size() != hwnd->clientSize || hwnd->lastPos.x() == -1000000) {
    // Stored before sending, so a WM_SIZE handler that resizes or syncs again does not get the
    // same size twice.
    hwnd->clientSize = client.size();
    WPARAM kind = SIZE_RESTORED;
    if (hwnd->host->isMinimized()) kind = SIZE_MINIMIZED;
    else if (hwnd->host->isMaximized()) kind = SIZE_MAXIMIZED;
    SendMessage(hwnd, WM_SIZE, kind,
                MAKELPARAM(static_cast<WORD>(client.width()), static_cast<WORD>(client.height())));
  }
  // The WM_SIZE handler may have destroyed the window.
  if (!LiveWindow(hwnd)) return;
  // WM_MOVE carries the client's origin: in the parent's client for children, on screen otherwise.
  QPoint pos = hwnd->parent != nullptr ? WindowRectInParent(hwnd).topLeft() + client.topLeft()
                                       : hwnd->host->pos() + client.topLeft();
  if (pos != hwnd->lastPos) {
    hwnd->lastPos = pos;
    // Each coordinate travels as 16 bits, so a negative one must be sign-extended by the receiver:
    // -5 is sent as 0xFFFB.
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(pos.x()), static_cast<WORD>(pos.y())));
  }
}

// Returns the visibility before the call, taken from the WS_VISIBLE bit and not from Qt.
// WM_SHOWWINDOW goes out only when that bit is about to change, and before it does; the handler
// may destroy the window, hence the LiveWindow checks after it.
BOOL ShowWindow(HWND hwnd, int cmd) {
  if (!LiveWindow(hwnd)) return FALSE;
  BOOL was = (hwnd->style & WS_VISIBLE) != 0;
  if (cmd == SW_HIDE) {
    if (!was) return FALSE;
    SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
    if (!LiveWindow(hwnd)) return was;
    hwnd->style &= ~WS_VISIBLE;
    hwnd->host->hide();
    // A hidden window must not keep the focus, nor may its descendants. It passes to the parent,
    // or to no window when a top-level one is hidden.
    if (GetFocus() != nullptr && IsAncestorOrSelf(hwnd, GetFocus())) SwitchFocus(hwnd->parent, true);
    return was;
  }
  if (!was) {
    SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (!LiveWindow(hwnd)) return was;
  }
  hwnd->style |= WS_VISIBLE;
  QWidget* host = hwnd->host;
  if (hwnd->parent == nullptr) {
    switch (cmd) {
      case SW_SHOWMAXIMIZED: host->showMaximized(); break;
      case SW_SHOWMINIMIZED:
      case SW_MINIMIZE:
      case SW_SHOWMINNOACTIVE: host->showMinimized(); break;
      case SW_RESTORE:
      case SW_SHOWNORMAL: host->showNormal(); break;
      default: host->show(); break;
    }
    // These four commands show or minimise without taking activation; the rest bring the window
    // forward.
    if (cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE && cmd != SW_MINIMIZE) {
      host->activateWindow();
      RaiseHost(host);
    }
  } else {
    if (cmd == SW_SHOWMAXIMIZED) host->showMaximized();
    else if (cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE) host->showMinimized();
    else if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL) host->showNormal();
    else host->show();
  }
  // A window that was hidden has its whole client area marked for painting, background included.
  if (!was && hwnd->emulated) InvalidateRect(hwnd, nullptr, TRUE);
  // Showing, maximising or restoring can change the geometry, so the differences are reported
  // before returning.
  SyncGeometryFromWidget(hwnd);
  return was;
}

// Goes by the style bits up the parent chain: a window whose own bit is set still counts as
// invisible inside a hidden parent.
BOOL IsWindowVisible(HWND hwnd) {
  if (!LiveWindow(hwnd)) return FALSE;
  for (HWND h = hwnd; h != nullptr; h = h->parent) {
    if (!(h->style & WS_VISIBLE)) return FALSE;
  }
  return TRUE;
}

BOOL IsIconic(HWND hwnd) { return LiveWindow(hwnd) && hwnd->host->isMinimized(); }
BOOL IsZoomed(HWND hwnd) { return LiveWindow(hwnd) && hwnd->host->isMaximized(); }

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  // The null insertAfter equals HWND_TOP, so without SWP_NOZORDER each move would also raise the
  // window.
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (!LiveWindow(hwnd)) return FALSE;
  // Starting from the current rectangle lets SWP_NOMOVE and SWP_NOSIZE keep their half of it.
  // Negative sizes become 0.
  QRect r = WindowRectInParent(hwnd);
  if (!(flags & SWP_NOMOVE)) r.moveTo(x, y);
  if (!(flags & SWP_NOSIZE)) r.setSize(QSize(std::max(0, cx), std::max(0, cy)));
  QWidget* host = hwnd->host;
  if (hwnd->parent != nullptr) {
    // Back from the parent's client coordinates to its widget coordinates, the reverse of
    // WindowRectInParent.
    host->setGeometry(r.translated(ParentClientOffset(hwnd)));
  } else {
    // Moved and resized separately because setGeometry places a top-level window without its
    // frame, while move counts the frame in.
    if (!(flags & SWP_NOMOVE)) host->move(r.topLeft());
    if (!(flags & SWP_NOSIZE)) host->resize(r.size());
  }
  if (!(flags & SWP_NOZORDER)) {
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
      bool on = insertAfter == HWND_TOPMOST;
      // Acts only on a real change of state, since changing the flag hides the window and would
      // make it flicker.
      if (hwnd->parent == nullptr && (((hwnd->exStyle & WS_EX_TOPMOST) != 0) != on)) {
        hwnd->exStyle = on ? (hwnd->exStyle | WS_EX_TOPMOST) : (hwnd->exStyle & ~WS_EX_TOPMOST);
        bool visible = host->isVisible();
        host->setWindowFlag(Qt::WindowStaysOnTopHint, on);  // hides the window: show it again
        if (visible) host->show();
      }
      BringWindowToTop(hwnd);
    } else if (insertAfter == HWND_TOP) {
      BringWindowToTop(hwnd);
    } else if (insertAfter == HWND_BOTTOM) {
      if (hwnd->parent != nullptr) {
        // The children list runs from front to back, so the bottom place is the end of the list.
        // It must agree with Qt's stacking, which lower changes below.
        auto& list = hwnd->parent->children;
        list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
        list.push_back(hwnd);
      }
      host->lower();
    } else if (LiveWindow(insertAfter) && insertAfter->parent == hwnd->parent && insertAfter != hwnd) {
      if (hwnd->parent != nullptr) {
        auto& list = hwnd->parent->children;
        // Removed first, so that the position of insertAfter is looked up in the shortened list.
        // With A, B, C and C going after A, the list becomes A, B and then A, C, B; stackUnder
        // gives Qt the same order.
        list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
        list.insert(std::find(list.begin(), list.end(), insertAfter) + 1, hwnd);
      }
      host->stackUnder(insertAfter->host);
    }
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  // Covers the paths where ShowWindow was not called or returned early; if it has already reported
  // the geometry, this sends nothing more.
  SyncGeometryFromWidget(hwnd);
  return TRUE;
}

// Puts the window first in its order, the parent's children list or the top-level one, and then
// raises the Qt widget to match.
BOOL BringWindowToTop(HWND hwnd) {
  if (!LiveWindow(hwnd)) return FALSE;
  if (hwnd->parent != nullptr) {
    auto& list = hwnd->parent->children;
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
    list.insert(list.begin(), hwnd);
  } else {
    RaiseTopLevel(hwnd);
  }
  RaiseHost(hwnd->host);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  if (!LiveWindow(hwnd) || rect == nullptr) return FALSE;
  QRect c = ClientRectInWidget(hwnd);
  *rect = RECT{0, 0, c.width(), c.height()};
  return TRUE;
}

// Top-level windows include the frame here, unlike WindowRectInParent. The right and bottom edges
// are exclusive, so they are left plus width and top plus height: at left 10 and width 100 the
// right edge is 110, where QRect::right() would give 109.
BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  if (!LiveWindow(hwnd) || rect == nullptr) return FALSE;
  QRect r;
  if (hwnd->parent == nullptr) {
    r = hwnd->host->frameGeometry();
  } else {
    r = QRect(hwnd->host->mapToGlobal(QPoint(0, 0)), hwnd->host->size());
  }
  *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* p) {
  if (!LiveWindow(hwnd) || p == nullptr) return FALSE;
  QPoint g = ClientToGlobal(hwnd, QPoint(p->x, p->y));
  *p = POINT{g.x(), g.y()};
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* p) {
  if (!LiveWindow(hwnd) || p == nullptr) return FALSE;
  QPoint origin = ClientToGlobal(hwnd, QPoint(0, 0));
  *p = POINT{p->x - origin.x(), p->y - origin.y()};
  return TRUE;
}

// A null or dead handle stands for the screen, with origin (0,0). From a client origin at (100,50)
// to one at (30,20) each point shifts by (70,30), and that shift is returned with x in the low
// word and y in the high word. With null points only the shift is returned.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  QPoint a = LiveWindow(from) ? ClientToGlobal(from, QPoint(0, 0)) : QPoint(0, 0);
  QPoint b = LiveWindow(to) ? ClientToGlobal(to, QPoint(0, 0)) : QPoint(0, 0);
  QPoint d = a - b;
  for (UINT i = 0; points != nullptr && i < count; ++i) {
    points[i].x += d.x();
    points[i].y += d.y();
  }
  return MAKELONG(static_cast<WORD>(d.x()), static_cast<WORD>(d.y()));
}

HWND WindowFromPoint(POINT p) {
  QWidget* w = QApplication::widgetAt(QPoint(p.x, p.y));
  return w != nullptr ? WindowOfWidget(w) : nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT p) {
  if (!LiveWindow(parent)) return nullptr;
  RECT c;
  GetClientRect(parent, &c);
  if (!PtInRect(&c, p)) return nullptr;
  // Front to back, so the topmost of overlapping children wins. Only direct children are tried,
  // and hidden or disabled ones count too; a point over none of them gives the parent itself.
  for (HWND child : parent->children) {
    if (WindowRectInParent(child).contains(QPoint(p.x, p.y))) return child;
  }
  return parent;
}

// Screen sizes are read at each call, and the full-screen and maximised sizes equal the whole
// screen. The other metrics are fixed pixel values, and an unknown index gives 0.
int GetSystemMetrics(int index) {
  QSize screen = ScreenPixels();
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED: return screen.width();
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN:
    case SM_CYMAXIMIZED: return screen.height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 16;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return 20;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return 75;
    default: return 0;
  }
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  if (!LiveWindow(hwnd)) return FALSE;
  BOOL wasDisabled = (hwnd->style & WS_DISABLED) != 0;
  // Already in the wanted state: no message, and the unchanged state is returned. Enabling an
  // enabled window compares true with true and gives FALSE.
  if (static_cast<bool>(enable) == !wasDisabled) return wasDisabled;
  if (enable) hwnd->style &= ~WS_DISABLED;
  else hwnd->style |= WS_DISABLED;
  // The style bit is already set here, so a WM_KILLFOCUS handler sees the window as disabled. Only
  // the record is cleared; Qt's focus is not moved.
  if (!enable && GetFocus() != nullptr && IsAncestorOrSelf(hwnd, GetFocus())) SwitchFocus(nullptr, false);
  SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

// Looks at the window's own bit only; a disabled parent does not count.
BOOL IsWindowEnabled(HWND hwnd) { return LiveWindow(hwnd) && !(hwnd->style & WS_DISABLED); }

// Null is allowed and leaves no window with the focus. A dead, disabled or dying window is refused
// with null, which is also the answer when no window had the focus before.
HWND SetFocus(HWND hwnd) {
  if (hwnd != nullptr && (!LiveWindow(hwnd) || (hwnd->style & WS_DISABLED) || hwnd->destroying)) return nullptr;
  return SwitchFocus(hwnd, true);
}

HWND GetFocus() { return LiveWindow(F().focus) ? F().focus : nullptr; }

// Qt has already moved its focus, so only the record and the messages follow. Reports caused by
// SwitchFocus itself are dropped, as it sends the messages on its own.
void FocusArrived(HWND hwnd) {
  if (F().settingQtFocus > 0 || !LiveWindow(hwnd) || hwnd->destroying) return;
  SwitchFocus(hwnd, false);
}

HWND GetActiveWindow() { return LiveWindow(F().active) ? F().active : nullptr; }

HWND SetActiveWindow(HWND hwnd) {
  HWND old = GetActiveWindow();
  if (!LiveWindow(hwnd)) return old;
  HWND top = TopLevelOf(hwnd);
  top->host->activateWindow();
  RaiseHost(top->host);
  // activateWindow may already have led to NoteActivation, which records the window and sends
  // WM_ACTIVATE. Whichever of the two records it first does the sending, and the other finds it
  // active.
  if (F().active != top) {
    F().active = top;
    RaiseTopLevel(top);
    SendMessage(top, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  }
  return old;
}

BOOL SetForegroundWindow(HWND hwnd) { return SetActiveWindow(hwnd) != nullptr || LiveWindow(hwnd); }
HWND GetForegroundWindow() { return GetActiveWindow(); }

// Called from the widgets' activation events.
void NoteActivation(HWND top, bool active) {
  if (!LiveWindow(top)) return;
  if (active) {
    if (F().active == top) return;
    HWND old = GetActiveWindow();
    // Recorded before the messages, so handlers that ask for the active window get the new one.
    F().active = top;
    RaiseTopLevel(top);
    if (LiveWindow(old)) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
    // The old window's handler may have destroyed this one, so it is tested again.
    if (LiveWindow(top)) SendMessage(top, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  } else if (F().active == top) {
    // Reached only while this window is still the recorded one. If another window's activation
    // came first, that call has already sent WA_INACTIVE here, and this late report is ignored.
    F().active = nullptr;
    SendMessage(top, WM_ACTIVATE, WA_INACTIVE, 0);
  }
}

// Forgets both windows without sending them any message and leaves Qt's focus as it is.
void ResetFocus() {
  F().focus = nullptr;
  F().active = nullptr;
}
