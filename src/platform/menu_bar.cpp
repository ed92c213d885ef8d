// Menus on the screen: a window's bar over QMenuBar, popups over QMenu filled from the model when
// they are about to show, the menu messages in the platform's order, the F1 help route inside an
// open menu, context menus, the system menu, and the test hooks that answer them.
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <unordered_map>
#include <unordered_set>

#include "platform/dialog_internal.h"
#include "platform/env_hooks.h"
#include "platform/menu_internal.h"
#include "platform/ui_test_hooks.h"

namespace {

// Turns the menu model (MenuObject and its items) into Qt menus and turns what the user does in
// them back into window messages. RebuildMenuBar puts the top-level titles on a window's bar; a
// popup stays empty until aboutToShow, when AboutToShow messages the owner and then Fill copies
// the items. A triggered item goes to Chosen, which queues WM_COMMAND or, during TrackPopupMenu,
// records the id in the shared gMenus. Message handlers may destroy menus and windows, so handles
// are looked up again with LiveMenu and LiveWindow after a send.
struct BarState : UiPart {
  HWND hwnd = nullptr;
  QPointer<QMenuBar> bar;
  QObject* watcher = nullptr;
  HMENU systemMenu = nullptr;
  ~BarState() override {
    // The watcher has no Qt parent, so it is deleted here, and Qt then drops it as an event
    // filter. The bar itself is a child of the window's widget and goes with it, which is why it
    // is held by a QPointer.
    delete watcher;
    if (LiveMenu(systemMenu)) DestroyMenu(systemMenu);
    // The platform destroys a window's menu with the window.
    if (LiveWindow(hwnd) && LiveMenu(hwnd->menu)) {
      // Both links are cut before DestroyMenu, so neither the window nor the menu still points at
      // the other while the menu goes away.
      HMENU m = hwnd->menu;
      m->window = nullptr;
      hwnd->menu = nullptr;
      DestroyMenu(m);
    }
  }
};

struct MenuState {
  // A window is in this set from EnterMenuMode to LeaveMenuMode; membership is what keeps
  // WM_INITMENU and the closing WM_MENUSELECT to one each per opening.
  std::unordered_set<HWND> menuMode;
  std::unordered_map<HWND, HACCEL> lastAccel;
  PopupMenuHook popupHook = nullptr;
  void* popupContext = nullptr;
  UINT tracked = 0;  // the command chosen in the popup TrackPopupMenu shows
  bool tracking = false;
};
MenuState gMenus;

// Returns the window's menu state, or null when there is none. With make set the state is created
// on demand; without it nothing is created, so queries leave a window without menus untouched. The
// cast relies on ui->menuBar holding nothing but a BarState.
BarState* Bar(HWND hwnd, bool make) {
  UiWindow* ui = make ? Ui(hwnd) : FindUi(hwnd);
  if (ui == nullptr) return nullptr;
  if (!ui->menuBar && make) {
    auto s = std::make_unique<BarState>();
    s->hwnd = hwnd;
    ui->menuBar = std::move(s);
  }
  return static_cast<BarState*>(ui->menuBar.get());
}

// Lays the bar along the top of the area inside the window's base margins. With a widget 400 wide
// and margins of 4 left and right, the bar starts at x = 4 and is 392 wide; a widget narrower than
// its margins gives width 0 rather than a negative one.
void PlaceBar(HWND hwnd) {
  BarState* s = Bar(hwnd, false);
  UiWindow* ui = FindUi(hwnd);
  if (s == nullptr || ui == nullptr || !s->bar) return;
  QMargins base = ui->baseKnown ? ui->baseNonClient : hwnd->nonClient;
  s->bar->setGeometry(base.left(), base.top(), std::max(0, hwnd->widget->width() - base.left() - base.right()),
                      ui->menuBarHeight);
}

class BarWatcher : public QObject {
 public:
  explicit BarWatcher(HWND h) : hwnd_(h) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize && LiveWindow(hwnd_)) PlaceBar(hwnd_);
    // False lets the resize go on to the widget; the filter only watches.
    return false;
  }

 private:
  HWND hwnd_;
};

