// Keyboard input: Qt keys to virtual keys, the key state, the thread keyboard hook, and the
// application event filter that shows each key to the hook first and turns it into our messages.
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <vector>

#include "platform/internal.h"

// The record behind HHOOK: the handle is this object's address. SetWindowsHookEx creates it, and
// UnhookWindowsHookEx or ResetInput deletes it.
struct HookObject {
  HOOKPROC proc = nullptr;
};

namespace {

// Keyboard and mouse state shared by the filter, the hook calls and the key state queries. Both
// 256-entry tables are indexed by virtual key code.
struct InputState {
  std::array<bool, 256> down{};
  // Flipped by each press that is not a repeat, for every key and not just the lock keys; KeyState
  // reports it as bit 0.
  std::array<bool, 256> toggled{};
  Qt::KeyboardModifiers modifiers;
  // Shift, Ctrl and Alt as their own key events left them (Qt reports a modifier key's event with
  // the state from before it); other events' modifiers overwrite these.
  std::array<bool, 3> modifierKeyDown{};
  // As last given to NoteMouseButtons; GetKeyState answers from this, GetAsyncKeyState asks Qt
  // instead.
  Qt::MouseButtons buttons;
  std::vector<HookObject*> hooks;  // latest first
  QObject* filter = nullptr;
  // The key event last shown to the hook: Qt offers an unaccepted key to each parent in turn.
  const QKeyEvent* lastEvent = nullptr;
  QPointer<QObject> lastReceiver;  // guarded: the receiver may be gone by the next key
  QEvent::Type lastType = QEvent::None;
  int lastKey = 0;
  quint64 lastStamp = 0;
  ControlKeyRouter router = nullptr;
  // Above zero while RedeliverKey is sending; the filter then lets keys through untouched.
  int redelivering = 0;
};

InputState& I() {
  static InputState state;
  return state;
}

// The digit key that carries a shifted symbol on a US layout, or 0 for other keys: Shift+1 arrives
// from Qt as Key_Exclam and gives '1'.
int ShiftedDigit(int key) {
  switch (key) {
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    default: return 0;
  }
}

// Whether the key sets the extended-key flag, bit 24 of a key message's lParam.
bool Extended(int vk) {
  switch (vk) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_LEFT: case VK_UP: case VK_RIGHT:
    case VK_DOWN: case VK_INSERT: case VK_DELETE: case VK_DIVIDE: case VK_NUMLOCK: return true;
    default: return false;
  }
}

// Calls the newest hook only; older ones run if it passes the key on through CallNextHookEx.
// Nonzero means the key is swallowed, and with no hook installed the answer is 0.
LRESULT CallHooks(int code, WPARAM wParam, LPARAM lParam) {
  if (I().hooks.empty()) return 0;
  return I().hooks.front()->proc(code, wParam, lParam);
}

// A window takes input only if neither it nor any ancestor is disabled. The walk follows parent,
// which is set for child windows only, so a disabled owner does not count. NULL gives true.
bool EnabledChain(HWND hwnd) {
  for (HWND h = hwnd; h != nullptr; h = h->parent) {
    if (h->style & WS_DISABLED) return false;
  }
  return true;
}

// The window of ours whose input a widget's is; none for a dialog of Qt's own (a message box)
// sitting on one of our windows, even a disabled one: its keys and clicks stay its own.
HWND InputWindowOf(QWidget* w) {
  HWND hwnd = WindowOfWidget(w);
  if (hwnd == nullptr) return nullptr;
  QWidget* top = w->window();
  if (top != hwnd->host->window() && qobject_cast<QDialog*>(top) != nullptr) return nullptr;
  return hwnd;
}

