// Scroll bars: the control and a window's own bars, over QScrollBar. The bar never moves by itself:
// each user action becomes WM_HSCROLL/WM_VSCROLL with its SB_* code, and the receiver sets the position.
#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "platform/ui_internal.h"

namespace {

// Keeps the range, page and position of each scroll bar in ScrollData and treats the QScrollBar as
// a display of them. A user action goes through OnAction or OnReleased to Send, and the receiver
// answers by calling SetScrollPos or SetScrollInfo, which update the data and call Show to copy it
// to the widget. The same functions serve scroll bar controls, found through SB_CTL, and a
// window's own pair, which is created on first use and placed beside the client area. The scroll
// bar messages of the control also end in these functions.
struct ScrollData {
  int min = 0;
  int max = 100;
  int page = 0;
  int pos = 0;
  int track = 0;
};

// The highest position the page rule allows.
int MaxPos(const ScrollData& d) { return d.page > 0 ? std::max(d.min, d.max - d.page + 1) : d.max; }

class ScrollWidget : public QScrollBar {
 public:
  ScrollWidget(Qt::Orientation o, HWND owner, int bar, QWidget* parent) : QScrollBar(o, parent), owner_(owner), bar_(bar) {
    setSingleStep(1);
    connect(this, &QAbstractSlider::actionTriggered, this, &ScrollWidget::OnAction);
    connect(this, &QAbstractSlider::sliderReleased, this, &ScrollWidget::OnReleased);
  }
  ScrollData data;

  // Copies the data to the Qt bar with its signals blocked, so a change made by the program is not
  // announced as a change of value.
  void Show() {
    const QSignalBlocker block(this);
    // With a range of 0 to 99 and a page of 10 the bar ends at 90, where the last page shows 90 to
    // 99.
    setRange(data.min, std::max(data.min, MaxPos(data)));
    // Without a page size, a page step is a tenth of the range and at least 1: 0 to 100 gives 10.
    setPageStep(data.page > 0 ? data.page : std::max(1, (data.max - data.min) / 10));
    // During a drag the thumb stays under the mouse, and OnReleased calls Show again afterwards.
    if (!isSliderDown()) setValue(data.pos);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    bool stepped = stepping_;
    // The flag is cleared before the base class runs, and the local copy decides whether the end
    // of a step is reported. A drag does not set it, because OnReleased sends its own
    // SB_ENDSCROLL.
    stepping_ = false;
    QScrollBar::mouseReleaseEvent(e);
    if (stepped) Send(SB_ENDSCROLL, 0);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    QScrollBar::keyReleaseEvent(e);
    if (stepping_) {
      stepping_ = false;
      Send(SB_ENDSCROLL, 0);
    }
  }

 private:
  void Send(WORD code, int pos) {
    if (!LiveWindow(owner_)) return;
    // A control reports to its parent and passes its own handle in lParam; a window's own bar
    // reports to the window itself with 0.
    HWND target = bar_ == SB_CTL ? owner_->parent : owner_;
    if (!LiveWindow(target)) return;
    UINT msg = orientation() == Qt::Horizontal ? WM_HSCROLL : WM_VSCROLL;
    LPARAM control = bar_ == SB_CTL ? reinterpret_cast<LPARAM>(owner_) : 0;
    // The message has only 16 bits for the position, so 70000 arrives as 4464. A receiver with a
    // larger range can read the full value from nTrackPos in GetScrollInfo.
    SendMessage(target, msg, MAKEWPARAM(code, static_cast<WORD>(pos)), control);
  }
  void OnAction(int action) {
    WORD code = 0;
    switch (action) {
      case SliderSingleStepAdd: code = SB_LINEDOWN; break;
      case SliderSingleStepSub: code = SB_LINEUP; break;
      case SliderPageStepAdd: code = SB_PAGEDOWN; break;
      case SliderPageStepSub: code = SB_PAGEUP; break;
      case SliderToMinimum: code = SB_TOP; break;
      case SliderToMaximum: code = SB_BOTTOM; break;
      case SliderMove:
        // The dragged position is kept apart from data.pos, which changes only when the receiver
        // sets it.
        data.track = sliderPosition();
        Send(SB_THUMBTRACK, data.track);
        return;
      default: return;
    }
    stepping_ = true;
    // Qt has already moved the slider position when it emits this signal and commits it as the
    // value after the slot returns. Putting data.pos back cancels that step.
    setSliderPosition(data.pos);  // the receiver decides where the bar goes
    Send(code, 0);
  }
  void OnReleased() {
    Send(SB_THUMBPOSITION, data.track);
    Send(SB_ENDSCROLL, 0);
    // Puts the thumb at data.pos, so it jumps back if the receiver did not accept the dragged
    // position. The handlers may have destroyed the window, hence the test.
    if (LiveWindow(owner_)) Show();
  }
  HWND owner_;
  int bar_;
  bool stepping_ = false;
};

// A window's own bars, in its non-client area at the right and at the bottom.
struct WindowBars : UiPart {
  // The bars are children of the window's widget, which deletes them.
  ScrollWidget* bars[2] = {nullptr, nullptr};  // SB_HORZ, SB_VERT
  bool shown[2] = {false, false};
  QObject* watcher = nullptr;
  // The watcher has no parent, so it is deleted here; Qt drops the event filter of a deleted
  // object by itself.
  ~WindowBars() override { delete watcher; }
};

void PlaceBars(HWND hwnd);

class ResizeWatcher : public QObject {
 public:
  explicit ResizeWatcher(HWND h) : hwnd_(h) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize && LiveWindow(hwnd_)) PlaceBars(hwnd_);
    // The event is only observed, and the widget still has to receive it.
    return false;
  }

 private:
  HWND hwnd_;
};

