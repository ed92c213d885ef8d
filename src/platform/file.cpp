// File handles over POSIX descriptors: dispositions, whole reads and writes, 64-bit positions,
// sizes and times. Handles are checked against the open set, so a stale handle fails cleanly.
#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <unordered_set>

#include "platform/cp1252.h"
#include "platform/error.h"

struct FileObject {
  int fd = -1;
  DWORD access = 0;
  bool faulty = false;  // the test hook's file
};

namespace {

struct FileState {
  std::unordered_set<FileObject*> open;
  std::string faultPath;  // SetFileReadFaultForTest; empty when off
  std::uint64_t faultOffset = 0;
};
FileState gFiles;

FileObject* Lookup(HANDLE h) {
  auto* f = static_cast<FileObject*>(h);
  if (h == nullptr || h == INVALID_HANDLE_VALUE || gFiles.open.count(f) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return f;
}

// The open file behind a handle when it was opened with `right`; NULL (access denied) otherwise.
FileObject* LookupFor(HANDLE h, DWORD right) {
  FileObject* f = Lookup(h);
  if (f == nullptr) return nullptr;
  if (!(f->access & right)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return f;
}

// The name in `path`'s directory that equals its last part without case, when there is exactly
// one; empty otherwise.
std::string CaseInsensitiveMatch(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return {};
  std::string found;
  int matches = 0;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      ++matches;
    }
  }
  closedir(d);
  if (matches != 1) return {};
  return slash == std::string::npos ? found : path.substr(0, slash + 1) + found;
}

FILETIME TimeOf(const timespec& t) { return FileTimeFromUnix(t.tv_sec, t.tv_nsec); }

}  // namespace

