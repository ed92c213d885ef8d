// Two copies of the settings store code in one process (the program's and a stock library's): each
// keeps its own root, and each sees the other's writes at its next read.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

#include "settings_fixture.h"
#include "store_copy/settings_copy_api.h"

namespace {

// Loads a shared library with its own copy of the store code and lets it and the test program work
// on the same store. SetUp prepares the store through the base class, loads the library and has
// the copy choose the same kind of store. The tests then write through one side and read through
// the other, calling the copy only through the table of function pointers in copy_.
class SettingsCopyTest : public SettingsStoreTest {
 protected:
  void SetUp() override {
    SettingsStoreTest::SetUp();
    // RTLD_LOCAL keeps the library's symbols out of the lookup for libraries loaded later, which
    // suits two copies that define the same names.
    library_ = dlopen(VL_SETTINGS_COPY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << dlerror();
    auto entry = reinterpret_cast<const SettingsCopyApi* (*)()>(dlsym(library_, "VlSettingsCopyApi"));
    ASSERT_NE(entry, nullptr);
    copy_ = entry();
    // The base SetUp has already removed the variable, so it is set again while the copy makes its
    // own choice.
    if (Ini()) setenv("VARENLOK_SETTINGS", "ini", 1);
    copy_->chooseSettingsStore();
    unsetenv("VARENLOK_SETTINGS");
  }
  void TearDown() override {
    // SetUp may have stopped before the library was loaded, and TearDown still runs then, hence
    // the test for null.
    if (library_) dlclose(library_);
    SettingsStoreTest::TearDown();
  }
  void* library_ = nullptr;
  const SettingsCopyApi* copy_ = nullptr;
};
INSTANTIATE_TEST_SUITE_P(BothStores, SettingsCopyTest, ::testing::Values(StoreKind::Registry, StoreKind::Ini),
                         StoreName);

TEST_P(SettingsCopyTest, EachCopySeesTheOthersWritesAtOnce) {
  // If both names led to the same function, there would be one copy only and the rest of the test
  // would prove nothing.
  EXPECT_NE(reinterpret_cast<void*>(copy_->putStrSettingByName), reinterpret_cast<void*>(&PutStrSettingByName));
  char buffer[64];
  ASSERT_EQ(copy_->putStrSettingByName(kSectionSheet, "Material", "Ferritic Stainless Steel"), 1);
  ASSERT_GT(GetStrSettingByName(kSectionSheet, "Material", "", buffer, sizeof buffer, 0), 0u);
  EXPECT_STREQ(buffer, "Ferritic Stainless Steel");
  ASSERT_EQ(PutStrSettingByName(kSectionSheet, "Material", "Aluminium"), 1);
  // The copy writes another key of the section after the program changed Material. If it wrote
  // back what it knew from its own first write, "Aluminium" would be lost.
  ASSERT_EQ(copy_->putStrSettingByName(kSectionSheet, "Properties", "58 32 25"), 1);
  ASSERT_GT(copy_->getStrSettingByName(kSectionSheet, "Material", "", buffer, sizeof buffer, 0), 0u);
  EXPECT_STREQ(buffer, "Aluminium");
  ASSERT_GT(GetStrSettingByName(kSectionSheet, "Properties", "", buffer, sizeof buffer, 0), 0u);
  EXPECT_STREQ(buffer, "58 32 25");
  // A default written by one copy is the other's value.
  EXPECT_EQ(copy_->getIntSetting(kSectionDisplay, 1603, 0, 1), 0);
  // Asks with a default of 1, so the 0 can only be the default that the copy stored.
  EXPECT_EQ(GetIntSetting(kSectionDisplay, 1603, 1, 1), 0);
}

// The INI store has no roots.
class SettingsCopyRootTest : public SettingsCopyTest {};
INSTANTIATE_TEST_SUITE_P(Registry, SettingsCopyRootTest, ::testing::Values(StoreKind::Registry), StoreName);

TEST_P(SettingsCopyRootTest, EachCopyKeepsItsOwnRoot) {
  WriteFile("machine.reg", "[SOFTWARE\\Varenlok\\Varenlok\\2.0\\stock]\n\"Stock1\"=\"/opt/lib/libsheet.so\"\n");
  copy_->setSettingsRoot(1);
  char buffer[64] = "";
  EXPECT_GT(copy_->getStrSettingByName(kSectionStock, "Stock1", "", buffer, sizeof buffer, 0), 0u);
  EXPECT_EQ(GetStrSettingByName(kSectionStock, "Stock1", "", buffer, sizeof buffer, 0), 0u);
  EXPECT_EQ(PutStrSettingByName(kSectionSheet, "Material", "430"), 1);  // the program still writes
  // While the copy's root is 1 its writes are refused, but the program's write just above
  // succeeds, so the root is not shared.
  EXPECT_EQ(copy_->putStrSettingByName(kSectionSheet, "Material", "304"), 0);
  copy_->setSettingsRoot(0);
}

}  // namespace
