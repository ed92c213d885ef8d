// The ENVIRONMENT dialog run for real and played by script: a bad field beeps and keeps the focus,
// the exempt buttons skip that check, OK checks every field again in its order, OK writes exactly
// the environment's keys, session-only writes one, Cancel none, and the units switch in place.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "settings/environment.h"
#include "settings/environment_dialog.h"

namespace {

const std::initializer_list<std::uint32_t> kEnvironmentKeys = {1801, 1802, 1805, 1806, 1807, 1808,
                                                               1810, 1811, 1812, 1813, 1814};
// Every key id near the environment's, to see that nothing else is written there.
const std::initializer_list<std::uint32_t> kNearbyKeys = {1801, 1802, 1803, 1804, 1805, 1806, 1807, 1808,
                                                          1809, 1810, 1811, 1812, 1813, 1814, 1815};

using EnvironmentDialogTest = OptionDialogTest;
INSTANTIATE_TEST_SUITE_P(BothStores, EnvironmentDialogTest, ::testing::Values(StoreKind::Registry, StoreKind::Ini),
                         StoreName);

TEST_P(EnvironmentDialogTest, ABadFieldBeepsKeepsTheFocusAndCancelChecksNothingAndWritesNothing) {
  BOOL moved = TRUE;
  int focus = 0, beepsBefore = -1, beepsAfter = -1;
  std::pair<DWORD, DWORD> sel;
  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    ASSERT_TRUE(TestTypeText(c.dialog, kEnvNibble, "2000"));
    moved = TestSetFocus(c.dialog, kEnvLinearSnap);
    focus = FocusId();
    sel = Selection(c.dialog, kEnvNibble);
    beepsBefore = Beeps();
    EXPECT_TRUE(TestPressButton(c.dialog, IDCANCEL));
    beepsAfter = Beeps();
  });
  EXPECT_EQ(DoEnvironmentOptions(nullptr), 0);
  EXPECT_FALSE(moved);
  EXPECT_EQ(focus, kEnvNibble);
  EXPECT_EQ(sel, std::make_pair(DWORD{0}, DWORD{4}));
  EXPECT_EQ(beepsBefore, 1);
  EXPECT_EQ(beepsAfter, 1);
  EXPECT_EQ(gEnvironment.nibbleOverlap, 100);
  EXPECT_TRUE(Written(1800, kNearbyKeys).empty());
}

// The focus moving to OK, Cancel, Help or Save Settings does not check the field it leaves: the
// click arrives. Any other control is refused the focus, and its click is lost.
TEST_P(EnvironmentDialogTest, OnlyOkCancelHelpAndSaveSettingsSkipTheCheck) {
  struct Case {
    int button;
    BOOL delivered;
    int beeps;  // from the kill-focus check, or from the button's own check of every field
    int boxes;  // the help box
    LRESULT result;
  } cases[] = {
      {IDOK, TRUE, 1, 0, 0},               // OK checks again and stays open; then Cancel
      {IDCANCEL, TRUE, 0, 0, 0},
      {IDHELP, TRUE, 1, 1, 0},
      {kEnvSaveSettings, TRUE, 1, 0, 0},
      {kEnvSaveWindows, FALSE, 1, 0, 0},
      {kEnvPolar, FALSE, 1, 0, 0},
      {kEnvUnitsCombo, FALSE, 1, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.button);
    ResetEnvironmentForTest();
    ResetMessageBoxesForTest();
    ScriptMessageBoxAnswers({});
    BOOL delivered = -1;
    UINT saveWindows = 99;
    PlayDialog([&](const DialogCall& c) {
      if (c.round != 0) return;
      ASSERT_TRUE(TestPressButton(c.dialog, kEnvCurrentOnly));  // shows Save Settings
      ASSERT_TRUE(TestTypeText(c.dialog, kEnvRadialSnap, "abc"));
      delivered = k.button == kEnvUnitsCombo ? TestSetFocus(c.dialog, k.button) : TestPressButton(c.dialog, k.button);
      saveWindows = IsDlgButtonChecked(c.dialog, kEnvSaveWindows);
      if (k.button != IDCANCEL) {
        EXPECT_EQ(FocusId(), kEnvRadialSnap);
        SetDlgItemText(c.dialog, kEnvRadialSnap, "15.0");
        TestPressButton(c.dialog, IDCANCEL);
      }
    });
    EXPECT_EQ(DoEnvironmentOptions(nullptr), k.result);
    EXPECT_EQ(delivered, k.delivered);
    EXPECT_EQ(Beeps(), k.beeps);
    EXPECT_EQ(Boxes(), k.boxes);
    EXPECT_EQ(saveWindows, BST_CHECKED);  // a lost click does not toggle the box
    EXPECT_TRUE(Written(1800, kNearbyKeys).empty());
  }
}