// F1 in an open menu: the window's accelerator for it is sent while the browsed popup's help
// context is still in force, then the menu closes.
class HelpKeyFilter : public QObject {
 public:
  HelpKeyFilter(HMENU m, QObject* parent) : QObject(parent), menu_(m) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F1) return false;
    MenuObject* m = LiveMenu(menu_);
    HWND owner = m != nullptr ? m->owner : nullptr;
    // The table is the one last noted for the owner by NoteAcceleratorsUsed. With no live owner or
    // no F1 entry the command is 0, and the key is left to the Qt menu.
    UINT cmd = LiveWindow(owner) ? AcceleratorCommand(LastAcceleratorsOf(owner), VK_F1, false, false, false) : 0;
    if (cmd == 0) return false;
    while (QWidget* p = QApplication::activePopupWidget()) p->close();
    // Closing the popups only schedules the end of menu mode (see AboutToHide), so the mode still
    // holds when this is sent. The high word 1 marks the command as coming from an accelerator.
    SendMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(cmd), 1), 0);
    // Ends the mode now; the check scheduled by AboutToHide then finds it already over and does
    // nothing. The handler may have destroyed the owner, hence the test.
    if (LiveWindow(owner)) LeaveMenuMode(owner);
    return true;
  }

 private:
  HMENU menu_;
};

// True when the popup hangs directly from a bar that is attached to a window. A menu taken off its
// window by SetMenu keeps its bar flag, so the window link has to be tested too. *bar is written
// only on success.
bool IsBarPopup(HMENU popup, HMENU* bar, int* position) {
  HMENU parent = ParentMenu(popup, position);
  if (parent == nullptr || !parent->bar || parent->window == nullptr) return false;
  if (bar != nullptr) *bar = parent;
  return true;
}

void Fill(HMENU popup);

// Runs on Qt's aboutToShow, before the popup is visible. For a popup directly on the bar it first
// enters menu mode, so WM_INITMENU precedes the WM_INITMENUPOPUP of the first popup and is not
// repeated when the user moves on to the next title.
void AboutToShow(HMENU popup) {
  MenuObject* m = LiveMenu(popup);
  if (m == nullptr) return;
  HWND owner = m->owner;
  int position = 0;
  HMENU bar = nullptr;
  bool top = IsBarPopup(popup, &bar, &position);
  if (LiveWindow(owner)) {
    if (top) EnterMenuMode(owner, bar);
    // A popup shown by TrackPopupMenu reports position 0, even if it also sits as an item in
    // another menu.
    if (m->trackRoot) position = 0;
    else ParentMenu(popup, &position);
    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(static_cast<WORD>(position), 0));
    if (top && LiveMenu(popup) && LiveMenu(bar)) {
      SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(position), MenuSelectFlags(bar->items[static_cast<std::size_t>(position)])),
                  reinterpret_cast<LPARAM>(bar));
    }
  }
  // Filling comes after the messages, so items the owner adds, greys or checks in WM_INITMENUPOPUP
  // appear in this same opening. The owner may also have destroyed the popup, so it is looked up
  // again.
  if (LiveMenu(popup)) Fill(popup);
}

