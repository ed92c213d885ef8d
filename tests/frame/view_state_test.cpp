// The view, fold, Shop Pattern and Design commands as one state machine: from a freshly opened part,
// each sequence of commands leaves the view index, fold and shop-pattern state, the menu's checks,
// the fold item's text and the number of rebuilds given in its line.
#include "frame_fixture.h"
#include "platform/window.h"

namespace frametest {
namespace {

int gRebuilds = 0;
void (*gRefresh)(int, int) = nullptr;

void CountingRefresh(int repaint, int rectangles) {
  if (rectangles) ++gRebuilds;  // a rebuild ends with the image made anew with its rectangles
  if (gRefresh) gRefresh(repaint, rectangles);
}

class ViewStateTest : public FrameTest {
 protected:
  void Open() {
    StartFrame();
    ASSERT_EQ(OpenDocument(frame_, SamplePath("angle-bracket").c_str()), 1);
    Drain();
    ASSERT_EQ(gFrame.currentViewIndex, 0);
    ASSERT_EQ(gFrame.unfolded, 0);
    gRefresh = gDocumentLinks.refreshPartImage;
    gDocumentLinks.refreshPartImage = CountingRefresh;
    gRebuilds = 0;
  }
  int CheckedView() const {
    int found = -1;
    for (int i = 0; i < 8; ++i) {
      if (Checked(kCmdViewFirst + i)) {
        if (found >= 0) return -2;  // two checked
        found = i;
      }
    }
    return found;
  }
};

constexpr const char* kFold = "&Fold\tF5";
constexpr const char* kUnfold = "Un&fold\tF5";

TEST_F(ViewStateTest, CommandsMoveTheViewFoldAndShopPatternStateAndTheMenuChecks) {
  struct Line {
    const char* name;
    std::vector<UINT> commands;
    int view, unfolded, shop;
    bool shopChecked;
    const char* foldText;
    int rebuilds;
  };
  const Line lines[] = {
      {"another view", {3002}, 1, 0, 0, false, kUnfold, 0},
      {"the same view again", {3001}, 0, 0, 0, false, kUnfold, 0},
      {"custom twice", {3008, 3008}, 7, 0, 0, false, kUnfold, 0},
      {"unfold", {4500}, 0, 1, 0, false, kFold, 1},
      {"unfold and fold", {4500, 4500}, 0, 0, 0, false, kUnfold, 2},
      {"shop pattern", {7300}, 1, 1, 1, true, kFold, 1},
      {"shop pattern twice", {7300, 7300}, 1, 1, 1, true, kFold, 1},
      {"design restores the view", {3003, 7300, 7350}, 2, 0, 0, false, kUnfold, 2},
      {"design restores the fold", {4500, 7300, 7350}, 0, 1, 0, false, kFold, 3},
      {"fold leaves shop pattern", {7300, 4500}, 1, 0, 0, false, kUnfold, 2},
      {"a view leaves shop pattern", {7300, 3004}, 3, 1, 0, false, kFold, 1},
      {"design while designing", {7350}, 0, 0, 0, false, kUnfold, 0},
      {"design after a view left shop pattern", {7300, 3004, 7350}, 3, 1, 0, false, kFold, 1},
  };
  for (const Line& line : lines) {
    SCOPED_TRACE(line.name);
    Open();
    for (UINT id : line.commands) Command(id);
    EXPECT_EQ(gFrame.currentViewIndex, line.view);
    EXPECT_EQ(gFrame.unfolded, line.unfolded);
    EXPECT_EQ(gFrame.shopPatternMode, line.shop);
    EXPECT_EQ(CheckedView(), line.view);
    EXPECT_EQ(Checked(kCmdShopPattern), line.shopChecked);
    EXPECT_EQ(Checked(kCmdDesign), !line.shopChecked);
    EXPECT_EQ(ItemText(kCmdFold), line.foldText);
    EXPECT_EQ(gRebuilds, line.rebuilds);
    EXPECT_EQ(gView.subject.unfolded, line.unfolded);
    EXPECT_EQ(gView.subject.shopPatternMode, line.shop);
    TearDown();
    SetUp();
  }
}

// The mode the part view finds when it paints: 59 asks it to make the placing outline anew, after
// which it goes back to its steady mode.
WNDPROC gViewProc = nullptr;
int gModeAtPaint = -1;
LRESULT RecordingViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT && gModeAtPaint < 0) gModeAtPaint = gFrame.promptMode;
  return CallWindowProc(gViewProc, hwnd, message, wParam, lParam);
}

TEST_F(ViewStateTest, ChoosingAnotherViewWhilePlacingRebuildsTheOutline) {
  struct Line {
    std::uint16_t prompt;
    UINT command;
    int atPaint;  // -1: no paint (the view did not change)
  };
  Open();
  gViewProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(gFrame.activePartView, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingViewProc)));
  for (const Line& l : {Line{56, 3003, 59}, Line{66, 3004, 59}, Line{56, 3004, -1}, Line{52, 3002, 52},
                        Line{66, 3008, 59}}) {
    gFrame.promptMode = l.prompt;
    gModeAtPaint = -1;
    Command(l.command);
    EXPECT_EQ(gModeAtPaint, l.atPaint) << l.prompt << " " << l.command;
  }
}

TEST_F(ViewStateTest, WithoutAPartTheViewCommandsDoNothingAndFoldOnlyTurnsTheFlag) {
  StartFrame();
  gRefresh = gDocumentLinks.refreshPartImage;
  gDocumentLinks.refreshPartImage = CountingRefresh;
  gRebuilds = 0;
  for (UINT id : {3002u, 3008u, 7300u, 7350u, 4550u, 4560u, 228u}) Command(id);
  EXPECT_EQ(gFrame.currentViewIndex, 0);
  EXPECT_EQ(gFrame.shopPatternMode, 0);
  EXPECT_EQ(gRebuilds, 0);
  EXPECT_EQ(ItemText(kCmdFold), kUnfold);  // the frame's creation gave the no-document menu the fold text
  Command(kCmdFold);
  EXPECT_EQ(gFrame.unfolded, 1);
  EXPECT_EQ(ItemText(kCmdFold), kFold);
  EXPECT_EQ(gRebuilds, 0);
}

}  // namespace
}  // namespace frametest
