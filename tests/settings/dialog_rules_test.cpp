// The option dialogs' rules without their windows: what each shows, checks, stores and writes, and
// the result it ends with; confirming unchanged changes nothing; Close after Save Settings reports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "settings/colors_dialog.h"
#include "settings/display_dialog.h"
#include "settings/dxf_dialog.h"
#include "settings/environment_dialog.h"
#include "settings_fixture.h"

namespace {

// Plays each dialog as calls on plain structs: a Begin function fills the text fields from the
// settings globals, the test edits them as a user would, and an Ok, Save or Cancel function
// returns a code to compare. Where a dialog has a state struct, it carries what was shown and what
// has changed from one call to the next, so Begin has to come first. Outcomes are looked up both
// in the globals and in the store, because a session-only or cancelled edit leaves the two
// different. The globals outlast a dialog, so loops over cases reset them where a case must start
// from the defaults.
class DialogRulesTest : public SettingsStoreTest {
 protected:
  // The keys of a section the store holds, by id, from a list of candidates.
  std::vector<std::uint32_t> Written(std::uint32_t section, std::initializer_list<std::uint32_t> keys) {
    std::vector<std::uint32_t> found;
    for (std::uint32_t k : keys) {
      char buffer[128] = "";
      // A key counts as held when either read finds it: an integer other than -1, or a text longer
      // than 0. Keys come back in candidate order, so a full result can be compared with the
      // candidate list itself.
      if (GetIntSetting(section, k, 77, 0) != -1 || GetStrSetting(section, k, "", buffer, sizeof buffer, 0) > 0)
        found.push_back(k);
    }
    return found;
  }
};
// Runs each TEST_P once per store kind, so statics inside a test body carry over from the first
// run to the second. The plain TEST below takes no part in this.
INSTANTIATE_TEST_SUITE_P(BothStores, DialogRulesTest, ::testing::Values(StoreKind::Registry, StoreKind::Ini),
                         StoreName);

// At namespace scope the list's backing array lasts for the whole program, so the tests can copy
// it into a vector at any point.
const std::initializer_list<std::uint32_t> kEnvironmentKeys = {1801, 1802, 1805, 1806, 1807, 1808,
                                                               1810, 1811, 1812, 1813, 1814};
// These are all looked up in section 1600, including the ids that start with 12 or 18.
const std::initializer_list<std::uint32_t> kDisplayKeys = {1601, 1603, 1604, 1607, 1608, 1609, 1610, 1611,
                                                           1615, 1617, 1204, 1205, 1803, 1804, 1815};

// ---- ENVIRONMENT ----

TEST_P(DialogRulesTest, EnvironmentShowsItsValuesInTheDisplayUnits) {
  EnvironmentFields f;
  EnvironmentDialogState s;
  BeginEnvironmentDialog(&f, &s);
  EXPECT_STREQ(f.nibble, "100");
  EXPECT_STREQ(f.linearSnap, "0.2500");
  EXPECT_STREQ(f.radialSnap, "15.0");
  EXPECT_STREQ(f.majorRotation, "90.0");
  char label[64];
  LinearSnapLabel(0, label, sizeof label);
  EXPECT_STREQ(label, "Linear (inches)");
  LinearSnapLabel(1, label, sizeof label);
  EXPECT_STREQ(label, "Linear (mm)");
  // Changing the units does not touch texts already made, so Begin has to run again: 0.25 x 25.4 =
  // 6.35, now with two decimals and padded to six characters.
  SetUnits(1);
  BeginEnvironmentDialog(&f, &s);
  EXPECT_STREQ(f.linearSnap, "  6.35");
}

// A changed nibble overlap gives 1 and outranks the snap settings, which give 2. A change of
// rotation or smart references alone is reported as 0.
TEST_P(DialogRulesTest, EnvironmentResults) {
  struct Case {
    const char* what;
    void (*edit)(EnvironmentFields*);
    int result;
  } cases[] = {
      {"nothing", [](EnvironmentFields*) {}, 0},
      {"nibble", [](EnvironmentFields* f) { std::strcpy(f->nibble, "150"); }, 1},
      {"nibble and polar", [](EnvironmentFields* f) { std::strcpy(f->nibble, "150"), f->polar = 1; }, 1},
      {"polar", [](EnvironmentFields* f) { f->polar = 1; }, 2},
      {"spacing", [](EnvironmentFields* f) { std::strcpy(f->linearSnap, "0.5"); }, 2},
      {"radial", [](EnvironmentFields* f) { std::strcpy(f->radialSnap, "30"); }, 2},
      {"rotation only", [](EnvironmentFields* f) { std::strcpy(f->majorRotation, "45"); }, 0},
      {"smart references", [](EnvironmentFields* f) { f->smartReferences = 0; }, 0},
  };
  for (const Case& c : cases) {
    // Each edit is measured against the defaults. Without the reset, "nibble and polar" would find
    // 150 already in force from the case before it, see only polar change and give 2.
    ResetEnvironmentForTest();
    EnvironmentFields f;
    EnvironmentDialogState s;
    BeginEnvironmentDialog(&f, &s);
    c.edit(&f);
    // Starts at -1 to show that a successful OK writes 0 here.
    int bad = -1;
    EXPECT_EQ(OkEnvironmentDialog(f, &s, &bad), c.result) << c.what;
    EXPECT_EQ(bad, 0) << c.what;
  }
}

TEST_P(DialogRulesTest, EnvironmentStoreRules) {
  EnvironmentFields f;
  EnvironmentDialogState s;
  BeginEnvironmentDialog(&f, &s);
  // Zero passes the field checks and is raised on storing to the smallest value allowed, 0.0001
  // for the spacing and 0.01 for the radial snap.
  std::strcpy(f.linearSnap, "0");
  std::strcpy(f.radialSnap, "0");
  std::strcpy(f.majorRotation, "270");  // reduced to -90, then held within 1..180
  std::strcpy(f.minorRotation, "500");  // reduced to 140
  ASSERT_EQ(OkEnvironmentDialog(f, &s, nullptr), 2);
  EXPECT_DOUBLE_EQ(gEnvironment.snapSpacing, 0.0001);
  EXPECT_DOUBLE_EQ(gEnvironment.radialSnap, 0.01);
  EXPECT_DOUBLE_EQ(gEnvironment.majorRotation, 1.0);
  EXPECT_DOUBLE_EQ(gEnvironment.minorRotation, 140.0);
}

TEST_P(DialogRulesTest, EnvironmentChecksItsFieldsInOrder) {
  EnvironmentFields f;
  EnvironmentDialogState s;
  BeginEnvironmentDialog(&f, &s);
  std::strcpy(f.nibble, "2000");
  // Radial snap stays bad to the end of the test. It is reported last, which shows that the
  // nibble, linear snap and minor rotation fields are checked before it.
  std::strcpy(f.radialSnap, "x");
  EXPECT_EQ(CheckEnvironmentField(f, kEnvNibble), 0);
  EXPECT_EQ(CheckEnvironmentField(f, kEnvSnapOn), 1);  // a box has no check
  int bad = 0;
  EXPECT_EQ(OkEnvironmentDialog(f, &s, &bad), -1);
  EXPECT_EQ(bad, kEnvNibble);
  std::strcpy(f.nibble, "200");
  std::strcpy(f.linearSnap, "2000");
  EXPECT_EQ(OkEnvironmentDialog(f, &s, &bad), -1);
  EXPECT_EQ(bad, kEnvLinearSnap);
  std::strcpy(f.linearSnap, "1");
  // The C library's number parsing accepts "nan", and NaN compares false with both ends of a
  // range, so a check has to be written to turn it away.
  std::strcpy(f.minorRotation, "nan");
  EXPECT_EQ(OkEnvironmentDialog(f, &s, &bad), -1);
  EXPECT_EQ(bad, kEnvMinorRotation);
  std::strcpy(f.minorRotation, "15");
  EXPECT_EQ(OkEnvironmentDialog(f, &s, &bad), -1);
  EXPECT_EQ(bad, kEnvRadialSnap);
  // The nibble text was a good 200 in the last three calls, yet the overlap is still 100: every
  // field is checked before the first one is stored.
  EXPECT_EQ(gEnvironment.nibbleOverlap, 100);  // nothing stored while a field is bad
  EXPECT_EQ(StoreText(), "");
}

TEST_P(DialogRulesTest, EnvironmentSessionOnlyWritesOneKeyAndSaveSettingsAll) {
  EnvironmentFields f;
  EnvironmentDialogState s;
  BeginEnvironmentDialog(&f, &s);
  f.currentOnly = 1;
  std::strcpy(f.nibble, "300");
  ASSERT_EQ(OkEnvironmentDialog(f, &s, nullptr), 1);
  // With currentOnly set, OK writes just the key of that flag; the overlap of 300 lives in memory
  // alone.
  EXPECT_EQ(Written(1800, kEnvironmentKeys), (std::vector<std::uint32_t>{1813}));
  EXPECT_EQ(gEnvironment.nibbleOverlap, 300);  // in force for this run

  // Begin picks up the session's values again, so the save below also puts the 300 that OK held
  // back into the store.
  BeginEnvironmentDialog(&f, &s);
  ASSERT_EQ(SaveEnvironmentFromDialog(f, &s), 0);
  EXPECT_EQ(Written(1800, kEnvironmentKeys), std::vector<std::uint32_t>(kEnvironmentKeys));
  EXPECT_EQ(GetIntSetting(1800, 1802, 0, 0), 300);
}

TEST_P(DialogRulesTest, EnvironmentUnitsSwitchInPlaceAndCancelKeepsThem) {
  EnvironmentFields f;
  EnvironmentDialogState s;
  BeginEnvironmentDialog(&f, &s);
  // Static because a lambda without captures can reach it then, and set to 0 again below because
  // the test runs once per store in the same process.
  static int refreshed = 0;
  refreshed = 0;
  gSettingsLinks.refreshReports = [] { ++refreshed; };
  EXPECT_EQ(SwitchEnvironmentUnits(&f, &s, 1), 1);
  EXPECT_STREQ(f.linearSnap, "  6.3500");  // in the format of the units before the switch
  EXPECT_EQ(GetUnits(), 1);
  EXPECT_EQ(refreshed, 1);
  // The units asked for are already in force, so the switch does nothing and returns 0.
  EXPECT_EQ(SwitchEnvironmentUnits(&f, &s, 1), 0);
  EXPECT_EQ(CancelEnvironmentDialog(&s), 0);
  EXPECT_EQ(GetUnits(), 1);  // Cancel does not undo the switch
  EXPECT_EQ(StoreText(), "");
  // Back again: millimetres to inches, in the metric format.
  BeginEnvironmentDialog(&f, &s);
  // 6.35 / 25.4 = 0.25, written with the three decimals used while the units were metric.
  SwitchEnvironmentUnits(&f, &s, 0);
  EXPECT_STREQ(f.linearSnap, "   0.250");
  EXPECT_EQ(GetUnits(), 0);
}

TEST_P(DialogRulesTest, EnvironmentConfirmedUnchangedKeepsEveryValueExactly) {
  // These values do not survive their own display. In metric 0.0625 in is 1.5875 mm, shown as
  // 1.59, which reads back as 0.062598; 7.25 and 22.55 are shown with one decimal. Only leaving
  // untouched fields alone keeps them equal.
  gEnvironment.snapSpacing = 0.0625;
  gEnvironment.radialSnap = 7.25;
  gEnvironment.majorRotation = 22.55;
  for (int units : {0, 1}) {
    SetUnits(units);
    EnvironmentFields f;
    EnvironmentDialogState s;
    BeginEnvironmentDialog(&f, &s);
    EXPECT_EQ(OkEnvironmentDialog(f, &s, nullptr), 0) << units;
    EXPECT_EQ(gEnvironment.snapSpacing, 0.0625) << units;
    EXPECT_EQ(gEnvironment.radialSnap, 7.25) << units;
    EXPECT_EQ(gEnvironment.majorRotation, 22.55) << units;
  }
  // Switching units there and back without typing keeps the spacing too.
  SetUnits(0);
  EnvironmentFields f;
  EnvironmentDialogState s;
  BeginEnvironmentDialog(&f, &s);
  // The switch rewrites the spacing's text, and OK must take the new text as shown, not as typed
  // by the user.
  SwitchEnvironmentUnits(&f, &s, 1);
  EXPECT_EQ(OkEnvironmentDialog(f, &s, nullptr), 0);
  EXPECT_EQ(gEnvironment.snapSpacing, 0.0625);
}

TEST_P(DialogRulesTest, EnvironmentCloseAfterSaveSettingsReportsWhatWasStored) {
  EnvironmentFields f;
  EnvironmentDialogState s;
  BeginEnvironmentDialog(&f, &s);
  std::strcpy(f.nibble, "50");
  // The flag does not hold Save Settings back as it does OK: the store gets the values all the
  // same.
  f.currentOnly = 1;
  ASSERT_EQ(SaveEnvironmentFromDialog(f, &s), 0);
  // Cancel answers for the earlier save. In the unit switch test, where nothing was saved, it
  // returns 0.
  EXPECT_EQ(CancelEnvironmentDialog(&s), 1);  // the part must be rebuilt for the new overlap
  EXPECT_EQ(gEnvironment.nibbleOverlap, 50);
  EXPECT_EQ(gEnvironment.currentOnly, 1);  // as saved, so memory and store agree
  EXPECT_EQ(GetIntSetting(1800, 1813, 0, 0), 1);
}

// ---- DISPLAY and PAN_ZOOM ----

TEST_P(DialogRulesTest, DisplayShowsLineThicknessInBothUnits) {
  // The thickness is held in thousandths of an inch: 2 is 0.002 in, or 0.0508 mm, shown as 0.051.
  gDisplay.lineThickness = 2;
  DisplayFields f;
  DisplayDialogState s;
  BeginDisplayDialog(&f, &s);
  EXPECT_STREQ(f.lineThickness, "0.002");
  EXPECT_STREQ(f.gridSpacing, "1.0000");
  EXPECT_STREQ(f.fontSize, "   0");
  SetUnits(1);
  BeginDisplayDialog(&f, &s);
  EXPECT_STREQ(f.lineThickness, "0.051");
  EXPECT_STREQ(f.gridSpacing, " 25.40");
}

// The rules alone, without the store: every line thickness in both units, shown and confirmed
// unchanged, keeps its value and changes nothing. The dialog's own texts read back exactly, so the
// sweep also shows each value as a coarser text (to tenths of the unit, as a display that
// rounded more would): read back, that text would lose the value, and only the rule that an
// unchanged text keeps the value holds it.
TEST(DisplayDialogRules, ConfirmedUnchangedKeepsEveryLineThicknessAndGridSpacing) {
  // This test has no fixture, so it clears the shared globals and the links itself, and resets the
  // globals again at its end for the tests that follow.
  ResetDisplayForTest();
  ResetEnvironmentForTest();
  gSettingsLinks = SettingsLinks{};
  int lossy = 0;  // values whose coarse text reads back as another value
  for (int units : {0, 1}) {
    SetUnits(units);
    const double perInch = units ? 25.4 : 1.0;
    for (int t = 0; t <= 1000; ++t) {
      for (bool coarse : {false, true}) {
        gDisplay.lineThickness = t;
        gDisplay.gridSpacing = 0.0625;
        DisplayFields f;
        DisplayDialogState s;
        BeginDisplayDialog(&f, &s);
        if (coarse) {
          std::snprintf(f.lineThickness, sizeof f.lineThickness, "%.1f", t / 1000.0 * perInch);
          std::snprintf(f.gridSpacing, sizeof f.gridSpacing, "%.1f", 0.0625 * perInch);
          // The state must hold the same coarse text, or it would count as typed: 37 thousandths
          // in inches would show as "0.0" and be stored as 0.
          std::strcpy(s.shownLine, f.lineThickness);
          std::strcpy(s.shownGrid, f.gridSpacing);
          // In metric, 3 thousandths are 0.0762 mm, shown as "0.1"; that reads back as 3.94, which
          // rounds to 4, so the value counts as lost.
          lossy += std::lround(std::atof(f.lineThickness) / perInch * 1000) != t;
        }
        ASSERT_EQ(CheckDisplayFields(f), 0) << t;
        StoreDisplayFields(f, &s);
        ASSERT_EQ(gDisplay.lineThickness, t) << "units " << units << (coarse ? ", coarse text" : "");
        ASSERT_EQ(gDisplay.gridSpacing, 0.0625) << t;
        ASSERT_EQ(s.changed, 0) << t;
      }
    }
  }
  // Of 1001 values per unit, 11 survive tenths of an inch (the multiples of 100) and 255 survive
  // tenths of a millimetre (0.0 to 25.4). That leaves 990 + 746 = 1736 lost.
  EXPECT_GT(lossy, 1500);  // the coarse texts lose most values: the sweep would see the rule go
  ResetDisplayForTest();
  ResetEnvironmentForTest();
}

// One confirmation per unit through the store: what OK writes and what loading it gives back.
TEST_P(DialogRulesTest, DisplayConfirmedUnchangedKeepsItsValuesThroughTheStore) {
  for (int units : {0, 1}) {
    SetUnits(units);
    gDisplay.lineThickness = 3;  // 0.076 mm shown: not a whole number of thousandths of an inch
    gDisplay.gridSpacing = 0.0625;
    DisplayFields f;
    DisplayDialogState s;
    BeginDisplayDialog(&f, &s);
    // The result 0 means that nothing changed, but OK still writes the values, as the next line
    // finds.
    ASSERT_EQ(OkDisplayDialog(f, &s, nullptr), 0) << units;
    EXPECT_EQ(GetIntSetting(1600, kKeyLineThickness, -1, 0), 3) << units;
    // Other values are put in first, so that the 3 and 0.0625 below can only have come from the
    // store.
    gDisplay.lineThickness = 0;
    gDisplay.gridSpacing = 1;
    LoadDisplaySettings();
    EXPECT_EQ(gDisplay.lineThickness, 3) << units;
    EXPECT_EQ(gDisplay.gridSpacing, 0.0625) << units;
  }
}

TEST_P(DialogRulesTest, DisplayTypedLineThicknessIsRoundedToTheNearestThousandth) {
  SetUnits(1);
  // The rounding turns at half a thousandth: 0.012 mm is 0.47 thousandths and gives 0, while 0.013
  // mm is 0.51 and gives 1.
  struct Case {
    const char* text;
    int thousandths;
  } cases[] = {{"0.076", 3}, {"0.051", 2}, {"25.4", 1000}, {"0.0", 0}, {"0.012", 0}, {"0.013", 1}};
  for (const Case& c : cases) {
    DisplayFields f;
    DisplayDialogState s;
    BeginDisplayDialog(&f, &s);
    std::strcpy(f.lineThickness, c.text);
    // There is no reset between cases, so a text may store the value already held, as "0.012" does
    // after "0.0". Only a refusal, below 0, is ruled out.
    ASSERT_GE(OkDisplayDialog(f, &s, nullptr), 0) << c.text;
    EXPECT_EQ(gDisplay.lineThickness, c.thousandths) << c.text;
  }
  SetUnits(0);
  DisplayFields f;
  DisplayDialogState s;
  BeginDisplayDialog(&f, &s);
  std::strcpy(f.lineThickness, "1.5");
  int bad = 0;
  EXPECT_EQ(OkDisplayDialog(f, &s, &bad), -1);  // at most one inch
  EXPECT_EQ(bad, kDispLineThickness);
}

TEST_P(DialogRulesTest, DisplaySpeedBarAndCancel) {
  DisplayFields f;
  DisplayDialogState s;
  BeginDisplayDialog(&f, &s);
  EXPECT_EQ(f.speed, 1000);
  SetDisplaySpeed(&f, kSpeedBarMax);
  EXPECT_EQ(GetAnimationDelay(), 1);
  // The bar runs against the delay: position p gives 2001 - p, so 0 is the slowest setting.
  SetDisplaySpeed(&f, 0);
  EXPECT_EQ(GetAnimationDelay(), 2001);
  // A position past the end is held at the bar's maximum, which keeps the delay from falling below
  // 1.
  SetDisplaySpeed(&f, 2600);
  EXPECT_EQ(f.speed, kSpeedBarMax);
  EXPECT_EQ(GetAnimationDelay(), 1);
  EXPECT_EQ(CancelDisplayDialog(&s), 0);
  // The moves above took effect at once, so Cancel has to put back the delay that was in force at
  // Begin.
  EXPECT_EQ(GetAnimationDelay(), 1000);
  EXPECT_EQ(StoreText(), "");
}

TEST_P(DialogRulesTest, DisplayResultsAndTheKeysOkWrites) {
  // The last two cases set flags in the state and leave the fields alone: a change noted there is
  // enough for OK to report 1.
  struct Case {
    const char* what;
    void (*edit)(DisplayFields*, DisplayDialogState*);
    int result;
  } cases[] = {
      {"nothing", [](DisplayFields*, DisplayDialogState*) {}, 0},
      {"grid", [](DisplayFields* f, DisplayDialogState*) { f->gridOn = 0; }, 1},
      {"spacing", [](DisplayFields* f, DisplayDialogState*) { std::strcpy(f->gridSpacing, "0.5"); }, 1},
      {"font", [](DisplayFields* f, DisplayDialogState*) { std::strcpy(f->fontSize, "12"); }, 1},
      {"view", [](DisplayFields* f, DisplayDialogState*) { f->view = 2; }, 1},
      {"watch only", [](DisplayFields* f, DisplayDialogState*) { f->watchOnLoad = 1; }, 0},
      {"colours", [](DisplayFields*, DisplayDialogState* s) { s->colorsChanged = 1; }, 1},
      {"pan and zoom", [](DisplayFields*, DisplayDialogState* s) { s->panZoomChanged = 1; }, 1},
  };
  static int view = -1;
  gSettingsLinks.setCurrentViewIndex = [](int v) { view = v; };
  for (const Case& c : cases) {
    ResetDisplayForTest();
    DisplayFields f;
    DisplayDialogState s;
    BeginDisplayDialog(&f, &s);
    c.edit(&f, &s);
    EXPECT_EQ(OkDisplayDialog(f, &s, nullptr), c.result) << c.what;
  }
  // A -1 would mean that the link was never called, and a 2 that the cases after "view" had not
  // passed on their own view.
  EXPECT_EQ(view, 0);
  EXPECT_EQ(Written(1600, kDisplayKeys), std::vector<std::uint32_t>(kDisplayKeys));
}

TEST_P(DialogRulesTest, DisplaySessionOnlyAndCloseAfterSaveSettings) {
  DisplayFields f;
  DisplayDialogState s;
  BeginDisplayDialog(&f, &s);
  f.currentOnly = 1;
  f.tangent = 0;
  ASSERT_EQ(OkDisplayDialog(f, &s, nullptr), 1);
  // The tangent change is in force but not stored; 1610 is the one key that a session-only OK
  // writes here.
  EXPECT_EQ(Written(1600, kDisplayKeys), (std::vector<std::uint32_t>{1610}));

  BeginDisplayDialog(&f, &s);
  f.centroid = 1;
  // Gives a delay of 2001 - 1500 = 501 at once, before anything is saved.
  SetDisplaySpeed(&f, 1500);
  ASSERT_EQ(SaveDisplayFromDialog(f, &s), 0);
  EXPECT_EQ(CancelDisplayDialog(&s), 1);  // the stored change is drawn
  // Saving makes 501 the delay that Cancel returns to, in place of the one found at Begin.
  EXPECT_EQ(GetAnimationDelay(), 501);    // the delay that was saved stays in force
  EXPECT_EQ(GetIntSetting(1600, 1804, 0, 0), 501);
}

TEST_P(DialogRulesTest, PanZoomTakesGoodFieldsAndKeepsBadOnesSilently) {
  PanZoomFields f;
  BeginPanZoomDialog(&f);
  EXPECT_STREQ(f.panPage, "50   ");
  EXPECT_STREQ(f.limit, "800  ");
  std::strcpy(f.panPage, "3");      // below 5: kept
  std::strcpy(f.panScroll, "20");
  std::strcpy(f.border, "150");     // accepted, written as 100
  std::strcpy(f.limit, "x");
  std::strcpy(f.zoomIncrement, "51");
  // Each field is judged by itself. Three of the five are bad here, and the other two are still
  // stored with a result of 1.
  EXPECT_EQ(OkPanZoomDialog(f), 1);
  EXPECT_EQ(GetIntSetting(1600, 1207, 0, 0), 50);
  EXPECT_EQ(GetIntSetting(1600, 1208, 0, 0), 20);
  EXPECT_EQ(GetIntSetting(1600, 1213, 0, 0), 100);
  EXPECT_EQ(GetIntSetting(1600, 1209, 0, 0), 800);
  // 51 is out of range for the zoom increment, so the 10 from before stays.
  EXPECT_EQ(GetIntSetting(1600, 1210, 0, 0), 10);
}

// ---- SET_COLORS ----

TEST_P(DialogRulesTest, ColoursDialogRules) {
  ColorSlots[kColorGrid] = 0x02123456;  // not in the palette
  ColorsDialogState s;
  BeginColorsDialog(&s);
  EXPECT_EQ(s.current, PaletteIndexOf(kDefaultColors[0]));
  // A colour missing from the palette is shown as swatch 0. OK then stores that swatch, so the
  // slot turns white below although nobody picked a colour for it.
  EXPECT_EQ(s.swatch[kColorGrid], 0);
  int three[kColorSlotCount] = {};
  three[1] = three[4] = three[9] = 1;
  SelectColorSlots(&s, three);
  EXPECT_EQ(s.current, -1);
  PickColorSwatch(&s, 2);  // red
  // The three slots now share one colour and current is still -1: it depends on how many slots are
  // selected, not on whether their colours differ.
  EXPECT_EQ(s.current, -1);
  EXPECT_EQ(OkColorsDialog(s), 1);
  // The top byte 02 marks a palette-relative COLORREF, and the lowest byte is red.
  for (int slot : {1, 4, 9}) EXPECT_EQ(ColorSlots[slot], 0x020000FFu) << slot;
  EXPECT_EQ(ColorSlots[kColorGrid], 0x02FFFFFFu);  // swatch 0: white
  for (int i = 0; i < kColorSlotCount; ++i)
    EXPECT_EQ(static_cast<COLORREF>(GetIntSetting(1605, 3500 + i, 0, 0)), ColorSlots[i]);

  BeginColorsDialog(&s);
  int one[kColorSlotCount] = {};
  one[9] = 1;
  SelectColorSlots(&s, one);
  // With a single slot selected, current is that slot's swatch, here the red picked before.
  EXPECT_EQ(s.current, 2);
  EXPECT_EQ(OkColorsDialog(s), 2);  // no change, and still written

  BeginColorsDialog(&s);
  // The defaults go into the dialog state alone; the slots in force change at the next OK.
  RestoreDefaultColors(&s);  // then Cancel: the state is dropped
  EXPECT_EQ(ColorSlots[1], 0x020000FFu);
  RestoreDefaultColors(&s);
  EXPECT_EQ(OkColorsDialog(s), 1);
  for (int i = 0; i < kColorSlotCount; ++i) EXPECT_EQ(ColorSlots[i], kDefaultColors[i]);
}

// ---- DXF_OUT and DIRECTORIES ----

TEST_P(DialogRulesTest, DxfLayerNamesAreCut) {
  // Leading spaces, dots and semicolons are skipped, then the name ends at the first space, dot,
  // quote or colon. With nothing left, the result is false and the output empty. The 40 digits are
  // cut to 31, which with the terminator fill the 32 bytes of out.
  struct Case {
    const char* text;
    bool ok;
    const char* name;
  } cases[] = {{"ABC.DEF", true, "ABC"},  {"MY-LAYER", true, "MY-LAYER"}, {" .;ABC", true, "ABC"},
               {"A B", true, "A"},       {"A'B", true, "A"},             {"A\"B", true, "A"},
               {"A:B", true, "A"},       {"", false, ""},                {" . ", false, ""},
               {"0123456789012345678901234567890123456789", true, "0123456789012345678901234567890"}};
  for (const Case& c : cases) {
    char out[32] = "";
    EXPECT_EQ(CutDxfLayerName(c.text, out, sizeof out), c.ok) << c.text;
    EXPECT_STREQ(out, c.name) << c.text;
  }
}

TEST_P(DialogRulesTest, DxfDialogStoresLayersAndTakesFieldsAtOnce) {
  LoadDxfOptions();
  DxfFields f;
  DxfDialogState s;
  BeginDxfDialog(&f, &s);
  EXPECT_STREQ(f.decimals, "4");
  EXPECT_STREQ(f.textHeight, "0.1000");
  EXPECT_STREQ(f.name, "WIREFRAME");
  EXPECT_EQ(f.colour, 4);
  std::strcpy(f.name, "OUTLINE.1");
  f.colour = 2;
  f.exclude = 1;
  // Switching first stores the fields of the layer being left, with the name cut at its dot, and
  // then loads those of the layer asked for. The switch back below shows what was kept.
  SwitchDxfLayer(&f, &s, 1);
  EXPECT_STREQ(f.name, "MESH");
  f.name[0] = '\0';  // an empty name keeps "MESH"
  SwitchDxfLayer(&f, &s, 0);
  EXPECT_STREQ(f.name, "OUTLINE");
  EXPECT_EQ(f.colour, 2);

  std::strcpy(f.decimals, "3");
  EXPECT_EQ(TakeDxfField(f, &s, kDxfDecimals), 0);
  std::strcpy(f.decimals, "8");
  EXPECT_EQ(TakeDxfField(f, &s, kDxfDecimals), 1);
  EXPECT_EQ(gDxfOptions.decimals, 8);  // taken at once, for this run
  // The store keeps 4 until OK writes the 8.
  EXPECT_EQ(GetIntSetting(1850, 1851, 0, 0), 4);
  std::strcpy(f.textHeight, "0.0001");
  int bad = 0;
  EXPECT_EQ(OkDxfDialog(f, &s, &bad), -1);
  EXPECT_EQ(bad, kDxfTextHeight);
  std::strcpy(f.textHeight, "0.25");
  EXPECT_EQ(OkDxfDialog(f, &s, &bad), 1);
  // The text holds the exclude flag, the name and the colour plus one, so colour index 2 is
  // written as 3.
  EXPECT_EQ(Stored(1850, 1853), "1 OUTLINE 3");
  EXPECT_EQ(Stored(1850, 1854), "0 MESH 1");
  EXPECT_EQ(GetIntSetting(1850, 1851, 0, 0), 8);
  EXPECT_EQ(Stored(1850, 1858), "0.2500000000000000");
}

TEST_P(DialogRulesTest, DxfTextHeightInMetric) {
  // The units have to be set before the load, since the default height depends on them: 0.1 in
  // would show as 2.54 here, not 3.00.
  SetUnits(1);
  LoadDxfOptions();
  DxfFields f;
  DxfDialogState s;
  BeginDxfDialog(&f, &s);
  EXPECT_STREQ(f.textHeight, "3.00");
  double before = gDxfOptions.textHeight;
  ASSERT_EQ(OkDxfDialog(f, &s, nullptr), 1);
  EXPECT_EQ(gDxfOptions.textHeight, before);  // untouched: exactly as it was
  BeginDxfDialog(&f, &s);
  std::strcpy(f.textHeight, "5.08");
  ASSERT_EQ(OkDxfDialog(f, &s, nullptr), 1);
  // 5.08 / 25.4 = 0.2 in. A typed value goes through a division, hence the tolerance, while the
  // untouched one above is compared exactly.
  EXPECT_NEAR(gDxfOptions.textHeight, 0.2, 1e-12);
}

TEST_P(DialogRulesTest, DirectoriesOkChecksEachInTurn) {
  // The working directory is noted so that the end of the test can show that checking the paths
  // left it alone.
  char before[PATH_MAX];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  DirectoryFields f;
  BeginDirectoriesDialog(&f);
  std::string files = dir_ + "/files", backup = dir_ + "/backup", fab = dir_ + "/fab", lib = dir_ + "/lib";
  // Only this directory exists beforehand; each of the other three raises a question when its turn
  // comes.
  std::filesystem::create_directory(files);
  std::snprintf(f.files, sizeof f.files, "%s/", files.c_str());
  std::snprintf(f.backup, sizeof f.backup, "%s\\", backup.c_str());
  std::snprintf(f.fabricator, sizeof f.fabricator, "%s", fab.c_str());
  std::snprintf(f.libraries, sizeof f.libraries, "%s", lib.c_str());

  // Backup: Yes (created); fabricator: Cancel, the dialog stays open.
  ScriptMessageBoxAnswers({IDYES, IDCANCEL});
  int stopped = 0;
  EXPECT_EQ(OkDirectoriesDialog(&f, &stopped), 0);
  EXPECT_EQ(stopped, kDirFabricator);
  EXPECT_TRUE(std::filesystem::is_directory(backup));
  // Paths that passed before the Cancel are already in force in memory, though the dialog stays
  // open.
  EXPECT_EQ(std::string(gDirectories.files), files);  // taken, one separator off
  EXPECT_EQ(std::string(gDirectories.backup), backup);
  EXPECT_EQ(Stored(1100, 1101), Ini() ? "" : "<missing>");  // nothing written yet

  // Again: No for the fabricator and for the stock data: closes with OK, nothing created.
  ScriptMessageBoxAnswers({IDNO, IDNO});
  // Backup exists by now, so two answers are enough: one for the fabricator directory and one for
  // the libraries.
  EXPECT_EQ(OkDirectoriesDialog(&f, &stopped), 1);
  EXPECT_FALSE(std::filesystem::exists(fab));
  EXPECT_FALSE(std::filesystem::exists(lib));
  EXPECT_EQ(Stored(1100, 1101), files);
  EXPECT_EQ(Stored(1100, 1104), backup);
  // Answering No refuses to create the directory, not the path: it is stored although nothing
  // exists there.
  EXPECT_EQ(Stored(1100, 1103), fab);
  EXPECT_EQ(Stored(1100, 1102), lib);
  char after[PATH_MAX];
  ASSERT_NE(getcwd(after, sizeof after), nullptr);
  EXPECT_STREQ(before, after);
}

}  // namespace
