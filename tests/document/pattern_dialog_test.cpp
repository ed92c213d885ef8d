// The PATTERN dialog run for real and played by script: a new grid asks for its counts only on the
// interactive road, the counts and spacings shown and worked out by each axis's mode (in inches or
// millimetres), fields checked as the focus leaves and again at OK, the extent's signs kept, and
// ModifyPattern turning the new extent into an offset in the pattern's plane.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "document/pattern_dialog.h"
#include "document/snap.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/test_hooks.h"
#include "platform/ui_test_hooks.h"
#include "platform/window.h"
#include "settings/dialog_helpers.h"
#include "settings/environment.h"

namespace {

std::function<void(HWND)>& Script() {
  static std::function<void(HWND)> script;
  return script;
}

// The user's moves in the PATTERN dialog, once it shows.
void Play(std::function<void(HWND)> script) {
  Script() = std::move(script);
  SetDialogHook(
      [](const DialogCall& c, void*) {
        if (c.round == 0 && std::strcmp(c.name, "PATTERN") == 0) Script()(c.dialog);
      },
      nullptr);
}

std::string Text(HWND dlg, int id) {
  char text[64] = "";
  GetDlgItemText(dlg, id, text, sizeof text);
  return text;
}

int Beeps() {
  int n = 0;
  for (const MessageBoxRecord& r : MessageBoxLog()) n += r.beep ? 1 : 0;
  return n;
}

int FocusId() { return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0; }
bool Enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != 0; }

ToolRecord PunchTool() {
  ToolRecord t;
  std::memset(&t, 0, sizeof t);
  t.toolCode = 20100;
  t.machineKind = MachinePunch;
  return t;
}

class PatternDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool started = false;
    if (!started) {
      static int argc = 1;
      static char name[] = "test_document";
      static char* argv[] = {name, nullptr};
      PlatformInit(argc, argv);
      started = true;
    }
    PatternReset();
    ResetEnvironmentForTest();
    ResetDialogsForTest();
    ResetDialogHelpersForTest();
    ResetMessageBoxesForTest();
    ScriptMessageBoxAnswers({});
  }
  void TearDown() override {
    ResetDialogsForTest();
    ResetMessageBoxesForTest();
    Script() = nullptr;
    TestResetLayer();
    PatternReset();
    ResetEnvironmentForTest();
  }
};

TEST_F(PatternDialogTest, ANewGridAsksForItsCountsOnlyOnTheInteractiveRoad) {
  const ToolRecord tool = PunchTool();
  SetPatternChoice(3);  // grid: 1 x 1 until somebody gives the counts
  PatternSpec out;
  Vec2 extent = {1.0, 0.0};
  Play([](HWND) { ADD_FAILURE() << "a file or a rebuild must not ask"; });
  EXPECT_EQ(ApplyPattern(&out, &extent, &tool, 0), 1);
  EXPECT_EQ(out.kind, 1);
  EXPECT_TRUE(DialogLog().empty());

  std::string shown[4];
  bool bothEnabled = false;
  Play([&](HWND dlg) {
    shown[0] = Text(dlg, kPatUCount);
    shown[1] = Text(dlg, kPatUSpacing);
    shown[2] = Text(dlg, kPatVCount);
    shown[3] = Text(dlg, kPatVSpacing);
    bothEnabled = Enabled(dlg, kPatUBoth) && Enabled(dlg, kPatVBoth);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kPatUByCount), BST_CHECKED);
    EXPECT_FALSE(Enabled(dlg, kPatUSpacing));  // by count: the spacing follows
    EXPECT_FALSE(Enabled(dlg, kPatUSpacingLabel));
    EXPECT_TRUE(Enabled(dlg, kPatUCount));
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(ApplyPattern(&out, &extent, &tool, 1), 1);
  // Five along a non-zero extent (the count at start), one across a zero one.
  EXPECT_EQ(shown[0], "5");
  EXPECT_EQ(shown[1], "0.25");
  EXPECT_EQ(shown[2], "1");
  EXPECT_EQ(shown[3], "0");
  EXPECT_TRUE(bothEnabled);
  EXPECT_EQ(out.kind, 4);
  EXPECT_EQ(out.word, PackPatternWord(0, 5, 0, 1));
  EXPECT_EQ(out.uSpacing, 0.25);
  EXPECT_EQ(out.vSpacing, 0.0);
  EXPECT_EQ(GetPatternKind(), 4u);
  EXPECT_EQ(PatternUCount(gPattern.current.word), 1u);  // the tool bar's grid asks again next time

  Play([](HWND dlg) { TestPressButton(dlg, IDCANCEL); });
  EXPECT_EQ(ApplyPattern(&out, &extent, &tool, 1), 0);
}

