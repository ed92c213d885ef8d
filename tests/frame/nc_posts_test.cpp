// The NC post libraries listed in the settings, asked for their texts at start-up: a library built
// for the test is loaded, asked and freed, its unterminated description cut to the buffer, a
// missing one reported once with its path, and no menu item results from the menu without Export.
#include <fstream>
#include <sstream>

#include "doc_info_fixture.h"
#include "frame/frame_settings.h"
#include "platform/menu.h"

namespace {

using NcPostTest = DocInfoTest;

std::string ReadLog(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(NcPostTest, APostLibraryIsLoadedAskedAndFreedAndItsTextsAreTerminated) {
  const std::string log = dir_ + "/post.log";
  setenv("VL_NCPOST_LOG", log.c_str(), 1);
  PutStrSettingByName(kSectionPosts, "Post1", VL_NCPOST_PATH);
  char name[80], description[80];
  std::memset(name, 'x', sizeof name);
  EXPECT_EQ(GetPostDescr(0, name, sizeof name, description, sizeof description), 1);
  EXPECT_STREQ(name, "POST A");
  EXPECT_EQ(std::strlen(description), sizeof description - 1) << "the library wrote no terminator";
  EXPECT_EQ(ReadLog(log), "load\nasked\nfree\n");
  unsetenv("VL_NCPOST_LOG");
}

TEST_F(NcPostTest, AMissingPostIsReportedOnceAndNoMenuItemResults) {
  const std::string log = dir_ + "/post.log";
  setenv("VL_NCPOST_LOG", log.c_str(), 1);
  PutStrSettingByName(kSectionPosts, "Post1", VL_NCPOST_PATH);
  PutStrSettingByName(kSectionPosts, "Post2", "/no/such/post.so");
  PutStrSettingByName(kSectionPosts, "Post3", VL_NCPOST_PATH);
  SetMessageBoxHook([](const MessageBoxCall&, void*) { return IDOK; }, nullptr);
  // The menu installed at start-up: its File popup has nothing at position 6.
  HMENU menu = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 1050, "&New");
  AppendMenu(menu, MF_POPUP, reinterpret_cast<std::uintptr_t>(file), "&File");
  AddPostMenuItems(menu);
  EXPECT_EQ(GetMenuItemCount(file), 1) << "no item for the post";
  int boxes = 0;
  for (const MessageBoxRecord& r : MessageBoxLog()) {
    if (r.beep) continue;
    ++boxes;
    EXPECT_EQ(r.text, "Varenlok could not find the library file:\n\n/no/such/post.so");
  }
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(ReadLog(log), "load\nasked\nfree\n") << "Post3 is never read";
  DestroyMenu(menu);
  unsetenv("VL_NCPOST_LOG");
}

}  // namespace