TEST_P(EnvironmentDialogTest, OkChecksEveryFieldAgainInItsOrder) {
  std::vector<int> rejected;
  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    // Set by the program, not typed: no field has lost the focus yet.
    SetDlgItemText(c.dialog, kEnvNibble, "2000");
    SetDlgItemText(c.dialog, kEnvLinearSnap, "1e4");
    SetDlgItemText(c.dialog, kEnvRadialSnap, "nan");
    SetDlgItemText(c.dialog, kEnvMajorRotation, "ninety");
    SetDlgItemText(c.dialog, kEnvMinorRotation, "15 ");
    const char* fixes[] = {"150", "0.5", "45", "10", "30"};
    for (int i = 0; i < 6; ++i) {
      EXPECT_TRUE(TestPressButton(c.dialog, IDOK));
      if (!IsWindow(c.dialog) || i == 5) break;
      int at = FocusId();
      rejected.push_back(at);
      EXPECT_EQ(Selection(c.dialog, at).first, 0u);
      SetDlgItemText(c.dialog, at, fixes[i]);
    }
  });
  EXPECT_EQ(DoEnvironmentOptions(nullptr), 1);  // the nibble overlap changed: rebuild
  EXPECT_EQ(rejected, (std::vector<int>{kEnvNibble, kEnvLinearSnap, kEnvMajorRotation, kEnvMinorRotation,
                                        kEnvRadialSnap}));
  EXPECT_EQ(Beeps(), 5);
  EXPECT_EQ(gEnvironment.nibbleOverlap, 150);
  EXPECT_EQ(gEnvironment.snapSpacing, 0.5);
  EXPECT_EQ(gEnvironment.majorRotation, 45.0);
  EXPECT_EQ(gEnvironment.minorRotation, 10.0);
  EXPECT_EQ(gEnvironment.radialSnap, 30.0);
}

TEST_P(EnvironmentDialogTest, OkWritesExactlyTheEnvironmentKeys) {
  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    EXPECT_EQ(Text(c.dialog, kEnvNibble), "100");
    EXPECT_EQ(Text(c.dialog, kEnvLinearSnap), "0.2500");
    EXPECT_EQ(Text(c.dialog, kEnvLinearLabel), "Linear (inches)");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(c.dialog, kEnvSaveSettings)));
    TestPressButton(c.dialog, kEnvPolar);
    TestTypeText(c.dialog, kEnvLinearSnap, "0");
    TestPressButton(c.dialog, kEnvSmartReferences);
    TestPressButton(c.dialog, IDOK);
  });
  EXPECT_EQ(DoEnvironmentOptions(nullptr), 2);  // only the snap changed: redraw
  EXPECT_EQ(Written(1800, kNearbyKeys), std::vector<std::uint32_t>(kEnvironmentKeys));
  EXPECT_EQ(GetIntSetting(1800, 1810, -5, 0), 1);
  EXPECT_EQ(GetIntSetting(1800, 1814, -5, 0), 0);
  EXPECT_EQ(Stored(1800, 1806), "0.0001000000000000");  // a linear snap of 0 is stored as 0.0001 inch
  EXPECT_TRUE(Written(1600, {1601, 1603, 1604, 1610}).empty());
}

TEST_P(EnvironmentDialogTest, SessionOnlyOkWritesOnlyCurrentOnly) {
  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    TestPressButton(c.dialog, kEnvCurrentOnly);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(c.dialog, kEnvSaveSettings)));
    TestTypeText(c.dialog, kEnvNibble, "300");
    TestPressButton(c.dialog, IDOK);
  });
  EXPECT_EQ(DoEnvironmentOptions(nullptr), 1);
  EXPECT_EQ(gEnvironment.nibbleOverlap, 300);  // in force for this run
  EXPECT_EQ(Written(1800, kNearbyKeys), std::vector<std::uint32_t>{1813});
  EXPECT_EQ(GetIntSetting(1800, 1813, -5, 0), 1);
}

