// The reports' fixture: settings in a temporary directory, the default shop chosen with a fixed
// file time, report files written into a directory of the test's own, the frame's state pinned
// (saved part, its file time, the stock pane), and parts read and rebuilt as the program does.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/doc_header.h"
#include "document/fab_validate.h"
#include "document/fabricator.h"
#include "document/operation_list.h"
#include "document/opsfile.h"
#include "document/placement.h"
#include "document/rebuild.h"
#include "document/tool_list.h"
#include "clear_document.h"
#include "fixture_support.h"
#include "frame/reports.h"
#include "model/mass.h"
#include "model/part_model.h"
#include "platform/msgbox.h"
#include "platform/settings_files.h"
#include "settings/directories.h"
#include "settings/environment.h"
#include "settings/store.h"

namespace reporttest {

// 2026-03-14 09:26:00 UTC, the part's file time; 2026-01-02 08:30:00 UTC, the shop's.
inline constexpr std::int64_t kPartTime = 1773480360;
inline constexpr std::int64_t kShopTime = 1767342600;

inline std::string gStockPane;

inline std::string ReadText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline std::string GoldenPath(const std::string& name) { return std::string(VL_TEST_DATA_DIR) + "/golden/" + name; }

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSettingsDirectory(fixtures::TempDirectory().c_str());
    ResetSettingsStoreForTest();
    ResetMessages();
    ResetFabricatorState();
    ResetEnvironmentForTest();
    ResetReportState();
    reportDir_ = fixtures::TempPath("progdir");
    ::mkdir(reportDir_.c_str(), 0777);
    setenv("VARENLOK_PROGDIR", reportDir_.c_str(), 1);
    gStockPane.clear();
    gReportLinks = {};
    gReportLinks.documentSaved = [] { return 1; };
    gReportLinks.documentFileTime = [](FILETIME* out) { *out = FileTimeFromUnix(kPartTime, 0); };
    gReportLinks.stockPaneText = [] { return gStockPane.c_str(); };
    ClearDocument();
  }
  void TearDown() override {
    ClearDocument();
    gReportLinks = {};
    ResetReportState();
    unsetenv("VARENLOK_PROGDIR");
    ResetFabricatorState();
    ResetMessageBoxesForTest();
    ResetSettingsStoreForTest();
    ResetDirectoriesForTest();
    ResetEnvironmentForTest();
    SetSettingsDirectory(nullptr);
  }

  // The log emptied; every message box answers its default at once.
  static void ResetMessages() {
    ResetMessageBoxesForTest();
    SetMessageBoxHook([](const MessageBoxCall&, void*) { return IDOK; }, nullptr);
  }
  // The texts of the message boxes shown (beeps left out).
  static std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const MessageBoxRecord& r : MessageBoxLog())
      if (!r.beep) texts.push_back(r.text);
    return texts;
  }

  // The part emptied, with its model, mass, tool labels and filters.
  static void ClearDocument() {
    ClearDocumentForTest();
    ToolListStateReset();
    FreeModel();
    MassStateReset();
    RebuildStateReset();
  }

  // The shipped default shop, copied so that its file time can be pinned, chosen as the Vendor.
  void UseDefaultShop() {
    const std::string shop = fixtures::TempPath("default-shop.fab");
    {
      std::ifstream in(std::string(VL_BINARY_DIR) + "/bin/data/default-shop.fab", std::ios::binary);
      std::ofstream out(shop, std::ios::binary | std::ios::trunc);
      out << in.rdbuf();
    }
    utimbuf times = {kShopTime, kShopTime};
    ASSERT_EQ(::utime(shop.c_str(), &times), 0);
    PutStrSetting(kSectionDirectories, kKeyFabricator, fixtures::TempDirectory().c_str());
    LoadDirectories();
    std::string vendor = "Varenlok Sample Sheet Metal";
    vendor.resize(32, ' ');
    PutStrSetting(kSectionVendors, 1505, (vendor + "default-shop.fab").c_str());
    ReadVendorSetting();
    ASSERT_EQ(LoadFabricator(), 1);
  }

  // A part file read, checked against the shop and rebuilt, as opening it in the program does.
  static void OpenPart(const std::string& path) {
    ClearDocument();
    ASSERT_EQ(ReadOperationsFile(path.c_str()), 1) << path;
    EXPECT_EQ(ValidateLoadedPart(), 0);
    ASSERT_EQ(RebuildModel(0, 1, 1), 1);
    UpdateModelBox();
  }

  std::string ReportFile(const char* name) const { return ReadText(reportDir_ + "/" + name); }

  std::string reportDir_;
};

}  // namespace reporttest
