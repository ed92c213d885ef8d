// MDI over QMdiArea: the client window, children in QMdiSubWindow frames (our windows inside),
// creation, activation with WM_MDIACTIVATE to both sides, destruction, cascade and tile, the
// system keys, and the default frame and child procedures.
#include <QCloseEvent>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <algorithm>

#include "platform/mdi.h"

#include "platform/env_hooks.h"
#include "platform/ui_internal.h"

namespace {

// Runs an MDI client window and its children on top of Qt's QMdiArea. Messages to the client enter
// at ClientProc, which keeps the child list and the active child in a state object attached to the
// window at WM_CREATE. Activation by message, by a click that Qt reports or by a child gaining
// focus goes through Activate, and a counter in the state stops the echoes of one activation from
// starting another. The default child procedure turns close, next and maximise requests into
// messages to the client, while the default frame procedure passes on commands and focus.
struct MdiClientState : UiPart {
  HMENU windowMenu = nullptr;
  // DefFrameProc reads WM_COMMAND ids from this value up as places in the children list.
  UINT firstId = 0;
  std::vector<HWND> children;  // in creation order
  HWND active = nullptr;
  // Above zero while Activate runs. It counts instead of being a flag because a WM_MDIACTIVATE
  // handler may activate another child, and the end of that inner call must not unblock the outer
  // one.
  int activating = 0;
  int cascade = 0;  // the next default place
};

// Null for a window without UI data, before WM_CREATE has stored the state, and when the part
// stored there is of another type, so callers test the result.
MdiClientState* Client(HWND client) {
  UiWindow* ui = FindUi(client);
  return ui != nullptr ? dynamic_cast<MdiClientState*>(ui->mdi.get()) : nullptr;
}

QMdiArea* Area(HWND client) { return qobject_cast<QMdiArea*>(client->widget); }
// Goes through host, not widget: a child's own widget lies inside the frame. Null when the host is
// not a QMdiSubWindow.
QMdiSubWindow* Frame(HWND child) { return qobject_cast<QMdiSubWindow*>(child->host); }

bool IsChildOf(HWND client, HWND child) {
  MdiClientState* s = Client(client);
  return s != nullptr && LiveWindow(child) && std::find(s->children.begin(), s->children.end(), child) != s->children.end();
}

// The frame of an MDI child: its close box asks the window, which decides.
class ChildFrame : public QMdiSubWindow {
 public:
  explicit ChildFrame(HWND h) : hwnd_(h) {}

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    // Posted, not sent, so Qt's close event has returned before the window procedure runs and
    // perhaps destroys the window.
    if (LiveWindow(hwnd_) && !hwnd_->destroying) PostMessage(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
  }

