// Menus and accelerators: the bar and popups by position, items by id and position (grey, check,
// modify, append), the menu messages in order before a popup shows, the F1 route inside an open
// menu, context menus answered by script, and accelerators under the greying rule.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cstring>

#include "platform/accel.h"
#include "platform/menu.h"
#include "platform/test_qt.h"
#include "ui_fixture.h"

namespace {

using MenuTest = UiTest;

int Find(UINT message, WPARAM wParam, std::size_t from = 0) {
  for (std::size_t i = from; i < SeenLog().size(); ++i) {
    if (SeenLog()[i].message == message && (wParam == static_cast<WPARAM>(-1) || SeenLog()[i].wParam == wParam)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}
constexpr WPARAM kAny = static_cast<WPARAM>(-1);

std::vector<WORD> Commands() {
  std::vector<WORD> out;
  for (const Seen& s : SeenOf(WM_COMMAND)) out.push_back(LOWORD(s.wParam));
  return out;
}

QMenuBar* BarOf(HWND hwnd) { return TestWindowWidget(hwnd)->findChild<QMenuBar*>(); }

TEST_F(MenuTest, ItemsAreFoundByIdAndPositionAndGreyedBoth) {
  HWND frame = OwnerWindow(RecordingClass("MenuFrame"));
  RECT before;
  GetClientRect(frame, &before);
  HMENU menu = LoadMenu(nullptr, "TESTMENU");
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(SetMenu(frame, menu));
  EXPECT_EQ(GetMenu(frame), menu);
  RECT after;
  GetClientRect(frame, &after);
  EXPECT_LT(after.bottom, before.bottom);  // the bar takes its strip from the client
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  HMENU file = GetSubMenu(menu, 0);
  HMENU edit = GetSubMenu(menu, 1);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(GetMenuItemID(file, 0), 1050u);
  EXPECT_EQ(GetMenuItemID(file, 3), 0xFFFFFFFFu);  // Export is a popup
  EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(menu, 1200, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(GetMenuState(menu, 220, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  char text[32];
  EXPECT_EQ(GetMenuString(menu, 2300, text, sizeof text, MF_BYCOMMAND), 13);
  EXPECT_STREQ(text, "&Paste\tCtrl+V");
  // By id through the popups; by position in one menu. Each answers the state it replaced.
  EXPECT_EQ(EnableMenuItem(menu, 1200, MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(menu, 1200, MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(file, 0, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(GetMenuState(menu, 1050, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(menu, 9999, MF_GRAYED), 0xFFFFFFFFu);
  EXPECT_EQ(CheckMenuItem(menu, 220, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  // Greying a popup's title by its position in the bar shows at once.
  EnableMenuItem(menu, 1, MF_BYPOSITION | MF_GRAYED);
  QMenuBar* bar = BarOf(frame);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 2);
  EXPECT_TRUE(bar->actions()[0]->isEnabled());
  EXPECT_FALSE(bar->actions()[1]->isEnabled());
  EXPECT_EQ(bar->actions()[1]->text(), QStringLiteral("&Edit"));
  // Modify, append and a separator, with positions as the program counts them.
  EXPECT_TRUE(ModifyMenu(menu, 2300, MF_BYCOMMAND | MF_STRING, 2301, "Paste &Special"));
  EXPECT_EQ(GetMenuItemID(edit, 1), 2301u);
  EXPECT_TRUE(AppendMenu(file, MF_SEPARATOR, 0, nullptr));
  EXPECT_TRUE(AppendMenu(file, MF_STRING, 1800, "&1 C:\\PARTS\\A.QXO"));
  EXPECT_EQ(GetMenuItemCount(file), 6);
  EXPECT_EQ(GetMenuItemID(file, 5), 1800u);
  EXPECT_TRUE(DeleteMenu(file, 1800, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(file), 5);
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_EQ(GetMenu(frame), nullptr);
  EXPECT_EQ(GetMenuItemCount(file), -1);
}

TEST_F(MenuTest, APopupIsInitialisedBeforeItShows) {
  HWND frame = OwnerWindow(RecordingClass("InitFrame"));
  SetMenu(frame, LoadMenu(nullptr, "TESTMENU"));
  // The frame enables Save when the File popup opens, as the program refreshes Paste and Delete.
  SetAnswer([](HWND h, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (m == WM_INITMENUPOPUP && reinterpret_cast<HMENU>(w) == GetSubMenu(GetMenu(h), 0)) {
      EnableMenuItem(GetMenu(h), 1200, MF_ENABLED);
    }
    return false;
  });
  SeenLog().clear();
  QMenuBar* bar = BarOf(frame);
  QMenu* file = bar->actions()[0]->menu();
  ASSERT_NE(file, nullptr);
  file->popup(QPoint(60, 80));
  int init = Find(WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(frame)));
  int popup = Find(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(GetMenu(frame), 0)));
  ASSERT_GE(init, 0);
  ASSERT_GT(popup, init);
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(SeenLog()[static_cast<std::size_t>(popup)].lParam)), 0);
  int select = Find(WM_MENUSELECT, kAny, static_cast<std::size_t>(popup));
  ASSERT_GT(select, popup);
  EXPECT_EQ(LOWORD(SeenLog()[static_cast<std::size_t>(select)].wParam), 0);  // the popup's index
  EXPECT_TRUE(HIWORD(SeenLog()[static_cast<std::size_t>(select)].wParam) & MF_POPUP);
  // What the program changed before the show is what shows.
  QList<QAction*> items = file->actions();
  ASSERT_EQ(items.size(), 4);
  EXPECT_TRUE(items[1]->isEnabled());
  EXPECT_TRUE(items[2]->isSeparator());
  EXPECT_EQ(items[3]->menu() != nullptr, true);
  file->hide();
  QCoreApplication::processEvents();
  int closed = Find(WM_MENUSELECT, MAKEWPARAM(0, kMenuClosed), static_cast<std::size_t>(select));
  ASSERT_GT(closed, select);
  EXPECT_EQ(SeenLog()[static_cast<std::size_t>(closed)].lParam, 0);
}

// A key pressed on the frame, as Qt delivers it, taken from the queue as the main loop takes it.
bool KeyMessage(HWND frame, int key, Qt::KeyboardModifiers mods, MSG* msg) {
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(TestWindowWidget(frame), &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods);
  bool got = PeekMessage(msg, nullptr, WM_KEYDOWN, WM_SYSKEYDOWN, PM_REMOVE) != 0;
  QApplication::sendEvent(TestWindowWidget(frame), &release);
  MSG drop;
  while (PeekMessage(&drop, nullptr, WM_KEYUP, WM_SYSKEYUP, PM_REMOVE)) {
  }
  return got;
}

TEST_F(MenuTest, AcceleratorsFollowTheGreyingOfTheirItems) {
  HWND frame = OwnerWindow(RecordingClass("AccelFrame"));
  SetMenu(frame, LoadMenu(nullptr, "TESTMENU"));
  HACCEL keys = LoadAccelerators(nullptr, "TESTKEYS");
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(CopyAcceleratorTable(keys, nullptr, 0), 6);
  SetFocus(frame);
  MSG msg;
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    WORD command;  // 0: none arrives
    bool announced;  // WM_INITMENU and WM_INITMENUPOPUP first
  };
  for (const Case& c : {Case{Qt::Key_Z, Qt::ControlModifier, 0, true},        // Undo is greyed: swallowed
                        Case{Qt::Key_V, Qt::ControlModifier, 2300, true},      // Paste is enabled
                        Case{Qt::Key_Tab, Qt::NoModifier, 173, false},         // not in the menu: always sent
                        Case{Qt::Key_Backtab, Qt::ShiftModifier, 174, false}}) {
    ASSERT_TRUE(KeyMessage(frame, c.key, c.mods, &msg));
    SeenLog().clear();
    EXPECT_EQ(TranslateAccelerator(frame, keys, &msg), 1) << c.key;
    EXPECT_EQ(Find(WM_INITMENU, kAny) >= 0, c.announced) << c.key;
    EXPECT_EQ(Find(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(GetMenu(frame), 1))) >= 0, c.announced);
    std::vector<WORD> cmds = Commands();
    EXPECT_EQ(cmds, c.command ? std::vector<WORD>{c.command} : std::vector<WORD>{}) << c.key;
    if (c.command) {
      EXPECT_EQ(HIWORD(SeenOf(WM_COMMAND).front().wParam), 1);  // from an accelerator
    }
  }
  // The popup's initialisation runs first: enabling Undo there lets its key through.
  SetAnswer([](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_INITMENUPOPUP) EnableMenuItem(GetMenu(h), 2050, MF_ENABLED);
    return false;
  });
  ASSERT_TRUE(KeyMessage(frame, Qt::Key_Z, Qt::ControlModifier, &msg));
  SeenLog().clear();
  TranslateAccelerator(frame, keys, &msg);
  EXPECT_EQ(Commands(), std::vector<WORD>{2050});
  // A key without an entry is not the table's.
  ASSERT_TRUE(KeyMessage(frame, Qt::Key_Q, Qt::ControlModifier, &msg));
  EXPECT_EQ(TranslateAccelerator(frame, keys, &msg), 0);
  EXPECT_TRUE(DestroyAcceleratorTable(keys));
}

TEST_F(MenuTest, F1InAnOpenPopupSendsTheHelpCommandBeforeTheMenuCloses) {
  HWND frame = OwnerWindow(RecordingClass("HelpFrame"));
  SetMenu(frame, LoadMenu(nullptr, "TESTMENU"));
  HACCEL keys = LoadAccelerators(nullptr, "TESTKEYS");
  MSG none{};
  TranslateAccelerator(frame, keys, &none);  // the main loop has used the frame's table
  QMenu* edit = BarOf(frame)->actions()[1]->menu();
  edit->popup(QPoint(80, 80));
  SeenLog().clear();
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(edit, &f1);
  QCoreApplication::processEvents();
  int help = Find(WM_COMMAND, MAKEWPARAM(8250, 1));
  int closed = Find(WM_MENUSELECT, MAKEWPARAM(0, kMenuClosed));
  ASSERT_GE(help, 0);
  EXPECT_GT(closed, help);
  EXPECT_FALSE(edit->isVisible());
}

TEST_F(MenuTest, ContextMenusAreInitialisedAndAnsweredByScript) {
  HWND view = OwnerWindow(RecordingClass("ContextView"));
  HMENU menu = LoadMenu(nullptr, "TESTMENU");
  HMENU edit = GetSubMenu(menu, 1);
  static UINT answer = 0;
  SetPopupMenuHook([](HMENU, HWND, void*) { return answer; }, nullptr);
  struct Case {
    UINT answer;
    UINT flags;
    LRESULT result;
    std::vector<WORD> posted;
  };
  for (const Case& c : {Case{2300, 0, TRUE, {2300}}, Case{2050, 0, TRUE, {}},  // greyed: nothing chosen
                        Case{2300, TPM_RETURNCMD, 2300, {}}, Case{0, TPM_RETURNCMD, 0, {}}}) {
    answer = c.answer;
    SeenLog().clear();
    EXPECT_EQ(TrackPopupMenu(edit, TPM_LEFTALIGN | c.flags, 100, 100, 0, view, nullptr), c.result);
    int init = Find(WM_INITMENU, reinterpret_cast<WPARAM>(edit));
    int popup = Find(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit));
    ASSERT_GE(init, 0);
    EXPECT_GT(popup, init);
    EXPECT_GE(Find(WM_MENUSELECT, MAKEWPARAM(0, kMenuClosed)), popup);
    Pump();
    EXPECT_EQ(Commands(), c.posted) << c.answer;
  }
  DestroyMenu(menu);
}

TEST_F(MenuTest, ChoosingFromTheBarGoesThroughThePopups) {
  HWND frame = OwnerWindow(RecordingClass("ChooseFrame"));
  SetMenu(frame, LoadMenu(nullptr, "TESTMENU"));
  EXPECT_FALSE(TestChooseMenuItem(frame, 1200));  // greyed
  EXPECT_FALSE(TestChooseMenuItem(frame, 4242));  // not there
  SeenLog().clear();
  EXPECT_TRUE(TestChooseMenuItem(frame, 180));  // File > Export > One
  HMENU file = GetSubMenu(GetMenu(frame), 0);
  int outer = Find(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file));
  int inner = Find(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(file, 3)));
  ASSERT_GE(outer, 0);
  EXPECT_GT(inner, outer);
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(SeenLog()[static_cast<std::size_t>(inner)].lParam)), 3);
  Pump();
  EXPECT_EQ(Commands(), std::vector<WORD>{180});
}

}  // namespace
