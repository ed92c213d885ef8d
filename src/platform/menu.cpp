// Menus as the program sees them: menus of items made or loaded from a module's templates, items by
// command id or by position, enabling, greying, checking, modifying, inserting and deleting.
#include <QMenu>
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/menu_internal.h"
#include "platform/template_registry.h"

namespace {

// Keeps menus as trees of items, where a popup item points to another menu, and offers the calls
// that build, search, change and destroy them. A handle is the address of a menu object, and a
// registry of live objects decides whether it may be used. Calls that work on an item find it
// through FindMenuItem, by position or by command id. Those that change items then report the menu
// holding them to MenuChanged, which climbs to the menu bar or system menu above it so that the
// window shows the change.
std::unordered_set<MenuObject*>& Live() {
  static std::unordered_set<MenuObject*> menus;
  return menus;
}

// The object belongs to the registry until Destroy deletes it, whether or not it is ever put into
// another menu.
HMENU NewMenu(bool bar) {
  auto* m = new MenuObject;
  m->bar = bar;
  Live().insert(m);
  return m;
}

// Searches depth first in item order, so among duplicate ids an item inside an earlier popup wins
// over a later one at the top level. `holder` receives the menu that directly contains the item
// and `position` its index there; both stay untouched when nothing is found.
MenuItem* Search(MenuObject* m, UINT id, HMENU* holder, int* position, int depth) {
  if (depth > 32) return nullptr;  // a menu that holds itself
  for (std::size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    if (!(it.flags & (MF_POPUP | MF_SEPARATOR)) && it.id == id) {
      if (holder != nullptr) *holder = m;
      if (position != nullptr) *position = static_cast<int>(i);
      return &it;
    }
    if ((it.flags & MF_POPUP) && LiveMenu(it.sub)) {
      if (MenuItem* found = Search(it.sub, id, holder, position, depth + 1)) return found;
    }
  }
  return nullptr;
}

MenuItem MakeItem(UINT flags, std::uintptr_t newItem, const char* text) {
  MenuItem it;
  // Drops the bits that name an operation or a way of lookup. MF_CHANGE has the same value as
  // MF_HILITE, so no new item starts highlighted.
  it.flags = flags & ~(MF_BYPOSITION | MF_APPEND | MF_CHANGE | MF_DELETE | MF_REMOVE);
  if (it.flags & MF_POPUP) it.sub = LiveMenu(reinterpret_cast<HMENU>(newItem));
  else if (!(it.flags & MF_SEPARATOR)) it.id = static_cast<UINT>(newItem & 0xFFFF);
  if (text != nullptr && !(it.flags & MF_SEPARATOR)) it.text = text;
  // Missing text makes a separator of anything but a popup, which is why Build passes "" for a
  // template item without text.
  if (text == nullptr && !(it.flags & MF_POPUP)) it.flags |= MF_SEPARATOR;
  return it;
}

void Destroy(MenuObject* m, int depth) {
  if (m == nullptr || depth > 32 || !Live().count(m)) return;
  // Taken out of the registry before the popups are visited, so a menu that contains itself is no
  // longer found live and the recursion ends.
  Live().erase(m);
  for (MenuItem& it : m->items) {
    if (it.flags & MF_POPUP) Destroy(LiveMenu(it.sub), depth + 1);
  }
  // A window still using this menu as its bar loses it before the object goes.
  if (m->window != nullptr && LiveWindow(m->window) && m->window->menu == m) {
    m->window->menu = nullptr;
    RebuildMenuBar(m->window);
  }
  delete m->qmenu.data();
  delete m;
}

// Builds a menu from its template lines; `line` points after the begin line and moves past it.
bool Build(HMENU menu, const ResourceTemplateLine*& line, const ResourceTemplateLine* end) {
  // `line` is shared with the nested calls: each popup consumes its lines up to its own end line,
  // and the outer loop carries on after it.
  while (line < end) {
    const ResourceTemplateLine& l = *line++;
    switch (l.kind) {
      case kTplItem:
        menu->items.push_back(MakeItem(static_cast<UINT>(l.style), static_cast<std::uintptr_t>(l.id),
                                       (l.style & MF_SEPARATOR) ? nullptr : (l.text != nullptr ? l.text : "")));
        break;
      case kTplPopup: {
        HMENU sub = NewMenu(false);
        // The popup is attached while still empty, so if its lines turn out bad, destroying the
        // top menu also frees the half-built part.
        menu->items.push_back(MakeItem(static_cast<UINT>(l.style) | MF_POPUP, reinterpret_cast<std::uintptr_t>(sub),
                                       l.text != nullptr ? l.text : ""));
        if (!Build(sub, line, end)) return false;
        break;
      }
      case kTplEndPopup: return true;
      // A line of another kind fails the whole menu.
      default: return false;
    }
  }
  // Running out of lines also ends a menu successfully.
  return true;
}

}  // namespace

