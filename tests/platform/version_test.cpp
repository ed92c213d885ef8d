// Version records read as the start-up reads them: the translation, then the product name and
// version under it; the program's from the build, a library's from its own registration.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/library.h"
#include "platform/sysinfo.h"
#include "platform/version.h"

namespace {

// The program's own reading: path, block, translation, then two strings.
struct Read {
  // Set only once the translation has been read. A product string that can't be found leaves its
  // field empty without clearing this.
  bool ok = false;
  std::string name, version;
};
Read ReadVersion(const char* path) {
  Read r;
  // A nonzero start value lets the check below prove that the call writes the handle.
  DWORD handle = 99;
  DWORD size = GetFileVersionInfoSize(path, &handle);
  EXPECT_EQ(handle, 0u);
  if (size == 0) return r;
  std::vector<char> block(size);
  if (!GetFileVersionInfo(path, handle, size, block.data())) return r;
  void* p = nullptr;
  UINT len = 0;
  // A translation is two 16-bit words, so fewer than 4 bytes can't hold one.
  if (!VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &p, &len) || len < 4) return r;
  DWORD translation;
  std::memcpy(&translation, p, 4);
  char key[64];
  // The language is the low word and the code page the high one: 0x04E40409 becomes "040904e4".
  // This key uses lower-case hex digits and the next one upper-case, so both reads succeed only if
  // the lookup ignores case.
  std::snprintf(key, sizeof key, "\\StringFileInfo\\%04x%04x\\ProductName", translation & 0xFFFF, translation >> 16);
  // The length includes the terminating NUL, so "Varenlok" arrives as 9 and 8 characters are kept.
  if (VerQueryValue(block.data(), key, &p, &len)) r.name.assign(static_cast<char*>(p), len - 1);
  std::snprintf(key, sizeof key, "\\StringFileInfo\\%04X%04X\\ProductVersion", translation & 0xFFFF, translation >> 16);
  if (VerQueryValue(block.data(), key, &p, &len)) r.version.assign(static_cast<char*>(p), len - 1);
  r.ok = true;
  return r;
}

TEST(VersionInfo, TheProgramIsVarenlokAtTheBuildsVersion) {
  char path[128];
  ASSERT_GT(GetModuleFileName(nullptr, path, sizeof path), 0u);
  Read r = ReadVersion(path);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.name, "Varenlok");
  EXPECT_LE(r.name.size(), 9u);  // the start-up keeps at most 9 characters
  EXPECT_EQ(r.version, VL_PROJECT_VERSION);

  // Eight bytes can't hold the record, and the call has to refuse instead of filling in a part.
  std::vector<char> small(8);
  EXPECT_FALSE(GetFileVersionInfo(path, 0, 8, small.data()));
  DWORD size = GetFileVersionInfoSize(path, nullptr);
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfo(path, 0, size, block.data()));
  void* p = nullptr;
  UINT len = 0;
  DWORD translation;
  ASSERT_TRUE(VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &p, &len));
  std::memcpy(&translation, p, 4);
  EXPECT_EQ(translation, 0x04E40409u);  // US English, code page 1252
  // The first key names a language the record doesn't have, the second a string missing from the
  // right table; both must fail.
  EXPECT_FALSE(VerQueryValue(block.data(), "\\StringFileInfo\\040704e4\\ProductName", &p, &len));
  EXPECT_FALSE(VerQueryValue(block.data(), "\\StringFileInfo\\040904e4\\Comments", &p, &len));
}

TEST(VersionInfo, FollowsTheProgramDirectoryOverride) {
  // The trailing slash checks that joining the directory and the file name doesn't double the
  // separator.
  setenv("VARENLOK_PROGDIR", "/tmp/vl_progdir/", 1);
  char path[128];
  ASSERT_GT(GetModuleFileName(nullptr, path, sizeof path), 0u);
  EXPECT_STREQ(path, "/tmp/vl_progdir/test_platform");
  EXPECT_EQ(ReadVersion(path).name, "Varenlok");
  unsetenv("VARENLOK_PROGDIR");
  char real[128];
  GetModuleFileName(nullptr, real, sizeof real);
  EXPECT_STRNE(real, path);
  EXPECT_FALSE(ReadVersion(path).ok);  // that file is not the program any more
}

TEST(VersionInfo, ALibrarysOwnRecordWhileItIsLoaded) {
  // Loading runs the library's DllMain, which registers its version record. The record is then
  // found by path and is gone after FreeLibrary.
  HMODULE h = LoadLibrary(VL_TESTLIB_PATH);
  ASSERT_NE(h, nullptr);
  Read r = ReadVersion(VL_TESTLIB_PATH);
  EXPECT_EQ(r.name, "TESTLIB");
  EXPECT_EQ(r.version, "1.2");
  FreeLibrary(h);
  EXPECT_FALSE(ReadVersion(VL_TESTLIB_PATH).ok);
  EXPECT_FALSE(ReadVersion("/nonexistent/file").ok);
}

TEST(VersionInfo, AShortBufferForTheProgramPathFailsRatherThanCut) {
  // The buffer starts filled so that the empty string afterwards shows the failing call wrote a
  // terminator.
  char path[4] = "xyz";
  EXPECT_EQ(GetModuleFileName(nullptr, path, sizeof path), 0u);
  EXPECT_STREQ(path, "");
}

}  // namespace
