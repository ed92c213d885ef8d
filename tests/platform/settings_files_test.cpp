// How a settings file is replaced and how its parsed copy is kept: the old file's mode (or the
// umask's for a first file), stale temporaries of ours removed and nobody else's, and the copy
// kept only while the file is unchanged, whoever changed it.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/profile.h"
#include "platform/registry.h"
#include "store_test_dir.h"

namespace {

// Calls the file replacement directly, and the profile and registry stores on top of it, and looks
// at the files left in the settings directory. Small helpers turn a read into a string, with
// "<missing>" for a value that is not found, so that stored and absent values compare in one way.
// Several tests change a file outside the stores between two reads, to show that the second read
// notices.
const char* kDisplay = "SOFTWARE\\Varenlok\\Varenlok\\2.0\\display";

class SettingsFilesTest : public SettingsDirTest {
 protected:
  // The mask keeps the permission bits with set-id and sticky and drops the file type, so the
  // result compares with plain octal modes.
  static mode_t Mode(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
  }
  // The callback receives the file's bytes by reference and overwrites them whole. Returning true
  // lets the replacement go ahead.
  static bool Replace(const std::string& path, const std::string& bytes) {
    return ReplaceSettingsFile(path, [&](std::string& b) {
      b = bytes;
      return true;
    });
  }
  static std::string Ini(const char* key) {
    char buffer[64];
    GetPrivateProfileString("display", key, "<missing>", buffer, sizeof buffer, "VARENLOK.INI");
    return buffer;
  }
  // Any failure reads as "<missing>", not just an absent value. On success the result ends at the
  // first NUL.
  static std::string Reg(HKEY key, const char* name) {
    char buffer[64] = "";
    DWORD size = sizeof buffer;
    if (RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
      return "<missing>";
    return buffer;
  }
};

TEST_F(SettingsFilesTest, AReplacementKeepsTheOldModeAndAFirstFileTakesTheUmask) {
  // A new file is made with 0666 less the umask: 0666 without 027 is 0640.
  mode_t old = umask(027);
  ASSERT_TRUE(Replace(File("user.reg"), "first\n"));
  EXPECT_EQ(Mode(File("user.reg")), 0640u);
  ASSERT_EQ(chmod(File("user.reg").c_str(), 0600), 0);
  // With a umask of 0 a file treated as new would get 0666. Seeing 0600 afterwards proves that the
  // mode came from the file being replaced.
  umask(0);
  ASSERT_TRUE(Replace(File("user.reg"), "second\n"));
  EXPECT_EQ(Mode(File("user.reg")), 0600u);
  // The umask belongs to the process, so it is put back for the tests that follow.
  umask(old);
  EXPECT_EQ(ReadText("user.reg"), "second\n");
}

TEST_F(SettingsFilesTest, AWriteRemovesStaleTemporariesOfOursAndNothingElse) {
  // A leftover is recognised by the written file's own name, the fixed middle part and exactly six
  // characters. The other names each miss one of these; "notours", for example, has seven
  // characters.
  WriteText("user.reg.varenlok-new-Ab12Z9", "left by a writer that was killed");
  WriteText("VARENLOK.INI.varenlok-new-q1w2e3", "another file's, also ours");
  WriteText("user.reg.backup", "the user's");
  WriteText("user.reg.varenlok-new-notours", "not mkstemp's six characters");
  ASSERT_TRUE(Replace(File("user.reg"), "x\n"));
  EXPECT_FALSE(std::filesystem::exists(File("user.reg.varenlok-new-Ab12Z9")));
  EXPECT_TRUE(std::filesystem::exists(File("VARENLOK.INI.varenlok-new-q1w2e3"))) << "only the written file's";
  EXPECT_TRUE(std::filesystem::exists(File("user.reg.backup")));
  EXPECT_TRUE(std::filesystem::exists(File("user.reg.varenlok-new-notours")));
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 5) << "the store file, its lock and the three that are not its temporaries";
}

TEST_F(SettingsFilesTest, EveryReplacementHasANewStamp) {
  SettingsFileStamp a, b, c;
  // Asking about a file that is not there succeeds and says so in the stamp; absence is not an
  // error.
  ASSERT_TRUE(StatSettingsFile(File("user.reg"), &a));
  EXPECT_FALSE(a.exists);
  for (SettingsFileStamp* s : {&b, &c}) {
    // Both rounds write the same bytes, so neither size nor content can tell them apart and the
    // stamp has to.
    ASSERT_TRUE(ReplaceSettingsFile(File("user.reg"), [](std::string& bytes) {
      bytes = "same size\n";
      return true;
    }, s));
  }
  SettingsFileStamp now;
  ASSERT_TRUE(StatSettingsFile(File("user.reg"), &now));
  // The stamp handed back by the replacement equals a fresh look at the file, so a writer can keep
  // its parsed copy without reading again.
  EXPECT_EQ(now, c);
  EXPECT_NE(b, c);
  // The time must move forward strictly, even for two writes in quick succession.
  EXPECT_LT(b.modifiedNs, c.modifiedNs);
}

TEST_F(SettingsFilesTest, AFileChangedBehindTheStoresBackIsReadAgain) {
  // Hand edits in place, of the same size and at once, as an editor might make them.
  WriteText("VARENLOK.INI", "[display]\nGrid=1\n");
  EXPECT_EQ(Ini("grid"), "1");
  // The text has the same length as before, so a check of the size alone would miss the change.
  WriteText("VARENLOK.INI", "[display]\nGrid=2\n");
  EXPECT_EQ(Ini("grid"), "2");
  WriteText("user.reg", "[SOFTWARE\\Varenlok\\Varenlok\\2.0\\display]\n\"Units\"=\"a\"\n");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kDisplay, 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(Reg(key, "units"), "a");
  WriteText("user.reg", "[SOFTWARE\\Varenlok\\Varenlok\\2.0\\display]\n\"Units\"=\"b\"\n");
  EXPECT_EQ(Reg(key, "UNITS"), "b");
  std::filesystem::remove(File("user.reg"));
  // The handle outlives the file: reading through it reports a missing value, while a new open
  // below reports a missing key.
  EXPECT_EQ(Reg(key, "Units"), "<missing>");
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kDisplay, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(SettingsFilesTest, ADefaultIsWrittenOnlyWhereTheValueReadsAsMissing) {
  // As an integer, -1 and an empty text count as missing, but "abc" is kept although it is not a
  // number.
  WriteText("VARENLOK.INI", "[display]\nStored=5\nMinus=-1\nEmpty=\nText=abc\n");
  struct Case {
    const char* key;
    BOOL integer;
    const char* after;
  } cases[] = {
      {"Stored", TRUE, "5"}, {"Minus", TRUE, "9"}, {"Empty", TRUE, "9"}, {"Text", TRUE, "abc"},
      {"Absent", TRUE, "9"}, {"Minus", FALSE, "9"}, {"Empty", FALSE, "9"}, {"Text", FALSE, "abc"},
  };
  // The rows run in order on one file, so a later row sees what an earlier one wrote: Minus turns
  // from -1 to 9 in the second row and is still 9 in the sixth.
  for (const Case& c : cases) {
    EXPECT_TRUE(WritePrivateProfileDefault("display", c.key, "9", c.integer, "VARENLOK.INI")) << c.key;
    EXPECT_EQ(Ini(c.key), c.after) << c.key << (c.integer ? " as integer" : " as text");
  }

  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kDisplay, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD seven = 7, eight = 8;
  ASSERT_EQ(RegSetValueEx(key, "Dword", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&seven), 4), ERROR_SUCCESS);
  // Only two bytes are stored under the integer type, which makes a value of the right type and
  // the wrong size.
  ASSERT_EQ(RegSetValueEx(key, "Short", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&seven), 2), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(key, "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>("t"), 2), ERROR_SUCCESS);
  // The call reports success whether it wrote the default or kept what was there, so the values
  // have to be read to see which happened.
  for (const char* name : {"Dword", "Short", "Text", "Absent"})
    EXPECT_EQ(RegSetDefaultValue(key, name, REG_DWORD, reinterpret_cast<const BYTE*>(&eight), 4), ERROR_SUCCESS);
  // Gives -1 unless the value has the integer type and exactly four bytes. For an absent value the
  // type stays 0, so that gives -1 too.
  auto dword = [&](const char* name) {
    DWORD v = 0, type = 0, size = sizeof v;
    RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size);
    return type == REG_DWORD && size == 4 ? static_cast<int>(v) : -1;
  };
  EXPECT_EQ(dword("Dword"), 7);  // kept
  EXPECT_EQ(dword("Short"), 8);  // not an integer of the store's kind: replaced
  EXPECT_EQ(dword("Text"), 8);
  EXPECT_EQ(dword("Absent"), 8);
  // Text holds the integer 8 by now. A string default finds a value of another type and replaces
  // it, which is why dword gives -1 for it below.
  EXPECT_EQ(RegSetDefaultValue(key, "Text", REG_SZ, reinterpret_cast<const BYTE*>("u"), 2), ERROR_SUCCESS);
  EXPECT_EQ(RegSetDefaultValue(key, "Other", REG_SZ, reinterpret_cast<const BYTE*>("u"), 2), ERROR_SUCCESS);
  EXPECT_EQ(dword("Text"), -1);
  EXPECT_EQ(Reg(key, "Other"), "u");
  ASSERT_EQ(RegSetValueEx(key, "Other", 0, REG_SZ, reinterpret_cast<const BYTE*>("v"), 2), ERROR_SUCCESS);
  // Other already holds a string, so the default "w" is not written and "v" stays.
  EXPECT_EQ(RegSetDefaultValue(key, "Other", REG_SZ, reinterpret_cast<const BYTE*>("w"), 2), ERROR_SUCCESS);
  EXPECT_EQ(Reg(key, "Other"), "v");
  RegCloseKey(key);
}

}  // namespace