// Checks the handle by membership alone, without reading through it, so a stale handle gives null.
MenuObject* LiveMenu(HMENU menu) { return menu != nullptr && Live().count(menu) ? menu : nullptr; }

// A position counts in `menu` alone, while a command id is also searched in its popups. The
// pointer returned leads into the item vector, so inserting or erasing items there invalidates it.
MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags, HMENU* holder, int* position) {
  MenuObject* m = LiveMenu(menu);
  if (m == nullptr) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return nullptr;
    if (holder != nullptr) *holder = m;
    if (position != nullptr) *position = static_cast<int>(item);
    return &m->items[item];
  }
  return Search(m, item, holder, position, 0);
}

// Scans every live menu, as items hold no link upwards. For a popup placed in several menus, the
// one found is arbitrary.
HMENU ParentMenu(HMENU popup, int* position) {
  for (MenuObject* m : Live()) {
    for (std::size_t i = 0; i < m->items.size(); ++i) {
      if ((m->items[i].flags & MF_POPUP) && m->items[i].sub == popup) {
        if (position != nullptr) *position = static_cast<int>(i);
        return m;
      }
    }
  }
  return nullptr;
}

void MenuChanged(HMENU menu) {
  // A change anywhere shows in the bar that holds the menu (a greyed popup title, say).
  for (int depth = 0; menu != nullptr && depth < 32; ++depth) {
    if (menu->window != nullptr && LiveWindow(menu->window) && menu->window->menu == menu) {
      RebuildMenuBar(menu->window);
      return;
    }
    if (menu->systemOf != nullptr) {
      SystemMenuChanged(menu);
      return;
    }
    // Climbs one level; a menu attached to no window runs out of parents and nothing is redrawn.
    // The limit of 32 ends a cycle.
    menu = ParentMenu(menu, nullptr);
  }
}

void SetMenuOwner(HMENU menu, HWND owner) {
  MenuObject* m = LiveMenu(menu);
  if (m == nullptr) return;
  m->owner = owner;
  for (MenuItem& it : m->items) {
    // A dead popup ends its branch, since LiveMenu turns it away; the comparison stops a menu that
    // directly holds itself.
    if ((it.flags & MF_POPUP) && it.sub != m) SetMenuOwner(it.sub, owner);
  }
}

// Builds the flags word for WM_MENUSELECT: a greyed and checked item gives 0x0001 + 0x0008 +
// 0x0080 + 0x8000 = 0x8089.
WORD MenuSelectFlags(const MenuItem& item) {
  return static_cast<WORD>((item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR)) |
                           MF_HILITE | MF_MOUSESELECT);
}

HMENU CreateMenu() { return NewMenu(true); }
HMENU CreatePopupMenu() { return NewMenu(false); }

HMENU LoadMenu(HINSTANCE module, LPCSTR name) {
  const ResourceTemplateLine* end = nullptr;
  const ResourceTemplateLine* begin = FindTemplate(module, name, kTplMenu, &end);
  if (begin == nullptr) return nullptr;
  HMENU menu = NewMenu(true);
  const ResourceTemplateLine* line = begin + 1;
  if (!Build(menu, line, end)) {
    // Frees the popups already attached too.
    Destroy(menu, 0);
    return nullptr;
  }
  return menu;
}

BOOL DestroyMenu(HMENU menu) {
  if (LiveMenu(menu) == nullptr) return FALSE;
  int pos = 0;
  // The parent's item goes first and the bar is rebuilt without it, while the popup's object still
  // exists.
  if (HMENU parent = ParentMenu(menu, &pos)) {
    parent->items.erase(parent->items.begin() + pos);  // a destroyed popup leaves its parent
    MenuChanged(parent);
  }
  Destroy(menu, 0);
  return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
  MenuObject* m = LiveMenu(menu);
  if (m == nullptr || position < 0 || position >= static_cast<int>(m->items.size())) return nullptr;
  const MenuItem& it = m->items[static_cast<std::size_t>(position)];
  return (it.flags & MF_POPUP) ? LiveMenu(it.sub) : nullptr;
}