// While TrackPopupMenu runs, the choice is only recorded, since that call decides whether to
// return or post it. Otherwise the command is posted, not sent, so its handler runs from the
// message loop and not inside Qt's signal.
void Chosen(HWND owner, UINT id) {
  if (gMenus.tracking) {
    gMenus.tracked = id;
    return;
  }
  if (LiveWindow(owner)) PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

// Rebuilds the Qt menu from scratch out of the model. The popup must be live, as the pointer is
// used without a test; AboutToShow checks that first.
void Fill(HMENU popup) {
  MenuObject* m = LiveMenu(popup);
  QMenu* q = m->qmenu;
  q->clear();
  for (std::size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& it = m->items[i];
    if (it.flags & MF_SEPARATOR) {
      q->addSeparator();
      continue;
    }
    QAction* a = nullptr;
    if ((it.flags & MF_POPUP) && LiveMenu(it.sub)) {
      // A submenu is attached by title only; its own items are filled when its own aboutToShow
      // fires.
      QMenu* sub = QtMenuOf(it.sub);
      sub->setTitle(FromCp1252(it.text.c_str()));
      a = q->addMenu(sub);
    } else {
      a = q->addAction(FromCp1252(it.text.c_str()));
      // Only a checked item is made checkable, so clicking an unchecked one does not make Qt put a
      // mark on it. The mark follows the model, and the owner changes it there.
      a->setCheckable((it.flags & MF_CHECKED) != 0);
      a->setChecked((it.flags & MF_CHECKED) != 0);
      UINT id = it.id;
      QObject::connect(a, &QAction::triggered, [popup, id] {
        // The owner is read when the item is triggered, not captured at fill time, and a popup
        // destroyed meanwhile yields no command.
        if (MenuObject* mm = LiveMenu(popup)) Chosen(mm->owner, id);
      });
    }
    a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
    int position = static_cast<int>(i);
    QObject::connect(a, &QAction::hovered, [popup, position] {
      MenuObject* mm = LiveMenu(popup);
      // The model may have shrunk since the menu was filled, so the position is checked against
      // the present items.
      if (mm == nullptr || position >= static_cast<int>(mm->items.size()) || !LiveWindow(mm->owner)) return;
      const MenuItem& item = mm->items[static_cast<std::size_t>(position)];
      // WM_MENUSELECT names a popup item by its position and a command by its id: a submenu in
      // third place reports 2, while a command with id 500 reports 500.
      WORD what = (item.flags & MF_POPUP) ? static_cast<WORD>(position) : static_cast<WORD>(item.id);
      SendMessage(mm->owner, WM_MENUSELECT, MAKEWPARAM(what, MenuSelectFlags(item)), reinterpret_cast<LPARAM>(popup));
    });
  }
  // One log line per filling, read back from the Qt actions. An item "&Open", a separator and a
  // greyed "&Save" give "&Open | - | &Save [grey]".
  if (MenuLogEnabled()) {
    std::string line;
    for (QAction* a : q->actions()) {
      if (!line.empty()) line += " | ";
      line += a->isSeparator() ? std::string("-") : ToCp1252(a->text());
      if (!a->isSeparator() && !a->isEnabled()) line += " [grey]";
      if (a->isChecked()) line += " [check]";
    }
    MenuLog(line.c_str());
  }
}

void AboutToHide(HMENU popup) {
  MenuObject* m = LiveMenu(popup);
  if (m == nullptr) return;
  HWND owner = m->owner;
  // Only popups directly on the bar can end the mode; closing a submenu leaves its parent popup
  // open.
  if (!IsBarPopup(popup, nullptr, nullptr) || !LiveWindow(owner)) return;
  // Moving from one title to the next hides one popup and shows the other: the mode ends only when
  // nothing of the bar is open a moment later.
  QTimer::singleShot(0, [owner] {
    if (!LiveWindow(owner) || !InMenuMode(owner)) return;
    BarState* s = Bar(owner, false);
    bool open = s != nullptr && s->bar && s->bar->activeAction() != nullptr && s->bar->activeAction()->menu() &&
                s->bar->activeAction()->menu()->isVisible();
    if (!open) LeaveMenuMode(owner);
  });
}

}  // namespace

QMenu* QtMenuOf(HMENU popup) {
  MenuObject* m = LiveMenu(popup);
  if (m == nullptr) return nullptr;
  // The popup is created once and kept; later openings reuse it, along with its filter and
  // connections. The filter is a child of the menu and is deleted with it.
  if (!m->qmenu) {
    auto* q = new QMenu;  // no Qt parent: an open menu takes no focus from our windows
    q->installEventFilter(new HelpKeyFilter(popup, q));
    q->setFont(DialogQtFont());
    QObject::connect(q, &QMenu::aboutToShow, [popup] { AboutToShow(popup); });
    QObject::connect(q, &QMenu::aboutToHide, [popup] { AboutToHide(popup); });
    m->qmenu = q;
  }
  return m->qmenu;
}