HANDLE CreateFile(LPCSTR path, DWORD access, DWORD /*share*/, SECURITY_ATTRIBUTES* /*security*/, DWORD disposition,
                  DWORD /*flags*/, HANDLE /*templateFile*/) {
  if (path == nullptr || path[0] == '\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // The program names files in Windows-1252; Linux names them in UTF-8.
  std::string file = Cp1252ToUtf8(path);
  std::replace(file.begin(), file.end(), '\\', '/');
  bool read = access & GENERIC_READ, write = access & GENERIC_WRITE;
  int flags = O_CLOEXEC;
  if (!read && !write) {
    flags |= O_PATH;
  } else {
    flags |= read && write ? O_RDWR : (write ? O_WRONLY : O_RDONLY);
  }
  switch (disposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
  }
  if ((flags & O_CREAT) && (flags & O_PATH)) flags &= ~O_PATH;  // creating needs a real open
  struct stat before {};
  bool existed = stat(file.c_str(), &before) == 0;
  int fd = open(file.c_str(), flags, 0666);
  if (fd < 0 && errno == ENOENT && (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING)) {
    std::string other = CaseInsensitiveMatch(file);
    if (!other.empty()) fd = open(other.c_str(), flags, 0666);
    if (fd < 0) errno = ENOENT;
  }
  if (fd < 0) {
    int err = errno;
    // A missing directory on the way is the platform's "path not found".
    if (err == ENOENT && file.find('/') != std::string::npos) {
      std::string dir = file.substr(0, file.rfind('/'));
      struct stat st {};
      if (!dir.empty() && stat(dir.c_str(), &st) != 0) err = ENOTDIR;
    }
    SetLastError(err == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(err));
    return INVALID_HANDLE_VALUE;
  }
  struct stat st {};
  if ((read || write) && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  auto* f = new FileObject{fd, access, !gFiles.faultPath.empty() && gFiles.faultPath == path};
  gFiles.open.insert(f);
  // The platform reports an existing file that CREATE_ALWAYS or OPEN_ALWAYS opened.
  SetLastError(existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                     : ERROR_SUCCESS);
  return f;
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD bytes, DWORD* read, void* /*overlapped*/) {
  if (read) *read = 0;
  FileObject* f = LookupFor(file, GENERIC_READ);
  if (f == nullptr) return FALSE;
  DWORD done = 0;
  auto* p = static_cast<char*>(buffer);
  DWORD readable = bytes;  // the bytes before the test hook's bad one
  if (f->faulty) {
    off_t at = lseek(f->fd, 0, SEEK_CUR);
    if (at >= 0 && gFiles.faultOffset >= static_cast<std::uint64_t>(at) &&
        gFiles.faultOffset - static_cast<std::uint64_t>(at) < bytes)
      readable = static_cast<DWORD>(gFiles.faultOffset - static_cast<std::uint64_t>(at));
  }
  while (done < readable) {
    ssize_t n = ::read(f->fd, p + done, readable - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetLastError(ErrorFromErrno(errno));
      if (read) *read = done;
      return FALSE;
    }
    if (n == 0) break;
    done += static_cast<DWORD>(n);
  }
  if (read) *read = done;
  if (readable < bytes && done == readable) {
    SetLastError(ERROR_READ_FAULT);
    return FALSE;
  }
  return TRUE;
}

void SetFileReadFaultForTest(const char* path, std::uint64_t offset) {
  gFiles.faultPath = path ? path : "";
  gFiles.faultOffset = offset;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytes, DWORD* written, void* /*overlapped*/) {
  if (written) *written = 0;
  FileObject* f = LookupFor(file, GENERIC_WRITE);
  if (f == nullptr) return FALSE;
  DWORD done = 0;
  auto* p = static_cast<const char*>(buffer);
  while (done < bytes) {
    ssize_t n = ::write(f->fd, p + done, bytes - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetLastError(errno == EIO ? ERROR_WRITE_FAULT : ErrorFromErrno(errno));
      if (written) *written = done;
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  if (written) *written = done;
  return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* high, DWORD method) {
  FileObject* f = Lookup(file);
  if (f == nullptr) return INVALID_SET_FILE_POINTER;
  // Without a high part the distance is a signed 32-bit value; with one, the two form 64 bits.
  std::int64_t move = high ? static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<DWORD>(*high)) << 32) |
                                                       static_cast<DWORD>(distance))
                           : static_cast<std::int64_t>(distance);
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  off_t base = whence == SEEK_SET ? 0 : lseek(f->fd, 0, whence);
  if (base < 0 || base + move < 0) {
    SetLastError(base < 0 ? ErrorFromErrno(errno) : ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  off_t pos = lseek(f->fd, static_cast<off_t>(base + move), SEEK_SET);
  if (pos < 0) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  if (high) *high = static_cast<LONG>(static_cast<std::uint64_t>(pos) >> 32);
  SetLastError(ERROR_SUCCESS);  // a position whose low part is 0xFFFFFFFF is not a failure
  return static_cast<DWORD>(static_cast<std::uint64_t>(pos) & 0xFFFFFFFFu);
}

DWORD GetFileSize(HANDLE file, DWORD* high) {
  FileObject* f = Lookup(file);
  struct stat st {};
  if (f == nullptr || fstat(f->fd, &st) != 0) {
    if (f) SetLastError(ErrorFromErrno(errno));
    return INVALID_FILE_SIZE;
  }
  auto size = static_cast<std::uint64_t>(st.st_size);
  if (high) *high = static_cast<DWORD>(size >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite) {
  FileObject* f = Lookup(file);
  if (f == nullptr) return FALSE;
  struct statx sx {};
  if (statx(f->fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
    struct stat st {};
    if (fstat(f->fd, &st) != 0) {
      SetLastError(ErrorFromErrno(errno));
      return FALSE;
    }
    if (creation) *creation = TimeOf(st.st_ctim);
    if (lastAccess) *lastAccess = TimeOf(st.st_atim);
    if (lastWrite) *lastWrite = TimeOf(st.st_mtim);
    return TRUE;
  }
  auto ts = [](const statx_timestamp& t) { return timespec{static_cast<time_t>(t.tv_sec), static_cast<long>(t.tv_nsec)}; };
  // Without a birth time on the file system, the creation time is the last change of the inode.
  if (creation) *creation = TimeOf(ts((sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime));
  if (lastAccess) *lastAccess = TimeOf(ts(sx.stx_atime));
  if (lastWrite) *lastWrite = TimeOf(ts(sx.stx_mtime));
  return TRUE;
}

BOOL CloseHandle(HANDLE object) {
  FileObject* f = Lookup(object);
  if (f == nullptr) return FALSE;
  close(f->fd);
  gFiles.open.erase(f);
  delete f;
  return TRUE;
}
