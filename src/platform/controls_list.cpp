// List boxes over QListWidget: sorted insert in the platform's order, item data, tab stops in
// dialog units, prefix search, single and multiple selection, and LBN_* notifications.
#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>

#include "platform/ui_internal.h"

namespace {

// Answers list box messages on top of a QListWidget, which holds the items, their text and the
// selection, while ListState keeps the settings that the messages add. RegisterListBoxClass
// registers MakeList, which builds and wires the widget, and ListProc, which reads or changes it
// for each message. Text is held as Qt strings and leaves as code page 1252 bytes. User changes
// travel back to the parent through Qt signals, and the quiet counter mutes selection notices
// while it is above zero.
constexpr int kDataRole = Qt::UserRole;

struct ListState : UiPart {
  std::vector<int> tabStops;  // dialog units
  int extent = 0;             // horizontal extent in pixels
  // A counter rather than a flag, so raised sections can nest. Each increment needs its decrement
  // before the return, or the list stops reporting selection changes.
  int quiet = 0;              // selection changed by a message, not the user: no LBN_SELCHANGE
};

// Creates the state on first use. The static_cast is unchecked, so nothing but a ListState may be
// stored in this window's control slot.
ListState* State(HWND hwnd) {
  UiWindow* ui = Ui(hwnd);
  if (ui == nullptr) return nullptr;
  if (!ui->control) ui->control = std::make_unique<ListState>();
  return static_cast<ListState*>(ui->control.get());
}

QListWidget* List(HWND hwnd) { return qobject_cast<QListWidget*>(hwnd->widget); }

// Draws items with their tab stops (LBS_USETABSTOPS): positions in dialog units, as the list sets them.
class TabDelegate : public QStyledItemDelegate {
 public:
  TabDelegate(HWND h, QObject* parent) : QStyledItemDelegate(parent), hwnd_(h) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QString text = opt.text;
    // The style draws the background, selection and focus without text, because the text is drawn
    // below with tab stops of its own.
    opt.text.clear();
    const QWidget* w = option.widget;
    QStyle* style = w != nullptr ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
    QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w);
    p->save();
    p->setFont(opt.font);
    p->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    QTextOption to(Qt::AlignLeft | Qt::AlignVCenter);
    to.setWrapMode(QTextOption::NoWrap);
    if (LiveWindow(hwnd_) && (hwnd_->style & LBS_USETABSTOPS)) {
      ListState* s = State(hwnd_);
      int unit = DialogBaseUnits().width();
      QList<QTextOption::Tab> tabs;
      // An empty list means the default of one stop at 32 dialog units. With a base unit 8 pixels
      // wide that is 32 * 8 / 4 = 64 pixels.
      std::vector<int> stops = s->tabStops.empty() ? std::vector<int>{32} : s->tabStops;
      for (int dlu : stops) tabs.append(QTextOption::Tab(dlu * unit / 4.0, QTextOption::LeftTab));
      // A single stop is an interval that repeats across the line (64, 128, 192 pixels), while
      // several stops are separate positions measured from the left edge of the text.
      if (stops.size() == 1) {
        to.setTabStopDistance(stops[0] * unit / 4.0);
      } else {
        to.setTabs(tabs);
      }
    }
    p->drawText(QRectF(r), text, to);
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // The extent widens a row but never narrows it: a hint of 120 with an extent of 300 gives 300,
    // and an extent of 0 leaves the hint alone.
    if (LiveWindow(hwnd_)) s.setWidth(std::max(s.width(), State(hwnd_)->extent));
    return s;
  }

 private:
  HWND hwnd_;
};

// Needs a row from 0 to count - 1, since item() returns null for others. The callers check the
// index first or stay within count.
std::string ItemText(QListWidget* l, int i) { return ToCp1252(l->item(i)->text()); }

// Reads the selection and not the current row, because Qt keeps a current row even after the
// selection is cleared.
int SelectedRow(QListWidget* l) {
  QList<QListWidgetItem*> sel = l->selectedItems();
  return sel.isEmpty() ? -1 : l->row(sel.front());
}

// LBS_NOSEL is not looked at, so a list with that style alone counts as single.
bool Single(HWND hwnd) { return !(hwnd->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)); }