TEST_F(PatternDialogTest, TheModesWorkOutTheDependentValueInMillimetres) {
  SetUnits(1);
  const ToolRecord tool = PunchTool();
  SetPatternChoice(3);
  PatternSpec out;
  Vec2 extent = {1.0, 0.5};
  std::string spacingShown, countByMm, vExtentCount;
  Play([&](HWND dlg) {
    spacingShown = Text(dlg, kPatUSpacing);
    TestPressButton(dlg, kPatUBySpacing);
    EXPECT_FALSE(Enabled(dlg, kPatUCount));
    EXPECT_TRUE(Enabled(dlg, kPatUSpacing));
    TestTypeText(dlg, kPatUSpacing, "12.7");  // half an inch
    TestSetFocus(dlg, kPatVCount);           // leaving the field works out the count
    countByMm = Text(dlg, kPatUCount);
    TestPressButton(dlg, kPatVBoth);
    TestTypeText(dlg, kPatVCount, "3");
    TestTypeText(dlg, kPatVSpacing, "5.08");
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(ApplyPattern(&out, &extent, &tool, 1), 1);
  EXPECT_EQ(spacingShown, "6.35");  // 0.25 inch
  EXPECT_EQ(countByMm, "3");        // 1.0 / 0.5 + 0.005, truncated, plus 1
  EXPECT_EQ(out.word, PackPatternWord(PatternBySpacing, 3, PatternByCountAndSpacing, 3));
  EXPECT_NEAR(out.uSpacing, 0.5, 1e-15);
  EXPECT_NEAR(out.vSpacing, 0.2, 1e-15);
  EXPECT_NEAR(extent.x, 1.0, 0);
  EXPECT_NEAR(extent.y, 0.4, 1e-15);  // by count and spacing: the extent follows
  EXPECT_EQ(gPattern.lastCountU, 3u);
  EXPECT_EQ(gPattern.lastCountV, 3u);
}

TEST_F(PatternDialogTest, TheExtentsSignsComeBackOnTheSpacingsAndTheExtent) {
  const ToolRecord tool = PunchTool();
  SetPatternChoice(3);
  PatternSpec out;
  Vec2 extent = {-1.0, 0.5};
  Play([](HWND dlg) {
    EXPECT_EQ(Text(dlg, kPatUSpacing), "0.25");  // shown as a magnitude
    TestPressButton(dlg, kPatUBoth);
    TestTypeText(dlg, kPatUCount, "3");
    TestTypeText(dlg, kPatUSpacing, "0.4");
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(ApplyPattern(&out, &extent, &tool, 1), 1);
  EXPECT_DOUBLE_EQ(out.uSpacing, -0.4);
  EXPECT_DOUBLE_EQ(extent.x, -0.8);
  EXPECT_DOUBLE_EQ(out.vSpacing, 0.125);
  EXPECT_DOUBLE_EQ(extent.y, 0.5);
}

// Leaving a field checks it unless the focus goes to OK, Cancel or Help; OK checks the fields the
// user can edit again, in the order U count, U spacing, V count, V spacing; Help checks and stays.
TEST_F(PatternDialogTest, BadFieldsAreRejectedAsTheFocusLeavesAndAtOkAndHelp) {
  const ToolRecord tool = PunchTool();
  SetPatternChoice(3);
  PatternSpec out;
  Vec2 extent = {10.0, 2.0};
  struct Bad {
    int id;
    const char* text;
  } bads[] = {{kPatUCount, "0"}, {kPatUCount, "201"}, {kPatUCount, "2x"}, {kPatVCount, "nan"}};
  std::vector<int> focusAfter;
  std::vector<int> order;
  int beepsBeforeCancel = -1;
  Play([&](HWND dlg) {
    for (const Bad& b : bads) {
      TestTypeText(dlg, b.id, b.text);
      EXPECT_FALSE(TestPressButton(dlg, kPatVBySpacing));  // the click is lost
      focusAfter.push_back(FocusId());
      SetDlgItemText(dlg, b.id, "4");
    }
    // By spacing, a spacing that would give more than 200 hits is refused too.
    TestPressButton(dlg, kPatUBySpacing);
    TestTypeText(dlg, kPatUSpacing, "0.01");
    EXPECT_FALSE(TestSetFocus(dlg, kPatVCount));
    focusAfter.push_back(FocusId());
    // OK and Help: set by the program, then checked in order.
    SetDlgItemText(dlg, kPatUSpacing, "-");
    SetDlgItemText(dlg, kPatVCount, "0");
    EXPECT_TRUE(TestPressButton(dlg, IDHELP));
    order.push_back(FocusId());
    SetDlgItemText(dlg, kPatUSpacing, "2.5");
    EXPECT_TRUE(TestPressButton(dlg, IDOK));
    order.push_back(FocusId());
    // Cancel is exempt: the bad count is left as it is.
    beepsBeforeCancel = Beeps();
    TestPressButton(dlg, IDCANCEL);
  });
  EXPECT_EQ(ApplyPattern(&out, &extent, &tool, 1), 0);
  EXPECT_EQ(focusAfter, (std::vector<int>{kPatUCount, kPatUCount, kPatUCount, kPatVCount, kPatUSpacing}));
  EXPECT_EQ(order, (std::vector<int>{kPatUSpacing, kPatVCount}));
  EXPECT_EQ(beepsBeforeCancel, 7);
  EXPECT_EQ(Beeps(), 7);
  const auto& log = MessageBoxLog();
  int helpBoxes = 0;
  for (const auto& r : log) helpBoxes += !r.beep && r.text.find("help") != std::string::npos ? 1 : 0;
  EXPECT_EQ(helpBoxes, 1);
}

TEST_F(PatternDialogTest, ANewGridStartsFromTheCountsLastConfirmed) {
  const ToolRecord tool = PunchTool();
  SetPatternChoice(3);
  PatternSpec out;
  Vec2 extent = {1.0, 1.0};
  Play([](HWND dlg) {
    TestTypeText(dlg, kPatUCount, "7");
    TestTypeText(dlg, kPatVCount, "3");
    TestPressButton(dlg, IDOK);
  });
  ASSERT_EQ(ApplyPattern(&out, &extent, &tool, 1), 1);
  EXPECT_EQ(out.word, PackPatternWord(0, 7, 0, 3));
  EXPECT_DOUBLE_EQ(out.uSpacing, 1.0 / 6);
  std::string u, v;
  Play([&](HWND dlg) {
    u = Text(dlg, kPatUCount);
    v = Text(dlg, kPatVCount);
    TestPressButton(dlg, IDCANCEL);
  });
  Vec2 again = {2.0, 1.0};
  EXPECT_EQ(ApplyPattern(&out, &again, &tool, 1), 0);
  EXPECT_EQ(u, "7");
  EXPECT_EQ(v, "3");
}

PlacementRecord GridPlacement() {
  PlacementRecord r;
  std::memset(&r, 0, sizeof r);
  r.patternKind = 4;
  r.patternSubKind = 2;
  r.patternWord = PackPatternWord(0, 3, 0, 2);
  r.uSpacing = 0.5;
  r.vSpacing = 0.25;
  r.rotation = 90.0;
  r.startPos = {1.0, 2.0, 0.06};
  r.direction = {0, 0, -1};
  return r;
}

TEST_F(PatternDialogTest, ModifyPatternReplacesThePatternAndGivesTheNewExtentAsAnOffset) {
  PlacementRecord r = GridPlacement();
  std::string shown[2];
  Play([&](HWND dlg) {
    shown[0] = Text(dlg, kPatUCount);
    shown[1] = Text(dlg, kPatUSpacing);
    TestPressButton(dlg, kPatUBoth);
    TestTypeText(dlg, kPatUCount, "5");
    TestPressButton(dlg, IDOK);
  });
  Vec3 offset = {9, 9, 9};
  ASSERT_EQ(ModifyPattern(&r, &offset), 1);
  EXPECT_EQ(shown[0], "3");
  EXPECT_EQ(shown[1], "0.5");
  EXPECT_EQ(r.patternKind, 4);
  EXPECT_EQ(r.patternWord, PackPatternWord(PatternByCountAndSpacing, 5, 0, 2));
  EXPECT_EQ(r.uSpacing, 0.5);
  EXPECT_EQ(r.vSpacing, 0.25);
  // The extent (2.0, 0.25) turned by the placement's 90 degrees is (-0.25, 2.0) in the pattern's
  // plane, which here is the sheet's top.
  Vec3 normal = {0, 0, 1}, u, v;
  PlaneAxesFromNormal(&normal, &u, &v);
  EXPECT_NEAR(VecDot(&offset, &normal), 0.0, 1e-12);
  EXPECT_NEAR(VecDot(&offset, &u), -0.25, 1e-12);
  EXPECT_NEAR(VecDot(&offset, &v), 2.0, 1e-12);
}

TEST_F(PatternDialogTest, ModifyPatternWithoutAnOffsetOffersNoCountAndSpacingAndCancelKeepsThePlacement) {
  PlacementRecord r = GridPlacement();
  bool uBoth = true, vBoth = true;
  Play([&](HWND dlg) {
    uBoth = Enabled(dlg, kPatUBoth);
    vBoth = Enabled(dlg, kPatVBoth);
    TestTypeText(dlg, kPatUCount, "9");
    TestPressButton(dlg, IDCANCEL);
  });
  EXPECT_EQ(ModifyPattern(&r, nullptr), 0);
  EXPECT_FALSE(uBoth);
  EXPECT_FALSE(vBoth);
  EXPECT_EQ(r.patternWord, PackPatternWord(0, 3, 0, 2));

  Play([](HWND dlg) {
    TestTypeText(dlg, kPatVCount, "4");
    TestCloseWindow(dlg);
  });
  EXPECT_EQ(ModifyPattern(&r, nullptr), 0);  // closing is Cancel
  EXPECT_EQ(r.patternWord, PackPatternWord(0, 3, 0, 2));

  Play([](HWND dlg) {
    TestTypeText(dlg, kPatVCount, "4");
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(ModifyPattern(&r, nullptr), 1);
  EXPECT_EQ(r.patternWord, PackPatternWord(0, 3, 0, 4));
  EXPECT_DOUBLE_EQ(r.vSpacing, 0.25 / 3);  // by count over the same extent
}

}  // namespace
