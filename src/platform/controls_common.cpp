// What every control shares: the per-window UI record, class registration, notifications to the
// parent, the WM_CTLCOLOR answer applied to a widget, fonts, list ordering and routed keys.
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <algorithm>
#include <cstring>
#include <deque>

#include "platform/gdi_internal.h"
#include "platform/ui_internal.h"

void RegisterButtonClass();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterComboBoxClass();
void RegisterStaticClass();
void RegisterScrollBarClass();
void RegisterDialogClass();
void RegisterMdiClasses();

namespace {

void FreeUi(HWND hwnd) {
  delete static_cast<UiWindow*>(hwnd->extension);
  hwnd->extension = nullptr;
  hwnd->freeExtension = nullptr;
}

// Asks the parent for a control's colours as it paints, as the platform does at every paint.
class ColourFilter : public QObject {
 public:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (!obj->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(obj);
    HWND hwnd = WindowOfWidget(w);
    if (!LiveWindow(hwnd) || hwnd->widget != w) return false;
    if (e->type() == QEvent::Paint) {
      auto msg = static_cast<UINT>(w->property("vlCtlColor").toUInt());
      if (msg != 0) ApplyControlColours(hwnd, msg);
    } else if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
      // The parents learn which window is under the pointer; the widget keeps its own cursor.
      SendSetCursor(hwnd, WM_MOUSEMOVE);
    }
    return false;
  }
};

ColourFilter* Filter() {
  static ColourFilter* filter = new ColourFilter;
  return filter;
}

QColor Qc(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Keys for controls wait in the queue like any other key; the Qt event is kept to be handed back.
struct RoutedKey {
  HWND hwnd;
  QPointer<QWidget> receiver;
  std::unique_ptr<QKeyEvent> event;
  bool press;
  WPARAM vk;
};
std::deque<RoutedKey>& Routed() {
  static std::deque<RoutedKey> keys;
  return keys;
}

bool RouteKey(HWND hwnd, QWidget* receiver, QKeyEvent* event, UINT message, WPARAM vk, LPARAM lParam,
              DWORD character) {
  // Only controls take their keys from the queue (a common dialog's widgets run Qt's own loop), and
  // keys inside a control's own popup (a dropped list) stay with Qt.
  if (!hwnd->widget->property("vlRouteKeys").toBool() || receiver->window() != hwnd->widget->window()) return false;
  auto& keys = Routed();
  keys.erase(std::remove_if(keys.begin(), keys.end(), [](const RoutedKey& k) { return !LiveWindow(k.hwnd); }),
             keys.end());
  while (keys.size() > 256) keys.pop_front();
  bool press = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  keys.push_back(RoutedKey{hwnd, receiver, std::unique_ptr<QKeyEvent>(event->clone()), press, vk});
  PostInputMessage(hwnd, message, vk, lParam, character);
  return true;
}

struct Registrar {
  Registrar() { EnsureControlClasses(); }
};
const Registrar gRegistrar;

}  // namespace

UiWindow* FindUi(HWND hwnd) {
  return LiveWindow(hwnd) && hwnd->freeExtension == FreeUi ? static_cast<UiWindow*>(hwnd->extension) : nullptr;
}

UiWindow* Ui(HWND hwnd) {
  if (!LiveWindow(hwnd)) return nullptr;
  if (UiWindow* ui = FindUi(hwnd)) return ui;
  if (hwnd->extension != nullptr) return nullptr;  // some other part of the layer owns it
  auto* ui = new UiWindow;
  hwnd->extension = ui;
  hwnd->freeExtension = FreeUi;
  return ui;
}

void UpdateUiNonClient(HWND hwnd) {
  UiWindow* ui = Ui(hwnd);
  if (ui == nullptr) return;
  if (!ui->baseKnown) {
    ui->baseNonClient = hwnd->nonClient;
    ui->baseKnown = true;
  }
  QMargins m = ui->baseNonClient;
  m.setTop(m.top() + ui->menuBarHeight);
  m += ScrollBarMargins(hwnd);
  SetNonClient(hwnd, m);
}

void RegisterControlClass(const char* name, WNDPROC proc, WidgetFactory factory, UINT style) {
  WNDCLASS wc{};
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  RegisterSystemClass(wc, factory);
}

void EnsureControlClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterButtonClass();
  RegisterEditClass();
  RegisterListBoxClass();
  RegisterComboBoxClass();
  RegisterStaticClass();
  RegisterScrollBarClass();
  RegisterDialogClass();
  RegisterMdiClasses();
  InstallControlKeyRouting();
}

void InstallControlKeyRouting() { SetControlKeyRouter(RouteKey); }

void DeliverRoutedKey(HWND hwnd, UINT message, WPARAM vk) {
  bool press = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  auto& keys = Routed();
  for (auto it = keys.begin(); it != keys.end(); ++it) {
    if (it->hwnd != hwnd || it->press != press || it->vk != vk) continue;
    RoutedKey key = std::move(*it);
    keys.erase(keys.begin(), it + 1);  // older keys of this window were taken by someone else
    if (key.receiver) RedeliverKey(key.receiver, key.event.get());
    return;
  }
}

void NotifyParent(HWND control, WORD code) {
  if (!LiveWindow(control) || control->parent == nullptr) return;
  SendMessage(control->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control->id), code),
              reinterpret_cast<LPARAM>(control));
}

