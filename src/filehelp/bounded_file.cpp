// Bounded reads over the layer's file handles. Shared by the program and the stock libraries
// (both compile this file); nothing here keeps a handle open between the callers' uses.
#include "filehelp/bounded_file.h"

#include <new>

#include "platform/file.h"

namespace {

// Wraps a file handle with the size taken at opening and a position kept in the record, so that
// requests past that size fail before touching the file. SeekTo and SkipBytes change only that
// position; ReadExactly moves the handle to it before reading, and BytesLeft supplies the limit.
bool SetPosition(HANDLE h, std::uint64_t position) {
  LONG high = static_cast<LONG>(position >> 32);
  DWORD low = SetFilePointer(h, static_cast<LONG>(static_cast<DWORD>(position)), &high, FILE_BEGIN);
  // A low half of 0xFFFFFFFF is also legitimate, as in position 0x1FFFFFFFF, so it counts as
  // failure only when both halves together differ from the request.
  return !(low == INVALID_SET_FILE_POINTER && (static_cast<std::uint64_t>(static_cast<DWORD>(high)) << 32 | low) != position);
}

}  // namespace

BoundedFile* OpenFileForReading(const char* path) {
  if (!path || !*path) return nullptr;
  HANDLE h = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  DWORD high = 0;
  DWORD low = GetFileSize(h, &high);
  if (low == INVALID_FILE_SIZE && high == 0xFFFFFFFFu) {
    CloseHandle(h);
    return nullptr;
  }
  BoundedFile* f = new (std::nothrow) BoundedFile{h, static_cast<std::uint64_t>(high) << 32 | low, 0};
  // Without a record to own it, the handle would stay open.
  if (!f) CloseHandle(h);
  return f;
}

void CloseBoundedFile(BoundedFile* file) {
  if (!file) return;
  CloseHandle(file->handle);
  delete file;
}

bool ReadExactly(BoundedFile* file, void* out, std::uint64_t n) {
  if (!file || n > BytesLeft(file)) return false;
  if (n == 0) return true;
  if (!SetPosition(file->handle, file->position)) return false;
  auto* p = static_cast<unsigned char*>(out);
  std::uint64_t done = 0;
  while (done < n) {
    // ReadFile takes a 32-bit count, so 0x50000000 bytes go as 0x40000000, then 0x10000000.
    DWORD chunk = n - done > 0x40000000u ? 0x40000000u : static_cast<DWORD>(n - done);
    DWORD got = 0;
    if (!ReadFile(file->handle, p + done, chunk, &got, nullptr) || got == 0) return false;  // the file shrank
    done += got;
  }
  // Reached only after a complete read; a failed one may already have written part of out.
  file->position += n;
  return true;
}

bool SeekTo(BoundedFile* file, std::uint64_t position) {
  if (!file || position > file->size) return false;
  file->position = position;
  return true;
}

bool SkipBytes(BoundedFile* file, std::uint64_t n) {
  if (!file || n > BytesLeft(file)) return false;
  file->position += n;
  return true;
}

std::uint64_t BytesLeft(const BoundedFile* file) {
  return file && file->position < file->size ? file->size - file->position : 0;
}

std::string JoinPath(const char* directory, const char* name) {
  std::string dir = directory ? directory : "";
  for (char& c : dir)
    if (c == '\\') c = '/';
  // Runs after the conversion, so "a\" gives "a/" without a second slash; an empty directory adds
  // none.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + (name ? name : "");
}