// With make false this is a plain lookup that may return null, so a resize or a margin query does
// not create bars.
WindowBars* Bars(HWND hwnd, bool make) {
  UiWindow* ui = make ? Ui(hwnd) : FindUi(hwnd);
  if (ui == nullptr) return nullptr;
  if (!ui->scrollBars && make) {
    auto wb = std::make_unique<WindowBars>();
    for (int b = 0; b < 2; ++b) {
      // The loop index is used both as the array position and as the SB_HORZ or SB_VERT code.
      wb->bars[b] = new ScrollWidget(b == SB_HORZ ? Qt::Horizontal : Qt::Vertical, hwnd, b, hwnd->widget);
      wb->bars[b]->setFocusPolicy(Qt::NoFocus);
      wb->bars[b]->hide();
    }
    wb->watcher = new ResizeWatcher(hwnd);
    hwnd->widget->installEventFilter(wb->watcher);
    ui->scrollBars = std::move(wb);
  }
  return static_cast<WindowBars*>(ui->scrollBars.get());
}

void PlaceBars(HWND hwnd) {
  WindowBars* wb = Bars(hwnd, false);
  if (wb == nullptr) return;
  QRect c = ClientRectInWidget(hwnd);
  int w = GetSystemMetrics(SM_CXVSCROLL), h = GetSystemMetrics(SM_CYHSCROLL);
  // QRect::right() is the last column inside the rectangle: a client area 100 wide from 0 gives
  // 99, so the bar starts at 100.
  if (wb->shown[SB_VERT]) wb->bars[SB_VERT]->setGeometry(c.right() + 1, c.top(), w, c.height());
  if (wb->shown[SB_HORZ]) wb->bars[SB_HORZ]->setGeometry(c.left(), c.bottom() + 1, c.width(), h);
}

void ShowBar(HWND hwnd, int bar, bool show) {
  WindowBars* wb = Bars(hwnd, true);
  if (wb == nullptr || wb->shown[bar] == show) return;
  // ScrollBarMargins and PlaceBars read this flag, so it is set before the calls below. PlaceBars
  // comes last to use the client rectangle as it is after the non-client update.
  wb->shown[bar] = show;
  wb->bars[bar]->setVisible(show);
  UpdateUiNonClient(hwnd);
  PlaceBars(hwnd);
}

// The bar a call names: the control itself for SB_CTL, else the window's own (made on first use).
ScrollWidget* BarOf(HWND hwnd, int bar) {
  if (!LiveWindow(hwnd)) return nullptr;
  // Null when the window's widget is not one of these bars. ScrollWidget has no Q_OBJECT, so
  // qobject_cast cannot be used.
  if (bar == SB_CTL) return dynamic_cast<ScrollWidget*>(hwnd->widget);
  if (bar != SB_HORZ && bar != SB_VERT) return nullptr;
  WindowBars* wb = Bars(hwnd, true);
  return wb != nullptr ? wb->bars[bar] : nullptr;
}

// After a range change a window's bar shows while the range is not empty.
void AfterRange(HWND hwnd, int bar, ScrollWidget* s, bool keepShown) {
  // The upper bound is never below min, as std::clamp requires, even when the range is reversed.
  s->data.pos = std::clamp(s->data.pos, s->data.min, std::max(s->data.min, MaxPos(s->data)));
  s->Show();
  if (bar == SB_CTL) return;
  // A page that covers all positions leaves nothing to scroll: 0 to 9 has ten positions, so a page
  // of 10 is empty, while a page of 9 still allows positions 0 and 1.
  bool empty = s->data.max <= s->data.min || (s->data.page > 0 && s->data.page > s->data.max - s->data.min);
  // With keepShown an empty range disables the bar instead of hiding it, so the client area keeps
  // its size.
  if (keepShown) {
    ShowBar(hwnd, bar, true);
    s->setEnabled(!empty);
  } else {
    s->setEnabled(true);
    ShowBar(hwnd, bar, !empty);
  }
}