// The owner is inserted before the send, so a handler of WM_INITMENU that leads back here does not
// start the mode a second time.
void EnterMenuMode(HWND owner, HMENU menu) {
  if (gMenus.menuMode.count(owner)) return;
  gMenus.menuMode.insert(owner);
  SendMessage(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
}

// Does nothing unless the window is in menu mode, so several paths may call it for the same
// closing. The entry goes before the send, for the same reason as in EnterMenuMode.
void LeaveMenuMode(HWND owner) {
  if (!gMenus.menuMode.erase(owner)) return;
  SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, kMenuClosed), 0);
}

bool InMenuMode(HWND owner) { return gMenus.menuMode.count(owner) != 0; }

HACCEL LastAcceleratorsOf(HWND hwnd) {
  auto it = gMenus.lastAccel.find(hwnd);
  return it != gMenus.lastAccel.end() ? it->second : nullptr;
}

void NoteAcceleratorsUsed(HWND hwnd, HACCEL table) { gMenus.lastAccel[hwnd] = table; }

void RebuildMenuBar(HWND hwnd) {
  if (!LiveWindow(hwnd) || hwnd->destroying) return;
  // State is created only when there is a menu to show. It may also exist without a bar, because
  // GetSystemMenu creates it too, hence the tests of s->bar below.
  BarState* s = Bar(hwnd, hwnd->menu != nullptr);
  if (s == nullptr) return;
  UiWindow* ui = Ui(hwnd);
  HMENU menu = LiveMenu(hwnd->menu);
  if (menu == nullptr) {
    if (s->bar) s->bar->hide();
    // The menu height is part of the window's non-client area, so that is recomputed only when the
    // height really changes, here and at the end.
    if (ui->menuBarHeight != 0) {
      ui->menuBarHeight = 0;
      UpdateUiNonClient(hwnd);
    }
    return;
  }
  if (!s->bar) {
    s->bar = new QMenuBar(hwnd->widget);
    // Keeps the bar inside the window, even on desktops where Qt would hand it to a global menu
    // bar.
    s->bar->setNativeMenuBar(false);
    s->bar->setFont(DialogQtFont());
    s->watcher = new BarWatcher(hwnd);
    hwnd->widget->installEventFilter(s->watcher);
  }
  QMenuBar* bar = s->bar;
  bar->clear();
  SetMenuOwner(menu, hwnd);
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    const MenuItem& it = menu->items[i];
    // A separator gets no title on the bar. Positions in messages do not shift, since they are
    // looked up in the model and not in the Qt bar.
    if (it.flags & MF_SEPARATOR) continue;
    QAction* a = nullptr;
    if ((it.flags & MF_POPUP) && LiveMenu(it.sub)) {
      QMenu* q = QtMenuOf(it.sub);
      q->setTitle(FromCp1252(it.text.c_str()));
      a = bar->addMenu(q);
    } else {
      a = bar->addAction(FromCp1252(it.text.c_str()));
      UINT id = it.id;
      // A command placed directly on the bar opens no popup, so the mode is entered and left
      // around the choice. The owner still gets WM_INITMENU, then the closing WM_MENUSELECT, then
      // the queued WM_COMMAND.
      QObject::connect(a, &QAction::triggered, [hwnd, menu, id] {
        if (!LiveWindow(hwnd)) return;
        EnterMenuMode(hwnd, menu);
        LeaveMenuMode(hwnd);
        PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
      });
    }
    a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
  }
  bar->show();
  int height = bar->sizeHint().height();
  if (ui->menuBarHeight != height) {
    ui->menuBarHeight = height;
    UpdateUiNonClient(hwnd);
  }
  PlaceBar(hwnd);
}

