// The four data directories (part files, backup files, fabricator files, stock and tooling data)
// in settings section "directories", and the check that offers to create a missing one.
#include "settings/directories.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/sysinfo.h"
#include "settings/settings_links.h"
#include "settings/store.h"
#include "resources/message_ids.h"

namespace {

// Picks, loads, saves and copies out four directory paths, and creates a missing directory when
// the user agrees. LoadDirectories fills the shared gDirectories from the settings store, with
// DefaultDirectory supplying the fallbacks; the getters copy from that struct and SaveDirectories
// writes it back, so loading has to come first. EnsureDirectory stands apart from the stored
// values: it takes a path, asks through a message box and builds the path together with its
// missing parents.
std::string DataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/varenlok";
  // An unset or empty HOME falls back to /tmp, giving /tmp/.local/share/varenlok, so the result is
  // an absolute path unless HOME itself is relative.
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/varenlok";
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The fabricator files come with the program: data/ beside it, or the installed share folder.
std::string InstalledDataDirectory() {
  std::string program = GetProgramFilePath();
  std::size_t slash = program.rfind('/');
  std::string dir = slash == std::string::npos ? std::string(".") : program.substr(0, slash);
  std::string beside = dir + "/data";
  std::string installed = dir + "/../share/varenlok/data";
  // For a program at /usr/bin/x the candidates are /usr/bin/data and
  // /usr/bin/../share/varenlok/data. When neither exists the one beside the program is returned,
  // so the caller still gets a path to show.
  if (!IsDirectory(beside) && IsDirectory(installed)) return installed;
  return beside;
}

void CopyPath(char* out, std::size_t size, const std::string& path) {
  std::size_t n = path.size() < size - 1 ? path.size() : size - 1;
  std::memcpy(out, path.data(), n);
  out[n] = '\0';
}

void LoadOne(std::uint32_t keyId, char* out) {
  char fallback[kDirectorySize];
  DefaultDirectory(keyId, fallback, sizeof fallback);
  char text[kDirectorySize] = "";
  // A result of 0 puts the default back into text. Both buffers hold kDirectorySize bytes, so the
  // copies fit, and out must be as large.
  if (GetStrSetting(kSectionDirectories, keyId, fallback, text, sizeof text, 1) == 0) std::strcpy(text, fallback);
  // Paths stored with the platform's old separator read as ours.
  for (char* p = text; *p; ++p) {
    if (*p == '\\') *p = '/';
  }
  StripTrailingSeparator(text);
  std::strcpy(out, text);
}

// Refuses rather than truncates: a path of 259 characters needs a size of at least 260. On 0 the
// buffer is left untouched.
int CopyOut(const char* dir, char* buffer, std::size_t size) {
  std::size_t n = std::strlen(dir);
  if (!buffer || n >= size) return 0;
  std::memcpy(buffer, dir, n + 1);
  return 1;
}

HWND Owner() { return gSettingsLinks.frameWindow ? gSettingsLinks.frameWindow() : nullptr; }

// Creates path and its missing parents.
bool MakeDirectories(const std::string& path) {
  if (path.empty()) return false;
  if (IsDirectory(path)) return true;
  std::size_t slash = path.find_last_of('/');
  // For /a/b/c this recurses to /a/b and then /a; a slash at index 0 stops it before an empty
  // parent.
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) return false;
  // EEXIST counts as success when a directory is there, as when another process made it first or
  // the path ends in a slash: for /a/b/ the recursion has already made /a/b.
  return mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && IsDirectory(path));
}

}  // namespace

DirectorySettings gDirectories = {};

void DefaultDirectory(std::uint32_t keyId, char* out, std::size_t size) {
  std::string path;
  switch (keyId) {
    case kKeyFiles: path = DataHome() + "/files"; break;
    case kKeyBackup: path = DataHome() + "/backup"; break;
    case kKeyFabricator: path = InstalledDataDirectory(); break;
    case kKeyLibraries: path = DataHome() + "/lib"; break;
    default: break;
  }
  CopyPath(out, size, path);
}

// Only one separator goes, so a// becomes a/, while a lone / stays because of the length test.
void StripTrailingSeparator(char* path) {
  std::size_t n = std::strlen(path);
  if (n > 1 && (path[n - 1] == '/' || path[n - 1] == '\\')) path[n - 1] = '\0';
}

int LoadDirectories() {
  LoadOne(kKeyFiles, gDirectories.files);
  LoadOne(kKeyBackup, gDirectories.backup);
  LoadOne(kKeyFabricator, gDirectories.fabricator);
  LoadOne(kKeyLibraries, gDirectories.libraries);
  return 1;
}

int SaveDirectories() {
  PutStrSetting(kSectionDirectories, kKeyFiles, gDirectories.files);
  PutStrSetting(kSectionDirectories, kKeyBackup, gDirectories.backup);
  PutStrSetting(kSectionDirectories, kKeyFabricator, gDirectories.fabricator);
  PutStrSetting(kSectionDirectories, kKeyLibraries, gDirectories.libraries);
  return 1;
}

int GetFilesDir(char* buffer, std::size_t size) { return CopyOut(gDirectories.files, buffer, size); }
int GetFabricatorDir(char* buffer, std::size_t size) { return CopyOut(gDirectories.fabricator, buffer, size); }

int EnsureDirectory(const char* path) {
  if (!path) return -1;
  if (IsDirectory(path)) return 1;
  char caption[33] = "";
  LoadString(nullptr, kWarningText, caption, sizeof caption);
  char format[512] = "";
  LoadString(nullptr, kCreateDirectoryText, format, sizeof format);
  std::vector<char> text(std::strlen(format) + std::strlen(path) + 1);
  std::snprintf(text.data(), text.size(), format, path);
  int answer = MessageBox(Owner(), text.data(), caption, MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDNO) return 0;
  // Cancel, or any answer other than Yes and No, leaves the disk unchanged and gives -1.
  if (answer != IDYES) return -1;
  if (MakeDirectories(path)) return 1;
  // Creating failed: say so and let the user correct the path.
  std::string why = std::strerror(errno);
  std::string message = std::string("The directory:\n\n") + path + "\n\ncould not be created: " + why + ".";
  MessageBox(Owner(), message.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
  return -1;
}

void ResetDirectoriesForTest() { gDirectories = DirectorySettings{}; }