LRESULT ScrollProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case SBM_SETPOS: return SetScrollPos(hwnd, SB_CTL, static_cast<int>(wParam), static_cast<BOOL>(lParam));
    case SBM_GETPOS: return GetScrollPos(hwnd, SB_CTL);
    case SBM_SETRANGE:
      return SetScrollRange(hwnd, SB_CTL, static_cast<int>(wParam), static_cast<int>(lParam), FALSE);
    case SBM_GETRANGE:
      return GetScrollRange(hwnd, SB_CTL, reinterpret_cast<int*>(wParam), reinterpret_cast<int*>(lParam));
    case SBM_SETSCROLLINFO:
      return SetScrollInfo(hwnd, SB_CTL, reinterpret_cast<const SCROLLINFO*>(lParam), static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO: return GetScrollInfo(hwnd, SB_CTL, reinterpret_cast<SCROLLINFO*>(lParam));
    case WM_GETDLGCODE: return 0;
    default: return ControlDefProc(hwnd, message, wParam, lParam);
  }
}

QWidget* MakeScroll(HWND hwnd, QWidget* parent) {
  auto* s = new ScrollWidget((hwnd->style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, hwnd, SB_CTL, parent);
  s->setFocusPolicy((hwnd->style & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
  // Applies the default range of 0 to 100 before any message arrives.
  s->Show();
  SetUpControlWidget(hwnd, s, WM_CTLCOLORSCROLLBAR);
  return s;
}

}  // namespace

void RegisterScrollBarClass() { RegisterControlClass(kScrollBarClass, ScrollProc, MakeScroll); }

QMargins ScrollBarMargins(HWND hwnd) {
  WindowBars* wb = Bars(hwnd, false);
  if (wb == nullptr) return QMargins();
  return QMargins(0, 0, wb->shown[SB_VERT] ? GetSystemMetrics(SM_CXVSCROLL) : 0,
                  wb->shown[SB_HORZ] ? GetSystemMetrics(SM_CYHSCROLL) : 0);
}

// Shows the window's bars its style asks for, as a window made with WS_HSCROLL/WS_VSCROLL starts.
void ShowStyleScrollBars(HWND hwnd) {
  if (!LiveWindow(hwnd) || !hwnd->emulated) return;
  if (hwnd->style & WS_HSCROLL) ShowBar(hwnd, SB_HORZ, true);
  if (hwnd->style & WS_VSCROLL) ShowBar(hwnd, SB_VERT, true);
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL) {
  ScrollWidget* s = BarOf(hwnd, bar);
  if (s == nullptr) return 0;
  int old = s->data.pos;
  // With a range of 0 to 99 and a page of 10, a request for 95 is stored as 90. The return value
  // is the position before the call.
  s->data.pos = std::clamp(pos, s->data.min, std::max(s->data.min, MaxPos(s->data)));
  s->Show();
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  ScrollWidget* s = BarOf(hwnd, bar);
  return s != nullptr ? s->data.pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL) {
  ScrollWidget* s = BarOf(hwnd, bar);
  if (s == nullptr) return FALSE;
  s->data.min = minPos;
  s->data.max = maxPos;
  // The page stays as it was, and the position is pulled into the new range.
  AfterRange(hwnd, bar, s, false);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
  ScrollWidget* s = BarOf(hwnd, bar);
  if (s == nullptr) return FALSE;
  if (minPos != nullptr) *minPos = s->data.min;
  if (maxPos != nullptr) *maxPos = s->data.max;
  return TRUE;
}

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL) {
  ScrollWidget* s = BarOf(hwnd, bar);
  if (s == nullptr || info == nullptr) return 0;
  ScrollData& d = s->data;
  if (info->fMask & SIF_RANGE) {
    d.min = info->nMin;
    // A reversed range collapses to the single position nMin.
    d.max = std::max(info->nMin, info->nMax);
  }
  // The page is capped at the number of positions, so 50 on 0 to 9 becomes 10. This must follow
  // the range update, and the wider type keeps the difference from overflowing.
  if (info->fMask & SIF_PAGE) d.page = static_cast<int>(std::min<long long>(info->nPage, static_cast<long long>(d.max) - d.min + 1));
  if (info->fMask & SIF_POS) d.pos = info->nPos;
  if (info->fMask & (SIF_RANGE | SIF_PAGE)) AfterRange(hwnd, bar, s, (info->fMask & SIF_DISABLENOSCROLL) != 0);
  // AfterRange has already clamped when the range or page changed; this covers a call that sets
  // only the position.
  d.pos = std::clamp(d.pos, d.min, std::max(d.min, MaxPos(d)));
  s->Show();
  return d.pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
  ScrollWidget* s = BarOf(hwnd, bar);
  if (s == nullptr || info == nullptr) return FALSE;
  const ScrollData& d = s->data;
  if (info->fMask & SIF_RANGE) {
    info->nMin = d.min;
    info->nMax = d.max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = static_cast<UINT>(d.page);
  if (info->fMask & SIF_POS) info->nPos = d.pos;
  // Outside a drag the track position is the current position, since the last tracked value is out
  // of date.
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s->isSliderDown() ? d.track : d.pos;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (!LiveWindow(hwnd)) return FALSE;
  // The result of ShowWindow is dropped, so a live control gives TRUE whatever its earlier
  // visibility.
  if (bar == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
  if (bar == SB_HORZ || bar == SB_BOTH) ShowBar(hwnd, SB_HORZ, show != 0);
  if (bar == SB_VERT || bar == SB_BOTH) ShowBar(hwnd, SB_VERT, show != 0);
  return TRUE;
}
