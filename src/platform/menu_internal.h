// The menu code's shared records (never included outside src/platform): menus and their items,
// the Qt menus that show them, and the hooks between the model, the bar and the accelerators.
#pragma once
#include <QPointer>
#include <string>
#include <vector>

#include "platform/menu.h"
#include "platform/ui_internal.h"

class QMenu;
class QMenuBar;

struct MenuItem {
  UINT flags = 0;    // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR, ...
  UINT id = 0;       // the command (0 for separators and popups)
  HMENU sub = nullptr;
  std::string text;  // Windows-1252, "&" mnemonics, "\t" before the key text
};

struct MenuObject {
  bool bar = false;
  std::vector<MenuItem> items;
  HWND window = nullptr;  // the window whose bar it is
  HWND owner = nullptr;   // where its messages go while it shows
  bool trackRoot = false;  // the popup TrackPopupMenu shows
  QPointer<QMenu> qmenu;   // made the first time it shows
  HWND systemOf = nullptr;  // the window whose system menu it is
};

MenuObject* LiveMenu(HMENU menu);
// The item named by command (searched through the popups, depth first) or by position;
// *holder gets the menu that holds it and *position its place there.
MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags, HMENU* holder = nullptr, int* position = nullptr);
// The menu that holds `popup` as an item, and its position there; NULL when none.
HMENU ParentMenu(HMENU popup, int* position);
// A menu's model changed: a bar shows the change at once.
void MenuChanged(HMENU menu);
// The Qt menu of a popup, made once; it is filled from the model each time it is about to show.
QMenu* QtMenuOf(HMENU popup);
// Sets where a menu and its popups send their messages.
void SetMenuOwner(HMENU menu, HWND owner);
// The bar's Qt widget follows the model (menu_bar.cpp).
void RebuildMenuBar(HWND hwnd);
// The window's menu mode (from the first popup shown to the last closed): WM_INITMENU once at the
// start, WM_MENUSELECT with the closed flags at the end.
void EnterMenuMode(HWND owner, HMENU menu);
void LeaveMenuMode(HWND owner);
bool InMenuMode(HWND owner);
// The accelerator table last used for a window (the F1 key inside an open menu goes by it).
HACCEL LastAcceleratorsOf(HWND hwnd);
void NoteAcceleratorsUsed(HWND hwnd, HACCEL table);
// The command of a key in a table (0 when none).
UINT AcceleratorCommand(HACCEL table, WPARAM vk, bool shift, bool control, bool alt);
// The flags WM_MENUSELECT reports for an item.
WORD MenuSelectFlags(const MenuItem& item);
// After a system menu's change: a greyed Close keeps the user from closing the window.
void SystemMenuChanged(HMENU menu);
void ResetMenus();
