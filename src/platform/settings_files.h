// Where the two settings stores keep their files, and how a store file is read and replaced.
// Plain POSIX and no Qt, so that every copy of the store code (program, stock libraries) stands alone.
#pragma once
#include <functional>
#include <string>

// Test hook: every settings file (user.reg, machine.reg, VARENLOK.INI) lives in dir;
// nullptr puts them back in their usual places.
void SetSettingsDirectory(const char* dir);

// The per-user directory: the test override, else $XDG_CONFIG_HOME/varenlok, else ~/.config/varenlok.
std::string SettingsConfigDirectory();
// The directory of the machine-wide file: the test override, else the program's own directory
// (VARENLOK_PROGDIR when set, as for the program's path).
std::string SettingsMachineDirectory();

// The whole file into bytes; a missing file reads as empty. False only when it exists and cannot be read.
bool ReadSettingsFile(const std::string& path, std::string* bytes);

// Read-modify-write under an exclusive lock shared by every copy of the store code: edit gets the
// current bytes (empty for a missing file) and returns true when it changed them; the new bytes then
// replace the file through a temporary file and a rename, so that a reader never sees half a file.
// When edit returns false nothing is written. False when the directory, the lock, the read or the
// write fails.
bool ReplaceSettingsFile(const std::string& path, const std::function<bool(std::string&)>& edit);

// ASCII case-insensitive equality, as both stores compare section, key and value names.
bool SettingsNameEqual(const std::string& a, const std::string& b);
