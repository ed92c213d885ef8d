// The stock library finding the fabricator file from the settings, with its own strings naming
// the sections and keys: found, or one warning with the path as far as it was built.
#include <gtest/gtest.h>

#include <string>

#include "fixture_support.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/settings_files.h"
#include "resources/strings.h"
#include "settings/store.h"
#include "filehelp/bounded_file.h"
#include "stockplugin/stock_fields.h"
#include "stockplugin/stock_library.h"
#include "filehelp/stock_section.h"

// Checks how OpenFabricatorForStock turns two settings into an open file. The directory is under
// 23 and 29, and the fabricator's name with its file name is under 25 and 26; joined, they form
// the path. The library's string table, declared here, supplies the section and key names as well
// as the warning, so it has to be registered before a setting is written or read. A failure gives
// null and one warning.
const ResourceString* StockLibraryStrings(std::size_t* count);

namespace {

class StockFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSettingsDirectory(fixtures::TempDirectory().c_str());
    ResetSettingsStoreForTest();
    // The library's table in place of the program's, as its own instance would serve it.
    std::size_t n = 0;
    const ResourceString* table = StockLibraryStrings(&n);
    RegisterModuleStrings(nullptr, table, n);
    SetSettingsModule(nullptr);
    ResetStockLibrary();
    ResetMessageBoxesForTest();
    SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
  }
  void TearDown() override {
    ResetMessageBoxesForTest();
    ResetResourcesForTest();
    ResetSettingsStoreForTest();
    SetSettingsDirectory(nullptr);
  }
  static void Put(std::uint32_t section, std::uint32_t key, const std::string& value) {
    PutStrSetting(section, key, value.c_str());
  }
  // The name is padded to 32 columns because the file name is read from there on.
  static std::string Vendor(const std::string& file) {
    std::string v = "Stock test fabricator";
    v.resize(32, ' ');
    return v + file;
  }
};

TEST_F(StockFileTest, OpensTheFileTheSettingsName) {
  std::string path = fixtures::Write("fabwrite", "fabricator name \"Library shop\"\nstock\n", "library.fab");
  ASSERT_FALSE(path.empty());
  // Splits the path at its last slash, since directory and file name are separate settings.
  std::size_t slash = path.rfind('/');
  Put(23, 29, path.substr(0, slash));
  Put(25, 26, Vendor(path.substr(slash + 1)));
  BoundedFile* f = OpenFabricatorForStock();
  ASSERT_NE(f, nullptr);
  // 32 characters and the terminator.
  char name[33];
  ReadFabricatorName(f, name);
  // The name comes from the file; the setting says "Stock test fabricator".
  EXPECT_STREQ(name, "Library shop");
  // The opened file belongs to the caller, who closes it.
  CloseBoundedFile(f);
  EXPECT_TRUE(MessageBoxLog().empty());
}

TEST_F(StockFileTest, MissingSettingOrFileWarnsWithThePathSoFar) {
  const std::string tail =
      "\n\nPlease choose a Fabricator under \nOptions Fabricators or change the \nFabricator Files directory under "
      "\nOptions Directories.";
  struct Case {
    const char* name;
    std::string dir, vendor, path;
  } cases[] = {
      {"no settings", "", "", ""},
      {"no directory", "", Vendor("shop.fab"), ""},
      {"no vendor", "/nowhere", "", "/nowhere/"},
      {"vendor without a file name", "/nowhere", "Just a name", "/nowhere/"},
      {"file missing", "/nowhere", Vendor("shop.fab"), "/nowhere/shop.fab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettingsStoreForTest();
    // Resetting the store does not delete its file, and values from the row before would otherwise
    // be read again.
    std::remove((fixtures::TempDirectory() + "/user.reg").c_str());
    ResetMessageBoxesForTest();
    SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
    if (!c.dir.empty()) Put(23, 29, c.dir);
    if (!c.vendor.empty()) Put(25, 26, c.vendor);
    EXPECT_EQ(OpenFabricatorForStock(), nullptr);
    ASSERT_EQ(MessageBoxLog().size(), 1u);
    EXPECT_EQ(MessageBoxLog()[0].text, "Cannot find the Fabricator: \n" + c.path + tail);
    EXPECT_EQ(MessageBoxLog()[0].caption, "Warning");
    EXPECT_EQ(MessageBoxLog()[0].type & MB_ICONMASK, MB_ICONWARNING);
  }
}

}  // namespace
