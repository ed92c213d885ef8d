// Cursors: system and pixel-made cursors, the one current cursor shown over the window under the
// pointer, the logical cursor position, ClipCursor confinement and SetCursorPos warping.
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPixmap>
#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/internal.h"

namespace {

// Keeps the cursor model in one static state that the functions below share. Mouse events enter
// through DeliverMouse, which records modifiers, buttons and the clamped position, picks a target
// window, lets it choose a cursor through WM_SETCURSOR, settles activation on a press and posts
// the message in client coordinates. SetCursor stores the chosen handle, and ApplyCurrentCursor
// puts it on the widget of the window last noted as hovered. ClipCursor stores a rectangle
// together with the window that holds it, so position and routing are confined together. Handles
// are raw pointers, looked up in the live map before they are dereferenced.
struct CursorState {
  std::unordered_map<CursorObject*, std::unique_ptr<CursorObject>> live;  // owns every cursor
  // Borrowed pointers into live, keyed by system id, so that loading the same id again gives the
  // same handle.
  std::map<std::uintptr_t, CursorObject*> system;
  HCURSOR current = nullptr;
  // Tells "no cursor chosen yet", which leaves the widget's cursor alone, from "NULL chosen",
  // which hides it.
  bool currentSet = false;
  HWND hover = nullptr;
  bool posKnown = false;
  QPoint pos;
  bool clipped = false;
  QRect clip;  // inclusive pixels
  HWND confining = nullptr;
  ResourceCursorLoader loader = nullptr;
  // The cursor is hidden while this is below zero: two hides from 0 give -2 and need two shows to
  // reach 0 again.
  int showCount = 0;
};

CursorState& C() {
  static CursorState state;
  return state;
}

Qt::CursorShape ShapeOf(std::uintptr_t id) {
  switch (id) {
    case 32513: return Qt::IBeamCursor;
    case 32514: return Qt::WaitCursor;
    case 32515: return Qt::CrossCursor;
    case 32516: return Qt::UpArrowCursor;
    case 32642: return Qt::SizeFDiagCursor;
    case 32643: return Qt::SizeBDiagCursor;
    case 32644: return Qt::SizeHorCursor;
    case 32645: return Qt::SizeVerCursor;
    case 32646: return Qt::SizeAllCursor;
    case 32648: return Qt::ForbiddenCursor;
    case 32650: return Qt::BusyCursor;
    default: return Qt::ArrowCursor;
  }
}

// Searches by address without dereferencing, so a handle that was already destroyed can be tested.
bool Known(HCURSOR c) { return c != nullptr && C().live.count(c) != 0; }

// The deepest of our windows whose client area holds the whole rectangle.
HWND DeepestHolding(HWND hwnd, const QRect& r, HWND best) {
  // A hidden window ends the search of its whole branch, even if its children are marked visible.
  if (!(hwnd->style & WS_VISIBLE)) return best;
  QRect client(ClientToGlobal(hwnd, QPoint(0, 0)), ClientRectInWidget(hwnd).size());
  if (client.contains(r)) best = hwnd;
  // The latest match wins: a child replaces its parent, and a later sibling an earlier one that
  // also holds the rectangle.
  for (HWND c : hwnd->children) best = DeepestHolding(c, r, best);
  return best;
}

HWND WindowAtGlobal(QPoint global) {
  QWidget* w = QApplication::widgetAt(global);
  return w != nullptr ? WindowOfWidget(w) : nullptr;
}

}  // namespace

HCURSOR NewCursorObject(const QCursor& cursor, const QImage& image, bool shared) {
  auto owned = std::make_unique<CursorObject>();
  CursorObject* c = owned.get();
  c->cursor = cursor;
  c->image = image;
  c->shared = shared;
  // The raw pointer was taken above because owned is empty after the move; from here the map alone
  // decides the cursor's lifetime.
  C().live.emplace(c, std::move(owned));
  return c;
}

HCURSOR LoadCursor(HINSTANCE instance, const char* name) {
  if (instance != nullptr) return C().loader != nullptr ? C().loader(instance, name) : nullptr;
  auto id = reinterpret_cast<std::uintptr_t>(name);
  if (id >> 16 != 0) return nullptr;  // system cursors are named by number
  auto& sys = C().system;
  auto it = sys.find(id);
  if (it != sys.end()) return it->second;
  // Ids inside the range that ShapeOf does not list still succeed and get the arrow, cached under
  // their own id.
  if (id < 32512 || id > 32650) return nullptr;
  HCURSOR c = NewCursorObject(QCursor(ShapeOf(id)), QImage(), true);
  sys[id] = c;
  return c;
}

