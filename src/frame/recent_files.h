// The recent-file list: five paths in the "sessions" settings, newest first, shown at the end of
// the File menu as "&1 PATH" ... "&5 PATH" with the commands 1800-1804.
#pragma once
#include <cstddef>
#include <string>

#include "platform/types.h"

inline constexpr int kRecentFileSlots = 5;
// One limit for every read: long enough for a Linux path.
inline constexpr std::size_t kRecentFileLimit = 4096;

// The path of the slot (0-4) into buffer (cut to size - 1); a value of 1 to 3 characters counts as
// empty. Returns its length, 0 for an empty slot.
int GetRecentFile(int slot, char* buffer, std::size_t size);
std::string RecentFile(int slot);
// The path goes first, the others move down one place, a former entry of the same path goes away,
// and five are kept. Paths keep their case and are compared exactly.
void AddRecentFile(HWND frame, const char* path);
// Appends the stored entries to the File popup of the frame's menu, after one separator.
void BuildRecentFileMenu(HWND frame);
