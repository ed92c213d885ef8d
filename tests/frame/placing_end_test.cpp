// Placing or pasting ended from the menu or a key while the cursor stays over the part view
// (another machine, Deselect Tool): the inverted outlines go with the tool, leaving the view as it
// was, and pasting is given up.
#include "document/selection.h"
#include "frame_fixture.h"
#include "platform/clipboard.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/test_hooks.h"
#include "platform/window.h"
#include "view/part_view.h"
#include "view/placement_feedback.h"

namespace frametest {
namespace {

class PlacingEnd : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    StartFrame();
    ASSERT_EQ(OpenDocument(frame_, SamplePath("cover-plate").c_str()), 1);
    Drain();
    UpdateWindow(gFrame.toolBarWindow);  // its first paint makes the machines and the punch page
    Drain();
    view_ = gFrame.activePartView;
    ASSERT_NE(view_, nullptr);
  }
  void TearDown() override {
    ResetClipboardForTest();  // the copied hole and the block the paste read
    FrameTest::TearDown();
  }
  // The round punch pressed on the tool bar, as a click there does (the cursor on the bar's far
  // end): placing begins.
  void TakeRoundPunch() {
    RECT bar;
    GetClientRect(gFrame.toolBarWindow, &bar);
    POINT far{bar.right - 5, 5};
    ClientToScreen(gFrame.toolBarWindow, &far);
    SetCursorPos(far.x, far.y);
    HWND button = GetDlgItem(gFrame.toolBarWindow, 20300);
    ASSERT_NE(button, nullptr);
    SendMessage(gFrame.toolBarWindow, WM_COMMAND, MAKEWPARAM(20300, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    Drain();
    ASSERT_EQ(PartViewMode(), kPromptPositionOperation);
  }
  // The cursor moved into the view's top left (beside the part), the view told of it as the layer
  // tells it.
  void MoveIntoView() {
    RECT r;
    GetClientRect(view_, &r);
    POINT p{(r.right - r.left) / 10, (r.bottom - r.top) / 10}, s = p;
    ClientToScreen(view_, &s);
    SetCursorPos(s.x, s.y);
    SendMessage(view_, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
  }
  TestPixels Surface() const {
    TestPixels px;
    EXPECT_TRUE(TestReadWindowSurface(view_, &px));
    return px;
  }
  static int Differing(const TestPixels& a, const TestPixels& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) n += (a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF);
    return n;
  }
  HWND view_ = nullptr;
};

TEST_F(PlacingEnd, TheOutlinesGoWithTheToolWhenAMenuCommandEndsPlacingOrPasting) {
  // A hole copied, to be pasted while placing.
  ASSERT_EQ(SelectOperation(ListHead(OperationList)), 1);
  ASSERT_EQ(CopySelection(), 1);
  ClearSelection();
  struct Case {
    const char* what;
    UINT command;  // the frame's command (menu line or accelerator)
    UINT machineAfter;
    bool pasting;  // Edit/Paste first: the copied hole's outline follows the cursor
  } cases[] = {{"another machine (Construct/Machine/Brake, Ctrl+Shift+B)", 4105, 20102, false},
               {"Construct/Deselect Tool", 4250, 20103, false},
               {"another machine while pasting", 4105, 20102, true},
               {"Deselect Tool while pasting", 4250, 20103, true}};
  for (const Case& c : cases) {
    if (CurrentMachineCommand() != 20103u) Command(4115);  // the punch again
    TakeRoundPunch();
    const TestPixels before = Surface();
    MoveIntoView();
    ASSERT_TRUE(gPartView.feedbackShown) << c.what;
    ASSERT_GT(Differing(before, Surface()), 0) << c.what << ": the outline is shown";
    if (c.pasting) {
      Command(kCmdPasteItem);
      ASSERT_EQ(PartViewMode(), kPromptPlacePaste) << c.what;
      ASSERT_GT(Differing(before, Surface()), 0) << c.what << ": the pasted outline is shown";
    }
    Command(c.command);
    EXPECT_EQ(CountPasteOperations(), 0) << c.what << ": pasting is given up";
    EXPECT_EQ(CurrentMachineCommand(), c.machineAfter) << c.what;
    EXPECT_NE(PartViewMode(), kPromptPositionOperation) << c.what;
    EXPECT_FALSE(gPartView.feedbackShown) << c.what;
    EXPECT_EQ(Differing(before, Surface()), 0) << c.what << ": the outline stayed on the view";
    // Moving on draws nothing more: the view stays as it was.
    MoveIntoView();
    EXPECT_EQ(Differing(before, Surface()), 0) << c.what;
  }
}

}  // namespace
}  // namespace frametest