HCURSOR CreateCursorFromPixels(int width, int height, const std::uint32_t* argb, int hotX, int hotY) {
  if (width <= 0 || height <= 0 || argb == nullptr) return nullptr;
  QImage img(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    // Each row goes through scanLine because the image has its own buffer and stride; the cast
    // comes before the multiplication so that the offset is computed in size_t.
    std::copy_n(argb + static_cast<std::size_t>(y) * width, width, reinterpret_cast<QRgb*>(img.scanLine(y)));
  }
  // Marked shared, so DestroyCursor reports success but keeps it; DestroySharedCursor is what
  // frees it.
  return NewCursorObject(QCursor(QPixmap::fromImage(img), hotX, hotY), img, true);
}

ResourceCursorLoader SetResourceCursorLoader(ResourceCursorLoader loader) {
  ResourceCursorLoader old = C().loader;
  C().loader = loader;
  return old;
}

void ApplyCurrentCursor(HWND hover) {
  if (!LiveWindow(hover)) return;
  if (C().showCount < 0 || (C().currentSet && C().current == nullptr)) {
    hover->widget->setCursor(Qt::BlankCursor);
  } else if (Known(C().current)) {
    hover->widget->setCursor(C().current->cursor);
  }
}

// Moves within one window return early; only a change of window puts the current cursor on a new
// widget.
void NoteHoverWindow(HWND hwnd) {
  if (hwnd == C().hover) return;
  C().hover = hwnd;
  ApplyCurrentCursor(hwnd);
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = C().current;
  // An unknown handle changes nothing, and the caller gets the cursor that is still current.
  if (cursor != nullptr && !Known(cursor)) return old;
  C().current = cursor;
  C().currentSet = true;
  ApplyCurrentCursor(C().hover);
  return old;
}

HCURSOR GetCursor() { return C().current; }

BOOL DestroyCursor(HCURSOR cursor) {
  if (!Known(cursor)) return FALSE;
  if (cursor->shared) return TRUE;
  // Cleared before the erase, which frees the object and would leave current dangling.
  if (C().current == cursor) C().current = nullptr;
  C().live.erase(cursor);
  return TRUE;
}

void DestroySharedCursor(HCURSOR cursor) {
  if (!Known(cursor)) return;
  if (C().current == cursor) C().current = nullptr;
  C().live.erase(cursor);  // the map owns it
}

int ShowCursor(BOOL show) {
  C().showCount += show ? 1 : -1;
  ApplyCurrentCursor(C().hover);
  return C().showCount;
}

QPoint ClampToCursorClip(QPoint p) {
  if (!C().clipped) return p;
  // std::clamp needs low <= high; ClipCursor guarantees it by storing a rectangle of at least one
  // pixel.
  return QPoint(std::clamp(p.x(), C().clip.left(), C().clip.right()),
                std::clamp(p.y(), C().clip.top(), C().clip.bottom()));
}

void SetLogicalCursorPos(QPoint global) {
  C().pos = ClampToCursorClip(global);
  C().posKnown = true;
}

BOOL GetCursorPos(POINT* p) {
  if (p == nullptr) return FALSE;
  // Once a position is known, the stored one is reported in place of the real pointer's, until an
  // event or a warp replaces it.
  QPoint q = C().posKnown ? C().pos : ClampToCursorClip(QCursor::pos());
  *p = POINT{q.x(), q.y()};
  return TRUE;
}

HWND ConfiningWindow() {
  if (!C().clipped) return nullptr;
  // A destroyed window is forgotten here, on the next query. Input then goes by pointer position
  // again, while the clip rectangle stays in force.
  if (!LiveWindow(C().confining)) C().confining = nullptr;
  return C().confining;
}

BOOL SetCursorPos(int x, int y) {
  QPoint p = ClampToCursorClip(QPoint(x, y));
  SetLogicalCursorPos(p);
  QCursor::setPos(p);
  HWND target = ConfiningWindow();
  if (target == nullptr) target = WindowAtGlobal(p);
  // Only emulated windows get the posted move. Its coordinates are relative to the client area,
  // and the WORD casts keep negative ones as 16-bit two's complement: -5 travels as 0xFFFB.
  if (LiveWindow(target) && target->emulated) {
    QPoint c = p - ClientToGlobal(target, QPoint(0, 0));
    PostInputMessage(target, WM_MOUSEMOVE, MouseKeyState(QApplication::mouseButtons(), QApplication::keyboardModifiers()),
                     MAKELPARAM(static_cast<WORD>(c.x()), static_cast<WORD>(c.y())), 0);
  }
  return TRUE;
}

