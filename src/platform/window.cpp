// Window classes and the life of windows: registration, creation with WM_NCCREATE/WM_CREATE,
// destruction, the window tree, text and window words. Geometry and focus live in window_geom.cpp.
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/internal.h"

namespace {

// Keeps the registry of window classes and windows: W() holds the one WindowState, where live
// decides which handles may be dereferenced, topLevels and each window's children hold the
// stacking order, and widgets leads from Qt back to windows. CreateWindowEx finds a class, enters
// the window in these tables, builds its widget and only then sends the creation messages.
// DestroyWindow first moves focus and activation away, then sends WM_DESTROY from the top down and
// lets DestroyTree free the windows from the bottom up. A message may destroy the window it went
// to, so creation checks LiveWindow again after each one.
struct WindowState {
  std::vector<std::unique_ptr<ClassRecord>> classes;
  std::unordered_set<HWND> live;
  std::vector<HWND> topLevels;  // topmost first
  std::unordered_map<const QWidget*, HWND> widgets;
  ATOM nextAtom = 0xC000;
};

// The static is built on first use, so the tables exist whichever caller comes first.
WindowState& W() {
  static WindowState state;
  return state;
}

// The length test comes first, so the loop can index b freely. The casts matter because tolower is
// undefined for negative char values.
bool SameName(const std::string& a, const char* b) {
  if (b == nullptr || a.size() != std::strlen(b)) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// A class can be named by a 16-bit atom passed in place of the pointer, so 0xC001 is an atom and
// must not be read as text. Null passes this test too.
bool IsAtomName(const char* name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }

// The class by name or atom: the module's own first, then the layer's and global ones, then any.
ClassRecord* FindClass(const char* name, HINSTANCE instance) {
  if (name == nullptr) return nullptr;
  auto matches = [&](const ClassRecord& c) {
    if (IsAtomName(name)) return c.atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
    return SameName(c.name, name);
  };
  // Holds the first match that belongs to another module and is neither a system nor a global
  // class; it is used only if the loop finds nothing better.
  ClassRecord* fallback = nullptr;
  for (auto& c : W().classes) {
    if (!matches(*c)) continue;
    if (c->wc.hInstance == instance) return c.get();
    if (c->system || (c->wc.style & CS_GLOBALCLASS)) return c.get();
    if (fallback == nullptr) fallback = c.get();
  }
  return fallback;
}

// Returns 0 for a class without a name or procedure, for an atom used as the name, and for a name
// the same instance has already registered. Different instances may share a name.
ATOM AddClass(const WNDCLASS& wc, WidgetFactory factory, bool system) {
  if (wc.lpszClassName == nullptr || wc.lpfnWndProc == nullptr || IsAtomName(wc.lpszClassName)) return 0;
  for (auto& c : W().classes) {
    if (SameName(c->name, wc.lpszClassName) && c->wc.hInstance == wc.hInstance) return 0;
  }
  auto rec = std::make_unique<ClassRecord>();
  rec->name = wc.lpszClassName;
  rec->wc = wc;
  // The record keeps its own copies of the texts and points wc at them, so the caller's strings
  // may go away after registration. The record is on the heap, so these pointers stay good when
  // the vector grows. An atom as menu name is kept as it came.
  if (wc.lpszMenuName != nullptr && !IsAtomName(wc.lpszMenuName)) {
    rec->menuName = wc.lpszMenuName;
    rec->wc.lpszMenuName = rec->menuName.c_str();
  }
  rec->wc.lpszClassName = rec->name.c_str();
  rec->extra.assign(static_cast<std::size_t>(std::max(0, wc.cbClsExtra)), 0);
  rec->makeWidget = factory;
  rec->system = system;
  rec->atom = W().nextAtom++;
  ATOM atom = rec->atom;
  W().classes.push_back(std::move(rec));
  return atom;
}

// Removes the window from its sibling list only; hwnd->parent keeps its value, so SetParent must
// call this before changing it. A window that is not in the list is no error.
void Unlink(HWND hwnd) {
  auto& list = hwnd->parent != nullptr ? hwnd->parent->children : W().topLevels;
  list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
}

// The child case dereferences parent, which CreateWindowEx has already checked. An owned window
// hangs under its owner's widget in Qt but still becomes a separate window through
// ApplyTopLevelFlags.
QWidget* QtParentFor(DWORD style, HWND parent, HWND owner) {
  if (style & WS_CHILD) return parent->widget;
  if (owner != nullptr) return TopLevelOf(owner)->widget;
  return nullptr;
}

void ApplyTopLevelFlags(HWND hwnd) {
  Qt::WindowFlags flags = Qt::Window;
  // WS_CAPTION consists of WS_BORDER and WS_DLGFRAME together, so both bits are required. A popup
  // with WS_BORDER alone is not captioned and stays frameless.
  bool captioned = (hwnd->style & WS_CAPTION) == WS_CAPTION;
  if ((hwnd->style & WS_POPUP) && !captioned) flags |= Qt::FramelessWindowHint;
  if (hwnd->exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  if (hwnd->exStyle & WS_EX_TOOLWINDOW) flags = (flags & ~Qt::Window) | Qt::Tool;
  hwnd->host->setWindowFlags(flags);
}

// Border widths the layer draws itself (top-level captions belong to the window manager).
QMargins FrameMarginsFor(DWORD style, DWORD exStyle, bool topLevel) {
  int w = 0;
  bool captioned = (style & WS_CAPTION) == WS_CAPTION;
  if (!(topLevel && captioned)) {
    // The dialog frame is tested first because a caption sets both bits. A child with WS_BORDER
    // and WS_EX_CLIENTEDGE gets 1 + 2 = 3 pixels on each side; a captioned top-level window gets
    // 0, or 2 with the client edge.
    if (style & WS_DLGFRAME) w = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER) w = 1;
  }
  if (exStyle & WS_EX_CLIENTEDGE) w += 2;
  return QMargins(w, w, w, w);
}

void DestroyTree(HWND hwnd, bool topOfSubtree);

}  // namespace

// Looks the address up without dereferencing it, so a handle whose window has been deleted yields
// null. Its callers rely on this for handles that may have died during a message.
WindowObject* LiveWindow(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  return W().live.count(hwnd) != 0 ? hwnd : nullptr;
}

// Climbs the Qt parents to the nearest registered widget, so a widget nested inside a control
// still finds that control's window. Null when no ancestor is registered.
HWND WindowOfWidget(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    auto it = W().widgets.find(w);
    if (it != W().widgets.end()) return it->second;
  }
  return nullptr;
}