 private:
  HWND hwnd_;
};

// Makes `child` the active one, or none when it is null; a handle that is not a child of this
// client is ignored. Going from A to B, A gets WM_MDIACTIVATE(A, B) first and then B gets the same
// pair.
void Activate(HWND client, HWND child) {
  MdiClientState* s = Client(client);
  if (s == nullptr || (child != nullptr && !IsChildOf(client, child))) return;
  HWND old = LiveWindow(s->active) ? s->active : nullptr;
  // Activating the active child again only restores the focus; no WM_MDIACTIVATE is sent.
  if (old == child) {
    if (child != nullptr) SetFocus(child);
    return;
  }
  ++s->activating;
  // Set before the messages go out, so a handler that asks WM_MDIGETACTIVE already sees the new
  // child.
  s->active = child;
  auto oldP = reinterpret_cast<WPARAM>(old);
  auto newP = reinterpret_cast<LPARAM>(child);
  if (old != nullptr && !old->destroying) SendMessage(old, WM_MDIACTIVATE, oldP, newP);
  if (LiveWindow(child)) {
    // Makes QMdiArea emit subWindowActivated; the raised counter lets the handler connected in
    // WM_CREATE ignore it.
    if (QMdiSubWindow* f = Frame(child)) Area(client)->setActiveSubWindow(f);
    SendMessage(child, WM_MDIACTIVATE, oldP, newP);
    // The child's handler may have destroyed it or activated another one; the focus must not be
    // pulled back then.
    if (LiveWindow(child) && s->active == child) SetFocus(child);
  }
  --s->activating;
}

// The next child in Z order (the area's stacking), skipping hidden and dying ones.
HWND NextChild(HWND client, HWND from, bool previous) {
  QList<QMdiSubWindow*> order = Area(client)->subWindowList(QMdiArea::StackingOrder);
  std::vector<HWND> live;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {  // topmost first
    HWND h = WindowOfWidget((*it)->widget());
    if (IsChildOf(client, h) && !h->destroying && (h->style & WS_VISIBLE)) live.push_back(h);
  }
  if (live.empty()) return nullptr;
  auto at = std::find(live.begin(), live.end(), from);
  // A start that is null, hidden or dying is not in the list, so the search begins at the topmost
  // child.
  if (at == live.end()) return live.front();
  if (previous) return live.back() == from ? live.front() : live.back();
  return at + 1 == live.end() ? live.front() : *(at + 1);
}

void SyncChildren(HWND client) {
  MdiClientState* s = Client(client);
  if (s == nullptr) return;
  // Walks a copy, so a change to the child list during a sync cannot invalidate the loop.
  std::vector<HWND> kids = s->children;
  for (HWND h : kids) SyncGeometryFromWidget(h);
}

HWND CreateChild(HWND client, MDICREATESTRUCT* mcs) {
  MdiClientState* s = Client(client);
  if (s == nullptr || mcs == nullptr) return nullptr;
  RECT rc;
  GetClientRect(client, &rc);
  int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
  // A default x sets y as well, whatever y was given. Places repeat after eight: with a step of
  // 25, the third such child lands at 50,50 and the ninth at 0,0 again.
  if (x == CW_USEDEFAULT) {
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int n = s->cascade++ % 8;
    x = y = n * step;
  }
  // A default cx also replaces cy. A client of 800 by 600 gives 600 by 450; a tiny client gives at
  // least 100 by 80.
  if (cx == CW_USEDEFAULT) {
    cx = std::max(100, rc.right * 3 / 4);
    cy = std::max(80, rc.bottom * 3 / 4);
  }
  UINT id = s->firstId + static_cast<UINT>(s->children.size());
  // WS_VISIBLE is held back so that the child first appears at ShowWindow below, when it is in the
  // list and its frame has title and icon.
  DWORD style = (mcs->style | WS_CHILD | WS_CLIPSIBLINGS) & ~WS_VISIBLE;
  HWND child = CreateWindowEx(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, style, x, y, cx, cy, client,
                              reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), mcs->hOwner, mcs);
  if (child == nullptr) return nullptr;
  // Creation runs the child's own procedure, so the client's state is looked up again before use.
  s = Client(client);
  if (s == nullptr) return child;
  // Listed only after creation: until here IsChildOf fails for the child, and a request to
  // activate it from its WM_CREATE does nothing.
  s->children.push_back(child);
  if (QMdiSubWindow* f = Frame(child)) {
    f->setWindowTitle(FromCp1252(child->text.c_str()));
    if (HICON icon = child->cls->wc.hIcon) f->setWindowIcon(QIcon(QPixmap::fromImage(icon->image)));
  }
  ShowStyleScrollBars(child);
  ShowWindow(child, (mcs->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
  if (!LiveWindow(child)) return nullptr;
  // Maximising and minimising are applied to the frame, since that is what QMdiArea lays out; the
  // sync below then brings our window's geometry in line.
  if (QMdiSubWindow* f = Frame(child)) {
    if (mcs->style & WS_MAXIMIZE) f->showMaximized();
    else if (mcs->style & WS_MINIMIZE) f->showMinimized();
  }
  SyncGeometryFromWidget(child);
  Activate(client, child);
  return LiveWindow(child) ? child : nullptr;
}

// Activates a successor before destroying, so the leaving child is still alive to receive its
// WM_MDIACTIVATE.
void DestroyChild(HWND client, HWND child) {
  MdiClientState* s = Client(client);
  if (s == nullptr || !IsChildOf(client, child)) return;
  if (s->active == child) {
    HWND next = NextChild(client, child, false);
    // NextChild wraps round to the child itself when it is the sole candidate; nothing is active
    // then.
    Activate(client, next == child ? nullptr : next);
  }
  // The activation messages may already have led to the child's destruction. Below, its handle
  // serves only for comparison, to drop it from the list.
  if (LiveWindow(child)) DestroyWindow(child);
  if ((s = Client(client)) != nullptr) {
    s->children.erase(std::remove(s->children.begin(), s->children.end(), child), s->children.end());
    if (s->active == child) s->active = nullptr;
  }
}

LRESULT ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MdiClientState* s = Client(hwnd);
  switch (message) {
    case WM_CREATE: {
      auto state = std::make_unique<MdiClientState>();
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      if (cs != nullptr && cs->lpCreateParams != nullptr) {
        auto* ccs = static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams);
        state->windowMenu = ccs->hWindowMenu;
        state->firstId = ccs->idFirstChild;
      }
      Ui(hwnd)->mdi = std::move(state);
      QObject::connect(Area(hwnd), &QMdiArea::subWindowActivated, [hwnd](QMdiSubWindow* f) {
        // The user clicked a child: the same exchange as WM_MDIACTIVATE.
        MdiClientState* st = Client(hwnd);
        // A positive counter means Activate caused the signal itself. Qt passes null when no
        // subwindow is active any more; the recorded active child stays as it is.
        if (st == nullptr || st->activating > 0 || f == nullptr) return;
        HWND child = WindowOfWidget(f->widget());
        if (IsChildOf(hwnd, child) && !child->destroying && child != st->active) Activate(hwnd, child);
      });
      return 0;
    }
    case WM_MDICREATE: return reinterpret_cast<LRESULT>(CreateChild(hwnd, reinterpret_cast<MDICREATESTRUCT*>(lParam)));
    case WM_MDIDESTROY: DestroyChild(hwnd, reinterpret_cast<HWND>(wParam)); return 0;
    case WM_MDIACTIVATE: Activate(hwnd, reinterpret_cast<HWND>(wParam)); return 0;
    case WM_MDIGETACTIVE: {
      HWND a = s != nullptr && LiveWindow(s->active) ? s->active : nullptr;
      if (lParam != 0) *reinterpret_cast<BOOL*>(lParam) = a != nullptr && Frame(a) && Frame(a)->isMaximized();
      return reinterpret_cast<LRESULT>(a);
    }
    case WM_MDINEXT: {
      // A zero wParam starts from the active child.
      HWND from = wParam != 0 ? reinterpret_cast<HWND>(wParam) : (s != nullptr ? s->active : nullptr);
      HWND to = NextChild(hwnd, from, lParam != 0);
      if (to != nullptr) Activate(hwnd, to);
      return 0;
    }
    // Cascade and tile move the frames inside Qt, so each child's stored geometry is read back
    // afterwards.
    case WM_MDICASCADE: Area(hwnd)->cascadeSubWindows(); SyncChildren(hwnd); return TRUE;
    case WM_MDITILE: Area(hwnd)->tileSubWindows(); SyncChildren(hwnd); return TRUE;
    case WM_MDIICONARRANGE: return 0;
    case WM_MDIMAXIMIZE:
    case WM_MDIRESTORE: {
      HWND child = reinterpret_cast<HWND>(wParam);
      if (!IsChildOf(hwnd, child) || Frame(child) == nullptr) return 0;
      if (message == WM_MDIMAXIMIZE) Frame(child)->showMaximized();
      else Frame(child)->showNormal();
      SyncGeometryFromWidget(child);
      return 0;
    }
    case WM_SETFOCUS:
      if (s != nullptr && LiveWindow(s->active)) SetFocus(s->active);
      return 0;
    case WM_SIZE: return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

QWidget* MakeClient(HWND, QWidget* parent) {
  auto* area = new QMdiArea(parent);
  area->setFrameShape(QFrame::NoFrame);
  area->setActivationOrder(QMdiArea::StackingOrder);
  COLORREF c = GetSysColor(COLOR_APPWORKSPACE);
  area->setBackground(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
  return area;
}

// Children of the client: our own window inside a QMdiSubWindow, which stands as its host.
QWidget* MakeChild(HWND hwnd, QWidget* parent) {
  auto* inner = new WindowWidget(hwnd, nullptr);
  auto* frame = new ChildFrame(hwnd);
  frame->setWidget(inner);
  // Closing must not delete the frame; the child's life is ended through DestroyWindow.
  frame->setAttribute(Qt::WA_DeleteOnClose, false);
  // Its own menu brings Qt's shortcuts (Ctrl+F4); the system keys are the accelerators' to translate.
  frame->setSystemMenu(nullptr);
  if (auto* area = qobject_cast<QMdiArea*>(parent)) area->addSubWindow(frame);
  else frame->setParent(parent);
  frame->hide();
  // Frame() finds the QMdiSubWindow through this; the inner widget is what is returned as the
  // window's own.
  hwnd->host = frame;
  return inner;
}

}  // namespace

void RegisterMdiClasses() {
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = ClientProc;
  wc.lpszClassName = kMdiClientClass;
  // The first factory builds the client's widget, the second the widgets of windows created inside
  // it.
  RegisterSystemClass(wc, MakeClient, MakeChild);
}

LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  MdiClientState* s = LiveWindow(client) ? Client(client) : nullptr;
  switch (message) {
    case WM_COMMAND: {
      WORD id = LOWORD(wParam);
      // With firstId 100 and three children, 100 to 102 activate a child and 103 goes on to the
      // active child. Without a window menu no id is taken here.
      if (s != nullptr && id >= s->firstId && id < s->firstId + s->children.size() && s->windowMenu != nullptr) {
        Activate(client, s->children[id - s->firstId]);
        return 0;
      }
      if (s != nullptr && LiveWindow(s->active)) return SendMessage(s->active, message, wParam, lParam);
      return 0;
    }
    case WM_SIZE: return 0;  // the frame lays the client out itself
    case WM_SETFOCUS:
      if (LiveWindow(client)) SetFocus(client);
      return 0;
    default: return DefWindowProc(frame, message, wParam, lParam);
  }
}

LRESULT DefMDIChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!LiveWindow(child)) return 0;
  HWND client = child->parent;
  switch (message) {
    case WM_CLOSE:
      // Closing goes through the client so that DestroyChild can activate a successor and update
      // the list.
      if (LiveWindow(client)) SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are reserved for the system, so 0xF043 counts as
      // SC_NEXTWINDOW, 0xF040.
      switch (wParam & 0xFFF0) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
          SendMessage(client, WM_MDINEXT, reinterpret_cast<WPARAM>(child), (wParam & 0xFFF0) == SC_PREVWINDOW);
          return 0;
        case SC_MAXIMIZE: SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0); return 0;
        case SC_RESTORE: SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child), 0); return 0;
        case SC_MINIMIZE:
          if (QMdiSubWindow* f = Frame(child)) f->showMinimized();
          SyncGeometryFromWidget(child);
          return 0;
        default: return DefWindowProc(child, message, wParam, lParam);
      }
    case WM_SETTEXT: {
      // The default procedure runs first, so that the frame's title is taken from the child's text
      // after the change.
      LRESULT r = DefWindowProc(child, message, wParam, lParam);
      if (QMdiSubWindow* f = Frame(child)) f->setWindowTitle(FromCp1252(child->text.c_str()));
      return r;
    }
    case WM_SETFOCUS: {
      MdiClientState* s = LiveWindow(client) ? Client(client) : nullptr;
      // Focus arriving from outside makes the child active. Activate sets the focus itself, so
      // both tests are needed to keep the two from calling each other without end.
      if (s != nullptr && s->active != child && s->activating == 0) Activate(client, child);
      return 0;
    }
    case WM_SIZE:
    case WM_MDIACTIVATE: return DefWindowProc(child, message, wParam, lParam);
    default: return DefWindowProc(child, message, wParam, lParam);
  }
}