// Runs one key through the state tables, the hook and then the message queue or the control
// router. True stops Qt from delivering the event, false lets it go on to the widget.
bool HandleKey(QWidget* receiver, QKeyEvent* ke) {
  bool press = ke->type() == QEvent::KeyPress;
  HWND hwnd = InputWindowOf(receiver);
  // Swallowed before the state or the hook sees it. A key with no window of ours still goes on, so
  // the hook is shown it too.
  if (hwnd != nullptr && !EnabledChain(hwnd)) return true;
  // Has to come before modifierKeyDown is set below: on a Shift press Qt's modifiers may not
  // include Shift yet, and the key's own entry must be the last one written.
  NoteModifiers(ke->modifiers());
  int vk = VirtualKeyOf(ke->key(), ke->modifiers());
  if (vk == 0) return false;
  bool emulated = hwnd != nullptr && hwnd->emulated;
  // The tables stay as they are, so the key still counts as down. An emulated window never sees
  // this release; elsewhere Qt handles it.
  if (!press && ke->isAutoRepeat()) return emulated;  // a held key sends no release between repeats
  // Whether a press finds its key down is the window system's repeat: a release can go to no
  // window of ours (the one the press closed), and the next press would pass for a repeat.
  bool wasDown = I().down[static_cast<std::size_t>(vk)];
  if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) wasDown = I().modifierKeyDown[static_cast<std::size_t>(vk - VK_SHIFT)];
  if (press) wasDown = ke->isAutoRepeat();
  // A held key flips its toggle once, not with every repeat.
  if (press && !wasDown) I().toggled[static_cast<std::size_t>(vk)] = !I().toggled[static_cast<std::size_t>(vk)];
  I().down[static_cast<std::size_t>(vk)] = press;
  if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) I().modifierKeyDown[static_cast<std::size_t>(vk - VK_SHIFT)] = press;
  bool alt = (ke->modifiers() & Qt::AltModifier) != 0;
  // The platform's key lParam: repeat count 1 in the low word, scan code in bits 16 to 23. For
  // scan code 0x1E without Alt, a first press gives 0x001E0001 and the release 0xC01E0001.
  DWORD flags = 1u | ((ke->nativeScanCode() & 0xFFu) << 16);
  if (Extended(vk)) flags |= 1u << 24;
  if (alt) flags |= 1u << 29;
  if (!press || wasDown || ke->isAutoRepeat()) flags |= 1u << 30;  // the key was down before
  if (!press) flags |= 1u << 31;
  // Going through a signed 32-bit value carries bit 31 into a wider LPARAM, so a release is
  // negative there too.
  LPARAM lParam = static_cast<LPARAM>(static_cast<std::int32_t>(flags));
  // The tables are already updated here, so a hook that calls GetKeyState sees this key's new
  // state.
  if (CallHooks(HC_ACTION, static_cast<WPARAM>(vk), lParam) != 0) return true;
  if (!emulated && (hwnd == nullptr || I().router == nullptr)) return false;
  HWND target = GetFocus();
  // Focus in another top-level window, or nowhere, must not draw the key away from the window Qt
  // gave it to.
  if (target == nullptr || TopLevelOf(target) != TopLevelOf(hwnd)) target = hwnd;
  // Alt itself counts whatever the modifiers say, since its own event may not report it as held.
  bool sys = alt || vk == VK_F10 || (vk == VK_MENU);
  UINT message = press ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  DWORD character = 0;
  if (press && !ke->text().isEmpty()) {
    std::string bytes = ToCp1252(ke->text().left(1));
    // Only the first character is kept, and 0 means none. The BYTE cast prevents sign extension:
    // 0xE9 stays 0xE9 instead of becoming 0xFFFFFFE9.
    if (!bytes.empty()) character = static_cast<BYTE>(bytes[0]);
  }
  if (!emulated) return I().router(hwnd, receiver, ke, message, static_cast<WPARAM>(vk), lParam, character);
  PostInputMessage(target, message, static_cast<WPARAM>(vk), lParam, character);
  return true;
}

