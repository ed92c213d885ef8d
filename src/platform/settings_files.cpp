// Where the two settings stores keep their files, and how a store file is read and replaced.
// Plain POSIX and no Qt, so that every copy of the store code (program, stock libraries) stands alone.
#include "platform/settings_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Module state: only the test overrides. Nothing of the files is kept here: another copy of this
// code in the same process may have changed them since (the stores' parsed copies go by stamp).
constexpr int kLockWaitMs = 2000;  // far above any write; short enough not to seem hung

struct SettingsFilesState {
  std::string directory;  // test override; empty = the usual places
  int lockWaitMs = kLockWaitMs;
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

SettingsFileStamp StampOf(const struct stat& st) {
  SettingsFileStamp s;
  s.exists = true;
  s.device = static_cast<std::uint64_t>(st.st_dev);
  s.inode = static_cast<std::uint64_t>(st.st_ino);
  s.size = static_cast<std::uint64_t>(st.st_size);
  s.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return s;
}

std::int64_t NowNs() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The lock for writing path: a file of its own, since the store file itself is replaced by every
// write and a lock on it would not be seen by a writer that opened the new file. Reading it is
// enough to lock it, so a lock file left by a run as another user does not stop this one; it is
// made only when missing. -1 when it can be neither opened nor made, or the wait ran out.
int TakeLock(const std::string& lockPath) {
  int fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) fd = open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  const std::int64_t deadline = NowNs() + static_cast<std::int64_t>(gFiles.lockWaitMs) * 1000000;
  for (int pause = 1;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    if ((errno != EWOULDBLOCK && errno != EINTR) || NowNs() >= deadline) break;
    usleep(static_cast<useconds_t>(pause) * 1000);
    if (pause < 20) pause *= 2;
  }
  close(fd);
  return -1;
}

// Our temporaries of path: its name, the marker and mkstemp's six characters.
constexpr char kTempMarker[] = ".varenlok-new-";

bool IsOurTemporary(const std::string& entry, const std::string& name) {
  const std::size_t prefix = name.size() + sizeof kTempMarker - 1;
  if (entry.size() != prefix + 6 || entry.compare(0, name.size(), name) != 0 ||
      entry.compare(name.size(), sizeof kTempMarker - 1, kTempMarker) != 0)
    return false;
  for (std::size_t i = prefix; i < entry.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
  return true;
}

// Under the lock no other writer is between its write and its rename: a temporary of ours that
// is there now was left by a writer that died.
void RemoveStaleTemporaries(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (const dirent* e = readdir(d)) {
    if (IsOurTemporary(e->d_name, name)) unlinkat(dirfd(d), e->d_name, 0);
  }
  closedir(d);
}

void FlushDirectory(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // some file systems cannot flush a directory; the rename is done all the same
  close(fd);
}

// The process's umask, read without changing it (umask() would change it for other threads
// for a moment); the usual 022 when the system does not say.
mode_t CurrentUmask() {
  std::FILE* f = std::fopen("/proc/self/status", "re");
  if (!f) return 022;
  char line[256];
  unsigned mask = 022;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
  std::fclose(f);
  return static_cast<mode_t>(mask & 0777);
}

// The new file's permissions: the old file's, or for a first file what the user's umask allows.
mode_t NewFileMode(const std::string& path, std::int64_t* oldModifiedNs) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    *oldModifiedNs = StampOf(st).modifiedNs;
    return st.st_mode & 07777;
  }
  *oldModifiedNs = 0;
  return 0666 & ~CurrentUmask();
}

// Writes bytes as the new contents of path; true when the file was replaced.
bool WriteReplacement(const std::string& path, const std::string& bytes, SettingsFileStamp* written) {
  std::string dir = DirectoryOf(path);
  const std::size_t cut = path.find_last_of('/');
  const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  RemoveStaleTemporaries(dir, name);
  std::int64_t oldModifiedNs = 0;
  mode_t mode = NewFileMode(path, &oldModifiedNs);
  std::string temp = path + kTempMarker + "XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // Later than the file it replaces, so that a stamp never comes back (see SettingsFileStamp).
  std::int64_t t = NowNs();
  if (t <= oldModifiedNs) t = oldModifiedNs + 1;
  const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(t / 1000000000), static_cast<long>(t % 1000000000)}};
  bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0 && futimens(fd, times) == 0 &&
            rename(temp.c_str(), path.c_str()) == 0;
  if (ok) {
    FlushDirectory(dir);
    struct stat st;
    if (written) *written = fstat(fd, &st) == 0 ? StampOf(st) : SettingsFileStamp{};
  } else {
    unlink(temp.c_str());
  }
  close(fd);
  return ok;
}

}  // namespace

void SetSettingsDirectory(const char* dir) { gFiles.directory = dir ? dir : ""; }

void SetSettingsLockWait(int milliseconds) { gFiles.lockWaitMs = milliseconds > 0 ? milliseconds : kLockWaitMs; }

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

std::int64_t SettingsClockNs() { return NowNs(); }

bool StatSettingsFile(const std::string& path, SettingsFileStamp* stamp) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    *stamp = StampOf(st);
    return true;
  }
  *stamp = SettingsFileStamp{};
  return errno == ENOENT || errno == ENOTDIR;
}

bool ReadSettingsFile(const std::string& path, std::string* bytes, SettingsFileStamp* stamp) {
  bytes->clear();
  if (stamp) *stamp = SettingsFileStamp{};
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR;
  char chunk[65536];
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
  struct stat st;
  if (ok && stamp) ok = fstat(fd, &st) == 0;
  if (ok && stamp) *stamp = StampOf(st);
  close(fd);
  if (!ok) bytes->clear();
  return ok;
}

bool ReplaceSettingsFile(const std::string& path, const std::function<bool(std::string&)>& edit,
                         SettingsFileStamp* written) {
  if (!MakeDirectories(DirectoryOf(path))) return false;
  int lockFd = TakeLock(path + ".lock");
  if (lockFd < 0) return false;
  bool ok = false;
  std::string bytes;
  if (ReadSettingsFile(path, &bytes)) {
    if (!edit(bytes)) {
      ok = true;  // nothing to write
      if (written) StatSettingsFile(path, written);
    } else {
      ok = WriteReplacement(path, bytes, written);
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

std::string SettingsNameKey(const std::string& name) {
  std::string key = name;
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}