// Attaches a menu to a top-level window, or removes it when menu is null; child windows are
// refused. The previous menu is detached but not destroyed, so it stays with the caller, whereas
// the menu attached when the window's state is torn down is destroyed with it.
BOOL SetMenu(HWND hwnd, HMENU menu) {
  if (!LiveWindow(hwnd) || hwnd->parent != nullptr) return FALSE;
  if (menu != nullptr && LiveMenu(menu) == nullptr) return FALSE;
  // Unlinking the old menu comes first, so setting the same menu again ends with its window link
  // in place.
  if (MenuObject* old = LiveMenu(hwnd->menu)) old->window = nullptr;
  hwnd->menu = menu;
  if (menu != nullptr) {
    menu->bar = true;
    menu->window = hwnd;
  }
  RebuildMenuBar(hwnd);
  return TRUE;
}

HMENU GetMenu(HWND hwnd) { return LiveWindow(hwnd) && hwnd->parent == nullptr ? LiveMenu(hwnd->menu) : nullptr; }

BOOL DrawMenuBar(HWND hwnd) {
  if (GetMenu(hwnd) == nullptr) return FALSE;
  RebuildMenuBar(hwnd);
  return TRUE;
}

// Shows a context menu and returns once it is closed. A second call while one is on screen fails.
// The result is the chosen id with TPM_RETURNCMD (0 when nothing was chosen); otherwise TRUE, with
// a choice posted as WM_COMMAND.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  MenuObject* m = LiveMenu(menu);
  if (m == nullptr || !LiveWindow(owner) || gMenus.tracking) return FALSE;
  SetMenuOwner(menu, owner);
  m->trackRoot = true;
  UINT chosen = 0;
  if (!(flags & TPM_NONOTIFY)) SendMessage(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  // With a hook or automatic answers nothing is shown, but the owner still gets its messages.
  // Without a hook the answer is 0, as if the user had dismissed the menu.
  if (gMenus.popupHook != nullptr || AutoAnswerEnabled()) {
    if (LiveMenu(menu) && LiveWindow(owner)) {
      SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
      UINT id = gMenus.popupHook != nullptr ? gMenus.popupHook(menu, owner, gMenus.popupContext) : 0;
      // The hook's answer counts only if the item exists after WM_INITMENUPOPUP and is enabled; a
      // greyed one is treated as no choice.
      MenuItem* it = id != 0 ? FindMenuItem(menu, id, MF_BYCOMMAND) : nullptr;
      if (it != nullptr && !(it->flags & (MF_GRAYED | MF_DISABLED))) chosen = id;
    }
  } else {
    QMenu* q = QtMenuOf(menu);
    // From here Chosen records instead of posting. Clearing the old id first makes a dismissed
    // menu end with 0.
    gMenus.tracking = true;
    gMenus.tracked = 0;
    QPoint at(x, y);
    QSize size = q->sizeHint();
    if (flags & TPM_RIGHTALIGN) at.rx() -= size.width();
    else if (flags & TPM_CENTERALIGN) at.rx() -= size.width() / 2;
    if (flags & TPM_BOTTOMALIGN) at.ry() -= size.height();
    else if (flags & TPM_VCENTERALIGN) at.ry() -= size.height() / 2;
    q->exec(at);
    gMenus.tracking = false;
    chosen = gMenus.tracked;
  }
  // The menu or its owner may have been destroyed while the popup was open, so both are looked up
  // again; a lost owner means FALSE, whatever was chosen.
  if (MenuObject* still = LiveMenu(menu)) still->trackRoot = false;
  if (!LiveWindow(owner)) return FALSE;
  if (!(flags & TPM_NONOTIFY)) SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, kMenuClosed), 0);
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen != 0) PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
  return TRUE;
}

// Creates the system menu on first request and keeps it in the window's state, which destroys it.
// With revert the old one is replaced by a fresh default and null is returned, so the caller must
// ask again for the handle.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  BarState* s = Bar(hwnd, true);
  if (s == nullptr) return nullptr;
  if (revert && LiveMenu(s->systemMenu)) {
    DestroyMenu(s->systemMenu);
    s->systemMenu = nullptr;
  }
  if (!LiveMenu(s->systemMenu)) {
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
    AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
    AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    // Must be set before SystemMenuChanged, which ignores a menu without a live window here. That
    // call also brings back a Close button greyed through the previous menu.
    m->systemOf = hwnd;
    s->systemMenu = m;
    SystemMenuChanged(m);
  }
  return revert ? nullptr : s->systemMenu;
}

