// The four data directories (part files, backup files, fabricator files, stock and tooling data)
// in settings section "directories", and the check that offers to create a missing one.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr std::uint32_t kKeyFiles = 1101;
constexpr std::uint32_t kKeyLibraries = 1102;
constexpr std::uint32_t kKeyFabricator = 1103;
constexpr std::uint32_t kKeyBackup = 1104;
constexpr std::size_t kDirectorySize = 260;  // at most 259 characters and the NUL

struct DirectorySettings {
  char files[kDirectorySize];
  char backup[kDirectorySize];
  char fabricator[kDirectorySize];
  char libraries[kDirectorySize];
};
extern DirectorySettings gDirectories;

// The defaults on Linux: under the user's data directory ($XDG_DATA_HOME/varenlok, default
// ~/.local/share/varenlok), the fabricator files in the data folder installed with the program.
void DefaultDirectory(std::uint32_t keyId, char* out, std::size_t size);

// The four paths with write-default; "\" reads as "/" and one trailing separator is removed.
int LoadDirectories();
int SaveDirectories();
// Copy the part-file (fabricator) directory into buffer when it is shorter than size; 0 otherwise.
int GetFilesDir(char* buffer, std::size_t size);
int GetFabricatorDir(char* buffer, std::size_t size);
// 1 when path is a directory; otherwise asks (string 22 under "Warning", Yes/No/Cancel): Yes
// creates it (1, or a message and -1 when it cannot be made), No keeps the path (0), Cancel -1.
// The process's current directory is never changed.
int EnsureDirectory(const char* path);
// Removes one trailing separator ("/" or "\"), never the one that is the whole root.
void StripTrailingSeparator(char* path);

void ResetDirectoriesForTest();