// TRUE means the key was used up here and the message loop must not dispatch it again.
BOOL TranslateMDISysAccel(HWND client, MSG* msg) {
  MdiClientState* s = LiveWindow(client) ? Client(client) : nullptr;
  if (s == nullptr || msg == nullptr || !LiveWindow(s->active)) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  // Ctrl must be down and Alt up; AltGr reports as Ctrl with Alt and so stays free for typing.
  if (!(GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000)) return FALSE;
  if (msg->wParam == 'P' && PrintKeyEnabled()) {  // the test hook's print request
    PostMessage(s->active, WM_USER, 0, 0);
    return TRUE;
  }
  WPARAM command = 0;
  if (msg->wParam == VK_F4) command = SC_CLOSE;
  else if (msg->wParam == VK_F6 || msg->wParam == VK_TAB) command = (GetKeyState(VK_SHIFT) & 0x8000) ? SC_PREVWINDOW : SC_NEXTWINDOW;
  if (command == 0) return FALSE;
  // Ctrl+Shift+F6 sends SC_PREVWINDOW to the active child, whose default procedure turns it into
  // WM_MDINEXT with lParam 1.
  SendMessage(s->active, WM_SYSCOMMAND, command, MAKELPARAM(static_cast<WORD>(msg->wParam), 0));
  return TRUE;
}
