// The recent-file list over the "sessions" settings and its entries at the end of the File menu.
#include "frame/recent_files.h"

#include <cstring>
#include <vector>

#include "frame/frame_state.h"
#include "platform/menu.h"
#include "platform/resource.h"
#include "settings/store.h"

namespace {

// Keeps the recent files in numbered settings slots, newest first, and mirrors them in the File
// menu. AddRecentFile shifts the stored list and updates the items in place through ShowSlot,
// while BuildRecentFileMenu fills a newly loaded menu from the settings. Slot number, settings key
// and command id run in parallel, so an item's id leads straight to its stored path.
std::string SlotKey(int slot) {
  const char* base = FindString(nullptr, kRecentKeyText);
  std::string key = base != nullptr && *base != '\0' ? base : "File1";
  // Only the last character changes: "File1" with slot 2 becomes "File3". This works for single
  // digits only.
  key.back() = static_cast<char>('1' + slot);
  return key;
}

// The ampersand makes the number the item's keyboard shortcut.
std::string MenuText(int slot, const std::string& path) { return "&" + std::to_string(slot + 1) + " " + path; }

void WriteSlot(int slot, const std::string& path) {
  PutStrSettingByName(kSectionSessions, SlotKey(slot).c_str(), path.c_str());
}

HMENU FilePopup(HWND frame) { return GetSubMenu(GetMenu(frame), 0); }

bool HasRecentItem(HMENU popup) {
  for (int slot = 0; slot < kRecentFileSlots; ++slot) {
    // GetMenuState answers 0xFFFFFFFF for an item that does not exist.
    if (GetMenuState(popup, kCmdRecentFirst + slot, MF_BYCOMMAND) != 0xFFFFFFFFu) return true;
  }
  return false;
}

// The entry's menu item takes the text; a missing one is appended, the first after a separator.
void ShowSlot(HMENU popup, int slot, const std::string& path) {
  if (popup == nullptr) return;
  UINT id = kCmdRecentFirst + slot;
  std::string text = MenuText(slot, path);
  if (GetMenuState(popup, id, MF_BYCOMMAND) != 0xFFFFFFFFu) {
    ModifyMenu(popup, id, MF_BYCOMMAND | MF_STRING, id, text.c_str());
    return;
  }
  if (!HasRecentItem(popup)) AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
  AppendMenu(popup, MF_STRING, id, text.c_str());
}

}  // namespace

std::string RecentFile(int slot) {
  if (slot < 0 || slot >= kRecentFileSlots) return {};
  std::vector<char> buffer(kRecentFileLimit + 1, '\0');
  GetStrSettingByName(kSectionSessions, SlotKey(slot).c_str(), "", buffer.data(),
                      static_cast<std::uint32_t>(buffer.size()), 0);
  buffer.back() = '\0';
  std::string value = buffer.data();
  // A value under four characters counts as an empty slot.
  return value.size() < 4 ? std::string() : value;
}

int GetRecentFile(int slot, char* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return 0;
  std::string value = RecentFile(slot);
  // A path too long for the buffer is cut, leaving room for the terminator.
  std::size_t n = std::min(value.size(), size - 1);
  std::memcpy(buffer, value.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

void AddRecentFile(HWND frame, const char* path) {
  if (path == nullptr || *path == '\0') return;
  const std::string added = path;
  std::string carried = added;
  HMENU popup = FilePopup(frame);
  for (int slot = 0; slot < kRecentFileSlots; ++slot) {
    // Read before the slot is overwritten, since this path moves down one place.
    std::string old = RecentFile(slot);
    WriteSlot(slot, carried);
    ShowSlot(popup, slot, carried);
    // Stops at an empty slot or at the path's former place, so it is not listed twice: adding C to
    // A, B, C gives C, A, B. A new path in a full list pushes the last one out.
    if (old.empty() || old == added) break;
    carried = old;
  }
  DrawMenuBar(frame);
}

// Appends without looking for existing items, so it needs a File popup that has no recent entries
// yet.
void BuildRecentFileMenu(HWND frame) {
  HMENU popup = FilePopup(frame);
  if (popup == nullptr) return;
  bool first = true;
  for (int slot = 0; slot < kRecentFileSlots; ++slot) {
    std::string value = RecentFile(slot);
    if (value.empty()) continue;
    if (first) AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
    first = false;
    // The id follows the slot, not the position, so an empty slot in between does not shift later
    // entries.
    AppendMenu(popup, MF_STRING, kCmdRecentFirst + slot, MenuText(slot, value).c_str());
  }
  DrawMenuBar(frame);
}
