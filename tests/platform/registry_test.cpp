// The registry store: typed values, exact bytes, names without case, the read-only machine root,
// and reads that always see the file as it is now.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/registry.h"
#include "store_test_dir.h"

namespace {

// Drives the store through the Reg calls and checks the outcome by status and returned bytes, and
// in places by the text that ends up in user.reg. The fixture's helpers create a key, write values
// and read them back; a test holds the handle across these steps and closes it itself. Where a
// given starting state matters, the file is written as text before the key is opened. The last
// test does without the fixture, because it checks how the directory is found from the
// environment.
const char* kDisplay = "SOFTWARE\\Varenlok\\Varenlok\\2.0\\display";

class RegistryTest : public SettingsDirTest {
 protected:
  // Opens the key if it already exists, since the disposition is not looked at. The caller owns
  // the handle and must close it. A failed create is recorded but does not stop the test, so the
  // result can then be null.
  HKEY CreateUserKey(const char* path = kDisplay) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, "REG_SZ", REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                             nullptr, &key, &disposition),
              ERROR_SUCCESS);
    return key;
  }
  // The four bytes go in as they lie in memory, low byte first on a little-endian machine. A
  // failed ASSERT in this helper returns from the helper, not from the test that called it.
  void SetDword(HKEY key, const char* name, DWORD v) {
    ASSERT_EQ(RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_SUCCESS);
  }
  // The length passed is exactly bytes.size(), so a terminating NUL is stored only when the caller
  // put one into the string. The tests of odd data depend on that.
  void SetBytes(HKEY key, const char* name, DWORD type, const std::string& bytes) {
    ASSERT_EQ(RegSetValueEx(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                            static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
  }
  // The value's type and bytes, or the status when it could not be read.
  LSTATUS Query(HKEY key, const char* name, DWORD* type, std::string* bytes) {
    // The first call passes no buffer and learns just the size. A missing value returns here and
    // leaves the caller's bytes as they were.
    DWORD size = 0;
    LSTATUS s = RegQueryValueEx(key, name, nullptr, type, nullptr, &size);
    if (s != ERROR_SUCCESS) return s;
    bytes->assign(size, '\0');
    // A separate copy goes in because the call overwrites it. Comparing it with the first size
    // shows that both calls report the same length, zero included.
    DWORD got = size;
    s = RegQueryValueEx(key, name, nullptr, type, reinterpret_cast<BYTE*>(bytes->data()), &got);
    EXPECT_EQ(got, size);
    return s;
  }
};

TEST_F(RegistryTest, KeysAreCreatedOnceAndOpenWithoutRegardToCase) {
  HKEY key = nullptr;
  // Nothing has been created yet. The failed open must also leave the handle null.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kDisplay, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);

  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kDisplay, 0, "REG_DWORD", 0, KEY_WRITE, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  RegCloseKey(key);
  // The class argument differs from the first create, yet the same key is found: the class plays
  // no part in which key is meant.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kDisplay, 0, "REG_SZ", 0, KEY_WRITE, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(key);

  // A key without values is kept in the file, and its parents exist through it.
  EXPECT_NE(ReadText("user.reg").find("[SOFTWARE\\Varenlok\\Varenlok\\2.0\\display]"), std::string::npos);
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software\\VARENLOK\\varenlok\\2.0\\DISPLAY", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  RegCloseKey(key);
  // This parent was never created by a call of its own. It opens because a longer path begins with
  // it, and the rest of that path can then be opened relative to its handle.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Varenlok", 0, KEY_READ, &key), ERROR_SUCCESS);
  HKEY sub = nullptr;
  EXPECT_EQ(RegOpenKeyEx(key, "Varenlok\\2.0\\display", 0, KEY_READ, &sub), ERROR_SUCCESS);
  RegCloseKey(sub);
  RegCloseKey(key);
}

TEST_F(RegistryTest, IntegersAreFourBytesAndMinusOneIsNotMissing) {
  HKEY key = CreateUserKey();
  DWORD type = 0;
  std::string bytes;
  // Absence is told by the status, not by a special number, so that a stored -1 stays
  // distinguishable from a value that is not there.
  EXPECT_EQ(Query(key, "Grid On", &type, &bytes), ERROR_FILE_NOT_FOUND);

  // 0xFFFFFFFF has the same bits as -1 in 32-bit two's complement, so it reads back as -1 below
  // and stands in the file as eight lower-case hex digits.
  SetDword(key, "Grid On", 0xFFFFFFFFu);
  ASSERT_EQ(Query(key, "Grid On", &type, &bytes), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  ASSERT_EQ(bytes.size(), 4u);
  std::int32_t v = 0;
  // Copying avoids reading an integer through a char pointer, which would break the aliasing
  // rules.
  std::memcpy(&v, bytes.data(), 4);
  EXPECT_EQ(v, -1);
  EXPECT_NE(ReadText("user.reg").find("\"Grid On\"=dword:ffffffff"), std::string::npos);

  SetDword(key, "Grid On", 33554431u);  // a palette colour: 0x01FFFFFF
  ASSERT_EQ(Query(key, "grid on", &type, &bytes), ERROR_SUCCESS);
  std::memcpy(&v, bytes.data(), 4);
  EXPECT_EQ(v, 33554431);
  RegCloseKey(key);
}

TEST_F(RegistryTest, StringsKeepTheirExactBytesAndAnEmptyStringIsOneByte) {
  HKEY key = CreateUserKey();
  // Leading and trailing blanks, Windows-1252 superscripts, line breaks, quotes and backslashes.
  const std::string tricky = std::string(" 0.5924 \"a\\b\"\n\xB2\xB3 ") + '\0';
  // The appended NUL is counted in the size, here 17 characters and the NUL, 18 bytes. It must
  // come back on reading although the text in the file does not show it.
  SetBytes(key, "CustomView", REG_SZ, tricky);
  // An empty string is its NUL alone, one byte. A value of no bytes at all is a different thing
  // and is tested with the odd types.
  SetBytes(key, "Empty", REG_SZ, std::string(1, '\0'));
  SetBytes(key, " 1", REG_SZ, std::string("note ") + '\0');

  DWORD type = 0;
  std::string bytes;
  ASSERT_EQ(Query(key, "customview", &type, &bytes), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(bytes, tricky);
  ASSERT_EQ(Query(key, "Empty", &type, &bytes), ERROR_SUCCESS);
  EXPECT_EQ(bytes.size(), 1u);
  ASSERT_EQ(Query(key, " 1", &type, &bytes), ERROR_SUCCESS);
  EXPECT_EQ(bytes, std::string("note ") + '\0');
  // The blank is part of the name: "1" is another value.
  EXPECT_EQ(Query(key, "1", &type, &bytes), ERROR_FILE_NOT_FOUND);

  // The file is plain text: no raw byte from 0x80 up, no raw line break inside a value.
  std::string text = ReadText("user.reg");
  // The loop variable has to be unsigned: where char is signed, a byte such as 0xB2 would be
  // negative and pass the comparison.
  for (unsigned char c : text) EXPECT_LT(c, 0x80);
  // Quotes and backslashes get a backslash, the line break becomes \n, and the high bytes become
  // \xB2 and \xB3. Blanks stay as they are because the quotes mark both ends.
  EXPECT_NE(text.find("\"CustomView\"=\" 0.5924 \\\"a\\\\b\\\"\\n\\xB2\\xB3 \""), std::string::npos) << text;
  RegCloseKey(key);
}

TEST_F(RegistryTest, OtherTypesAndOddBytesRoundTripExactly) {
  HKEY key = CreateUserKey();
  const std::string noNul = "abc";                             // a string without its NUL
  // The explicit length 4 keeps the inner NUL. Built from the literal alone, the string would stop
  // after "a".
  const std::string innerNul = std::string("a\0b\0", 4);       // two strings in one
  const std::string threeBytes = std::string("\x01\x02\x03");  // an integer of the wrong size
  // The store must not tidy up what it is given: no NUL added here, nothing cut at the inner NUL,
  // and no refusal of an integer of three bytes.
  SetBytes(key, "NoNul", REG_SZ, noNul);
  SetBytes(key, "InnerNul", REG_SZ, innerNul);
  SetBytes(key, "Short", REG_DWORD, threeBytes);
  SetBytes(key, "Binary", 3, std::string("\xFF\x00", 2));
  SetBytes(key, "Nothing", REG_SZ, "");
  struct Case {
    const char* name;
    DWORD type;
    std::string bytes;
  } cases[] = {{"NoNul", REG_SZ, noNul},
               {"InnerNul", REG_SZ, innerNul},
               {"Short", REG_DWORD, threeBytes},
               {"Binary", 3, std::string("\xFF\x00", 2)},
               {"Nothing", REG_SZ, ""}};
  // Reading starts after the last write, so a later write that damaged an earlier value would show
  // here.
  for (const Case& c : cases) {
    DWORD type = 0;
    std::string bytes;
    ASSERT_EQ(Query(key, c.name, &type, &bytes), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(bytes, c.bytes) << c.name;
  }
  RegCloseKey(key);
}

TEST_F(RegistryTest, TooSmallABufferIsReportedWithTheSizeNeeded) {
  HKEY key = CreateUserKey();
  // 300 characters and the NUL make 301 bytes, more than the 128 offered below.
  SetBytes(key, "Long", REG_SZ, std::string(300, 'x') + '\0');
  char buffer[128];
  DWORD size = sizeof buffer;
  DWORD type = 0;
  // The size goes in as the room available, 128, and comes out as the room needed, 301. The type
  // is filled in even though the data did not fit, so a caller can allocate and ask again.
  EXPECT_EQ(RegQueryValueEx(key, "Long", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 301u);
  EXPECT_EQ(type, REG_SZ);
  RegCloseKey(key);
}

TEST_F(RegistryTest, ValueNamesKeepTheCaseTheyWereFirstWrittenWith) {
  HKEY key = CreateUserKey();
  SetDword(key, "Grid On", 1);
  // Same value under the rule that names ignore case: the data changes to 0 while the spelling in
  // the file stays. The plain text search for the new spelling shows that no second entry was
  // added.
  SetDword(key, "GRID ON", 0);
  std::string text = ReadText("user.reg");
  EXPECT_NE(text.find("\"Grid On\"=dword:00000000"), std::string::npos) << text;
  EXPECT_EQ(text.find("GRID ON"), std::string::npos);
  RegCloseKey(key);
}

TEST_F(RegistryTest, TheMachineRootIsReadOnly) {
  const std::string machine =
      "[SOFTWARE\\Varenlok\\Varenlok\\2.0\\stock]\n"
      "\"Stock1\"=\"/opt/varenlok/libsheet.so\"\n"
      "\"Stock2\"=\"/opt/varenlok/libplate.so\"\n";
  // The file is written directly, as the calls refuse to write under this root.
  WriteText("machine.reg", machine);
  const char* stock = "SOFTWARE\\Varenlok\\Varenlok\\2.0\\stock";

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, stock, 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD type = 0;
  std::string bytes;
  ASSERT_EQ(Query(key, "stock2", &type, &bytes), ERROR_SUCCESS);
  // The file holds no NUL for this string; the reader supplies it, so the caller gets a terminated
  // string.
  EXPECT_EQ(bytes, std::string("/opt/varenlok/libplate.so") + '\0');
  DWORD v = 7;
  // This handle was opened for reading, which is reason enough to refuse a write. The checks after
  // it therefore ask for write access, create a key and write to the root handle itself.
  EXPECT_EQ(RegSetValueEx(key, "Stock3", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValue(key, "Stock1"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteTree(key, nullptr), ERROR_ACCESS_DENIED);
  RegCloseKey(key);

  HKEY other = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, stock, 0, KEY_WRITE, &other), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Varenlok\\Varenlok\\2.0\\display", 0, "REG_SZ", 0,
                           KEY_ALL_ACCESS, nullptr, &other, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegSetValueEx(HKEY_LOCAL_MACHINE, "x", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4),
            ERROR_ACCESS_DENIED);
  // Neither the refused open nor the refused create may hand out a handle.
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(ReadText("machine.reg"), machine);
  // The two roots are apart: the user root has no stock list.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, stock, 0, KEY_READ, &other), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, AnOpenKeySeesTheFileAsItIsNow) {
  HKEY key = CreateUserKey();
  SetDword(key, "View", 1);
  // Another writer replaces the file behind the open handle.
  WriteText("user.reg", "[SOFTWARE\\Varenlok\\Varenlok\\2.0\\display]\n\"View\"=dword:00000005\n");
  DWORD type = 0;
  std::string bytes;
  // The old value 1 has been read or written through this handle before, so getting 5 shows that
  // no earlier copy is served.
  ASSERT_EQ(Query(key, "View", &type, &bytes), ERROR_SUCCESS);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 5);
  // A value written now keeps the other writer's value too.
  SetDword(key, "Grid On", 0);
  // A write has to start from the file's present content. Starting from what the store knew before
  // the outside change would bring back View=1.
  ASSERT_EQ(Query(key, "View", &type, &bytes), ERROR_SUCCESS);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 5);
  RegCloseKey(key);
  // Nothing but the store and its lock is left in the directory.
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    // The name check also catches a temporary file left over from a replacement.
    std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "user.reg" || name == "user.reg.lock") << name;
  }
}

TEST_F(RegistryTest, DeletingAKeysValuesKeepsTheKeyAndOtherKeys) {
  HKEY notes = CreateUserKey("SOFTWARE\\Varenlok\\Varenlok\\2.0\\notes");
  HKEY display = CreateUserKey();
  SetBytes(notes, " 1", REG_SZ, std::string("first") + '\0');
  SetBytes(notes, " 2", REG_SZ, std::string("second") + '\0');
  SetDword(display, "View", 3);
  // With a null subkey the call empties the key behind the handle. The handle stays usable, as the
  // write further down shows.
  ASSERT_EQ(RegDeleteTree(notes, nullptr), ERROR_SUCCESS);
  DWORD type = 0;
  std::string bytes;
  EXPECT_EQ(Query(notes, " 1", &type, &bytes), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Query(notes, " 2", &type, &bytes), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Query(display, "View", &type, &bytes), ERROR_SUCCESS);
  SetBytes(notes, " 1", REG_SZ, std::string("again") + '\0');  // the key is still there
  ASSERT_EQ(Query(notes, " 1", &type, &bytes), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(notes, " 1"), ERROR_SUCCESS);
  // The second delete finds nothing and says so, rather than passing as a success.
  EXPECT_EQ(RegDeleteValue(notes, " 1"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(notes);
  RegCloseKey(display);
}

TEST_F(RegistryTest, AHandEditedFileWithBadLinesStillReads) {
  // Bad lines are skipped one by one and reading goes on: text before a header, a dword of two
  // digits instead of eight, a name without its closing quote, an unknown escape and an empty
  // header. The trailing backslash in the good header is dropped, so the key opens under its usual
  // path, and the CR before each line feed does no harm.
  WriteText("user.reg",
            "garbage before any key\r\n"
            "[SOFTWARE\\Varenlok\\Varenlok\\2.0\\display\\]\r\n"
            "\"Good\"=dword:0000002a\r\n"
            "\"Bad\"=dword:12\r\n"
            "\"Unclosed=\"x\r\n"
            "\"BadEscape\"=\"\\q\"\r\n"
            "\"Good\"=dword:00000001\r\n"
            "[]\r\n");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kDisplay, 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD type = 0;
  std::string bytes;
  ASSERT_EQ(Query(key, "Good", &type, &bytes), ERROR_SUCCESS);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 42);  // the first of two wins
  // Damaged values read as missing; dword:12 is not taken for 0x12.
  EXPECT_EQ(Query(key, "Bad", &type, &bytes), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Query(key, "BadEscape", &type, &bytes), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(RegistryTest, BadHandlesAndNamesAreRefused) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyEx(nullptr, kDisplay, 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
  // A line break in a key name would split its header line in the file. The null class is not what
  // is refused: other tests create keys with one.
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\bad\nname", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           nullptr),
            ERROR_INVALID_PARAMETER);
  key = CreateUserKey();
  DWORD v = 1;
  // Null data with a length of 4 is refused before there is anything to copy.
  EXPECT_EQ(RegSetValueEx(key, "x", 0, REG_DWORD, nullptr, 4), ERROR_INVALID_PARAMETER);
  HKEY readOnly = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kDisplay, 0, KEY_READ, &readOnly), ERROR_SUCCESS);
  // Access belongs to the handle, not the key: the same key is open with full access at this
  // moment, and this handle still may not write.
  EXPECT_EQ(RegSetValueEx(readOnly, "x", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCloseKey(readOnly), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // Closing a predefined root succeeds, so callers need not tell it from a handle they opened.
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

TEST(RegistryLocation, TheUserFileIsUnderTheConfigHome) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vl-xdg-XXXXXX").string();
  // mkdtemp replaces the six X characters inside the string itself, so pattern is the directory's
  // path from here on.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // The value is copied because the setenv below may invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
  // With a null directory set, the location follows XDG_CONFIG_HOME, as the next check shows.
  SetSettingsDirectory(nullptr);
  EXPECT_EQ(SettingsConfigDirectory(), pattern + "/varenlok");
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kDisplay, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  // The test made only the outer directory; creating the key made the varenlok directory in it as
  // well as the file.
  EXPECT_TRUE(std::filesystem::exists(pattern + "/varenlok/user.reg"));
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  // rfind with position 0 tests for a prefix and gives 0 only when the path starts with
  // "relative". A relative setting must not be used, or the store would move with the working
  // directory.
  EXPECT_NE(SettingsConfigDirectory().rfind("relative", 0), 0u);
  // Unset and empty are different states, so a variable that was not there is removed again rather
  // than set to an empty string.
  if (old) {
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  std::filesystem::remove_all(pattern);
}

}  // namespace
