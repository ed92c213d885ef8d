// The machine settings the build writes beside the program: the store's machine root lists the
// sheet library as Stock1 and the plate library as Stock2, both files that exist.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "settings/store.h"

namespace {

constexpr std::uint32_t kSectionStock = 1400;  // "stock"

std::string Listed(const char* key) {
  char buffer[260] = "";
  GetStrSettingByName(kSectionStock, key, "", buffer, sizeof buffer, 0);
  return buffer;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TEST(MachineSettings, TheBuildListsBothStockLibraries) {
  setenv("VARENLOK_PROGDIR", VL_BINARY_DIR "/bin", 1);
  ResetSettingsStoreForTest();
  ASSERT_EQ(ChooseSettingsStore(), 1);
  SetSettingsRoot(1);
  const std::string sheet = Listed("Stock1"), plate = Listed("Stock2");
  SetSettingsRoot(0);
  ResetSettingsStoreForTest();
  unsetenv("VARENLOK_PROGDIR");
  EXPECT_TRUE(EndsWith(sheet, "/libsheet.so")) << sheet;
  EXPECT_TRUE(EndsWith(plate, "/libplate.so")) << plate;
  EXPECT_TRUE(IsFile(sheet)) << sheet;
  EXPECT_TRUE(IsFile(plate)) << plate;
}

}  // namespace