int GetMenuItemCount(HMENU menu) {
  MenuObject* m = LiveMenu(menu);
  return m != nullptr ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  // A negative position is caught before the cast, which would turn it into a huge index.
  MenuItem* it = position >= 0 ? FindMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION) : nullptr;
  if (it == nullptr || (it->flags & MF_POPUP)) return 0xFFFFFFFF;
  return it->id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuItem* it = FindMenuItem(menu, item, flags);
  if (it == nullptr) return 0xFFFFFFFF;
  UINT state = it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_MENUBREAK |
                            MF_MENUBARBREAK | MF_HILITE);
  if ((it->flags & MF_POPUP) && LiveMenu(it->sub)) {
    // For a popup the low byte holds the flags and the next one the item count: a greyed popup
    // with five items gives 0x0511.
    state = (state & 0xFF) | (static_cast<UINT>(it->sub->items.size()) << 8);
  }
  return state;
}

int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags) {
  MenuItem* it = FindMenuItem(menu, item, flags);
  if (it == nullptr) {
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    return 0;
  }
  // Without a usable buffer the result is the full text length, so a caller can ask for the size
  // first.
  if (buffer == nullptr || size <= 0) return static_cast<int>(it->text.size());
  return static_cast<int>(CopyOut(it->text, buffer, size));
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  HMENU holder = nullptr;
  // `enable` carries both the lookup mode and the new state. MF_ENABLED is 0, so passing it clears
  // both grey and disabled.
  MenuItem* it = FindMenuItem(menu, item, enable, &holder);
  if (it == nullptr) return 0xFFFFFFFF;
  UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  // The bar is rebuilt only when the state really changed, so repeated calls with the same state
  // cost little.
  if (old != (it->flags & (MF_GRAYED | MF_DISABLED))) MenuChanged(holder);
  return old;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  HMENU holder = nullptr;
  MenuItem* it = FindMenuItem(menu, item, check, &holder);
  if (it == nullptr) return 0xFFFFFFFF;
  DWORD old = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  if (old != (it->flags & MF_CHECKED)) MenuChanged(holder);
  return old;
}

BOOL ModifyMenu(HMENU menu, UINT item, UINT flags, std::uintptr_t newItem, const char* text) {
  HMENU holder = nullptr;
  MenuItem* it = FindMenuItem(menu, item, flags, &holder);
  if (it == nullptr) return FALSE;
  // Remembered before the item is overwritten. Passing the same popup again keeps it alive; only a
  // different one is destroyed below.
  HMENU oldSub = (it->flags & MF_POPUP) ? it->sub : nullptr;
  *it = MakeItem(flags, newItem, text);
  // A popup replaced by something else goes with the item, as the platform destroys it.
  if (oldSub != nullptr && it->sub != oldSub) Destroy(LiveMenu(oldSub), 0);
  MenuChanged(holder);
  return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT item, UINT flags, std::uintptr_t newItem, const char* text) {
  MenuObject* m = LiveMenu(menu);
  if (m == nullptr) return FALSE;
  HMENU holder = m;
  int position = static_cast<int>(m->items.size());
  if (flags & MF_BYPOSITION) {
    // In a menu of three items, position 1 inserts before the second item, while 7 or 0xFFFFFFFF
    // appends at index 3. By command id, the new item goes before the one found, possibly inside a
    // popup.
    if (item != 0xFFFFFFFF && item < m->items.size()) position = static_cast<int>(item);
  } else if (item != 0xFFFFFFFF && FindMenuItem(menu, item, MF_BYCOMMAND, &holder, &position) == nullptr) {
    holder = m;
    position = static_cast<int>(m->items.size());
  }
  holder->items.insert(holder->items.begin() + position, MakeItem(flags, newItem, text));
  MenuChanged(holder);
  return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, std::uintptr_t newItem, const char* text) {
  return InsertMenu(menu, 0xFFFFFFFF, flags | MF_BYPOSITION, newItem, text);
}

namespace {

BOOL Take(HMENU menu, UINT item, UINT flags, bool destroy) {
  HMENU holder = nullptr;
  int position = 0;
  MenuItem* it = FindMenuItem(menu, item, flags, &holder, &position);
  if (it == nullptr) return FALSE;
  // Read before the erase, which invalidates `it`.
  HMENU sub = (it->flags & MF_POPUP) ? it->sub : nullptr;
  holder->items.erase(holder->items.begin() + position);
  if (destroy && sub != nullptr) Destroy(LiveMenu(sub), 0);
  MenuChanged(holder);
  return TRUE;
}

}  // namespace

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) { return Take(menu, item, flags, true); }
// The popup stays in the registry, so its handle can be inserted elsewhere and must otherwise be
// destroyed by the caller.
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) { return Take(menu, item, flags, false); }

void ResetMenus() {
  // Works from a copy because Destroy erases from the registry. Destroying one menu takes its
  // popups along, so each pointer is checked again before use.
  std::vector<MenuObject*> all(Live().begin(), Live().end());
  for (MenuObject* m : all) {
    if (Live().count(m)) Destroy(m, 0);
  }
}