class InputFilter : public QObject {
 public:
  bool eventFilter(QObject* obj, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        if (!obj->isWidgetType() || I().redelivering > 0) return false;  // the widget the window hands it to comes next
        auto* ke = static_cast<QKeyEvent*>(e);
        InputState& s = I();
        bool parentOfLast = false;
        // Looks for obj among the strict ancestors of the last receiver. If that receiver has been
        // destroyed, the guarded pointer is null and the key counts as new.
        for (const QObject* o = s.lastReceiver.data(); o != nullptr && !parentOfLast; o = o->parent()) {
          parentOfLast = o != s.lastReceiver && o == obj;
        }
        s.lastReceiver = obj;
        // The address alone proves nothing, as a later event can occupy the same memory, so type,
        // key and timestamp must match too. lastEvent is only compared, never dereferenced.
        if (parentOfLast && ke == s.lastEvent && ke->type() == s.lastType && ke->key() == s.lastKey &&
            ke->timestamp() == s.lastStamp) {
          return false;  // the same key offered to a parent: the hook has seen it
        }
        s.lastEvent = ke;
        s.lastType = ke->type();
        s.lastKey = ke->key();
        s.lastStamp = ke->timestamp();
        return HandleKey(static_cast<QWidget*>(obj), ke);
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel: {
        if (!obj->isWidgetType()) return false;
        HWND hwnd = InputWindowOf(static_cast<QWidget*>(obj));
        // True swallows the click or wheel turn. Mouse moves are not filtered here.
        return hwnd != nullptr && !EnabledChain(hwnd);  // a disabled window takes no input
      }
      default: return false;
    }
  }
};

}  // namespace

// Maps by US layout. Both symbols of one key share a code, so if Shift is let go between press and
// release, ':' down and ';' up still meet in the same table entry. The result is 0 for a key
// without a counterpart, which HandleKey leaves to Qt.
int VirtualKeyOf(int key, Qt::KeyboardModifiers modifiers) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    // Qt has the same key value for both digit rows; the keypad modifier tells them apart. Key_5
    // gives '5' or VK_NUMPAD0 + 5.
    return (modifiers & Qt::KeypadModifier) ? VK_NUMPAD0 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0);
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  if (int d = ShiftedDigit(key)) return d;
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return (modifiers & Qt::KeypadModifier) ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Minus: return (modifiers & Qt::KeypadModifier) ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Period: return (modifiers & Qt::KeypadModifier) ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Slash: return (modifiers & Qt::KeypadModifier) ? VK_DIVIDE : VK_OEM_2;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Comma:
    case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return VK_OEM_7;
    default: return 0;
  }
}

// Builds the MK_ flags that mouse messages carry in wParam: Ctrl with the left button gives
// MK_CONTROL | MK_LBUTTON, 0x0009.
WPARAM MouseKeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM w = 0;
  if (buttons & Qt::LeftButton) w |= MK_LBUTTON;
  if (buttons & Qt::RightButton) w |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) w |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) w |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) w |= MK_CONTROL;
  return w;
}

// With a null router, keys for controls go straight to Qt after the hook.
void SetControlKeyRouter(ControlKeyRouter router) { I().router = router; }

// Delivery is synchronous and the event stays the caller's. A count, not a flag, keeps the filter
// out until the outermost of nested calls has returned.
void RedeliverKey(QWidget* receiver, QKeyEvent* event) {
  ++I().redelivering;
  QCoreApplication::sendEvent(receiver, event);
  --I().redelivering;
}

void NoteModifiers(Qt::KeyboardModifiers modifiers) {
  I().modifiers = modifiers;
  // The order must stay Shift, Ctrl, Alt: HandleKey indexes this array with vk - VK_SHIFT, and the
  // three codes are consecutive.
  I().modifierKeyDown = {(modifiers & Qt::ShiftModifier) != 0, (modifiers & Qt::ControlModifier) != 0,
                         (modifiers & Qt::AltModifier) != 0};
}
void NoteMouseButtons(Qt::MouseButtons buttons) { I().buttons = buttons; }