// Returns a copy, so a caller can go on iterating while windows are raised or destroyed.
std::vector<HWND> TopLevelWindows() { return W().topLevels; }

// Changes only the recorded order, not the Qt stacking. Child windows are not in this list and are
// left alone.
void RaiseTopLevel(HWND hwnd) {
  auto& list = W().topLevels;
  auto it = std::find(list.begin(), list.end(), hwnd);
  if (it == list.end()) return;
  list.erase(it);
  list.insert(list.begin(), hwnd);
}

// Follows parents but not owners, so an owned dialog is its own top level.
HWND TopLevelOf(HWND hwnd) {
  while (hwnd != nullptr && hwnd->parent != nullptr) hwnd = hwnd->parent;
  return hwnd;
}

ATOM RegisterSystemClass(const WNDCLASS& wc, WidgetFactory factory, WidgetFactory childFactory) {
  ATOM atom = AddClass(wc, factory, true);
  // AddClass appends the new record, so back() is that record as long as nothing is registered in
  // between.
  if (atom != 0) W().classes.back()->makeChildWidget = childFactory;
  return atom;
}

ATOM RegisterClass(const WNDCLASS* wc) { return wc != nullptr ? AddClass(*wc, nullptr, false) : 0; }

BOOL UnregisterClass(const char* className, HINSTANCE instance) {
  auto& classes = W().classes;
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    ClassRecord* c = it->get();
    bool named = IsAtomName(className) ? c->atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(className))
                                       : SameName(c->name, className);
    // Removal needs the exact instance; FindClass's looser matching does not apply here, and
    // system classes stay.
    if (!named || c->wc.hInstance != instance || c->system) continue;
    // Each window keeps a raw pointer to its class record, so erasing a class in use would leave
    // that pointer dangling.
    for (HWND h : W().live) {
      if (h->cls == c) return FALSE;  // still in use
    }
    if (c->classDC != nullptr) DeleteDC(c->classDC);
    classes.erase(it);
    return TRUE;
  }
  return FALSE;
}

