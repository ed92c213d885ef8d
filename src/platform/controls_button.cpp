// Buttons: push, check, radio and group boxes as Qt buttons, owner-drawn buttons as our own windows
// painted by the parent through WM_DRAWITEM; BM_SETSTATE, BM_SETCHECK, BM_CLICK and BN_CLICKED.
#include <QCheckBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "platform/dialog_internal.h"

namespace {

// Gives the program BUTTON windows in two forms. Push, check, radio and group boxes wrap Qt
// widgets, whose clicked signal leads through Connect to Clicked; owner-drawn buttons follow mouse
// and space key themselves in ButtonProc and OwnerMouse, and SetPushed asks the parent to redraw
// them. Both forms end in Clicked, which settles the radio group and sends BN_CLICKED. The type is
// read from the window style, while ButtonState holds the pushed and tracking flags of the
// owner-drawn form. Messages to the parent can destroy the button, hence the repeated LiveWindow
// checks.
struct ButtonState : UiPart {
  DWORD type = BS_PUSHBUTTON;
  bool pushed = false;    // owner-drawn: shown pushed
  bool tracking = false;  // owner-drawn: the left button went down on it
};

// Read from the style each time, so a BM_SETSTYLE counts at once: style 0x50000009 gives 9,
// BS_AUTORADIOBUTTON.
DWORD TypeOf(HWND hwnd) { return hwnd->style & BS_TYPEMASK; }
bool IsCheck(DWORD t) { return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE; }
bool IsRadio(DWORD t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }

// Makes the state on first use. The static cast relies on nothing but a ButtonState being stored
// as the control part of a button window.
ButtonState* State(HWND hwnd) {
  UiWindow* ui = Ui(hwnd);
  if (ui == nullptr) return nullptr;
  if (!ui->control) ui->control = std::make_unique<ButtonState>();
  return static_cast<ButtonState*>(ui->control.get());
}

void Clicked(HWND hwnd);

// The platform's press: the focus moves to the button first, and a press whose focus was taken
// back (a field refused to let it go) or whose pushed state was released never clicks.
template <class Base>
class QtButton : public Base {
 public:
  QtButton(HWND h, QWidget* parent) : Base(parent), hwnd(h) {}
  HWND hwnd;
  // Set when a press in progress loses its down state; it makes the rest of that press, moves and
  // release, do nothing.
  bool cancelled = false;

