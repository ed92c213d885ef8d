// A settings store in a temporary directory for one test, as the registry or the INI store,
// with every settings module back at its state before loading.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/msgbox.h"
#include "platform/settings_files.h"
#include "settings/colors.h"
#include "settings/directories.h"
#include "settings/display.h"
#include "settings/dxf_options.h"
#include "settings/environment.h"
#include "settings/settings_links.h"
#include "settings/settings_reset.h"
#include "settings/store.h"

enum class StoreKind { Registry, Ini };

inline const char* StoreName(const ::testing::TestParamInfo<StoreKind>& info) {
  return info.param == StoreKind::Registry ? "Registry" : "Ini";
}

// Where the test stores live: in memory when the system has /dev/shm, since every write of the
// store flushes its file to disk and some of these tests make thousands of writes.
inline std::filesystem::path TestStoreRoot() {
  std::error_code ec;
  if (std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

class SettingsStoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    std::string pattern = (TestStoreRoot() / "vl-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    SetSettingsDirectory(dir_.c_str());
    ResetSettingsForTest();
    if (GetParam() == StoreKind::Ini) setenv("VARENLOK_SETTINGS", "ini", 1);
    registry_ = ChooseSettingsStore();
    unsetenv("VARENLOK_SETTINGS");
  }
  void TearDown() override {
    ResetSettingsForTest();
    SetSettingsDirectory(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool Ini() const { return GetParam() == StoreKind::Ini; }
  std::string StoreFile() const { return dir_ + (Ini() ? "/VARENLOK.INI" : "/user.reg"); }
  std::string StoreText() const {
    std::ifstream in(StoreFile(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void WriteFile(const std::string& name, const std::string& text) const {
    std::ofstream out(dir_ + "/" + name, std::ios::binary | std::ios::trunc);
    out << text;
  }
  // A string setting as stored, without write-default; "<missing>" when there is none.
  static std::string Stored(std::uint32_t section, std::uint32_t key) {
    char buffer[300] = "<missing>";
    GetStrSetting(section, key, "", buffer, sizeof buffer, 0);
    return buffer;
  }
  std::string dir_;
  int registry_ = -1;
};