// The name and menu pointers in the copy refer to the class record's own strings and end with its
// registration.
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* wc) {
  ClassRecord* c = FindClass(className, instance);
  if (c == nullptr || wc == nullptr) return FALSE;
  *wc = c->wc;
  return TRUE;
}

int GetClassName(HWND hwnd, char* buffer, int size) {
  if (!LiveWindow(hwnd) || buffer == nullptr || size <= 0) return 0;
  // One byte is reserved for the NUL: "Button" into a buffer of 4 becomes "But" and returns 3.
  int n = std::min<int>(size - 1, static_cast<int>(hwnd->cls->name.size()));
  std::memcpy(buffer, hwnd->cls->name.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

std::uintptr_t GetClassLongPtr(HWND hwnd, int index) {
  if (!LiveWindow(hwnd)) return 0;
  const WNDCLASS& wc = hwnd->cls->wc;
  switch (index) {
    case GCL_HCURSOR: return reinterpret_cast<std::uintptr_t>(wc.hCursor);
    case GCL_HBRBACKGROUND: return reinterpret_cast<std::uintptr_t>(wc.hbrBackground);
    case GCL_HICON: return reinterpret_cast<std::uintptr_t>(wc.hIcon);
    case GCL_STYLE: return wc.style;
    default: break;
  }
  return 0;
}

// Writes to the shared class record, so the change applies to every window of the class, existing
// or new. The old value is read before it is overwritten; an index not handled here changes
// nothing and returns 0.
std::uintptr_t SetClassLongPtr(HWND hwnd, int index, std::uintptr_t value) {
  if (!LiveWindow(hwnd)) return 0;
  std::uintptr_t old = GetClassLongPtr(hwnd, index);
  WNDCLASS& wc = hwnd->cls->wc;
  switch (index) {
    case GCL_HCURSOR: wc.hCursor = reinterpret_cast<HCURSOR>(value); break;
    case GCL_HBRBACKGROUND: wc.hbrBackground = reinterpret_cast<HBRUSH>(value); break;
    case GCL_HICON: wc.hIcon = reinterpret_cast<HICON>(value); break;
    case GCL_STYLE: wc.style = static_cast<UINT>(value); break;
    default: return 0;
  }
  return old;
}

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  // Widgets cannot be built before the QApplication exists.
  if (qApp == nullptr) return nullptr;
  ClassRecord* cls = FindClass(className, instance);
  if (cls == nullptr) return nullptr;
  bool child = (style & WS_CHILD) != 0;
  if (child && !LiveWindow(parent)) return nullptr;
  if (!child && parent != nullptr && !LiveWindow(parent)) return nullptr;

  auto* hwnd = new WindowObject;
  hwnd->cls = cls;
  // The procedure is copied per window, so replacing it through GWL_WNDPROC affects this window
  // and not its class.
  hwnd->proc = cls->wc.lpfnWndProc;
  hwnd->style = style & ~WS_VISIBLE;  // made visible below, once created
  hwnd->exStyle = exStyle;
  hwnd->instance = instance;
  hwnd->extra.assign(static_cast<std::size_t>(std::max(0, cls->wc.cbWndExtra)), 0);
  if (child) {
    hwnd->parent = parent;
    // For a child the menu argument carries the control id, which GetDlgItem later searches for.
    hwnd->id = reinterpret_cast<std::uintptr_t>(menu);
  } else {
    // An owner is always a top-level window: naming a button as parent makes the dialog around it
    // the owner.
    hwnd->owner = parent != nullptr ? TopLevelOf(parent) : nullptr;
    hwnd->menu = menu;
  }

  // Default placement: a cascade position and three quarters of the screen.
  QSize screen = ScreenPixels();
  // The default in x decides for y as well, and width for height, so the second value of each pair
  // is ignored. On a 1920 by 1080 screen a top-level window lands at 120, 67 with size 1440 by
  // 810.
  if (x == CW_USEDEFAULT) {
    x = child ? 0 : screen.width() / 16;
    y = child ? 0 : screen.height() / 16;
  }
  if (width == CW_USEDEFAULT) {
    width = child ? 0 : screen.width() * 3 / 4;
    height = child ? 0 : screen.height() * 3 / 4;
  }
  width = std::max(0, width);
  height = std::max(0, height);

  // Registered before the widget is built, because the factory, the geometry calls and the
  // messages below may all look the handle up through LiveWindow.
  W().live.insert(hwnd);
  // A new child joins at the bottom of its siblings, a new top-level window at the top.
  if (child) parent->children.push_back(hwnd);
  else W().topLevels.insert(W().topLevels.begin(), hwnd);

  QWidget* qparent = QtParentFor(style, parent, hwnd->owner);
  WidgetFactory factory = cls->makeWidget;
  // A class without its own factory takes the one its parent's class offers for children. Failing
  // that, the window gets a plain WindowWidget.
  if (factory == nullptr && child) factory = parent->cls->makeChildWidget;
  QWidget* widget = factory != nullptr ? factory(hwnd, qparent) : new WindowWidget(hwnd, qparent);
  hwnd->widget = widget;
  // A factory may have set host to a frame around the widget; otherwise the two are the same.
  // Geometry, visibility and title go to the host.
  if (hwnd->host == nullptr) hwnd->host = widget;
  hwnd->emulated = dynamic_cast<WindowWidget*>(widget) != nullptr;
  W().widgets[widget] = hwnd;
  // Both widgets lead to the window, so WindowOfWidget also answers for a point on the frame.
  if (hwnd->host != widget) W().widgets[hwnd->host] = hwnd;
  // Done before the geometry and long before showing, because setWindowFlags hides a widget.
  if (!child) ApplyTopLevelFlags(hwnd);
  // A host around the widget (an MDI child's frame) draws the window's border and caption itself.
  hwnd->nonClient = hwnd->host != widget ? QMargins() : FrameMarginsFor(style, exStyle, !child);
  if (child) {
    QRect pc = ClientRectInWidget(parent);
    // x and y count from the parent's client area, while Qt counts from the parent widget's
    // corner. With a 2-pixel frame around the parent, x = 10 becomes 12.
    hwnd->host->setGeometry(pc.left() + x, pc.top() + y, width, height);
    hwnd->host->lower();  // a new child goes below its siblings
  } else {
    hwnd->host->move(x, y);
    hwnd->host->resize(width, height);
  }
  QRect client = ClientRectInWidget(hwnd);
  hwnd->clientSize = client.size();
  if (hwnd->emulated) {
    // Margins larger than the window would give a negative size; a width of 0 with 3-pixel margins
    // is clamped from -6 to 0.
    hwnd->surface = QImage(client.size().expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    hwnd->surface.fill(Qt::white);
    // The whole client area starts out invalid, so the first paint covers all of it.
    hwnd->update = QRegion(0, 0, client.width(), client.height());
    hwnd->eraseNeeded = true;
  }
  // The text is stored directly, with no WM_SETTEXT, so it is in place before the procedure sees
  // its first message.
  if (windowName != nullptr && !IsAtomName(windowName)) hwnd->text = windowName;
  if (!child && !hwnd->text.empty()) hwnd->host->setWindowTitle(FromCp1252(hwnd->text.c_str()));
  if (!child && cls->wc.hIcon != nullptr && !cls->wc.hIcon->image.isNull()) {
    hwnd->host->setWindowIcon(QIcon(QPixmap::fromImage(cls->wc.hIcon->image)));
  }

  // The fields run height, width, y, x, the reverse of the parameters, and carry the resolved
  // defaults. The style is the caller's, with WS_VISIBLE still in it. The structure lives on this
  // stack frame, so the procedure must not keep its address.
  CREATESTRUCT cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                  cls->name.c_str(), exStyle};
  LPARAM csParam = reinterpret_cast<LPARAM>(&cs);
  if (SendMessage(hwnd, WM_NCCREATE, 0, csParam) == 0) {
    DestroyTree(hwnd, true);  // refused before creation: no WM_DESTROY
    return nullptr;
  }
  if (!LiveWindow(hwnd)) return nullptr;
  // Unlike a refused WM_NCCREATE, a failure here takes the full path, so the procedure gets
  // WM_DESTROY and can release what it had set up.
  if (SendMessage(hwnd, WM_CREATE, 0, csParam) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!LiveWindow(hwnd)) return nullptr;
  hwnd->created = true;
  SyncGeometryFromWidget(hwnd);  // WM_SIZE and WM_MOVE, as creation reports them
  if (!LiveWindow(hwnd)) return nullptr;
  if (style & WS_VISIBLE) {
    // Maximized wins when both state bits are set.
    int cmd = (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW;
    ShowWindow(hwnd, cmd);
  }
  return LiveWindow(hwnd) ? hwnd : nullptr;
}

namespace {

void DestroyTree(HWND hwnd, bool topOfSubtree) {
  if (!LiveWindow(hwnd)) return;
  // A copy, since each destroyed child unlinks itself from the original list.
  std::vector<HWND> kids = hwnd->children;
  for (HWND child : kids) DestroyTree(child, false);
  if (LiveWindow(hwnd) == nullptr) return;
  // Sent while the handle is still live and its data intact, but after the children are gone; this
  // is the last message sent from here. The window leaves the tables only afterwards.
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  NoteWindowDestroyed(hwnd);
  ReleaseWindowDCs(hwnd);
  if (hwnd->freeExtension != nullptr) hwnd->freeExtension(hwnd);
  Unlink(hwnd);
  W().live.erase(hwnd);
  W().widgets.erase(hwnd->widget);
  W().widgets.erase(hwnd->host);
  // The widget outlives the window until Qt deletes it; with a null hwnd its late events are
  // ignored.
  if (auto* ww = dynamic_cast<WindowWidget*>(hwnd->widget)) ww->hwnd = nullptr;
  // Only the top host needs deleting: the hosts below it are its Qt children and go with it.
  if (topOfSubtree) {
    // Deleted later: the destruction may run inside one of this widget's own Qt event handlers.
    hwnd->host->hide();
    hwnd->host->deleteLater();
  }
  delete hwnd;
}

// Parents hear WM_DESTROY before their children, so a procedure can still reach its controls at
// that point. Nothing is freed here.
void SendDestroy(HWND hwnd) {
  if (!LiveWindow(hwnd)) return;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  std::vector<HWND> kids = hwnd->children;
  for (HWND child : kids) SendDestroy(child);
}

}  // namespace

BOOL DestroyWindow(HWND hwnd) {
  if (!LiveWindow(hwnd)) return FALSE;
  // A nested call, for example from a WM_DESTROY handler, reports success and leaves the work to
  // the call already running.
  if (hwnd->destroying) return TRUE;
  hwnd->destroying = true;
  if (hwnd->parent == nullptr) {
    // Owned windows go first. They are collected beforehand because each DestroyWindow changes
    // topLevels during the walk.
    std::vector<HWND> owned;
    for (HWND h : W().topLevels) {
      if (h->owner == hwnd) owned.push_back(h);
    }
    for (HWND h : owned) DestroyWindow(h);
  }
  if (!LiveWindow(hwnd)) return TRUE;
  // Climbs from the focused window, so focus on a control deep inside this window is caught as
  // well. It moves to the parent, or to none if the parent is going too.
  for (HWND f = GetFocus(); f != nullptr; f = f->parent) {
    if (f == hwnd) {
      HWND to = hwnd->parent != nullptr && !hwnd->parent->destroying ? hwnd->parent : nullptr;
      SetFocus(to);
      break;
    }
  }
  // The active window going away hands the activation on, to its owner first, as the platform
  // does: otherwise the keyboard would be left with no window at all.
  HWND next = nullptr;
  if (hwnd->parent == nullptr && GetActiveWindow() == hwnd) {
    if (LiveWindow(hwnd->owner) && !hwnd->owner->destroying && IsWindowVisible(hwnd->owner)) {
      next = hwnd->owner;
    } else {
      // With no usable owner, the topmost other window that is visible and enabled takes over.
      for (HWND t : TopLevelWindows()) {
        if (t != hwnd && LiveWindow(t) && !t->destroying && IsWindowVisible(t) && IsWindowEnabled(t)) {
          next = t;
          break;
        }
      }
    }
  }
  // The successor was chosen while this window was still active, and is activated only once this
  // one is hidden.
  hwnd->host->hide();
  hwnd->style &= ~WS_VISIBLE;
  if (next != nullptr) SetActiveWindow(next);
  // The whole subtree is marked before any WM_DESTROY, so a handler that calls DestroyWindow on a
  // child cannot start a second teardown inside this one.
  std::function<void(HWND)> mark = [&](HWND h) {
    h->destroying = true;
    for (HWND c : h->children) mark(c);
  };
  mark(hwnd);
  SendDestroy(hwnd);
  DestroyTree(hwnd, true);
  return TRUE;
}

void ResetWindows() {
  while (!W().topLevels.empty()) {
    HWND h = W().topLevels.front();
    DestroyWindow(h);
    if (LiveWindow(h)) Unlink(h);  // a window that refuses cannot block the reset
  }
  // deleteLater only queues the deletion; this carries it out now, without waiting for the event
  // loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto& classes = W().classes;
  for (auto& c : classes) {
    if (c->classDC != nullptr) {
      DeleteDC(c->classDC);
      c->classDC = nullptr;
    }
  }
  // Comes after the windows are gone, since they point to their classes. System classes stay
  // registered for the next use, though their class DCs were released above.
  classes.erase(std::remove_if(classes.begin(), classes.end(), [](auto& c) { return !c->system; }), classes.end());
}

BOOL IsWindow(HWND hwnd) { return LiveWindow(hwnd) != nullptr ? TRUE : FALSE; }

// True at any depth below parent. A window is not its own child, and ownership does not count.
BOOL IsChild(HWND parent, HWND hwnd) {
  if (!LiveWindow(parent) || !LiveWindow(hwnd)) return FALSE;
  for (HWND h = hwnd->parent; h != nullptr; h = h->parent) {
    if (h == parent) return TRUE;
  }
  return FALSE;
}

HWND GetParent(HWND hwnd) {
  if (!LiveWindow(hwnd)) return nullptr;
  return hwnd->parent != nullptr ? hwnd->parent : hwnd->owner;
}

HWND SetParent(HWND hwnd, HWND newParent) {
  if (!LiveWindow(hwnd) || (newParent != nullptr && !LiveWindow(newParent))) return nullptr;
  HWND old = hwnd->parent;
  if (newParent == nullptr || !(hwnd->style & WS_CHILD)) return nullptr;  // only children move
  // The position is measured against the old client area before anything moves, then applied to
  // the new one. A host at 12, 22 in a parent whose client starts at 2, 2 keeps 10, 20 as its
  // client position.
  QRect r = hwnd->host->geometry().translated(-ClientRectInWidget(old).topLeft());
  Unlink(hwnd);
  hwnd->parent = newParent;
  // A moved child goes to the top of its new siblings, unlike a newly created one.
  newParent->children.insert(newParent->children.begin(), hwnd);
  bool visible = (hwnd->style & WS_VISIBLE) != 0;
  hwnd->host->setParent(newParent->widget);
  hwnd->host->setGeometry(r.translated(ClientRectInWidget(newParent).topLeft()));
  // Qt hides a widget when its parent changes, so a visible window has to be shown again.
  if (visible) hwnd->host->show();
  return old;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  if (!LiveWindow(hwnd)) return nullptr;
  const std::vector<HWND>& siblings = hwnd->parent != nullptr ? hwnd->parent->children : W().topLevels;
  // The end iterator means the window is in no list, as after the forced Unlink in ResetWindows;
  // next and previous then give null.
  auto it = std::find(siblings.begin(), siblings.end(), hwnd);
  switch (cmd) {
    case GW_CHILD: return hwnd->children.empty() ? nullptr : hwnd->children.front();
    case GW_OWNER: return hwnd->owner;
    case GW_HWNDFIRST: return siblings.empty() ? nullptr : siblings.front();
    case GW_HWNDLAST: return siblings.empty() ? nullptr : siblings.back();
    case GW_HWNDNEXT: return (it == siblings.end() || it + 1 == siblings.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == siblings.end() || it == siblings.begin()) ? nullptr : *(it - 1);
    default: return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) {
  if (hwnd == nullptr) return W().topLevels.empty() ? nullptr : W().topLevels.front();
  return GetWindow(hwnd, GW_CHILD);
}

// Searches direct children only, topmost first, so the uppermost of two equal ids is returned.
HWND GetDlgItem(HWND dialog, int id) {
  if (!LiveWindow(dialog)) return nullptr;
  for (HWND c : dialog->children) {
    if (static_cast<int>(c->id) == id) return c;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) { return LiveWindow(hwnd) ? static_cast<int>(hwnd->id) : 0; }

// Null stands for the desktop, which agrees with GetTopWindow, where null selects the top-level
// list.
HWND GetDesktopWindow() { return nullptr; }

// Goes through the procedure, so a control or subclass can handle its own text. Null becomes an
// empty string before it is sent.
BOOL SetWindowText(HWND hwnd, const char* text) {
  if (!LiveWindow(hwnd)) return FALSE;
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : "")) != 0;
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  // Cleared first, so the caller has a valid empty string even when the handle is dead. size
  // includes room for the NUL.
  buffer[0] = '\0';
  if (!LiveWindow(hwnd)) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  return LiveWindow(hwnd) ? static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

namespace {

template <typename T>
bool ExtraSlot(HWND hwnd, int offset, T** slot) {
  // The slot must fit completely: with 4 extra bytes a WORD at offset 2 ends at 4 and is accepted,
  // at offset 3 it is refused. The sign is tested first, because a negative offset would turn huge
  // in the cast.
  if (offset < 0 || static_cast<std::size_t>(offset) + sizeof(T) > hwnd->extra.size()) return false;
  *slot = reinterpret_cast<T*>(hwnd->extra.data() + offset);
  return true;
}

template <typename T>
T ReadExtra(HWND hwnd, int offset) {
  T* slot = nullptr;
  if (!ExtraSlot(hwnd, offset, &slot)) return T{};
  T value;
  // Copied bytewise, since an offset need not be aligned for T. A refused offset reads as zero.
  std::memcpy(&value, slot, sizeof value);
  return value;
}

template <typename T>
T WriteExtra(HWND hwnd, int offset, T value) {
  T* slot = nullptr;
  if (!ExtraSlot(hwnd, offset, &slot)) return T{};
  T old;
  // The old value has to be saved before the store; a refused offset stores nothing and returns
  // zero.
  std::memcpy(&old, slot, sizeof old);
  std::memcpy(slot, &value, sizeof value);
  return old;
}

}  // namespace

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  if (!LiveWindow(hwnd)) return 0;
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(hwnd->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(hwnd->instance);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(GetParent(hwnd));
    case GWL_ID: return static_cast<LONG_PTR>(hwnd->id);
    // Passing through LONG extends the sign, so a WS_POPUP style, with its top bit set, comes back
    // negative as a 32-bit read would give it.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(hwnd->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(hwnd->exStyle);
    case GWL_USERDATA: return hwnd->userData;
    // Offsets from 0 up address the extra bytes; an unknown negative index fails the bounds check
    // and gives 0.
    default: return ReadExtra<LONG_PTR>(hwnd, index);
  }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  if (!LiveWindow(hwnd)) return 0;
  LONG_PTR old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWL_WNDPROC:
      // A window must keep a procedure to dispatch to, so null is refused.
      if (value == 0) return 0;
      hwnd->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWL_ID: hwnd->id = static_cast<std::uintptr_t>(value); return old;
    // WS_VISIBLE keeps its current state whatever the caller passes, so the bit cannot drift from
    // what is actually shown.
    case GWL_STYLE: hwnd->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | (hwnd->style & WS_VISIBLE); return old;
    case GWL_EXSTYLE: hwnd->exStyle = static_cast<DWORD>(value); return old;
    case GWL_USERDATA: hwnd->userData = value; return old;
    case GWL_HINSTANCE: hwnd->instance = reinterpret_cast<HINSTANCE>(value); return old;
    // Parent and owner cannot be changed this way; SetParent keeps the child lists in step.
    case GWL_HWNDPARENT: return 0;
    default: return WriteExtra<LONG_PTR>(hwnd, index, value);
  }
}

LONG GetWindowLong(HWND hwnd, int index) {
  if (!LiveWindow(hwnd)) return 0;
  // Extra bytes are accessed at LONG width here, so a slot near the end passes the bounds check
  // even where a LONG_PTR would not fit, and a write leaves its neighbour alone.
  if (index >= 0) return ReadExtra<LONG>(hwnd, index);
  return static_cast<LONG>(GetWindowLongPtr(hwnd, index));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  if (!LiveWindow(hwnd)) return 0;
  if (index >= 0) return WriteExtra<LONG>(hwnd, index, value);
  return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}

WORD GetWindowWord(HWND hwnd, int offset) { return LiveWindow(hwnd) ? ReadExtra<WORD>(hwnd, offset) : 0; }

WORD SetWindowWord(HWND hwnd, int offset, WORD value) {
  return LiveWindow(hwnd) ? WriteExtra<WORD>(hwnd, offset, value) : 0;
}

// Rectangles.
BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
  if (r == nullptr) return FALSE;
  *r = RECT{left, top, right, bottom};
  return TRUE;
}
BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }
BOOL CopyRect(RECT* dst, const RECT* src) {
  if (dst == nullptr || src == nullptr) return FALSE;
  *dst = *src;
  return TRUE;
}
// Null and inverted rectangles count as empty too, which the other rectangle functions build on.
BOOL IsRectEmpty(const RECT* r) { return r == nullptr || r->right <= r->left || r->bottom <= r->top; }
// Right and bottom lie outside: with left 0 and right 10, x = 9 is in and x = 10 is not.
BOOL PtInRect(const RECT* r, POINT p) {
  return r != nullptr && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
BOOL OffsetRect(RECT* r, int dx, int dy) {
  if (r == nullptr) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}
// Negative amounts shrink the rectangle. Shrinking too far inverts it, which IsRectEmpty reports
// as empty.
BOOL InflateRect(RECT* r, int dx, int dy) {
  if (r == nullptr) return FALSE;
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
  return TRUE;
}
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
  if (dst == nullptr || a == nullptr || b == nullptr) return FALSE;
  // 0,0,10,10 with 5,5,20,20 gives 5,5,10,10. Rectangles that merely touch have no width or height
  // in common and count as disjoint. The local result allows dst to be one of the inputs.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    SetRectEmpty(dst);
    return FALSE;
  }
  *dst = r;
  return TRUE;
}
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
  if (dst == nullptr || a == nullptr || b == nullptr) return FALSE;
  // An empty input is ignored, or its coordinates would stretch the result: 0,0,0,0 with 5,5,9,9
  // stays 5,5,9,9.
  if (IsRectEmpty(a)) *dst = *b;
  else if (IsRectEmpty(b)) *dst = *a;
  else *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                   std::max(a->bottom, b->bottom)};
  return !IsRectEmpty(dst);
}
// Compares coordinates, so two empty rectangles at different places differ; null equals nothing,
// not even null.
BOOL EqualRect(const RECT* a, const RECT* b) {
  return a != nullptr && b != nullptr && a->left == b->left && a->top == b->top && a->right == b->right &&
         a->bottom == b->bottom;
}
