// Read-only files whose every read is checked against the bytes present: the fabricator file's
// readers (program and stock libraries) use it so that no count or offset from the file runs past it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct BoundedFile {
  int fd;
  std::uint64_t size;      // bytes in the file when it was opened
  std::uint64_t position;  // 64-bit: sums of counts from the file cannot wrap
};

// Opens an existing regular file for reading; null when it does not open. A "\" in the path is
// read as "/", as in every stored path.
BoundedFile* OpenFileForReading(const char* path);
void CloseBoundedFile(BoundedFile* file);  // null is a no-op

// Reads exactly n bytes at the position and moves past them; false (position unchanged) when
// fewer are present or the read fails.
bool ReadExactly(BoundedFile* file, void* out, std::uint64_t n);
// Moves to an absolute position or skips n bytes; false (position unchanged) beyond the end.
bool SeekTo(BoundedFile* file, std::uint64_t position);
bool SkipBytes(BoundedFile* file, std::uint64_t n);
std::uint64_t BytesLeft(const BoundedFile* file);

// directory + separator + name, with "\" read as "/".
std::string JoinPath(const char* directory, const char* name);
