// Platform version, configuration directory and the program's path on Linux.
// The program directory can be moved by a test hook (VARENLOK_PROGDIR).
#include "platform/sysinfo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/cp1252.h"
#include "platform/error.h"
#include "platform/settings_files.h"
#include "platform/env_hooks.h"

namespace {

// Answers questions about the platform with fixed version numbers, a configuration directory and
// an executable path. Both paths stay in the system's own bytes while the file system is used and
// are converted to Windows-1252 last.
void MakeDirectories(const std::string& path) {
  for (std::size_t i = 1; i <= path.size(); ++i) {
    // Makes each parent before its child: /a/b gives /a, then /a/b. Results are ignored, so
    // directories that already exist do not stop the walk.
    if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
  }
}

}  // namespace

BOOL GetVersionEx(OSVERSIONINFO* info) {
  if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  info->dwMajorVersion = 4;
  info->dwMinorVersion = 0;
  info->dwBuildNumber = 0;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  return TRUE;
}

UINT GetWindowsDirectory(char* buffer, UINT size) {
  // The same place the settings stores use, in the program's bytes.
  std::string system = SettingsConfigDirectory();
  MakeDirectories(system);
  std::string dir = Utf8ToCp1252(system);
  // The test counts the NUL: a 10-byte path with size 10 returns 11 and leaves the buffer
  // untouched; with size 11 it is copied and 10 is returned.
  if (buffer == nullptr || dir.size() + 1 > size) return static_cast<UINT>(dir.size() + 1);
  std::memcpy(buffer, dir.c_str(), dir.size() + 1);
  return static_cast<UINT>(dir.size());
}

std::string GetProgramFilePath() {
  char exe[4096];
  // readlink adds no NUL, so n alone bounds the string.
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string path = n > 0 ? std::string(exe, static_cast<std::size_t>(n)) : std::string("varenlok");
  if (const char* dir = ProgramDirOverride()) {
    std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string d = dir;
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    path = d + "/" + name;
  }
  return Utf8ToCp1252(path);
}
