// The custom viewpoint: the field and scroll-bar arithmetic, the stored angle pair, and the
// CUSTOM_VIEW dialog played by script (typed angles, scroll bars, Set To Current View, Apply then
// Close, Cancel) with the custom camera the view set-up builds from the angles it leaves.
#include <functional>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/ui_test_hooks.h"
#include "view/custom_view.h"
#include "view/view_frame_links.h"
#include "view_fixture.h"

namespace {

// Checks the custom viewpoint in two layers: plain tests of the angle reduction and scroll
// arithmetic, and a fixture that plays the real dialog through a hook. Both angles live in gView
// as radians: the rotation, and a polar angle that is 90 degrees less the elevation the user types
// and sees. A scripted run edits fields and bars, ends the dialog, then delivers the commands
// posted to a counting frame window. Results are read from gView, the stored setting and, after an
// apply, the normal of the rendered view.
constexpr double kDeg = kPi / 180;

// Rotation wraps by whole turns, elevation by half turns into -90 to 90: a typed 100 becomes 100 -
// 180 = -80, kept as the polar angle 90 + 80 = 170. Both ends stay distinct, so -90 gives 180 and
// 90 gives 0.
TEST(CustomViewAngles, TypedDegreesAreReducedOnceIntoTheirRanges) {
  struct Case {
    double rotation, elevation;  // as typed
    double wantRotation, wantPolar;  // degrees
  } cases[] = {
      {370, 30, 10, 60}, {-30, 30, 330, 60}, {0, 100, 0, 170}, {0, -90, 0, 180}, {0, 90, 0, 0},
      {730, 280, 10, 170}, {-360, -280, 0, 10},
  };
  for (const Case& c : cases) {
    ReadCustomViewAngles(c.rotation, c.elevation);
    EXPECT_NEAR(gView.customRotation / kDeg, c.wantRotation, 1e-9) << c.rotation;
    EXPECT_NEAR(gView.customElevation / kDeg, c.wantPolar, 1e-9) << c.elevation;
  }
  // A huge value is reduced in one step, not worked down a turn at a time.
  ReadCustomViewAngles(1e300, -1e300);
  // Only the ranges are checked. At 1e300 taking away 360 leaves the double unchanged, so a loop
  // of subtractions would never end.
  EXPECT_GE(gView.customRotation, 0);
  EXPECT_LE(gView.customRotation, 2 * kPi);
  EXPECT_GE(gView.customElevation, 0);
  EXPECT_LE(gView.customElevation, kPi);
}

// Page codes go to the neighbouring multiple of 15, so 47 pages up to 45 but 45 to 30. Line codes
// land on whole degrees (47.6 down gives 49, 47.5 up gives 46), and results stay within 0 and the
// limit. The thumb counts only while tracking: SB_THUMBPOSITION with 99 leaves 10 alone.
TEST(CustomViewAngles, ScrollCodesStepLinePageAndEnds) {
  struct Case {
    double current;
    int code, thumb, limit, want;
  } cases[] = {
      {47, SB_PAGEUP, 0, 360, 45},   {47, SB_PAGEDOWN, 0, 360, 60}, {45, SB_PAGEUP, 0, 360, 30},
      {45, SB_PAGEDOWN, 0, 360, 60}, {47.6, SB_LINEDOWN, 0, 360, 49}, {47.5, SB_LINEUP, 0, 360, 46},
      {0, SB_LINEUP, 0, 360, 0},     {360, SB_LINEDOWN, 0, 360, 360}, {175, SB_PAGEDOWN, 0, 180, 180},
      {10, SB_THUMBTRACK, 123, 360, 123}, {10, SB_TOP, 0, 180, 0},   {10, SB_BOTTOM, 0, 180, 180},
      {10, SB_BOTTOM, 0, 360, 360},  {10, SB_THUMBPOSITION, 99, 360, 10}, {10, SB_ENDSCROLL, 0, 360, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CustomScrollPosition(c.current, c.code, c.thumb, c.limit), c.want) << c.current << " code " << c.code;
  }
}

class CustomViewTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    WNDCLASS wc = {};
    // The window procedure must be a plain function pointer, so this lambda can capture nothing;
    // that is why the counter and the frame handle are static, and why the counter is reset for
    // each test.
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      if (m == WM_COMMAND && LOWORD(wp) == kCustomViewCommand) ++posts_;
      return DefWindowProc(w, m, wp, lp);
    };
    wc.lpszClassName = "CustomViewFrame";
    RegisterClass(&wc);
    frame_ = CreateWindow("CustomViewFrame", "frame", WS_POPUP, 0, 0, 900, 700, nullptr, nullptr, nullptr, nullptr);
    posts_ = 0;
    gViewFrameLinks.frameWindow = [] { return frame_; };
  }
  void TearDown() override {
    // The hook outlasts Run, and the script it calls refers to locals of a finished test, so it
    // must be removed before another dialog can open.
    SetDialogHook(nullptr, nullptr);
    ViewTest::TearDown();
  }
  // Runs the dialog with the script in its first round; the frame's posted commands delivered.
  int Run(std::function<void(HWND)> script) {
    static std::function<void(HWND)> current;
    current = std::move(script);
    SetDialogHook([](const DialogCall& c, void*) {
      // Only the first round plays the script, so the script itself has to end the dialog with a
      // button or the close box.
      if (c.round == 0) current(c.dialog);
    }, nullptr);
    int r = DoCustomViewpoint(frame_);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    return r;
  }
  static std::string Text(HWND dlg, int id) {
    char text[64] = "";
    GetDlgItemText(dlg, id, text, sizeof text);
    return text;
  }
  static void ScrollBar(HWND dlg, int id, int code, int thumb = 0) {
    // The rotation bar is horizontal and the elevation bar vertical; the code travels in the low
    // word and the thumb position in the high word.
    UINT message = id == kCustomRotationBar ? WM_HSCROLL : WM_VSCROLL;
    SendMessage(dlg, message, MAKEWPARAM(code, thumb), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
  }
  std::string Stored() {
    char text[64] = "";
    GetStrSetting(kSectionDisplay, kKeyCustomViewAngle, "", text, sizeof text, 0);
    return text;
  }
  static inline HWND frame_ = nullptr;
  static inline int posts_ = 0;
};