  void Cancel() {
    // Only a button that is down has a press to cancel; setting the flag on an idle one would mark
    // a press that never began.
    if (this->isDown()) cancelled = true;
    this->setDown(false);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    // Drops a mark left by an earlier press whose release never arrived here.
    cancelled = false;
    if (e->button() == Qt::LeftButton && (this->focusPolicy() & Qt::ClickFocus) && !this->hasFocus()) {
      e->accept();  // the focus was refused on the way in: no press
      return;
    }
    Base::mousePressEvent(e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // Qt would show the button down again as soon as the pointer moved over it with the mouse
    // button held.
    if (cancelled) return;
    Base::mouseMoveEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The release is swallowed, since passing it on could still end in a click; the flag is
    // cleared for the next press.
    if (cancelled) {
      cancelled = false;
      this->setDown(false);
      e->accept();
      return;
    }
    Base::mouseReleaseEvent(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    // Comes before the base handler, which may itself clear the down state that Cancel looks at.
    Cancel();
    Base::focusOutEvent(e);
  }
  // Qt calls this during a click, before it emits clicked, so the parent already finds the new
  // check state when BN_CLICKED arrives.
  void nextCheckState() override {
    if (!LiveWindow(hwnd)) return;
    switch (TypeOf(hwnd)) {
      case BS_AUTOCHECKBOX: Base::nextCheckState(); break;
      case BS_AUTO3STATE: {
        // The body is compiled for every Base, so whether this is a check box is settled at run
        // time.
        auto* box = dynamic_cast<QCheckBox*>(static_cast<QAbstractButton*>(this));
        if (box == nullptr) break;
        Qt::CheckState s = box->checkState();
        // The cycle is unchecked, checked, indeterminate, unchecked; Qt's own order would go to
        // the indeterminate state first.
        box->setCheckState(s == Qt::Unchecked ? Qt::Checked : s == Qt::Checked ? Qt::PartiallyChecked : Qt::Unchecked);
        break;
      }
      // Clicking a radio button that is already checked leaves it checked instead of toggling it.
      case BS_AUTORADIOBUTTON: this->setChecked(true); break;
      default: break;  // the owner sets the check itself
    }
  }
};

// Only real clicks and click() emit this signal, not setChecked or setCheckState, so BM_SETCHECK
// sends no BN_CLICKED. The handler keeps the handle rather than the widget and checks it first.
template <class B>
void Connect(QtButton<B>* b) {
  HWND h = b->hwnd;
  QObject::connect(b, &QAbstractButton::clicked, [h] {
    if (LiveWindow(h)) Clicked(h);
  });
}

// Null when the widget is not a Qt button, as with a group box; callers test for it.
QAbstractButton* QtOf(HWND hwnd) { return qobject_cast<QAbstractButton*>(hwnd->widget); }

void CancelPress(HWND hwnd) {
  // QtButton is a template and has no Qt meta-object of its own, so each instantiation is tried
  // with dynamic_cast.
  if (auto* p = dynamic_cast<QtButton<QPushButton>*>(hwnd->widget)) p->Cancel();
  else if (auto* c = dynamic_cast<QtButton<QCheckBox>*>(hwnd->widget)) c->Cancel();
  else if (auto* r = dynamic_cast<QtButton<QRadioButton>*>(hwnd->widget)) r->Cancel();
}

// Push buttons and group boxes have no check mark and answer BST_UNCHECKED.
int CheckOf(HWND hwnd) {
  if (auto* box = qobject_cast<QCheckBox*>(hwnd->widget)) {
    switch (box->checkState()) {
      case Qt::Checked: return BST_CHECKED;
      case Qt::PartiallyChecked: return BST_INDETERMINATE;
      default: return BST_UNCHECKED;
    }
  }
  if (auto* radio = qobject_cast<QRadioButton*>(hwnd->widget)) return radio->isChecked() ? BST_CHECKED : 0;
  return BST_UNCHECKED;
}

void SetCheck(HWND hwnd, WPARAM state) {
  if (auto* box = qobject_cast<QCheckBox*>(hwnd->widget)) {
    // An indeterminate state turns the third state on even for a two-state box; the next
    // BST_CHECKED or BST_UNCHECKED turns it off again there.
    box->setTristate(TypeOf(hwnd) == BS_3STATE || TypeOf(hwnd) == BS_AUTO3STATE || state == BST_INDETERMINATE);
    box->setCheckState(state == BST_CHECKED ? Qt::Checked : state == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                                                       : Qt::Unchecked);
  } else if (auto* radio = qobject_cast<QRadioButton*>(hwnd->widget)) {
    radio->setChecked(state == BST_CHECKED);
  }
}

// An automatic radio button clears the others of its group (WS_GROUP to the next WS_GROUP).
void ClearGroup(HWND hwnd) {
  HWND parent = hwnd->parent;
  if (parent == nullptr) return;
  const auto& kids = parent->children;
  auto self = std::find(kids.begin(), kids.end(), hwnd);
  if (self == kids.end()) return;
  // Goes back to the nearest sibling with WS_GROUP, or to the first child if there is none. With
  // children A (WS_GROUP), B, C and D (WS_GROUP), a click on C starts at A, clears A and B, and
  // stops at D.
  auto first = self;
  while (first != kids.begin() && !((*first)->style & WS_GROUP)) --first;
  for (auto it = first; it != kids.end(); ++it) {
    if (it != first && ((*it)->style & WS_GROUP)) break;
    HWND h = *it;
    // The class is compared first because the low style bits mean something else in other
    // controls. Non-automatic radio buttons in the group are cleared as well.
    if (h != hwnd && h->cls == hwnd->cls && IsRadio(TypeOf(h))) SetCheck(h, BST_UNCHECKED);
  }
}

void Clicked(HWND hwnd) {
  // The group is cleared before the parent hears of the click, so a handler that reads the buttons
  // finds one choice.
  if (TypeOf(hwnd) == BS_AUTORADIOBUTTON) ClearGroup(hwnd);
  NotifyParent(hwnd, BN_CLICKED);
}

// Owner-drawn buttons.
void DrawOwner(HWND hwnd, UINT action, HDC dc) {
  ButtonState* s = State(hwnd);
  if (s == nullptr || hwnd->parent == nullptr) return;
  // Zeroed, so the item fields a button does not use stay 0. The record lives on the stack, and
  // the parent may use it only while handling the message.
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(hwnd->id);
  dis.itemAction = action;
  if (s->pushed) dis.itemState |= ODS_SELECTED;
  if (GetFocus() == hwnd) dis.itemState |= ODS_FOCUS;
  if (hwnd->style & WS_DISABLED) dis.itemState |= ODS_DISABLED;
  dis.hwndItem = hwnd;
  dis.hDC = dc;
  GetClientRect(hwnd, &dis.rcItem);
  SendMessage(hwnd->parent, WM_DRAWITEM, hwnd->id, reinterpret_cast<LPARAM>(&dis));
}

// Draws at once, outside WM_PAINT, so a quick push and release both show; a hidden button is
// skipped.
void DrawOwnerNow(HWND hwnd, UINT action) {
  if (!IsWindowVisible(hwnd)) return;
  HDC dc = GetDC(hwnd);
  DrawOwner(hwnd, action, dc);
  ReleaseDC(hwnd, dc);
}

void SetPushed(HWND hwnd, bool pushed) {
  ButtonState* s = State(hwnd);
  if (s == nullptr) return;
  if (TypeOf(hwnd) == BS_OWNERDRAW) {
    // Without this test every mouse move during a press would send the parent another WM_DRAWITEM.
    if (s->pushed == pushed) return;
    s->pushed = pushed;
    DrawOwnerNow(hwnd, ODA_SELECT);
    return;
  }
  if (auto* b = QtOf(hwnd)) {
    // Releasing goes through CancelPress, so a press the user is still holding does not turn into
    // a click later.
    if (!pushed) CancelPress(hwnd);
    else b->setDown(true);
  }
}

LRESULT OwnerMouse(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ButtonState* s = State(hwnd);
  switch (message) {
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      // The focus change runs other windows' handlers, which may refuse the focus or destroy this
      // button; neither may start a press.
      if (!LiveWindow(hwnd) || GetFocus() != hwnd) return 0;
      s->tracking = true;
      SetPushed(hwnd, true);
      return 0;
    case WM_MOUSEMOVE: {
      if (!s->tracking) return 0;
      // The mouse button was let go without a WM_LBUTTONUP reaching this window, so the press ends
      // with no click.
      if (!(wParam & MK_LBUTTON)) {
        s->tracking = false;
        SetPushed(hwnd, false);
        return 0;
      }
      RECT rc;
      GetClientRect(hwnd, &rc);
      // Dragging off the button shows it released and dragging back shows it pushed, while
      // tracking goes on.
      SetPushed(hwnd, PtInRect(&rc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != 0);
      return 0;
    }
    case WM_LBUTTONUP: {
      if (!s->tracking) return 0;
      s->tracking = false;
      // Saved before SetPushed clears it. After press, drag off and release it is false, so no
      // click follows.
      bool was = s->pushed;
      SetPushed(hwnd, false);
      if (was && LiveWindow(hwnd)) Clicked(hwnd);
      return 0;
    }
    default: return 0;
  }
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD type = TypeOf(hwnd);
  bool owner = type == BS_OWNERDRAW;
  switch (message) {
    case WM_NCCREATE: {
      // The default handling runs first, because the label is then taken from hwnd->text.
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      State(hwnd)->type = type;
      if (auto* b = QtOf(hwnd)) b->setText(QText(hwnd->text));
      else if (auto* g = qobject_cast<QGroupBox*>(hwnd->widget)) g->setTitle(QText(hwnd->text));
      return r;
    }
    case WM_SETTEXT: {
      DefWindowProc(hwnd, message, wParam, lParam);
      if (auto* b = QtOf(hwnd)) b->setText(QText(hwnd->text));
      else if (auto* g = qobject_cast<QGroupBox*>(hwnd->widget)) g->setTitle(QText(hwnd->text));
      else if (owner) InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    case BM_GETCHECK: return CheckOf(hwnd);
    case BM_SETCHECK: SetCheck(hwnd, wParam); return 0;
    case BM_GETSTATE: {
      LRESULT r = CheckOf(hwnd);
      // The answer combines bits: a checked box that is held down and has the focus gives 1 + 4 +
      // 8 = 13.
      if (owner ? State(hwnd)->pushed : (QtOf(hwnd) && QtOf(hwnd)->isDown())) r |= BST_PUSHED;
      if (GetFocus() == hwnd) r |= BST_FOCUS;
      return r;
    }
    case BM_SETSTATE: SetPushed(hwnd, wParam != 0); return 0;
    case BM_SETSTYLE: {
      // Only the low 16 bits are replaced, so window styles such as WS_GROUP and WS_DISABLED stay.
      // The widget is not remade; for a push button just the default mark follows the new type.
      hwnd->style = (hwnd->style & ~0xFFFFu) | static_cast<DWORD>(wParam & 0xFFFF);
      if (auto* p = qobject_cast<QPushButton*>(hwnd->widget)) p->setDefault(TypeOf(hwnd) == BS_DEFPUSHBUTTON);
      return 0;
    }
    // Answers 1 when the click went through, 0 when the button is disabled, refused the focus or
    // was destroyed on the way.
    case BM_CLICK: {
      if (!IsWindowEnabled(hwnd)) return 0;
      SetFocus(hwnd);
      if (!LiveWindow(hwnd) || GetFocus() != hwnd) return 0;
      if (owner) {
        SetPushed(hwnd, true);
        SetPushed(hwnd, false);
        if (LiveWindow(hwnd)) Clicked(hwnd);
      } else if (auto* b = QtOf(hwnd)) {
        // click() reaches Clicked through the connected signal, so calling Clicked here too would
        // notify the parent twice.
        b->click();
      }
      return 1;  // clicked
    }
    case WM_GETDLGCODE:
      if (type == BS_GROUPBOX) return DLGC_STATIC;
      if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (IsCheck(type)) return DLGC_BUTTON;
      // Owner-drawn buttons fall through to this line and count as push buttons that are not the
      // default.
      return DLGC_BUTTON | (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (message == WM_KILLFOCUS && !owner) CancelPress(hwnd);
      if (owner) {
        ButtonState* s = State(hwnd);
        // Losing the focus during a mouse press ends it, so the later release does not click.
        if (message == WM_KILLFOCUS && s->tracking) {
          s->tracking = false;
          SetPushed(hwnd, false);
        }
        DrawOwnerNow(hwnd, ODA_FOCUS);
      }
      if (hwnd->style & BS_NOTIFY) NotifyParent(hwnd, message == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
      // The notification above may have destroyed the button, so it is checked before its parent
      // is used.
      if (LiveWindow(hwnd) && Dialog(hwnd->parent) != nullptr) ShowDefaultFrame(hwnd->parent);
      return 0;
    default: break;
  }
  // Qt-backed buttons leave here; everything below serves the owner-drawn form.
  if (!owner) return ControlDefProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      DrawOwner(hwnd, ODA_DRAWENTIRE, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    // The second press of a double click counts as an ordinary press, so two quick clicks give two
    // BN_CLICKED.
    case WM_LBUTTONUP: return OwnerMouse(hwnd, message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : message, wParam, lParam);
    case WM_KEYDOWN:
      // Bit 30 of lParam is set when the key was already down, so auto-repeat does not push again.
      if (wParam == VK_SPACE && !(lParam & (1 << 30))) SetPushed(hwnd, true);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && State(hwnd)->pushed) {
        SetPushed(hwnd, false);
        if (LiveWindow(hwnd)) Clicked(hwnd);
      }
      return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

QWidget* MakeButton(HWND hwnd, QWidget* parent) {
  DWORD type = TypeOf(hwnd);
  QWidget* w = nullptr;
  UINT color = WM_CTLCOLORBTN;
  // Returns before SetUpControlWidget: this window is painted by its parent and gets its input
  // through ButtonProc.
  if (type == BS_OWNERDRAW) return new WindowWidget(hwnd, parent);
  if (IsCheck(type)) {
    auto* b = new QtButton<QCheckBox>(hwnd, parent);
    b->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
    Connect(b);
    w = b;
    color = WM_CTLCOLORSTATIC;
  } else if (IsRadio(type)) {
    auto* b = new QtButton<QRadioButton>(hwnd, parent);
    b->setAutoExclusive(false);  // groups follow WS_GROUP, not the Qt parent
    Connect(b);
    w = b;
    color = WM_CTLCOLORSTATIC;
  } else if (type == BS_GROUPBOX) {
    auto* g = new QGroupBox(parent);
    // Lets the mouse through to the controls the frame is drawn around.
    g->setAttribute(Qt::WA_TransparentForMouseEvents);
    g->setFocusPolicy(Qt::NoFocus);
    g->setProperty("vlNoFill", true);
    w = g;
    color = WM_CTLCOLORSTATIC;
  } else {
    auto* b = new QtButton<QPushButton>(hwnd, parent);
    // Inside a QDialog Qt would otherwise make a focused push button the default by itself; here
    // the default follows the style and ShowDefaultFrame.
    b->setAutoDefault(false);
    b->setDefault(type == BS_DEFPUSHBUTTON);
    Connect(b);
    w = b;
  }
  SetUpControlWidget(hwnd, w, color);
  return w;
}

}  // namespace

void RegisterButtonClass() { RegisterControlClass(kButtonClass, ButtonProc, MakeButton); }
