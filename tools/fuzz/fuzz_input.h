// What every fuzz target does with one input before reading it: the bytes written to the target's
// file, and message boxes that answer at once with their log cleared.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/msgbox.h"

// False when the file cannot be made (the input is then skipped).
inline bool WriteFuzzInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  return true;
}

// The boxes answer at once; their log would grow with every input.
inline void QuietMessageBoxes() {
  ResetMessageBoxesForTest();
  SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
}