BOOL ClipCursor(const RECT* rect) {
  if (rect == nullptr) {
    C().clipped = false;
    C().confining = nullptr;
    return TRUE;
  }
  int l = std::min(rect->left, rect->right), r = std::max(rect->left, rect->right);
  int t = std::min(rect->top, rect->bottom), b = std::max(rect->top, rect->bottom);
  // One empty axis is enough to collapse both: left 10, top 20, right 10, bottom 80 becomes the
  // single pixel (10, 20).
  if (r <= l || b <= t) {
    r = l + 1;  // an empty rectangle pins the cursor to its corner
    b = t + 1;
  }
  C().clipped = true;
  // Right and bottom are outside in a RECT but inside in the stored QRect: 0 to 100 is kept as 0
  // to 99, and GetClipCursor adds the 1 back.
  C().clip = QRect(QPoint(l, t), QPoint(r - 1, b - 1));
  C().confining = nullptr;
  for (HWND top : TopLevelWindows()) C().confining = DeepestHolding(top, C().clip, C().confining);
  // A position recorded earlier may lie outside the new rectangle, so it is pulled in at once and
  // not at the next event.
  if (C().posKnown) C().pos = ClampToCursorClip(C().pos);
  return TRUE;
}

BOOL GetClipCursor(RECT* rect) {
  if (rect == nullptr) return FALSE;
  QRect r = C().clipped ? C().clip : QRect(QPoint(0, 0), ScreenPixels() - QSize(1, 1));
  *rect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  return TRUE;
}

void SendSetCursor(HWND hit, UINT mouseMessage) {
  HWND confining = ConfiningWindow();
  // While a window confines the cursor, no other window is asked to choose one.
  if (!LiveWindow(hit) || (confining != nullptr && hit != confining)) return;
  SendMessage(hit, WM_SETCURSOR, reinterpret_cast<WPARAM>(hit), MAKELPARAM(HTCLIENT, static_cast<WORD>(mouseMessage)));
}

void DeliverMouse(HWND receiver, QMouseEvent* event, UINT message) {
  NoteModifiers(event->modifiers());
  NoteMouseButtons(event->buttons());
  QPoint global = ClampToCursorClip(event->globalPosition().toPoint());
  SetLogicalCursorPos(global);
  // No capture in the platform's model: the window under the pointer gets the input, or the
  // confining window while ClipCursor holds the cursor.
  HWND target = ConfiningWindow();
  if (target == nullptr) {
    HWND under = WindowAtGlobal(global);
    target = (LiveWindow(under) && under->emulated) ? under : receiver;
  }
  if (!LiveWindow(target)) return;
  // A disabled window anywhere up the parent chain swallows the input, although the logical
  // position has already moved.
  for (HWND h = target; h != nullptr; h = h->parent) {
    if (h->style & WS_DISABLED) return;
  }
  bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
  bool dbl = message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
  if (dbl && !(target->cls->wc.style & CS_DBLCLKS)) {
    // Each double-click message is its button's down message plus 2: WM_LBUTTONDBLCLK 0x203
    // becomes WM_LBUTTONDOWN 0x201.
    message -= 2;  // a second press for classes that do not ask for double clicks
    down = true;
    dbl = false;
  }
  // Must come before WM_SETCURSOR, since a SetCursor call made by the handler is applied to the
  // hovered window.
  NoteHoverWindow(target);
  SendSetCursor(target, message);
  // The WM_SETCURSOR handler may have destroyed the window.
  if (!LiveWindow(target)) return;
  if (down || dbl) {
    HWND top = TopLevelOf(target);
    if (top != GetActiveWindow()) {
      LRESULT r = SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                              MAKELPARAM(HTCLIENT, static_cast<WORD>(message)));
      if (r != MA_NOACTIVATE && r != MA_NOACTIVATEANDEAT && LiveWindow(top)) SetActiveWindow(top);
      // The two "eat" answers drop the press itself; whether the window is activated was decided
      // separately above.
      if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT || !LiveWindow(target)) return;
    }
  }
  QPoint c = global - ClientToGlobal(target, QPoint(0, 0));
  PostInputMessage(target, message, MouseKeyState(event->buttons(), event->modifiers()),
                   MAKELPARAM(static_cast<WORD>(c.x()), static_cast<WORD>(c.y())), 0);
}

void ResetCursors() {
  C().current = nullptr;
  C().currentSet = false;
  C().hover = nullptr;
  C().posKnown = false;
  C().clipped = false;
  C().confining = nullptr;
  C().showCount = 0;
  // The resource loader is installed once by the resources module and is not test state.
  for (auto it = C().live.begin(); it != C().live.end();) {
    if (!it->first->shared) it = C().live.erase(it);
    else ++it;
  }
}

void FreeAllCursors() {
  ResetCursors();
  C().system.clear();
  C().live.clear();
}