// An index outside the list, such as -1, still clears the selection and then returns LB_ERR, so
// that result does not mean nothing changed. The quiet counter covers both the clearing and the
// new selection.
LRESULT SetCurSel(HWND hwnd, int index) {
  QListWidget* l = List(hwnd);
  ListState* s = State(hwnd);
  ++s->quiet;
  l->clearSelection();
  if (index >= 0 && index < l->count()) {
    l->setCurrentRow(index);
    l->item(index)->setSelected(true);
    l->scrollToItem(l->item(index));
  }
  --s->quiet;
  return (index >= 0 && index < l->count()) ? index : LB_ERR;
}

LRESULT ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  QListWidget* l = List(hwnd);
  ListState* s = State(hwnd);
  int count = l->count();
  // Going through the signed type keeps a wParam of -1 negative, which the range checks and the
  // insert below rely on.
  auto index = static_cast<int>(static_cast<std::intptr_t>(wParam));
  auto text = [&] { return std::string(lParam != 0 ? reinterpret_cast<const char*>(lParam) : ""); };
  auto at = [&](int i) { return ItemText(l, i); };
  switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      std::string t = text();
      int pos = count;
      if (message == LB_INSERTSTRING) {
        // An index equal to count appends, and so does a negative one, because pos then keeps its
        // starting value. LBS_SORT plays no part for this message.
        if (index > count) return LB_ERR;
        if (index >= 0) pos = index;
      } else if (hwnd->style & LBS_SORT) {
        pos = SortedInsertIndex(count, t, at);
      }
      ++s->quiet;
      auto* item = new QListWidgetItem(QText(t));
      item->setData(kDataRole, QVariant::fromValue<qulonglong>(0));
      // The list takes ownership of the item here, so nothing else may delete it.
      l->insertItem(pos, item);
      --s->quiet;
      return pos;
    }
    case LB_DELETESTRING:
      if (index < 0 || index >= count) return LB_ERR;
      ++s->quiet;
      // takeItem hands the item back to the caller, so it must be deleted here.
      delete l->takeItem(index);
      --s->quiet;
      return l->count();
    case LB_RESETCONTENT:
      ++s->quiet;
      l->clear();
      --s->quiet;
      return 0;
    case LB_GETCOUNT: return count;
    case LB_SETCURSEL: return Single(hwnd) ? SetCurSel(hwnd, index) : LB_ERR;
    case LB_GETCURSEL: return Single(hwnd) ? SelectedRow(l) : l->currentRow();
    case LB_GETTEXT:
      if (index < 0 || index >= count) return LB_ERR;
      return CopyOut(at(index), reinterpret_cast<char*>(lParam), 0x7FFFFFFF);
    // The length is counted in code page bytes, without a terminator.
    case LB_GETTEXTLEN: return (index < 0 || index >= count) ? LB_ERR : static_cast<LRESULT>(at(index).size());
    case LB_SETITEMDATA:
      if (index < 0 || index >= count) return LB_ERR;
      // The value is kept as a 64-bit integer, so a pointer comes back unchanged. A stored -1
      // reads the same as LB_ERR in LB_GETITEMDATA.
      l->item(index)->setData(kDataRole, QVariant::fromValue<qulonglong>(static_cast<qulonglong>(lParam)));
      return LB_OKAY;
    case LB_GETITEMDATA:
      if (index < 0 || index >= count) return LB_ERR;
      return static_cast<LRESULT>(l->item(index)->data(kDataRole).toULongLong());
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING: {
      int found = FindListText(count, index, text(), message == LB_FINDSTRINGEXACT, at);
      if (found < 0) return LB_ERR;
      if (message == LB_SELECTSTRING) {
        if (Single(hwnd)) SetCurSel(hwnd, found);
        else l->setCurrentRow(found);
      }
      return found;
    }
    case LB_SETTABSTOPS: {
      s->tabStops.clear();
      const int* stops = reinterpret_cast<const int*>(lParam);
      // wParam is the number of stops. Zero leaves the vector empty, which brings back the
      // delegate's default.
      for (WPARAM i = 0; stops != nullptr && i < wParam; ++i) s->tabStops.push_back(stops[i]);
      l->viewport()->update();
      return TRUE;
    }
    case LB_SETHORIZONTALEXTENT:
      s->extent = static_cast<int>(wParam);
      // The extent only takes effect through the delegate's sizeHint, so the items must be laid
      // out again.
      l->doItemsLayout();
      return 0;
    case LB_GETHORIZONTALEXTENT: return s->extent;
    case LB_GETITEMHEIGHT: {
      // Every line of our lists has the same height: the row's, or the font's line when the list is empty.
      int h = count > 0 ? l->sizeHintForRow(0) : -1;
      return h > 0 ? h : l->fontMetrics().height();
    }
    case LB_SETSEL: {
      if (Single(hwnd)) return LB_ERR;
      auto which = static_cast<int>(lParam);
      ++s->quiet;
      // -1 addresses every row. With 5 rows, 7 matches none of them and the result is LB_ERR.
      for (int i = 0; i < count; ++i)
        if (which == -1 || which == i) l->item(i)->setSelected(wParam != 0);
      --s->quiet;
      return (which >= -1 && which < count) ? LB_OKAY : LB_ERR;
    }
    case LB_GETSEL: return (index < 0 || index >= count) ? LB_ERR : (l->item(index)->isSelected() ? 1 : 0);
    case LB_GETSELCOUNT: return Single(hwnd) ? LB_ERR : static_cast<LRESULT>(l->selectedItems().size());
    case LB_GETSELITEMS: {
      if (Single(hwnd)) return LB_ERR;
      int* out = reinterpret_cast<int*>(lParam);
      int n = 0;
      // Here index holds the capacity of the caller's array, not a row: with rows 1, 3 and 4
      // selected and a capacity of 2, it stores 1 and 3 and returns 2.
      for (int i = 0; i < count && n < index; ++i)
        if (l->item(i)->isSelected() && out != nullptr) out[n++] = i;
      return n;
    }
    case LB_SETTOPINDEX:
      if (index < 0 || index >= count) return LB_ERR;
      l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
      return LB_OKAY;
    case LB_GETTOPINDEX: {
      // Takes the item just inside the top left corner of the viewport. An empty list reports 0.
      QListWidgetItem* top = l->itemAt(2, 2);
      return top != nullptr ? l->row(top) : 0;
    }
    case LB_SETCARETINDEX:
      if (index < 0 || index >= count) return LB_ERR;
      ++s->quiet;
      // NoUpdate moves the current row and leaves the selection as it is.
      l->setCurrentRow(index, QItemSelectionModel::NoUpdate);
      --s->quiet;
      return LB_OKAY;
    case LB_GETCARETINDEX: return l->currentRow();
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (hwnd->style & LBS_NOTIFY) NotifyParent(hwnd, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default: return ControlDefProc(hwnd, message, wParam, lParam);
  }
}

