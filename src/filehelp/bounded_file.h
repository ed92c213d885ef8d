// Read-only files whose every read is checked against the bytes present: the fabricator file's
// readers (program and stock libraries) use it so that no count or offset from the file runs past it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/types.h"

struct BoundedFile {
  HANDLE handle;  // the layer's file handle
  std::uint64_t size;      // bytes in the file when it was opened
  std::uint64_t position;  // 64-bit: sums of counts from the file cannot wrap
};

// Opens an existing file for reading, shared for reading; null when it does not open (the
// layer reads "\" as "/" and finds a name that differs only in case).
BoundedFile* OpenFileForReading(const char* path);
void CloseBoundedFile(BoundedFile* file);  // null is a no-op

// Reads exactly n bytes at the position and moves past them; false (position unchanged) when
// fewer are present or the read fails.
bool ReadExactly(BoundedFile* file, void* out, std::uint64_t n);
// Moves to an absolute position or skips n bytes; false (position unchanged) beyond the end.
bool SeekTo(BoundedFile* file, std::uint64_t position);
bool SkipBytes(BoundedFile* file, std::uint64_t n);
std::uint64_t BytesLeft(const BoundedFile* file);

// directory + "/" + name ("\" read as "/").
std::string JoinPath(const char* directory, const char* name);