TEST_P(EnvironmentDialogTest, CloseAfterSaveSettingsStillReportsTheChange) {
  std::string cancelText;
  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    TestPressButton(c.dialog, kEnvCurrentOnly);
    TestTypeText(c.dialog, kEnvNibble, "250");
    EXPECT_TRUE(TestPressButton(c.dialog, kEnvSaveSettings));
    EXPECT_TRUE(IsWindow(c.dialog));  // Save Settings keeps the dialog open
    cancelText = Text(c.dialog, IDCANCEL);
    TestPressButton(c.dialog, IDCANCEL);
  });
  EXPECT_EQ(DoEnvironmentOptions(nullptr), 1);
  EXPECT_EQ(cancelText, "&Close");
  EXPECT_EQ(Written(1800, kNearbyKeys), std::vector<std::uint32_t>(kEnvironmentKeys));  // all, even session-only
  EXPECT_EQ(GetIntSetting(1800, 1802, -5, 0), 250);
  EXPECT_EQ(gEnvironment.currentOnly, 1);  // what was saved stays
}

TEST_P(EnvironmentDialogTest, TheUnitsSwitchInPlaceAndCancelKeepsThem) {
  std::string converted, label, back;
  int unitsWhileOpen = -1;
  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    ASSERT_TRUE(TestChooseItem(c.dialog, kEnvUnitsCombo, 1));
    converted = Text(c.dialog, kEnvLinearSnap);
    label = Text(c.dialog, kEnvLinearLabel);
    unitsWhileOpen = GetUnits();
    TestChooseItem(c.dialog, kEnvUnitsCombo, 0);
    back = Text(c.dialog, kEnvLinearSnap);
    TestChooseItem(c.dialog, kEnvUnitsCombo, 1);
    TestPressButton(c.dialog, IDCANCEL);
  });
  EXPECT_EQ(DoEnvironmentOptions(nullptr), 0);
  EXPECT_EQ(converted, "  6.3500");  // still in the format of the units before the change
  EXPECT_EQ(label, "Linear (mm)");
  EXPECT_EQ(unitsWhileOpen, 1);
  EXPECT_EQ(back, "   0.250");
  EXPECT_EQ(GetUnits(), 1);  // Cancel does not undo the switch
  EXPECT_EQ(gEnvironment.snapSpacing, 0.25);
  EXPECT_TRUE(Written(1800, kNearbyKeys).empty());

  // In millimetres from now on: the field shows them and a typed value is taken as them.
  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    converted = Text(c.dialog, kEnvLinearSnap);
    TestTypeText(c.dialog, kEnvLinearSnap, "12.7");
    TestPressButton(c.dialog, IDOK);
  });
  EXPECT_EQ(DoEnvironmentOptions(nullptr), 2);
  EXPECT_EQ(converted, "  6.35");
  EXPECT_NEAR(gEnvironment.snapSpacing, 0.5, 1e-15);
  EXPECT_EQ(GetIntSetting(1800, 1801, -5, 0), 1);
}

HWND gFrame = nullptr;

TEST_P(EnvironmentDialogTest, TheDialogIsCentredOverTheFrameWhichItDisables) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "VlSettingsTestFrame";
  RegisterClass(&wc);
  gFrame = CreateWindowEx(0, wc.lpszClassName, "Varenlok", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 900, 700,
                          nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(gFrame, nullptr);
  gSettingsLinks.frameWindow = [] { return gFrame; };
  RECT frame{}, dialog{};
  BOOL frameEnabled = TRUE;
  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    GetWindowRect(gFrame, &frame);
    GetWindowRect(c.dialog, &dialog);
    frameEnabled = IsWindowEnabled(gFrame);
    TestPressButton(c.dialog, IDCANCEL);
  });
  EXPECT_EQ(DoEnvironmentOptions(nullptr), 0);  // no owner given: the frame owns it
  EXPECT_NEAR((dialog.left + dialog.right) / 2.0, (frame.left + frame.right) / 2.0, 3.0);
  EXPECT_NEAR((dialog.top + dialog.bottom) / 2.0, (frame.top + frame.bottom) / 2.0, 3.0);
  EXPECT_GT(dialog.right - dialog.left, 300);
  EXPECT_FALSE(frameEnabled);
  EXPECT_TRUE(IsWindowEnabled(gFrame));
  DestroyWindow(gFrame);
  gFrame = nullptr;
}

}  // namespace
