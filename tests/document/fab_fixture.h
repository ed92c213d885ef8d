// Shared by the file readers' tests: settings in a temporary directory, message boxes answered
// and logged, and fabricator files written by tools/fabwrite and chosen through the settings.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "document/fabricator.h"
#include "settings/directories.h"
#include "settings/store.h"
#include "fixture_support.h"
#include "kernel/alloc.h"
#include "platform/msgbox.h"
#include "platform/settings_files.h"

namespace fabtest {

inline std::string WriteShop(const std::string& text, const std::string& name, std::string* printed = nullptr) {
  return fixtures::Write("fabwrite", text, name, "--print-offsets", printed);
}

inline std::string DefaultShopText() {
  std::ifstream f(std::string(VL_SOURCE_DIR) + "/data/default-shop.txt");
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The number printed after `key` by fabwrite --print-offsets.
inline std::uint32_t PrintedValue(const std::string& printed, const std::string& key) {
  std::size_t at = printed.find(key + " ");
  if (at == std::string::npos) return 0xFFFFFFFFu;
  return static_cast<std::uint32_t>(std::strtoul(printed.c_str() + at + key.size() + 1, nullptr, 10));
}

class FabricatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSettingsDirectory(fixtures::TempDirectory().c_str());
    ResetSettingsStoreForTest();
    ResetMessageBoxesForTest();
    SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);  // the default button
    ResetFabricatorState();
  }
  void TearDown() override {
    ResetFabricatorState();
    ResetMessageBoxesForTest();
    ResetSettingsStoreForTest();
    ResetDirectoriesForTest();
    SetSettingsDirectory(nullptr);
  }
  // The Vendor setting as the fabricator editor stores it: the name in 32 blank-padded
  // characters, then the file name.
  static void SetVendor(const std::string& value) { PutStrSetting(kSectionVendors, 1505, value.c_str()); }
  static void UseFabricator(const std::string& path, const std::string& name = "Test fabricator") {
    std::size_t slash = path.rfind('/');
    PutStrSetting(kSectionDirectories, kKeyFabricator, path.substr(0, slash).c_str());
    LoadDirectories();
    std::string vendor = name;
    vendor.resize(32, ' ');
    SetVendor(vendor + path.substr(slash + 1));
    ReadVendorSetting();
  }
};

}  // namespace fabtest
