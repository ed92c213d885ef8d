// Opening and closing parts through the frame: each shipped sample opens with the main menu and a
// part view; a file that cannot be read leaves an untitled, empty frame; names of any length.
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "document/tool_list.h"
#include "frame/recent_files.h"
#include "frame_fixture.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace frametest {
namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::uint64_t FileTimeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0);
  // 100 ns ticks since 1601-01-01, as the platform keeps file times.
  return (static_cast<std::uint64_t>(st.st_mtim.tv_sec) + 11644473600ull) * 10000000ull +
         static_cast<std::uint64_t>(st.st_mtim.tv_nsec) / 100;
}

std::string Caption(HWND hwnd) {
  char text[1024] = "";
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

using FrameDocumentTest = FrameTest;

TEST_F(FrameDocumentTest, EachSampleOpensWithTheMainMenuAndItsPartView) {
  StartFrame();
  ASSERT_EQ(GetMenuItemCount(Menu()), 4);  // "NO_FILE": File, Construct, Options, Help
  for (const std::string& name : kSamples) {
    SCOPED_TRACE(name);
    std::string path = SamplePath(name.c_str());
    ASSERT_EQ(OpenDocument(frame_, path.c_str()), 1);
    Drain();
    EXPECT_TRUE(DocumentIsOpen());
    EXPECT_EQ(GetMenuItemCount(Menu()), 7);
    EXPECT_EQ(gFrame.documentTitle, name + ".qxo");
    EXPECT_EQ(gFrame.documentPath, path);
    ASSERT_NE(gFrame.activePartView, nullptr);
    EXPECT_EQ(Caption(gFrame.activePartView), gFrame.documentCaption);
    EXPECT_EQ(RecentFile(0), path);
    EXPECT_TRUE(gFrame.promptMode == kPromptSelect || gFrame.promptMode == kPromptNoMachine);
    EXPECT_EQ(gFrame.promptMode == kPromptSelect, gFrame.currentMachineCommand != 0);
    EXPECT_NE(gFrame.currentMachineCommand, 20100u);
    std::uint64_t ticks = (static_cast<std::uint64_t>(gFrame.documentFileTime.dwHighDateTime) << 32) |
                          gFrame.documentFileTime.dwLowDateTime;
    EXPECT_EQ(ticks, FileTimeOf(path));
    EXPECT_TRUE(Checked(kCmdViewFirst + gFrame.currentViewIndex));
    EXPECT_TRUE(Checked(kCmdDesign));
    EXPECT_TRUE(Greyed(kCmdSave));
  }
  EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(FrameDocumentTest, AFileThatCannotBeReadLeavesTheFrameUntitledAndEmpty) {
  std::string good = SamplePath("cover-plate");
  std::string bytes = Read(good);
  ASSERT_GT(bytes.size(), 64u);
  struct Case {
    const char* name;
    std::string contents;  // empty name: no file at all
    bool create;
  };
  const Case cases[] = {
      {"missing.qxo", "", false},
      {"empty.qxo", "", true},
      {"cut.qxo", bytes.substr(0, bytes.size() / 2), true},
      {"junk.qxo", std::string(bytes.size(), '\x5A'), true},
  };
  StartFrame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(OpenDocument(frame_, good.c_str()), 1);
    Drain();
    ResetMessageBoxesForTest();
    SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
    std::filesystem::path bad = dir_ / c.name;
    if (c.create) Write(bad, c.contents);
    EXPECT_EQ(OpenDocument(frame_, bad.c_str()), 0);
    Drain();
    std::vector<std::string> shown = Messages();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Could not read from file.");
    EXPECT_EQ(gFrame.documentTitle, "untitled");
    EXPECT_FALSE(DocumentIsOpen());
    EXPECT_EQ(gFrame.activePartView, nullptr);
    EXPECT_EQ(GetMenuItemCount(Menu()), 4);
    // Nothing of the failed read is left to flow into the next part.
    EXPECT_TRUE(OperationList == nullptr || ListCount(OperationList) == 0);
    EXPECT_TRUE(ToolList == nullptr || ListCount(ToolList) == 0);
    EXPECT_EQ(gOps.nextOperationId, kFirstOperationId);
    EXPECT_EQ(RecentFile(0), good);  // a file that was not read is not a recent file
    // The frame is still usable: the good part opens again.
    ASSERT_EQ(OpenDocument(frame_, good.c_str()), 1);
    Drain();
    EXPECT_TRUE(DocumentIsOpen());
  }
}

TEST_F(FrameDocumentTest, TheTitleIsWhatFollowsTheLastSeparatorOfEitherKind) {
  struct Case {
    const char* path;
    const char* title;
  };
  for (const Case& c : {Case{"PART.QXO", "PART.QXO"}, Case{"dir/sub/Part.qxo", "Part.qxo"},
                        Case{"C:\\parts\\A.QXO", "A.QXO"}, Case{"a/b\\c d.qxo", "c d.qxo"}, Case{"dir/", ""}}) {
    EXPECT_STREQ(TitleOfPath(c.path), c.title) << c.path;
  }
}

TEST_F(FrameDocumentTest, LongNamesAreKeptWholeWithTheirCase) {
  std::filesystem::path deep = dir_;
  for (int i = 0; i < 4; ++i) deep /= std::string(60, static_cast<char>('a' + i)) + "Dir";
  std::filesystem::create_directories(deep);
  std::string title = std::string(150, 'P') + "art Of Mixed Case.qxo";
  std::filesystem::path file = deep / title;
  std::filesystem::copy_file(SamplePath("tapped-strap"), file);
  ASSERT_GT(file.string().size(), 400u);
  StartFrame();
  ASSERT_EQ(OpenDocument(frame_, file.c_str()), 1);
  Drain();
  EXPECT_EQ(gFrame.documentPath, file.string());
  EXPECT_EQ(gFrame.documentTitle, title);
  EXPECT_EQ(RecentFile(0), file.string());
  EXPECT_EQ(SetDocumentSaved(0), 1);
  EXPECT_EQ(gFrame.documentCaption, title + "*");
  EXPECT_EQ(Caption(gFrame.activePartView), title + "*");
  // The recent entry opens the same file again: its case was kept.
  EXPECT_EQ(Command(kCmdRecentFirst), 0);
  EXPECT_TRUE(DocumentIsOpen());
  EXPECT_EQ(gFrame.documentPath, file.string());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FrameDocumentTest, EachDocumentShowsItsOwnModifiedMark) {
  StartFrame();
  ASSERT_EQ(OpenDocument(frame_, SamplePath("cover-plate").c_str()), 1);
  Drain();
  EXPECT_EQ(SetDocumentSaved(0), 1);
  EXPECT_EQ(SetDocumentSaved(0), 0);  // already modified
  EXPECT_EQ(Caption(gFrame.activePartView), "cover-plate.qxo*");
  ASSERT_EQ(OpenDocument(frame_, SamplePath("angle-bracket").c_str()), 1);
  Drain();
  EXPECT_EQ(gFrame.documentSaved, 1u);
  EXPECT_EQ(Caption(gFrame.activePartView), "angle-bracket.qxo");
  EXPECT_EQ(SetDocumentSaved(0), 1);
  EXPECT_EQ(Caption(gFrame.activePartView), "angle-bracket.qxo*");
  EXPECT_EQ(SetDocumentSaved(1), 1);
  EXPECT_EQ(Caption(gFrame.activePartView), "angle-bracket.qxo");
  EXPECT_TRUE(Greyed(kCmdSave));
}

// The part view is destroyed while its part still exists: its destruction may draw over the
// operations it marked.
WNDPROC gViewProc = nullptr;
int gOperationsAtViewDestroy = -1;
LRESULT RecordingViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) gOperationsAtViewDestroy = OperationList ? ListCount(OperationList) : 0;
  return CallWindowProc(gViewProc, hwnd, message, wParam, lParam);
}

