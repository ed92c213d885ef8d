// Bounded reads over POSIX files. Shared by the program and the stock libraries (both compile
// this file); nothing here keeps a handle open between the callers' uses.
#include "stockplugin/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace {

// Reads regular files through a BoundedFile that carries its own size and position.
// OpenFileForReading records the size once, and ReadExactly and SkipBytes measure each request
// against BytesLeft before moving the position. The caller owns the object and hands it back to
// CloseBoundedFile.
std::string Native(const char* path) {
  std::string s = path ? path : "";
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

}  // namespace

BoundedFile* OpenFileForReading(const char* path) {
  std::string native = Native(path);
  if (native.empty()) return nullptr;
  int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // Opening a directory read-only succeeds on POSIX, so the file type has to be tested separately.
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  BoundedFile* f = new (std::nothrow) BoundedFile{fd, static_cast<std::uint64_t>(st.st_size), 0};
  if (!f) ::close(fd);
  return f;
}

void CloseBoundedFile(BoundedFile* file) {
  if (!file) return;
  ::close(file->fd);
  delete file;
}

// When a read fails part way, out may already hold some of the bytes.
bool ReadExactly(BoundedFile* file, void* out, std::uint64_t n) {
  if (!file || n > BytesLeft(file)) return false;
  auto* p = static_cast<unsigned char*>(out);
  std::uint64_t done = 0;
  while (done < n) {
    // pread may return fewer bytes than asked, hence the loop. The position moves only after the
    // last byte has arrived.
    ssize_t got = ::pread(file->fd, p + done, static_cast<std::size_t>(n - done), static_cast<off_t>(file->position + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;  // the file shrank under us, or a read error
    done += static_cast<std::uint64_t>(got);
  }
  file->position += n;
  return true;
}

bool SeekTo(BoundedFile* file, std::uint64_t position) {
  // The end itself is a valid position, with no bytes left.
  if (!file || position > file->size) return false;
  file->position = position;
  return true;
}

bool SkipBytes(BoundedFile* file, std::uint64_t n) {
  if (!file || n > BytesLeft(file)) return false;
  file->position += n;
  return true;
}

// The comparison keeps the unsigned subtraction from wrapping.
std::uint64_t BytesLeft(const BoundedFile* file) {
  return file && file->position < file->size ? file->size - file->position : 0;
}

std::string JoinPath(const char* directory, const char* name) {
  std::string dir = Native(directory);
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + Native(name);
}
