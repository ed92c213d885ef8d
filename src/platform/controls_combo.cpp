// Combo boxes over QComboBox: drop-down lists (and editable drop-downs), sorted insert in the
// platform's order, item data, and CBN_SELCHANGE, CBN_DROPDOWN, CBN_CLOSEUP and the focus codes.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

#include "platform/ui_internal.h"

namespace {

// Runs a QComboBox by window messages: ComboProc reads or changes the widget, and the signals
// connected in MakeCombo carry Qt's changes back to the parent as notifications. Both sides share
// one ComboState per window. Index changes made by a message happen while its quiet count is above
// zero, so they go unreported, and the others reach the parent as CBN_SELCHANGE. Opening and
// closing the list passes through ComboWidget, which keeps the dropped flag that ComboProc reads.
constexpr int kDataRole = Qt::UserRole;

struct ComboState : UiPart {
  // A count, so an inner span cannot end an outer one early. Each increment needs its decrement,
  // or CBN_SELCHANGE stops for good.
  int quiet = 0;  // the selection changed by a message: no CBN_SELCHANGE
  bool dropped = false;
};

// Makes the record on first use. The cast is unchecked, so call it only for windows of this class.
ComboState* State(HWND hwnd) {
  UiWindow* ui = Ui(hwnd);
  if (ui == nullptr) return nullptr;
  if (!ui->control) ui->control = std::make_unique<ComboState>();
  return static_cast<ComboState*>(ui->control.get());
}

class ComboWidget : public QComboBox {
 public:
  ComboWidget(HWND h, QWidget* parent) : QComboBox(parent), hwnd(h) {}
  HWND hwnd;
  void showPopup() override {
    if (!LiveWindow(hwnd)) return;
    NotifyParent(hwnd, CBN_DROPDOWN);  // the owner may fill the list before it shows
    // The owner's handler may have destroyed the window, so check again before touching its state.
    if (!LiveWindow(hwnd)) return;
    State(hwnd)->dropped = true;
    QComboBox::showPopup();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    if (!LiveWindow(hwnd) || !State(hwnd)->dropped) return;
    // Cleared before the parent hears of it, so a handler that asks CB_GETDROPPEDSTATE already
    // sees a closed list.
    State(hwnd)->dropped = false;
    NotifyParent(hwnd, CBN_CLOSEUP);
  }
};

QComboBox* Combo(HWND hwnd) { return qobject_cast<QComboBox*>(hwnd->widget); }

// An index outside the list clears the selection and returns CB_ERR: with 3 items, 2 selects the
// last one, while 3 and -1 both deselect.
LRESULT SetCurSel(HWND hwnd, int index) {
  QComboBox* c = Combo(hwnd);
  ++State(hwnd)->quiet;
  bool ok = index >= 0 && index < c->count();
  c->setCurrentIndex(ok ? index : -1);
  --State(hwnd)->quiet;
  return ok ? index : CB_ERR;
}

LRESULT ComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  QComboBox* c = Combo(hwnd);
  ComboState* s = State(hwnd);
  int count = c->count();
  auto index = static_cast<int>(static_cast<std::intptr_t>(wParam));
  // A lambda, because lParam is a text pointer for some messages only and must not be read for the
  // others.
  auto text = [&] { return std::string(lParam != 0 ? reinterpret_cast<const char*>(lParam) : ""); };
  auto at = [&](int i) { return ToCp1252(c->itemText(i)); };
  switch (message) {
    case WM_NCCREATE:
    case WM_SIZE: {
      // The template's height includes the dropped list; the closed box keeps its own height.
      int closed = c->sizeHint().height();
      if (message == WM_NCCREATE) {
        // Uses the template's height, so it must run before the resize below. With a height of
        // 120, a closed height of 20 and a font height of 13, 100 / 15 gives 6 rows.
        int rows = (c->height() - closed) / std::max(1, c->fontMetrics().height() + 2);
        c->setMaxVisibleItems(std::clamp(rows, 4, 30));
      }
      if (c->height() != closed) c->resize(c->width(), closed);
      return message == WM_NCCREATE ? DefWindowProc(hwnd, message, wParam, lParam) : 0;
    }
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      std::string t = text();
      if (hwnd->style & CBS_UPPERCASE) t = ToCp1252(QText(t).toUpper());
      int pos = count;
      if (message == CB_INSERTSTRING) {
        // With 3 items, index 3 or -1 appends and 4 is refused. An explicit insert ignores
        // CBS_SORT.
        if (index > count) return CB_ERR;
        if (index >= 0) pos = index;
      } else if (hwnd->style & CBS_SORT) {
        pos = SortedInsertIndex(count, t, at);
      }
      // Qt selects the first item put into an empty list; the quiet span hides both that and the
      // reset below.
      ++s->quiet;
      int current = c->currentIndex();
      c->insertItem(pos, QText(t), QVariant::fromValue<qulonglong>(0));
      // An insert never selects: the platform's list keeps no selection until one is set.
      if (current < 0) c->setCurrentIndex(-1);
      --s->quiet;
      return pos;
    }
    case CB_DELETESTRING:
      if (index < 0 || index >= count) return CB_ERR;
      ++s->quiet;
      c->removeItem(index);
      --s->quiet;
      // Asked afresh, since count was taken before the removal.
      return c->count();
    case CB_RESETCONTENT:
      ++s->quiet;
      c->clear();
      --s->quiet;
      return CB_OKAY;
    case CB_GETCOUNT: return count;
    case CB_SETCURSEL: return SetCurSel(hwnd, index);
    case CB_GETCURSEL: return c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
    case CB_GETLBTEXT:
      if (index < 0 || index >= count) return CB_ERR;
      // The message carries no buffer size: the caller must provide CB_GETLBTEXTLEN plus one byte
      // for the terminator.
      return CopyOut(at(index), reinterpret_cast<char*>(lParam), 0x7FFFFFFF);
    case CB_GETLBTEXTLEN: return (index < 0 || index >= count) ? CB_ERR : static_cast<LRESULT>(at(index).size());
    case CB_SETITEMDATA:
      if (index < 0 || index >= count) return CB_ERR;
      c->setItemData(index, QVariant::fromValue<qulonglong>(static_cast<qulonglong>(lParam)), kDataRole);
      return CB_OKAY;
    case CB_GETITEMDATA:
      if (index < 0 || index >= count) return CB_ERR;
      return static_cast<LRESULT>(c->itemData(index, kDataRole).toULongLong());
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING: {
      int found = FindListText(count, index, text(), message == CB_FINDSTRINGEXACT, at);
      if (found < 0) return CB_ERR;
      if (message == CB_SELECTSTRING) SetCurSel(hwnd, found);
      return found;
    }
    case CB_SHOWDROPDOWN:
      if (wParam) c->showPopup();
      else c->hidePopup();
      return TRUE;
    case CB_GETDROPPEDSTATE: return s->dropped ? TRUE : FALSE;
    case CB_LIMITTEXT:
      if (QLineEdit* e = c->lineEdit()) e->setMaxLength(wParam == 0 ? 32767 : static_cast<int>(wParam));
      return TRUE;
    case CB_SETEDITSEL:
      if (QLineEdit* e = c->lineEdit()) {
        // Low word is the start, high word the end: 2 and 5 select three characters from position
        // 2. An end of -1 reaches to the end of the text.
        int a = LOWORD(static_cast<std::uintptr_t>(lParam)), b = HIWORD(static_cast<std::uintptr_t>(lParam));
        if (static_cast<short>(a) == -1) e->deselect();
        else e->setSelection(a, (static_cast<short>(b) == -1 ? static_cast<int>(e->text().size()) : b) - a);
        return TRUE;
      }
      return CB_ERR;
    case WM_SETTEXT: {
      DefWindowProc(hwnd, message, wParam, lParam);
      if (QLineEdit* e = c->lineEdit()) {
        e->setText(QText(hwnd->text));
        return TRUE;
      }
      // A plain drop-down list can show only its own items, so the text must match one; otherwise
      // the selection stays as it was.
      int found = FindListText(count, -1, hwnd->text, true, at);
      if (found < 0) return CB_ERR;
      SetCurSel(hwnd, found);
      return TRUE;
    }
    case WM_GETTEXT: return CopyOut(ToCp1252(c->currentText()), reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(ToCp1252(c->currentText()).size());
    case WM_SETFOCUS: NotifyParent(hwnd, CBN_SETFOCUS); return 0;
    case WM_KILLFOCUS:
      // Closing first lets CBN_CLOSEUP reach the parent before CBN_KILLFOCUS.
      if (s->dropped) c->hidePopup();
      NotifyParent(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | (c->isEditable() ? DLGC_WANTCHARS | DLGC_HASSETSEL : 0);
    default: return ControlDefProc(hwnd, message, wParam, lParam);
  }
}

QWidget* MakeCombo(HWND hwnd, QWidget* parent) {
  auto* c = new ComboWidget(hwnd, parent);
  DWORD kind = hwnd->style & 0x3;
  c->setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
  // Enter in the edit field must not add the typed text to the list.
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setFocusPolicy(Qt::StrongFocus);
  c->setMaxVisibleItems(12);
  QObject::connect(c, &QComboBox::currentIndexChanged, [hwnd](int) {
    if (LiveWindow(hwnd) && State(hwnd)->quiet == 0) NotifyParent(hwnd, CBN_SELCHANGE);
  });
  // Qt sends activated only for a user's choice, even of the item already selected, so quiet is
  // not consulted.
  QObject::connect(c, &QComboBox::activated, [hwnd](int) {
    if (LiveWindow(hwnd)) NotifyParent(hwnd, CBN_SELENDOK);
  });
  if (QLineEdit* e = c->lineEdit()) {
    QObject::connect(e, &QLineEdit::textEdited, [hwnd](const QString&) {
      if (LiveWindow(hwnd)) NotifyParent(hwnd, CBN_EDITCHANGE);
    });
  }
  SetUpControlWidget(hwnd, c, WM_CTLCOLOREDIT);
  // A template gives the height of the dropped list; the closed box keeps its own height.
  return c;
}

}  // namespace

void RegisterComboBoxClass() { RegisterControlClass(kComboBoxClass, ComboProc, MakeCombo); }
