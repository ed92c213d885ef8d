// What every fuzz target does with one input before reading it: a folder of its own for the
// input's file and the settings (removed when the fuzzer ends), the bytes written to a file, and
// message boxes that answer at once with their log cleared.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/msgbox.h"
#include "platform/ui_test_hooks.h"
#include "platform/settings_files.h"
#include "temp_directory.h"

// The target's folder, removed with its contents when the process exits; in memory when the system
// has /dev/shm, since the settings store flushes every write to disk.
inline const std::string& FuzzDirectory() {
  return ProcessTempDirectory("varenlok-fuzz", access("/dev/shm", W_OK) == 0 ? "/dev/shm" : nullptr);
}

// The settings of the run live in the target's folder too.
inline void UseFuzzSettings() { SetSettingsDirectory(FuzzDirectory().c_str()); }

// False when the file cannot be made (the input is then skipped).
inline bool WriteFuzzInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  bool ok = std::fwrite(data, 1, size, out) == size;
  return std::fclose(out) == 0 && ok;
}

// The boxes answer at once and modal dialogs are cancelled (no one is there to answer them);
// their logs would grow with every input.
inline void QuietMessageBoxes() {
  ResetMessageBoxesForTest();
  SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
  ResetDialogsForTest();
  ScriptDialogButtons({});
}
