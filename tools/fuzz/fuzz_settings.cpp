// libFuzzer target: any bytes as the settings store's files (user.reg, machine.reg, VARENLOK.INI),
// then the store used as the program uses it, in both stores: reads with and without write-default,
// writes, numbered lists, an emptied section. A value written must read back as it was written.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "settings/store.h"

namespace {

constexpr std::uint32_t kGridOn = 1603;    // "Grid On"
constexpr std::uint32_t kSpacing = 1604;   // "Grid Spacing"
constexpr std::uint32_t kUnitsKey = 1801;  // "Units"

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "settings store: %s\n", what);
    std::abort();
  }
}

void UseStore(bool ini) {
  ResetSettingsStoreForTest();
  if (ini) setenv("VARENLOK_SETTINGS", "ini", 1);
  ChooseSettingsStore();
  unsetenv("VARENLOK_SETTINGS");
}

// What the loaders, the recent-file list and the notes do with the store.
void UseAsTheProgramDoes(bool ini, std::uint8_t choice) {
  UseStore(ini);
  char buffer[300];
  GetIntSetting(kSectionDisplay, kGridOn, 1, 0);
  GetIntSetting(kSectionEnvironment, kUnitsKey, 0, 1);
  GetStrSetting(kSectionDisplay, kSpacing, "0.25", buffer, sizeof buffer, 1);
  GetStrSetting(kSectionDisplay, kSpacing, "0.25", buffer, 8, 0);  // cut to a small buffer
  for (int i = 1; i <= 5; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "File%d", i);
    if (GetStrSettingByName(kSectionSessions, key, "", buffer, sizeof buffer, 0) == 0) break;
  }
  // A write of either kind reads back exactly (INI values without blanks around them).
  const std::int32_t number = 1000 + choice;
  if (PutIntSetting(kSectionDisplay, kGridOn, number)) Check(GetIntSetting(kSectionDisplay, kGridOn, 0, 0) == number, "integer");
  char text[32];
  std::snprintf(text, sizeof text, "/parts/p%u.qxo", choice);
  if (PutStrSettingByName(kSectionSessions, "File1", text)) {
    Check(GetStrSettingByName(kSectionSessions, "file1", "", buffer, sizeof buffer, 0) > 0 &&
              std::strcmp(buffer, text) == 0,
          "string");
  }
  if (choice & 1) PutStrSettingByName(kSectionNotes, nullptr, nullptr);
  // A hand-edited INI file may repeat a key, and a deletion takes the first line only.
  if ((choice & 2) && PutStrSettingByName(kSectionSessions, "File1", nullptr) && !ini)
    Check(GetStrSettingByName(kSectionSessions, "File1", "", buffer, sizeof buffer, 0) == 0, "deleted");
  // The stock list under the machine root: read only.
  if (!ini) {
    SetSettingsRoot(1);
    GetStrSettingByName(kSectionStock, "Stock1", "", buffer, sizeof buffer, 0);
    Check(PutStrSettingByName(kSectionStock, "Stock1", "x") == 0, "machine root written");
    SetSettingsRoot(0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = (UseFuzzSettings(), true);
  (void)ready;
  const std::string dir = FuzzDirectory();
  const std::uint8_t choice = size ? data[0] : 0;
  for (const char* name : {"/user.reg", "/machine.reg", "/VARENLOK.INI"})
    if (!WriteFuzzInput(dir + name, data, size)) return 0;
  QuietMessageBoxes();
  UseAsTheProgramDoes(false, choice);
  UseAsTheProgramDoes(true, choice);
  ResetSettingsStoreForTest();
  return 0;
}
