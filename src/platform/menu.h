// Menus: the window's menu bar and popups (over QMenuBar and QMenu), loaded from a module's
// templates, items by command id or by position, the menu messages, and context menus.
#pragma once
#include "platform/message.h"
#include "platform/types.h"

// Item flags (MF_BYCOMMAND is 0: the item is named by its command id, searched in every popup).
constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_SYSMENU = 0x2000;
constexpr UINT MF_MOUSESELECT = 0x8000;
// WM_MENUSELECT's flags word when the menu closes (lParam NULL).
constexpr WORD kMenuClosed = 0xFFFF;

// TrackPopupMenu.
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

HMENU CreateMenu();       // a menu bar
HMENU CreatePopupMenu();  // a popup
// The module's menu `name` (a name or MAKEINTRESOURCE id); NULL when it has none.
HMENU LoadMenu(HINSTANCE module, LPCSTR name);
BOOL DestroyMenu(HMENU menu);  // with its popups; a window's bar is taken off the window first
// Installs the bar on a top-level window (NULL removes it); the old bar is not destroyed.
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);
HMENU GetSubMenu(HMENU menu, int position);  // NULL when the item there is not a popup
int GetMenuItemCount(HMENU menu);            // -1 for an invalid menu
UINT GetMenuItemID(HMENU menu, int position);  // 0xFFFFFFFF for a popup or nothing
UINT GetMenuState(HMENU menu, UINT item, UINT flags);  // the item's flags, 0xFFFFFFFF when none
int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags);
// Both return the item's previous state (MF_GRAYED/MF_DISABLED, MF_CHECKED), -1 when there is no
// such item.
UINT EnableMenuItem(HMENU menu, UINT item, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
// `newItem` is a command id, or the HMENU of a popup when flags has MF_POPUP; text NULL for a
// separator.
BOOL ModifyMenu(HMENU menu, UINT item, UINT flags, std::uintptr_t newItem, const char* text);
BOOL AppendMenu(HMENU menu, UINT flags, std::uintptr_t newItem, const char* text);
BOOL InsertMenu(HMENU menu, UINT item, UINT flags, std::uintptr_t newItem, const char* text);
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);  // destroys a popup there
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);  // keeps it
// Shows the popup at the screen point: `owner` gets WM_INITMENU and WM_INITMENUPOPUP first; the
// chosen command is posted as WM_COMMAND, or returned with TPM_RETURNCMD (0: none).
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
// The window's system menu (Restore, Move, Size, Minimise, Maximise, Close); greying SC_CLOSE
// keeps the window from being closed by the user. revert TRUE puts it back as it was.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
