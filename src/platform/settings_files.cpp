// Where the two settings stores keep their files, and how a store file is read and replaced.
// Plain POSIX and no Qt, so that every copy of the store code (program, stock libraries) stands alone.
#include "platform/settings_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Module state: only the test override. Nothing else is kept between calls, on purpose: another
// copy of this code in the same process may have changed the files since.
struct SettingsFilesState {
  std::string directory;  // test override; empty = the usual places
};
SettingsFilesState gFiles;

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (const passwd* pw = getpwuid(getuid())) {
    if (pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  }
  return "/tmp";
}

// Creates dir and its missing parents; true when it exists afterwards.
bool MakeDirectories(const std::string& dir) {
  struct stat st;
  if (dir.empty()) return false;
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  std::size_t cut = dir.find_last_of('/');
  if (cut != std::string::npos && cut > 0 && !MakeDirectories(dir.substr(0, cut))) return false;
  if (mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST) return true;
  return false;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t cut = path.find_last_of('/');
  if (cut == std::string::npos) return ".";
  if (cut == 0) return "/";
  return path.substr(0, cut);
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void SetSettingsDirectory(const char* dir) { gFiles.directory = dir ? dir : ""; }

std::string SettingsConfigDirectory() {
  if (!gFiles.directory.empty()) return gFiles.directory;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is invalid and must be ignored.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/varenlok";
  return HomeDirectory() + "/.config/varenlok";
}

std::string SettingsMachineDirectory() {
  if (!gFiles.directory.empty()) return gFiles.directory;
  // The program's directory moves with the layer's test hook, and machine.reg with it.
  const char* progDir = std::getenv("VARENLOK_PROGDIR");
  if (progDir && *progDir) return progDir;
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  buffer[n] = '\0';
  return DirectoryOf(buffer);
}

bool ReadSettingsFile(const std::string& path, std::string* bytes) {
  bytes->clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR;
  char chunk[8192];
  bool ok = true;
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (n == 0) break;
    bytes->append(chunk, static_cast<std::size_t>(n));
  }
  close(fd);
  if (!ok) bytes->clear();
  return ok;
}

bool ReplaceSettingsFile(const std::string& path, const std::function<bool(std::string&)>& edit) {
  std::string dir = DirectoryOf(path);
  if (!MakeDirectories(dir)) return false;
  // The lock is a file of its own: the store file itself is replaced by every write, so a lock on
  // it would not be seen by a writer that opened the new file.
  std::string lockPath = path + ".lock";
  int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd < 0) return false;
  while (flock(lockFd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      close(lockFd);
      return false;
    }
  }
  bool ok = false;
  std::string bytes;
  if (ReadSettingsFile(path, &bytes)) {
    if (!edit(bytes)) {
      ok = true;  // nothing to write
    } else {
      std::string name = path + ".XXXXXX";
      int fd = mkstemp(name.data());
      if (fd >= 0) {
        fchmod(fd, 0644);
        bool written = WriteAll(fd, bytes);
        written = (close(fd) == 0) && written;
        if (written && rename(name.c_str(), path.c_str()) == 0) {
          ok = true;
        } else {
          unlink(name.c_str());
        }
      }
    }
  }
  flock(lockFd, LOCK_UN);
  close(lockFd);
  return ok;
}

bool SettingsNameEqual(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}
