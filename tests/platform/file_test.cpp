// Files through handles: dispositions, whole reads and writes with CR LF kept, positions, sizes,
// error codes, and file times through FILETIME into local and broken-down time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/error.h"
#include "platform/file.h"

namespace {

// Exercises file handles and FILETIME conversions against real files and a fixed time zone rule.
// Each case of the first fixture works in its own new directory, deleted with its contents
// afterwards, and POSIX calls such as open, stat and utimensat prepare or inspect files
// independently of the layer under test. The second fixture pins TZ during a case and puts it
// back, because the zone is shared by the whole process. Error codes are read right after the call
// they belong to, before another call can replace them.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/vl_file_XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }
  std::string Path(const char* name) const { return dir_ + "/" + name; }
  std::string dir_;
};

TEST_F(Files, WriteThenReadKeepsEveryByte) {
  // The text holds CR LF pairs, a byte above 0x7F and an embedded zero. sizeof counts that zero
  // and the terminator, 27 bytes in all, where strlen would stop at 21.
  const char text[] = "Line one\r\nLine two\r\n\xB0\x00 end";
  HANDLE w = CreateFile(Path("OPRPT.TXT").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(w, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  EXPECT_TRUE(WriteFile(w, text, sizeof text, &n, nullptr));
  EXPECT_EQ(n, sizeof text);
  EXPECT_FALSE(ReadFile(w, &n, 1, &n, nullptr));  // opened for writing only
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(CloseHandle(w));

  HANDLE r = CreateFile(Path("OPRPT.TXT").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(r, INVALID_HANDLE_VALUE);
  // Starts nonzero so that the later check for 0 proves the call wrote the high half.
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(r, &high), sizeof text);
  EXPECT_EQ(high, 0u);
  char buf[64] = {};
  EXPECT_TRUE(ReadFile(r, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(n, sizeof text);
  EXPECT_EQ(std::string(buf, n), std::string(text, sizeof text));
  EXPECT_TRUE(ReadFile(r, buf, 4, &n, nullptr));  // the end: success, nothing read
  EXPECT_EQ(n, 0u);
  // Offset 6 is the second letter of "one", so four bytes give "ne\r\n" and leave the position at
  // 10. Two back is 8, and four before the end of 27 bytes is 23. From there -100 would land below
  // zero and is refused.
  EXPECT_EQ(SetFilePointer(r, 6, nullptr, FILE_BEGIN), 6u);
  EXPECT_TRUE(ReadFile(r, buf, 4, &n, nullptr));
  EXPECT_EQ(std::string(buf, 4), "ne\r\n");
  EXPECT_EQ(SetFilePointer(r, -2, nullptr, FILE_CURRENT), 8u);
  EXPECT_EQ(SetFilePointer(r, -4, nullptr, FILE_END), sizeof text - 4);
  EXPECT_EQ(SetFilePointer(r, -100, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  // The high half goes in and comes back through this variable. The position lies far beyond the
  // 27 bytes of the file, and seeking there still succeeds.
  LONG hi = 1;  // 64-bit position: 4 GiB + 2
  EXPECT_EQ(SetFilePointer(r, 2, &hi, FILE_BEGIN), 2u);
  EXPECT_EQ(hi, 1);
  EXPECT_TRUE(CloseHandle(r));
  EXPECT_FALSE(CloseHandle(r));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(Files, DispositionsAndTheirErrors) {
  std::string p = Path("a.bin");
  // One call and its outcome: whether the file is there beforehand, whether a handle comes back,
  // and the error code left behind. A successful open can still leave ERROR_ALREADY_EXISTS, which
  // tells the caller that the file was not new.
  struct Case {
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD error;
  };
  for (const Case& c : {Case{OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND}, Case{CREATE_NEW, false, true, ERROR_SUCCESS},
                        Case{CREATE_NEW, true, false, ERROR_FILE_EXISTS}, Case{OPEN_ALWAYS, false, true, ERROR_SUCCESS},
                        Case{OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS}, Case{CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS},
                        Case{CREATE_ALWAYS, false, true, ERROR_SUCCESS}, Case{OPEN_EXISTING, true, true, ERROR_SUCCESS}}) {
    // Removes what the previous case left, so that c.exists alone decides the starting state. A
    // failure here just means there was no file.
    unlink(p.c_str());
    if (c.exists) close(open(p.c_str(), O_CREAT | O_WRONLY, 0644));
    HANDLE h = CreateFile(p.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition, 0, nullptr);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens) << c.disposition << " " << c.exists;
    // Checked after successes too. CREATE_NEW follows a failed open with no reset in between, so
    // CreateFile itself has to clear the old code.
    EXPECT_EQ(GetLastError(), c.error) << c.disposition << " " << c.exists;
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  // A missing directory on the way has a different code from a missing file in a directory that
  // exists.
  EXPECT_EQ(CreateFile(Path("missing/dir/x").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(CreateFile(dir_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(Files, BackslashesAndCaseOfAStoredNameAreForgiven) {
  close(open(Path("Shop.FAB").c_str(), O_CREAT | O_WRONLY, 0644));
  // Differs from the stored name in its last separator and in the case of both the base name and
  // the extension.
  std::string windowsStyle = dir_ + "\\SHOP.fab";
  HANDLE h = CreateFile(windowsStyle.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  // Creating keeps the name as given.
  h = CreateFile(Path("shop.fab").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  CloseHandle(h);
  struct stat st {};
  // stat looks for the exact spelling, so the call must have made a new file instead of reusing
  // Shop.FAB.
  EXPECT_EQ(stat(Path("shop.fab").c_str(), &st), 0);
}

TEST_F(Files, AttributesOnlyHandleGivesTimesAndRefusesData) {
  std::string p = Path("part.qxo");
  close(open(p.c_str(), O_CREAT | O_WRONLY, 0644));
  // 2021-07-04 12:34:56.789 UTC, a Sunday.
  timespec times[2] = {{1625402096, 789000000}, {1625402096, 789000000}};
  // The first entry sets the access time and the second the modification time; equal values let
  // both be checked against one number.
  ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
  // An access mask of 0 asks for neither reading nor writing, yet the handle must still serve
  // GetFileTime.
  HANDLE h = CreateFile(p.c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  FILETIME write{}, access{};
  ASSERT_TRUE(GetFileTime(h, nullptr, &access, &write));
  EXPECT_EQ(FileTimeTicks(write), 132698756967890000LL);  // (1625402096 + 11644473600) s + 789 ms
  EXPECT_EQ(FileTimeTicks(access), FileTimeTicks(write));
  SYSTEMTIME st{};
  ASSERT_TRUE(FileTimeToSystemTime(&write, &st));
  EXPECT_EQ(st.wYear, 2021);
  EXPECT_EQ(st.wMonth, 7);
  EXPECT_EQ(st.wDay, 4);
  EXPECT_EQ(st.wDayOfWeek, 0);
  EXPECT_EQ(st.wHour, 12);
  EXPECT_EQ(st.wMinute, 34);
  EXPECT_EQ(st.wSecond, 56);
  EXPECT_EQ(st.wMilliseconds, 789);
  DWORD n = 0;
  char c;
  EXPECT_FALSE(ReadFile(h, &c, 1, &n, nullptr));
  CloseHandle(h);
}

// Gives each case a zone with known daylight saving dates, whatever the machine is set to.
class Times : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Copied into a string, because setenv may invalidate the pointer getenv returned.
    saved_ = tz ? tz : "";
    // Tells an unset TZ from an empty one, so that TearDown can unset it again instead of leaving
    // it empty.
    had_ = tz != nullptr;
    // A POSIX rule: UTC-5, with daylight time from the second Sunday in March to the first Sunday
    // in November.
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
  }
  void TearDown() override {
    if (had_) setenv("TZ", saved_.c_str(), 1); else unsetenv("TZ");
    tzset();
  }
  std::string saved_;
  bool had_ = false;
};

TEST_F(Times, LocalTimeUsesTheOffsetOfTheInstant) {
  // A UTC month, day and hour in 2021, then the local day and hour expected. On 15 January 03:30
  // UTC is 22:30 the day before; on 14 March 07:30 UTC is half an hour after the change to
  // daylight time, hence 03:30.
  struct Case {
    WORD month, day, hour;
    WORD localDay, localHour;
  };
  // Summer is UTC-4, winter UTC-5; midnight crossings move the day.
  for (const Case& c : {Case{7, 4, 12, 4, 8}, Case{1, 15, 12, 15, 7}, Case{1, 15, 3, 14, 22}, Case{3, 14, 7, 14, 3}}) {
    // The third field is the day of the week. It stays 0 even for dates that are not Sundays, so
    // the conversion must not depend on it.
    SYSTEMTIME utc{2021, c.month, 0, c.day, c.hour, 30, 15, 250};
    FILETIME ft{}, local{}, back{};
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
    ASSERT_TRUE(FileTimeToLocalFileTime(&ft, &local));
    SYSTEMTIME st{};
    ASSERT_TRUE(FileTimeToSystemTime(&local, &st));
    EXPECT_EQ(st.wDay, c.localDay) << c.month << "/" << c.day << " " << c.hour;
    EXPECT_EQ(st.wHour, c.localHour) << c.month << "/" << c.day << " " << c.hour;
    EXPECT_EQ(st.wMinute, 30);
    EXPECT_EQ(st.wSecond, 15);
    EXPECT_EQ(st.wMilliseconds, 250);
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
    EXPECT_EQ(FileTimeTicks(back), FileTimeTicks(ft));
  }
}

TEST_F(Times, SystemTimeRoundTripsAndRefusesBadFields) {
  // Edges of the calendar: the first FILETIME day, the last millisecond before 1970, a leap day in
  // a century year, and one second past the range of a signed 32-bit time_t.
  for (SYSTEMTIME t : {SYSTEMTIME{1601, 1, 1, 1, 0, 0, 0, 0}, SYSTEMTIME{1969, 12, 3, 31, 23, 59, 59, 999},
                       SYSTEMTIME{2000, 2, 2, 29, 6, 7, 8, 9}, SYSTEMTIME{2038, 1, 2, 19, 3, 14, 8, 0}}) {
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&t, &ft));
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wYear, t.wYear);
    EXPECT_EQ(back.wMonth, t.wMonth);
    EXPECT_EQ(back.wDay, t.wDay);
    EXPECT_EQ(back.wDayOfWeek, t.wDayOfWeek) << t.wYear;
    EXPECT_EQ(back.wHour, t.wHour);
    EXPECT_EQ(back.wSecond, t.wSecond);
    EXPECT_EQ(back.wMilliseconds, t.wMilliseconds);
  }
  FILETIME origin{};
  SYSTEMTIME first{1601, 1, 1, 1, 0, 0, 0, 0};
  ASSERT_TRUE(SystemTimeToFileTime(&first, &origin));
  EXPECT_EQ(FileTimeTicks(origin), 0);
  FILETIME ft{};
  // One fault each: 29 February in a common year, month 13, a year before 1601, 31 April, hour 24
  // and millisecond 1000.
  for (SYSTEMTIME bad : {SYSTEMTIME{2001, 2, 0, 29, 0, 0, 0, 0}, SYSTEMTIME{2021, 13, 0, 1, 0, 0, 0, 0},
                         SYSTEMTIME{1600, 12, 0, 31, 0, 0, 0, 0}, SYSTEMTIME{2021, 4, 0, 31, 0, 0, 0, 0},
                         SYSTEMTIME{2021, 4, 0, 1, 24, 0, 0, 0}, SYSTEMTIME{2021, 4, 0, 1, 0, 0, 0, 1000}})
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft)) << bad.wYear << "-" << bad.wMonth << "-" << bad.wDay;
  // Only the top bit of the 64-bit value is set, which makes it negative when read as signed.
  FILETIME huge{0, 0x80000000u};
  SYSTEMTIME st{};
  EXPECT_FALSE(FileTimeToSystemTime(&huge, &st));
}

TEST_F(Times, LocalTimeNowAgreesWithTheClock) {
  // The clock is sampled on both sides of the call, so a minute or hour that turns in between
  // matches one sample or the other.
  std::time_t before = std::time(nullptr);
  SYSTEMTIME now{};
  GetLocalTime(&now);
  std::time_t after = std::time(nullptr);
  std::tm a{}, b{};
  localtime_r(&before, &a);
  localtime_r(&after, &b);
  EXPECT_TRUE(now.wYear == a.tm_year + 1900 || now.wYear == b.tm_year + 1900);
  EXPECT_TRUE(now.wHour == a.tm_hour || now.wHour == b.tm_hour);
  EXPECT_TRUE(now.wMinute == a.tm_min || now.wMinute == b.tm_min);
}

}  // namespace

namespace {

// The program names files in Windows-1252, the system in UTF-8: "Blech_\xE4" is "Blech_ä".
TEST_F(Files, ProgramBytesNameTheSystemsUtf8Files) {
  close(open(Path("Blech_\xC3\xA4.qxo").c_str(), O_CREAT | O_WRONLY, 0644));
  HANDLE h = CreateFile(Path("Blech_\xE4.qxo").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  // 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so this name tells
  // the two code pages apart.
  h = CreateFile(Path("Ma\xDF_\x80.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  struct stat st {};
  EXPECT_EQ(stat(Path("Ma\xC3\x9F_\xE2\x82\xAC.txt").c_str(), &st), 0);  // "Maß_€.txt"
}

}  // namespace
