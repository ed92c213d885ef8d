// Two copies of the settings store code in one process, as the program and a stock library have:
// each sees the other's writes at its next read, and interleaved writes lose nothing.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/profile.h"
#include "platform/registry.h"
#include "store_copy/store_copy_api.h"
#include "store_test_dir.h"

namespace {

// Loads a second build of the settings store with dlopen and drives it side by side with the copy
// linked into the test program, both pointed at one temporary directory. The fixture fetches a
// table of function pointers from the library, and the tests alternate calls between that table
// and the ordinary functions. The copies share no state in memory, so a value written by one has
// to reach the other through the directory. A registry handle belongs to the copy that opened it
// and is used and closed through that copy's functions.
const char* kSheet = "SOFTWARE\\Varenlok\\Varenlok\\2.0\\sheet";

class StoreCopiesTest : public SettingsDirTest {
 protected:
  void SetUp() override {
    SettingsDirTest::SetUp();
    // RTLD_LOCAL keeps the library's symbols out of later lookups, and RTLD_NOW makes an
    // unresolved function fail here instead of at its first call.
    library_ = dlopen(VL_STORE_COPY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << dlerror();
    auto entry = reinterpret_cast<const StoreCopyApi* (*)()>(dlsym(library_, "VlStoreCopyApi"));
    ASSERT_NE(entry, nullptr);
    copy_ = entry();
    // The base SetUp set the directory only for the linked copy; the library keeps its own setting
    // and must be given the same path.
    copy_->setSettingsDirectory(dir_.c_str());
  }
  void TearDown() override {
    // TearDown runs even when an ASSERT stopped SetUp, so the handle may still be null.
    if (library_) dlclose(library_);
    SettingsDirTest::TearDown();
  }
  // The query function is a parameter so that one helper reads through either copy. A failed query
  // gives "<missing>", which keeps it distinct from an empty value.
  static std::string ReadString(LSTATUS (*query)(HKEY, const char*, DWORD*, DWORD*, BYTE*, DWORD*), HKEY key,
                                const char* name) {
    char buffer[128] = "";
    DWORD size = sizeof buffer;
    DWORD type = 0;
    if (query(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS) return "<missing>";
    return buffer;
  }
  static void WriteString(LSTATUS (*set)(HKEY, const char*, DWORD, DWORD, const BYTE*, DWORD), HKEY key,
                          const char* name, const char* text) {
    // The size counts the terminating NUL: "Ferritic" is stored as 9 bytes.
    ASSERT_EQ(set(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(strlen(text) + 1)),
              ERROR_SUCCESS);
  }
  void* library_ = nullptr;
  const StoreCopyApi* copy_ = nullptr;
};

TEST_F(StoreCopiesTest, TheLibraryCarriesItsOwnCodeAndState) {
  EXPECT_NE(reinterpret_cast<void*>(copy_->regSetValueEx), reinterpret_cast<void*>(&RegSetValueEx));
  // Pointing the copy elsewhere does not move the layer's store: the state is the copy's own.
  std::string elsewhere = dir_ + "/elsewhere";
  std::filesystem::create_directory(elsewhere);
  copy_->setSettingsDirectory(elsewhere.c_str());
  ASSERT_TRUE(copy_->writePrivateProfileString("sheet", "Material", "430", "VARENLOK.INI"));
  EXPECT_TRUE(std::filesystem::exists(elsewhere + "/VARENLOK.INI"));
  EXPECT_FALSE(std::filesystem::exists(File("VARENLOK.INI")));
}

TEST_F(StoreCopiesTest, RegistryWritesOfEitherCopyAreSeenAtOnce) {
  HKEY mine = nullptr, theirs = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kSheet, 0, "REG_SZ", 0, KEY_ALL_ACCESS, nullptr, &mine, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(copy_->regCreateKeyEx(HKEY_CURRENT_USER, kSheet, 0, "REG_SZ", 0, KEY_ALL_ACCESS, nullptr, &theirs,
                                  nullptr),
            ERROR_SUCCESS);

  WriteString(copy_->regSetValueEx, theirs, "Material", "Ferritic");
  EXPECT_EQ(ReadString(RegQueryValueEx, mine, "Material"), "Ferritic");
  WriteString(RegSetValueEx, mine, "Material", "Austenitic");
  EXPECT_EQ(ReadString(copy_->regQueryValueEx, theirs, "Material"), "Austenitic");

  // Interleaved writes through both handles: each write keeps the other's values.
  WriteString(RegSetValueEx, mine, "Properties", "58 32");
  WriteString(copy_->regSetValueEx, theirs, "Size ", "48 x 96");
  WriteString(RegSetValueEx, mine, "Thickness", "0.06");
  for (auto query : {RegQueryValueEx, copy_->regQueryValueEx}) {
    // A handle is valid only with its own copy, so the function being tried selects the handle.
    HKEY key = query == RegQueryValueEx ? mine : theirs;
    EXPECT_EQ(ReadString(query, key, "Material"), "Austenitic");
    EXPECT_EQ(ReadString(query, key, "Properties"), "58 32");
    EXPECT_EQ(ReadString(query, key, "size "), "48 x 96");
    EXPECT_EQ(ReadString(query, key, "Thickness"), "0.06");
  }
  RegCloseKey(mine);
  copy_->regCloseKey(theirs);
}

TEST_F(StoreCopiesTest, IniWritesOfEitherCopyAreSeenAtOnce) {
  char buffer[64];
  ASSERT_TRUE(copy_->writePrivateProfileString("plate", "Material", "A36", "VARENLOK.INI"));
  ASSERT_EQ(GetPrivateProfileString("plate", "Material", "", buffer, sizeof buffer, "VARENLOK.INI"), 3u);
  EXPECT_STREQ(buffer, "A36");
  ASSERT_TRUE(WritePrivateProfileString("plate", "Size", "96 x 48", "VARENLOK.INI"));
  ASSERT_TRUE(copy_->writePrivateProfileString("plate", "Material", "A572", "VARENLOK.INI"));
  // Size came from the program and the copy wrote Material afterwards; finding all 7 characters
  // shows that the later write kept the other key.
  ASSERT_EQ(copy_->getPrivateProfileString("plate", "Size", "", buffer, sizeof buffer, "VARENLOK.INI"), 7u);
  EXPECT_STREQ(buffer, "96 x 48");
  ASSERT_EQ(GetPrivateProfileString("plate", "Material", "", buffer, sizeof buffer, "VARENLOK.INI"), 4u);
  EXPECT_STREQ(buffer, "A572");
}

}  // namespace
