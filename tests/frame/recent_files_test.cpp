// The recent-file list: newest first, no duplicates, five kept, short values empty, paths kept as
// written, and the File menu's entries numbered by slot after one separator.
#include <cstring>

#include "frame/recent_files.h"
#include "frame_fixture.h"

namespace frametest {
namespace {

using RecentFilesTest = FrameTest;

std::vector<std::string> Slots() {
  std::vector<std::string> v;
  for (int i = 0; i < kRecentFileSlots; ++i) v.push_back(RecentFile(i));
  return v;
}

TEST_F(RecentFilesTest, OpeningsOrderTheListNewestFirstWithoutDuplicates) {
  struct Case {
    const char* name;
    std::vector<std::string> opened;
    std::vector<std::string> slots;
  };
  const Case cases[] = {
      {"three distinct", {"/p/A.qxo", "/p/B.qxo", "/p/C.qxo"}, {"/p/C.qxo", "/p/B.qxo", "/p/A.qxo", "", ""}},
      {"one again moves to the top", {"/p/A.qxo", "/p/B.qxo", "/p/C.qxo", "/p/B.qxo"},
       {"/p/B.qxo", "/p/C.qxo", "/p/A.qxo", "", ""}},
      {"the newest again changes nothing", {"/p/A.qxo", "/p/B.qxo", "/p/B.qxo"}, {"/p/B.qxo", "/p/A.qxo", "", "", ""}},
      {"a sixth drops the oldest",
       {"/p/1.qxo", "/p/2.qxo", "/p/3.qxo", "/p/4.qxo", "/p/5.qxo", "/p/6.qxo"},
       {"/p/6.qxo", "/p/5.qxo", "/p/4.qxo", "/p/3.qxo", "/p/2.qxo"}},
      {"the oldest again with a full list", {"/p/1.qxo", "/p/2.qxo", "/p/3.qxo", "/p/4.qxo", "/p/5.qxo", "/p/1.qxo"},
       {"/p/1.qxo", "/p/5.qxo", "/p/4.qxo", "/p/3.qxo", "/p/2.qxo"}},
      {"case tells paths apart", {"/p/part.qxo", "/p/PART.qxo"}, {"/p/PART.qxo", "/p/part.qxo", "", "", ""}},
  };
  StartFrame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutStrSettingByName(kSectionSessions, nullptr, nullptr);
    for (const std::string& p : c.opened) AddRecentFile(frame_, p.c_str());
    EXPECT_EQ(Slots(), c.slots);
  }
}

TEST_F(RecentFilesTest, ValuesOfOneToThreeCharactersCountAsEmpty) {
  struct Case {
    const char* stored;
    const char* read;
  };
  for (const Case& c : {Case{"", ""}, Case{"a", ""}, Case{"a/b", ""}, Case{"/a/b", "/a/b"}, Case{"C.QXO", "C.QXO"}}) {
    PutStrSettingByName(kSectionSessions, "File2", c.stored);
    char buffer[64];
    EXPECT_EQ(GetRecentFile(1, buffer, sizeof buffer), static_cast<int>(std::strlen(c.read))) << c.stored;
    EXPECT_STREQ(buffer, c.read);
  }
  // A short buffer gets the beginning of the path, terminated.
  PutStrSettingByName(kSectionSessions, "File1", "/parts/bracket.qxo");
  char shortBuffer[7];
  EXPECT_EQ(GetRecentFile(0, shortBuffer, sizeof shortBuffer), 6);
  EXPECT_STREQ(shortBuffer, "/parts");
}

TEST_F(RecentFilesTest, TheFileMenuShowsTheStoredEntriesBySlotAfterOneSeparator) {
  PutStrSettingByName(kSectionSessions, "File1", "/p/One.qxo");
  PutStrSettingByName(kSectionSessions, "File2", "ab");  // short: empty, its number stays free
  PutStrSettingByName(kSectionSessions, "File3", "/p/Three.qxo");
  StartFrame();
  HMENU file = GetSubMenu(Menu(), 0);
  int count = GetMenuItemCount(file);
  ASSERT_GE(count, 3);
  EXPECT_EQ(GetMenuItemID(file, count - 2), 1800u);
  EXPECT_EQ(GetMenuItemID(file, count - 1), 1802u);
  EXPECT_EQ(GetMenuState(file, count - 3, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
  EXPECT_EQ(ItemText(1800), "&1 /p/One.qxo");
  EXPECT_EQ(ItemText(1802), "&3 /p/Three.qxo");
  EXPECT_FALSE(HasItem(1801));
  // Adding renumbers the shown entries with their new slots.
  AddRecentFile(frame_, "/p/New.qxo");
  EXPECT_EQ(ItemText(1800), "&1 /p/New.qxo");
  EXPECT_EQ(ItemText(1801), "&2 /p/One.qxo");
  EXPECT_EQ(ItemText(1802), "&3 /p/Three.qxo");  // the carried "ab" counted as empty and ended the walk
  EXPECT_EQ(RecentFile(2), "/p/Three.qxo");
}

}  // namespace
}  // namespace frametest