TEST_F(CustomViewTest, AStoredPairIsUsedOnlyWhenBothNumbersAreFinite) {
  // The pair is taken whole or not at all: a good first number does not count when the second is
  // missing or not finite.
  for (const char* bad : {"abc", "0.5", "0.5 nan", "inf 0.5"}) {
    gView.customRotation = gView.customElevation = kPi / 3;
    PutStrSetting(kSectionDisplay, kKeyCustomViewAngle, bad);
    LoadCustomViewAngle();
    EXPECT_DOUBLE_EQ(gView.customRotation, kPi / 3) << bad;
    EXPECT_DOUBLE_EQ(gView.customElevation, kPi / 3) << bad;
  }
  PutStrSetting(kSectionDisplay, kKeyCustomViewAngle, "0.5000 2.0000");
  LoadCustomViewAngle();
  EXPECT_DOUBLE_EQ(gView.customRotation, 0.5);
  EXPECT_DOUBLE_EQ(gView.customElevation, 2.0);
  // A null value removes the entry. gView still holds 0.5 and 2.0 here, so the 1.0472 written next
  // (60 degrees in radians) comes from the default, not from the current angles.
  PutStrSettingByName(kSectionDisplay, "CustomViewAngle", nullptr);
  LoadCustomViewAngle();
  EXPECT_EQ(Stored(), "1.0472 1.0472") << "the default is written when missing";
}