QWidget* MakeList(HWND hwnd, QWidget* parent) {
  auto* l = new QListWidget(parent);
  DWORD style = hwnd->style;
  // The order of the tests decides when styles are combined: LBS_NOSEL wins over the others, and
  // LBS_EXTENDEDSEL over LBS_MULTIPLESEL.
  if (style & LBS_NOSEL) l->setSelectionMode(QAbstractItemView::NoSelection);
  else if (style & LBS_EXTENDEDSEL) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  else if (style & LBS_MULTIPLESEL) l->setSelectionMode(QAbstractItemView::MultiSelection);
  else l->setSelectionMode(QAbstractItemView::SingleSelection);
  // The view does not own its delegate, so the list is passed as the parent that deletes it.
  l->setItemDelegate(new TabDelegate(hwnd, l));
  l->setUniformItemSizes(true);
  l->setVerticalScrollBarPolicy((style & LBS_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  l->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  if (!(style & WS_BORDER) && !(hwnd->exStyle & WS_EX_CLIENTEDGE)) l->setFrameShape(QFrame::NoFrame);
  l->setFocusPolicy(Qt::StrongFocus);
  QObject::connect(l, &QListWidget::itemSelectionChanged, [hwnd] {
    // The widget can still emit signals when the window is no longer live, so that is tested
    // before the state is touched.
    if (!LiveWindow(hwnd) || State(hwnd)->quiet > 0) return;
    if (hwnd->style & LBS_NOTIFY) NotifyParent(hwnd, LBN_SELCHANGE);
  });
  QObject::connect(l, &QListWidget::itemDoubleClicked, [hwnd] {
    if (LiveWindow(hwnd) && (hwnd->style & LBS_NOTIFY)) NotifyParent(hwnd, LBN_DBLCLK);
  });
  SetUpControlWidget(hwnd, l, WM_CTLCOLORLISTBOX);
  return l;
}

}  // namespace

void RegisterListBoxClass() { RegisterControlClass(kListBoxClass, ListProc, MakeList); }