namespace {

// Modifiers and mouse buttons come from the arguments, every other key from the down table. Codes
// outside 0 to 255 give 0.
short KeyState(int vk, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  if (vk < 0 || vk > 255) return 0;
  bool down = I().down[static_cast<std::size_t>(vk)];
  switch (vk) {
    case VK_SHIFT: down = (mods & Qt::ShiftModifier) != 0; break;
    case VK_CONTROL: down = (mods & Qt::ControlModifier) != 0; break;
    case VK_MENU: down = (mods & Qt::AltModifier) != 0; break;
    case VK_LBUTTON: down = (buttons & Qt::LeftButton) != 0; break;
    case VK_RBUTTON: down = (buttons & Qt::RightButton) != 0; break;
    case VK_MBUTTON: down = (buttons & Qt::MiddleButton) != 0; break;
    default: break;
  }
  // Bit 15 is down, bit 0 toggled. As a short a held key is negative, and a toggled key that has
  // been released gives 1.
  unsigned v = (down ? 0x8000u : 0u) | (I().toggled[static_cast<std::size_t>(vk)] ? 1u : 0u);
  return static_cast<short>(v);
}

}  // namespace

// The state as of the input handled so far, not the keyboard at this moment.
short GetKeyState(int vk) {
  Qt::KeyboardModifiers mods;
  if (I().modifierKeyDown[0]) mods |= Qt::ShiftModifier;
  if (I().modifierKeyDown[1]) mods |= Qt::ControlModifier;
  if (I().modifierKeyDown[2]) mods |= Qt::AltModifier;
  return KeyState(vk, mods, I().buttons);
}

// Modifiers and buttons are read live from Qt; other keys still come from the table the filter
// fills.
short GetAsyncKeyState(int vk) {
  return KeyState(vk, QGuiApplication::queryKeyboardModifiers(), QGuiApplication::mouseButtons());
}

// Only keyboard hooks are supported; another kind or a null procedure gives NULL. The module and
// thread arguments are ignored.
HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE, DWORD) {
  if (idHook != WH_KEYBOARD || proc == nullptr) return nullptr;
  auto* h = new HookObject{proc};
  // At the front, so the newest hook is the one CallHooks calls.
  I().hooks.insert(I().hooks.begin(), h);
  return h;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  auto& hooks = I().hooks;
  // The handle is looked up before any use, so NULL or one already removed gives FALSE.
  auto it = std::find(hooks.begin(), hooks.end(), hook);
  if (it == hooks.end()) return FALSE;
  hooks.erase(it);
  delete hook;
  return TRUE;
}

// Calls the hook installed just before this one. The oldest hook, or a handle no longer in the
// list, gets 0, which lets the key through.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  auto& hooks = I().hooks;
  auto it = std::find(hooks.begin(), hooks.end(), hook);
  if (it == hooks.end() || it + 1 == hooks.end()) return 0;
  return (*(it + 1))->proc(code, wParam, lParam);
}

DWORD GetCurrentThreadId() { return 1; }

// Does nothing before the application object exists, so it has to be called after that. Repeated
// calls keep the one filter, which RemoveInputFilter deletes.
void InstallInputFilter() {
  if (I().filter != nullptr || qApp == nullptr) return;
  I().filter = new InputFilter;
  qApp->installEventFilter(I().filter);
}

void RemoveInputFilter() {
  if (I().filter == nullptr) return;
  // The application may already be gone at shutdown; the filter is still deleted.
  if (qApp != nullptr) qApp->removeEventFilter(I().filter);
  delete I().filter;
  I().filter = nullptr;
}

// Handles from SetWindowsHookEx are invalid afterwards. The installed filter and the control
// router stay in place.
void ResetInput() {
  for (HookObject* h : I().hooks) delete h;
  I().hooks.clear();
  I().down.fill(false);
  I().toggled.fill(false);
  I().modifiers = Qt::NoModifier;
  I().buttons = Qt::NoButton;
  // Enough to forget the last key: no new event matches a null pointer, whatever the other last
  // fields hold.
  I().lastEvent = nullptr;
  I().lastReceiver = nullptr;
  I().modifierKeyDown = {};
}
