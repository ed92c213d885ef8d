// Accelerator tables and their translation with the platform's rule: a command that is an item of
// the window's menu is announced with WM_INITMENU and WM_INITMENUPOPUP first and is not sent while
// the item is greyed (the key is used up all the same); any other command is always sent.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "platform/accel.h"
#include "platform/menu_internal.h"
#include "platform/template_registry.h"

// An HACCEL is a pointer to this struct. Entry order matters, because AcceleratorCommand returns
// the first match.
struct AccelObject {
  std::vector<ACCEL> entries;
};

namespace {

// Holds the tables not yet destroyed. Handles are looked up here before they are dereferenced, so
// a destroyed one is refused instead of read.
std::unordered_set<AccelObject*>& Live() {
  static std::unordered_set<AccelObject*> tables;
  return tables;
}

AccelObject* LiveTable(HACCEL t) { return t != nullptr && Live().count(t) ? t : nullptr; }

// The high bit means the key is held; the mask drops the toggle bit.
bool Down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (entries == nullptr || count <= 0) return nullptr;
  auto* t = new AccelObject;
  t->entries.assign(entries, entries + count);
  Live().insert(t);
  return t;
}

HACCEL LoadAccelerators(HINSTANCE module, LPCSTR name) {
  const ResourceTemplateLine* end = nullptr;
  const ResourceTemplateLine* begin = FindTemplate(module, name, kTplAccelerators, &end);
  if (begin == nullptr) return nullptr;
  std::vector<ACCEL> entries;
  // The line at begin opens the template itself, so entries start one further on.
  for (const ResourceTemplateLine* l = begin + 1; l < end; ++l) {
    if (l->kind != kTplAccel) continue;
    entries.push_back(ACCEL{static_cast<BYTE>(l->style), static_cast<WORD>(l->x), static_cast<WORD>(l->id)});
  }
  // A template without accelerator lines arrives here with count 0 and yields null.
  return CreateAcceleratorTable(entries.data(), static_cast<int>(entries.size()));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  if (LiveTable(table) == nullptr) return FALSE;
  Live().erase(table);
  delete table;
  return TRUE;
}

int CopyAcceleratorTable(HACCEL table, ACCEL* out, int count) {
  AccelObject* t = LiveTable(table);
  if (t == nullptr) return 0;
  // A null buffer asks for the number of entries.
  if (out == nullptr) return static_cast<int>(t->entries.size());
  int n = std::min<int>(count, static_cast<int>(t->entries.size()));
  std::copy_n(t->entries.begin(), n, out);
  return n;
}

UINT AcceleratorCommand(HACCEL table, WPARAM vk, bool shift, bool control, bool alt) {
  AccelObject* t = LiveTable(table);
  if (t == nullptr) return 0;
  for (const ACCEL& e : t->entries) {
    if (!(e.fVirt & FVIRTKEY) || e.key != vk) continue;
    // Modifiers must match exactly: an entry with FVIRTKEY and FCONTROL (0x09) answers Ctrl+S but
    // not Ctrl+Shift+S.
    if (((e.fVirt & FSHIFT) != 0) == shift && ((e.fVirt & FCONTROL) != 0) == control &&
        ((e.fVirt & FALT) != 0) == alt) {
      return e.cmd;
    }
  }
  return 0;
}

int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg) {
  if (!LiveWindow(hwnd) || LiveTable(table) == nullptr || msg == nullptr) return 0;
  NoteAcceleratorsUsed(hwnd, table);
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return 0;
  // Bit 29 of lParam is the message's own record that Alt was held.
  bool alt = (msg->lParam & (1 << 29)) != 0 || Down(VK_MENU);
  UINT cmd = AcceleratorCommand(table, msg->wParam, Down(VK_SHIFT), Down(VK_CONTROL), alt);
  if (cmd == 0) return 0;
  HMENU bar = GetMenu(hwnd);
  HMENU holder = nullptr;
  if (bar != nullptr && FindMenuItem(bar, cmd, MF_BYCOMMAND, &holder) != nullptr && !IsIconic(hwnd)) {
    // The menu is brought up to date first, as if the user opened it.
    SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    int position = 0;
    // The WM_INITMENU handler may destroy the window or its menus, so both are checked again. An
    // item directly on the bar has no popup to announce.
    if (LiveWindow(hwnd) && holder != bar && LiveMenu(holder) && ParentMenu(holder, &position) != nullptr) {
      SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(holder), MAKELPARAM(static_cast<WORD>(position), 0));
    }
    if (!LiveWindow(hwnd)) return 1;
    // Menu and item are looked up afresh, since the handlers may have replaced the menu or greyed
    // the item. An item removed meanwhile no longer blocks the command.
    MenuItem* item = FindMenuItem(GetMenu(hwnd), cmd, MF_BYCOMMAND);
    if (item != nullptr && (item->flags & (MF_GRAYED | MF_DISABLED))) return 1;  // swallowed
  }
  SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(cmd), 1), 0);
  return 1;
}

void ResetAccelerators() {
  for (AccelObject* t : Live()) delete t;
  Live().clear();
}
