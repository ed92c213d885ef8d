// Static controls over QLabel: left, centred and right text (with the "&" mnemonic of the control
// that follows it), icons named by the window text, and the plain frames and rectangles.
#include <QLabel>
#include <QPixmap>
#include <cstdlib>

#include "platform/resource.h"
#include "platform/ui_internal.h"

namespace {

struct StaticState : UiPart {
  HICON icon = nullptr;
  bool hasBuddy = false;
};

StaticState* State(HWND hwnd) {
  UiWindow* ui = Ui(hwnd);
  if (ui == nullptr) return nullptr;
  if (!ui->control) ui->control = std::make_unique<StaticState>();
  return static_cast<StaticState*>(ui->control.get());
}

QLabel* Label(HWND hwnd) { return qobject_cast<QLabel*>(hwnd->widget); }
DWORD Kind(HWND hwnd) { return hwnd->style & SS_TYPEMASK; }
bool IsText(DWORD k) { return k == SS_LEFT || k == SS_CENTER || k == SS_RIGHT || k == SS_SIMPLE || k == SS_LEFTNOWORDWRAP; }

// "&&" is an ampersand, "&x" marks the mnemonic; without a control to give the focus to, Qt would
// show the marks, so they are taken out.
QString Shown(HWND hwnd) {
  QString t = QText(hwnd->text);
  if ((hwnd->style & SS_NOPREFIX) || State(hwnd)->hasBuddy) {
    if (hwnd->style & SS_NOPREFIX) t.replace(QLatin1Char('&'), QLatin1String("&&"));
    return t;
  }
  QString out;
  for (int i = 0; i < t.size(); ++i) {
    if (t[i] == QLatin1Char('&') && i + 1 < t.size()) ++i;
    else if (t[i] == QLatin1Char('&')) continue;
    out += t[i];
  }
  return out;
}

void ShowIcon(HWND hwnd, HICON icon) {
  StaticState* s = State(hwnd);
  s->icon = icon;
  if (QLabel* l = Label(hwnd)) {
    if (icon != nullptr) l->setPixmap(QPixmap::fromImage(icon->image));
    else l->clear();
    // An icon static takes the icon's size, as a template gives it none.
    if (icon != nullptr && Kind(hwnd) == SS_ICON && hwnd->host->size() != icon->image.size()) {
      hwnd->host->resize(icon->image.size());
      if (hwnd->created) SyncGeometryFromWidget(hwnd);
    }
  }
}

void Refresh(HWND hwnd) {
  QLabel* l = Label(hwnd);
  if (l == nullptr) return;
  DWORD k = Kind(hwnd);
  if (k == SS_ICON) {
    // "#32515" names an icon by number, as a template writes it.
    const std::string& t = hwnd->text;
    if (t.size() > 1 && t[0] == '#') {
      ShowIcon(hwnd, LoadIcon(hwnd->instance, MAKEINTRESOURCE(static_cast<unsigned>(std::atoi(t.c_str() + 1)))));
    } else if (!t.empty()) {
      ShowIcon(hwnd, LoadIcon(hwnd->instance, t.c_str()));
    }
    return;
  }
  if (IsText(k)) l->setText(Shown(hwnd));
}

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      Refresh(hwnd);
      return r;
    }
    case WM_SETTEXT:
      DefWindowProc(hwnd, message, wParam, lParam);
      Refresh(hwnd);
      return TRUE;
    case STM_SETICON: {
      HICON old = State(hwnd)->icon;
      ShowIcon(hwnd, reinterpret_cast<HICON>(wParam));
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON: return reinterpret_cast<LRESULT>(State(hwnd)->icon);
    case WM_GETDLGCODE: return DLGC_STATIC;
    default: return ControlDefProc(hwnd, message, wParam, lParam);
  }
}

QWidget* MakeStatic(HWND hwnd, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setTextFormat(Qt::PlainText);
  DWORD style = hwnd->style;
  DWORD k = style & SS_TYPEMASK;
  Qt::Alignment a = k == SS_CENTER ? Qt::AlignHCenter : k == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
  l->setAlignment(a | Qt::AlignTop);
  l->setWordWrap(k == SS_LEFT || k == SS_CENTER || k == SS_RIGHT);
  l->setFocusPolicy(Qt::NoFocus);
  if (!(style & SS_NOTIFY)) l->setAttribute(Qt::WA_TransparentForMouseEvents);
  switch (k) {
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: l->setFrameShape(QFrame::Box); break;
    case SS_ETCHEDHORZ: l->setFrameStyle(QFrame::HLine | QFrame::Sunken); break;
    case SS_ETCHEDVERT: l->setFrameStyle(QFrame::VLine | QFrame::Sunken); break;
    case SS_ETCHEDFRAME: l->setFrameStyle(QFrame::Box | QFrame::Sunken); break;
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT: {
      QPalette p = l->palette();
      p.setColor(QPalette::Window, k == SS_BLACKRECT ? Qt::black : k == SS_GRAYRECT ? Qt::gray : Qt::white);
      l->setPalette(p);
      l->setAutoFillBackground(true);
      return l;  // a plain rectangle: no colour request
    }
    case SS_ICON: l->setAlignment(Qt::AlignLeft | Qt::AlignTop); break;
    default: break;
  }
  if (style & SS_SUNKEN) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  SetUpControlWidget(hwnd, l, WM_CTLCOLORSTATIC);
  return l;
}

}  // namespace

void RegisterStaticClass() { RegisterControlClass(kStaticClass, StaticProc, MakeStatic); }

// A label gives the focus to `buddy` on its mnemonic, as a dialog's static does for the next control.
void SetStaticBuddy(HWND label, HWND buddy) {
  if (!LiveWindow(label) || !LiveWindow(buddy) || (label->style & SS_NOPREFIX)) return;
  QLabel* l = Label(label);
  if (l == nullptr || !IsText(Kind(label))) return;
  State(label)->hasBuddy = true;
  l->setBuddy(buddy->widget);
  Refresh(label);
}
