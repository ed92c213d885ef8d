// The platform the settings code asks about, and the configuration directory it keeps the INI in.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/error.h"
#include "platform/sysinfo.h"

namespace {

TEST(SystemInfo, ThePlatformIsNotWin32sSoTheRegistryIsChosen) {
  OSVERSIONINFO info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionEx(&info));
  EXPECT_NE(info.dwPlatformId, VER_PLATFORM_WIN32s);
  OSVERSIONINFO wrong{};
  wrong.dwOSVersionInfoSize = 12;
  EXPECT_FALSE(GetVersionEx(&wrong));
  EXPECT_EQ(wrong.dwPlatformId, 0u);
}

TEST(SystemInfo, WindowsDirectoryIsTheConfigurationDirectory) {
  char tmpl[] = "/tmp/vl_cfg_XXXXXX";
  std::string root = mkdtemp(tmpl);
  const char* old = std::getenv("XDG_CONFIG_HOME");
  std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  char buf[256];
  UINT n = GetWindowsDirectory(buf, sizeof buf);
  std::string expected = root + "/varenlok";
  EXPECT_EQ(n, expected.size());
  EXPECT_EQ(std::string(buf), expected);
  struct stat st {};
  EXPECT_EQ(stat(expected.c_str(), &st), 0);  // created, so the INI file can be written at once
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  char small[8] = "keep";
  EXPECT_EQ(GetWindowsDirectory(small, sizeof small), expected.size() + 1);  // the size it needs
  EXPECT_STREQ(small, "keep");
  if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
  std::system(("rm -rf " + root).c_str());
}

}  // namespace

namespace {

TEST(SystemInfo, DirectoriesComeInTheProgramsBytes) {
  setenv("VARENLOK_PROGDIR", "/tmp/J\xC3\xB6rg", 1);  // "Jörg" as the system spells it
  EXPECT_EQ(GetProgramFilePath(), "/tmp/J\xF6rg/test_platform");
  unsetenv("VARENLOK_PROGDIR");
}

}  // namespace