TEST_F(FrameDocumentTest, ClosingDestroysThePartViewBeforeThePartIsFreed) {
  StartFrame();
  ASSERT_EQ(OpenDocument(frame_, SamplePath("cover-plate").c_str()), 1);
  Drain();
  int operations = ListCount(OperationList);
  ASSERT_GT(operations, 0);
  HWND view = gFrame.activePartView;
  gViewProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(view, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingViewProc)));
  gOps.hover = ListHead(OperationList);  // a hovered and a marked operation, as the view leaves them
  gOps.primaryMark = ListHead(OperationList);
  gOperationsAtViewDestroy = -1;
  ASSERT_EQ(CloseDocument(frame_), 1);
  EXPECT_EQ(gOperationsAtViewDestroy, operations);
  EXPECT_FALSE(IsWindow(view));
  EXPECT_EQ(gFrame.activePartView, nullptr);
  EXPECT_EQ(gOps.hover, nullptr);
  EXPECT_EQ(gOps.primaryMark, nullptr);
  EXPECT_EQ(GetMenuItemCount(Menu()), 4);
  EXPECT_EQ(CloseDocument(frame_), 0);  // nothing open any more
}

// The cursor is over the part view while the part opens: the frame gives the view the focus then,
// in the opening's mode. Once opened, the view's paints and its focus changes keep the mode the
// opening settled on, so that the part's operations can be selected.
int (*gPatternChoice)() = nullptr;
int FocusDuringTheOpening() {
  if (gFrame.promptMode == kPromptOpeningPart && gFrame.activePartView)
    SendMessage(gFrame.activePartView, WM_SETFOCUS, 0, 0);
  return gPatternChoice ? gPatternChoice() : -1;
}

TEST_F(FrameDocumentTest, APartOpenedUnderTheCursorKeepsTheModeItsOpeningSettled) {
  StartFrame();
  for (int pass = 0; pass < 2; ++pass) {  // the first part, then one opened over it
    SCOPED_TRACE(pass);
    gPatternChoice = gRebuildLinks.patternChoice;
    gRebuildLinks.patternChoice = FocusDuringTheOpening;
    ASSERT_EQ(OpenDocument(frame_, SamplePath("cover-plate").c_str()), 1);
    gRebuildLinks.patternChoice = gPatternChoice;
    Drain();
    ASSERT_NE(gFrame.currentMachineCommand, 0u);  // its tools chose the punch press
    EXPECT_EQ(gFrame.promptMode, kPromptSelect);
    HWND view = gFrame.activePartView;
    ASSERT_NE(view, nullptr);
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
    EXPECT_EQ(gFrame.promptMode, kPromptSelect) << "after a paint";
    SendMessage(view, WM_KILLFOCUS, 0, 0);  // the cursor leaves and comes back
    SendMessage(view, WM_SETFOCUS, 0, 0);
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
    EXPECT_EQ(gFrame.promptMode, kPromptSelect) << "after the cursor left and came back";
  }
}

}  // namespace
}  // namespace frametest