TEST_F(CustomViewTest, TypedAnglesAndScrollBarsThenApplyAndCloseSaveWhatTheCustomCameraUses) {
  std::string afterTyping[2], afterScroll[2];
  // These start opposite to what is expected, so a script that never ran fails the test.
  bool cancelShown = true, closeShown = false;
  int postsAfterApply = -1;
  int r = Run([&](HWND dlg) {
    EXPECT_EQ(Text(dlg, kCustomRotationField), " 60.0");
    EXPECT_EQ(Text(dlg, kCustomElevationField), " 30.0");
    TestTypeText(dlg, kCustomRotationField, "370");
    // Moving the focus away makes the field reduce and reformat its number: 370 reads 10.0 and 100
    // reads -80.0.
    TestSetFocus(dlg, kCustomElevationField);
    TestTypeText(dlg, kCustomElevationField, "100");
    TestSetFocus(dlg, kCustomRotationField);
    afterTyping[0] = Text(dlg, kCustomRotationField);
    afterTyping[1] = Text(dlg, kCustomElevationField);
    ScrollBar(dlg, kCustomRotationBar, SB_PAGEDOWN);     // 10 -> 15
    // The elevation bar runs on the polar angle, so a step down lowers the shown elevation: 90 -
    // 171 = -81.
    ScrollBar(dlg, kCustomElevationBar, SB_LINEDOWN);    // polar 170 -> 171
    afterScroll[0] = Text(dlg, kCustomRotationField);
    afterScroll[1] = Text(dlg, kCustomElevationField);
    // Straight from the back, level: rotation 90, elevation 0.
    TestTypeText(dlg, kCustomRotationField, "90");
    TestTypeText(dlg, kCustomElevationField, "0");
    TestPressButton(dlg, kCustomApply);
    TestPressButton(dlg, kCustomApply);
    cancelShown = IsWindowVisible(GetDlgItem(dlg, IDCANCEL)) && IsWindowEnabled(GetDlgItem(dlg, IDCANCEL));
    closeShown = IsWindowVisible(GetDlgItem(dlg, kCustomClose)) && IsWindowEnabled(GetDlgItem(dlg, kCustomClose));
    // The dialog is still open, so only the frame's messages are taken from the queue; each of the
    // two Apply presses has posted one command.
    MSG msg;
    while (PeekMessage(&msg, frame_, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    postsAfterApply = posts_;
    TestCloseWindow(dlg);  // the close box presses Close once applied
  });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(afterTyping[0], " 10.0");
  EXPECT_EQ(afterTyping[1], "-80.0");
  EXPECT_EQ(afterScroll[0], " 15.0");
  EXPECT_EQ(afterScroll[1], "-81.0");
  EXPECT_FALSE(cancelShown);
  EXPECT_TRUE(closeShown);
  EXPECT_EQ(postsAfterApply, 2);
  EXPECT_EQ(posts_, 3) << "the ended dialog asks the frame for the custom view once more";
  // Rotation 90 and polar angle 90 - 0 = 90 are both half of pi, stored to four decimals.
  EXPECT_EQ(Stored(), "1.5708 1.5708");
  ASSERT_TRUE(RenderView(kViewCustom));
  Vec3 n;
  ASSERT_TRUE(GetViewNormal(&n));
  EXPECT_TRUE(Near3(n, Vec3{0, 1, 0}, 1e-9)) << "the eye straight behind the part";
}

TEST_F(CustomViewTest, CancelPutsTheOpeningAnglesBackAndSetToCurrentViewReadsTheView) {
  ASSERT_TRUE(RenderView(kViewFront));
  std::string current[2];
  int r = Run([&](HWND dlg) {
    TestPressButton(dlg, kCustomSetToCurrent);
    current[0] = Text(dlg, kCustomRotationField);
    current[1] = Text(dlg, kCustomElevationField);
    // Moves the rotation to its 360 end, so that Cancel has a change to undo.
    ScrollBar(dlg, kCustomRotationBar, SB_BOTTOM);
    TestPressButton(dlg, IDCANCEL);
  });
  EXPECT_EQ(r, 2);
  EXPECT_EQ(current[0], "270.0") << "from the front";
  EXPECT_EQ(current[1], "  0.0") << "level";
  EXPECT_DOUBLE_EQ(gView.customRotation, kPi / 3);
  EXPECT_DOUBLE_EQ(gView.customElevation, kPi / 3);
  EXPECT_EQ(posts_, 0);
  EXPECT_EQ(Stored(), "") << "nothing written";
}

TEST_F(CustomViewTest, ANumberFollowedByTextIsRejectedAndTheDialogStaysOpen) {
  int focus = 0;
  // EM_GETSEL writes through these pointers; 99 can be neither end of a four-character text, so an
  // unanswered message shows up.
  DWORD start = 99, end = 99;
  std::string kept;
  int r = Run([&](HWND dlg) {
    TestTypeText(dlg, kCustomElevationField, "12 x");
    TestPressButton(dlg, IDOK);
    focus = GetDlgCtrlID(GetFocus());
    SendDlgItemMessage(dlg, kCustomElevationField, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
    kept = Text(dlg, kCustomElevationField);
    // Needed to end the run, since OK was refused; the result 2 shows that Cancel closed the
    // dialog.
    TestPressButton(dlg, IDCANCEL);
  });
  EXPECT_EQ(r, 2);
  EXPECT_EQ(focus, kCustomElevationField);
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 4u) << "the whole text selected";
  EXPECT_EQ(kept, "12 x");
  EXPECT_EQ(Stored(), "") << "OK stopped before saving";
}

}  // namespace