void SystemMenuChanged(HMENU menu) {
  MenuObject* m = LiveMenu(menu);
  if (m == nullptr || !LiveWindow(m->systemOf)) return;
  HWND hwnd = m->systemOf;
  MenuItem* close = FindMenuItem(menu, SC_CLOSE, MF_BYCOMMAND);
  // A Close item that was deleted counts the same as a greyed one.
  bool greyed = close == nullptr || (close->flags & (MF_GRAYED | MF_DISABLED));
  GreyDialogClose(hwnd, greyed);
  if (hwnd->parent == nullptr) {
    // Qt hides a window when its flags change, so visibility is read beforehand and the window
    // shown again afterwards.
    bool visible = hwnd->host->isVisible();
    // Equal values mean the button disagrees with the menu: hint present and Close greyed needs
    // the hint removed. When they differ, nothing is touched, which spares the window a hide and
    // show.
    if (((hwnd->host->windowFlags() & Qt::WindowCloseButtonHint) != 0) == greyed) {
      hwnd->host->setWindowFlag(Qt::WindowCloseButtonHint, !greyed);
      if (visible) hwnd->host->show();
    }
  }
}

void SetPopupMenuHook(PopupMenuHook hook, void* context) {
  gMenus.popupHook = hook;
  gMenus.popupContext = context;
}

// Plays a user's choice without showing anything: it sends the menu messages down to the item and
// posts its WM_COMMAND. FALSE means the item was not found, it or a popup above it is greyed, or
// the window went away.
BOOL TestChooseMenuItem(HWND hwnd, UINT id) {
  HMENU bar = GetMenu(hwnd);
  HMENU holder = nullptr;
  if (bar == nullptr || FindMenuItem(bar, id, MF_BYCOMMAND, &holder) == nullptr) return FALSE;
  // The popups from the bar down to the item, as the user opens them.
  std::vector<HMENU> path;
  // Climbs from the item's holder and inserts in front, so the outermost popup comes first; an
  // item directly on the bar gives an empty path. The limit of 32 ends the climb if menus contain
  // each other.
  for (HMENU m = holder; m != nullptr && m != bar && path.size() < 32; m = ParentMenu(m, nullptr)) path.insert(path.begin(), m);
  SetMenuOwner(bar, hwnd);
  EnterMenuMode(hwnd, bar);
  HMENU parent = bar;
  for (HMENU popup : path) {
    int position = 0;
    // Handlers of the previous step may have rebuilt the menus, so each popup must still hang from
    // the one before it.
    if (!LiveMenu(popup) || ParentMenu(popup, &position) != parent || !LiveWindow(hwnd)) break;
    MenuItem& title = parent->items[static_cast<std::size_t>(position)];
    if (title.flags & (MF_GRAYED | MF_DISABLED)) {
      LeaveMenuMode(hwnd);
      return FALSE;  // a greyed popup does not open
    }
    SendMessage(hwnd, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(position), MenuSelectFlags(title)),
                reinterpret_cast<LPARAM>(parent));
    SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(static_cast<WORD>(position), 0));
    parent = popup;
  }
  // Searched again, because the handlers may have changed the items and an earlier item pointer
  // need not be valid.
  MenuItem* item = LiveWindow(hwnd) ? FindMenuItem(bar, id, MF_BYCOMMAND, &holder) : nullptr;
  bool enabled = item != nullptr && !(item->flags & (MF_GRAYED | MF_DISABLED));
  if (item != nullptr) {
    SendMessage(hwnd, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(id), MenuSelectFlags(*item)),
                reinterpret_cast<LPARAM>(holder));
  }
  if (LiveWindow(hwnd)) LeaveMenuMode(hwnd);
  if (!enabled || !LiveWindow(hwnd)) return FALSE;
  PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
  return TRUE;
}

void ResetAccelerators();

void ResetMenusForTest() {
  ResetMenus();
  ResetAccelerators();
  // A fresh state also drops the popup hook, its context and the noted accelerator tables.
  gMenus = MenuState{};
}