void ApplyControlColours(HWND control, UINT message) {
  HWND parent = LiveWindow(control) ? control->parent : nullptr;
  if (parent == nullptr) return;
  HDC dc = NewDC(DcKind::Window, control);
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessage(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
  if (!LiveWindow(control)) {
    DeleteDC(dc);
    return;
  }
  bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  COLORREF back = GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE);
  bool filled = BrushColor(brush, &back) || brush == nullptr;
  if (brush == nullptr) back = GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE);
  COLORREF text = GetTextColor(dc);
  bool transparent = GetBkMode(dc) == TRANSPARENT;
  DeleteDC(dc);
  QWidget* w = control->widget;
  QPalette pal = w->palette();
  QColor bg = Qc(back);
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) pal.setColor(role, bg);
  // The text colour holds for the enabled states; a disabled control's text is the platform's grey,
  // which stays readable on the button face (Qt's own disabled grey all but vanishes there).
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    pal.setColor(QPalette::Active, role, Qc(text));
    pal.setColor(QPalette::Inactive, role, Qc(text));
    pal.setColor(QPalette::Disabled, role, Qc(GetSysColor(COLOR_GRAYTEXT)));
  }
  w->setPalette(pal);
  // Statics and buttons painted "transparent" show the parent's surface behind their text.
  bool fill = filled && (window || !transparent);
  if (w->autoFillBackground() != fill) w->setAutoFillBackground(fill);
}

QFont DialogQtFont() {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(11);
  f.setStyleStrategy(QFont::NoAntialias);
  // Whole-pixel advances: with fractional ones a space can shrink to a letter gap at this size.
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

QSize DialogBaseUnits() { return QSize(6, 13); }

QFont ControlFont(HWND hwnd) {
  UiWindow* ui = FindUi(hwnd);
  if (ui != nullptr) {
    GdiObject* o = LiveObject(ui->font);
    if (o != nullptr && o->type == OBJ_FONT) {
      QFont f = QtFontOf(o->logFont, 1.0);
      f.setHintingPreference(QFont::PreferFullHinting);
      return f;
    }
  }
  return DialogQtFont();
}

void SetUpControlWidget(HWND hwnd, QWidget* widget, UINT ctlColorMessage) {
  widget->setFont(DialogQtFont());
  widget->setProperty("vlCtlColor", ctlColorMessage);
  widget->setProperty("vlRouteKeys", true);
  widget->installEventFilter(Filter());
  widget->setMouseTracking(true);
  // A control disabled by its style is disabled from the start (EnableWindow(FALSE) on it changes nothing).
  widget->setEnabled(!(hwnd->style & WS_DISABLED));
}

LRESULT CopyOut(const std::string& text, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  int n = std::min<int>(size - 1, static_cast<int>(text.size()));
  std::memcpy(buffer, text.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

LRESULT ControlDefProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: DeliverRoutedKey(hwnd, message, wParam); return 0;
    case WM_CHAR:
    case WM_SYSCHAR: return 0;  // the key press handed back carries its text
    case WM_ENABLE: hwnd->widget->setEnabled(wParam != 0); return 0;
    case WM_SETFONT: {
      if (UiWindow* ui = Ui(hwnd)) ui->font = reinterpret_cast<HFONT>(wParam);
      hwnd->widget->setFont(ControlFont(hwnd));
      return 0;
    }
    case WM_GETFONT: {
      UiWindow* ui = FindUi(hwnd);
      return ui != nullptr ? reinterpret_cast<LRESULT>(ui->font) : 0;
    }
    case WM_PAINT: {
      // A Qt widget paints itself; the update region of the record only needs clearing.
      ValidateRect(hwnd, nullptr);
      hwnd->widget->update();
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// The platform's order of list items: case folded; blanks and symbols before digits before letters;
// hyphens and apostrophes weigh nothing at first and only break ties.
namespace {

int Weight(unsigned char c) {
  QChar q = FromCp1252(reinterpret_cast<const char*>(&c), 1).at(0);
  if (q.isLetter()) {
    QString base = q.decomposition().isEmpty() ? QString(q) : q.decomposition().left(1);
    return 0x1000 + static_cast<int>(base.at(0).toUpper().unicode()) * 4 + (base.at(0) != q ? 1 : 0);
  }
  if (q.isDigit()) return 0x800 + q.digitValue();
  return 0x100 + c;
}

bool Ignored(unsigned char c) { return c == '-' || c == '\''; }

}  // namespace

int CompareListText(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  for (;;) {
    while (i < a.size() && Ignored(static_cast<unsigned char>(a[i]))) ++i;
    while (j < b.size() && Ignored(static_cast<unsigned char>(b[j]))) ++j;
    if (i >= a.size() || j >= b.size()) break;
    int wa = Weight(static_cast<unsigned char>(a[i])), wb = Weight(static_cast<unsigned char>(b[j]));
    if (wa != wb) return wa < wb ? -1 : 1;
    ++i;
    ++j;
  }
  bool aDone = i >= a.size(), bDone = j >= b.size();
  if (!aDone || !bDone) return aDone ? -1 : 1;
  // Equal but for case or the ignored marks: the marks first, then the bytes, for a fixed order.
  std::size_t ma = std::count_if(a.begin(), a.end(), [](char c) { return Ignored(static_cast<unsigned char>(c)); });
  std::size_t mb = std::count_if(b.begin(), b.end(), [](char c) { return Ignored(static_cast<unsigned char>(c)); });
  if (ma != mb) return ma < mb ? -1 : 1;
  return 0;
}

bool ListTextStartsWith(const std::string& text, const std::string& prefix) {
  if (prefix.size() > text.size()) return false;
  return QText(text.substr(0, prefix.size())).compare(QText(prefix), Qt::CaseInsensitive) == 0;
}
