// The table of a second copy of the settings store code, loaded as a library by the tests.
// It stands for a stock library, which compiles the store code in.
#pragma once
#include <cstdint>

struct SettingsCopyApi {
  int (*chooseSettingsStore)();
  int (*setSettingsRoot)(int machine);
  std::uint32_t (*getStrSettingByName)(std::uint32_t, const char*, const char*, char*, std::uint32_t, int);
  int (*putStrSettingByName)(std::uint32_t, const char*, const char*);
  std::int32_t (*getIntSetting)(std::uint32_t, std::uint32_t, std::int32_t, int);
};
