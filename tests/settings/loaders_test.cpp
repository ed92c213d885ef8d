// The option loaders over both stores: a first run writes every key's default and a second start
// reads the same values; hand-edited values are held in range; session-only saves write one key.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings_fixture.h"

namespace {

// Runs the settings loaders and savers against a temporary store, once as the registry and once as
// the INI file, and checks both ends: the globals the loaders fill and the text left in the store.
// LoadAll stands for one program start. Restart clears the modules' memory but leaves the store
// alone, so the next load has to take its values from what was written. Int and Stored read
// without saving a default, so a check never creates the key it looks for. A load fills missing
// keys with defaults, so a test that needs another starting value stores it before that load.
class LoadersTest : public SettingsStoreTest {
 protected:
  void LoadAll() {
    LoadEnvironmentSettings();
    LoadDisplaySettings();
    LoadPanZoom();
    LoadColors();
    LoadDxfOptions();
    LoadDirectories();
  }
  // Back to a fresh start of the program over the same store.
  void Restart() {
    // Without these resets the globals would still hold the values of the previous load, and a
    // second load that read nothing could pass unnoticed.
    ResetEnvironmentForTest();
    ResetDisplayForTest();
    ResetColorsForTest();
    ResetDxfOptionsForTest();
    ResetDirectoriesForTest();
  }
  // The last argument, 0, keeps the read from storing the default. A missing key is expected to
  // give -1 and not the 77 passed in, so the tests take -1 as "not in the store"; a stored -1
  // would look the same.
  static std::int32_t Int(std::uint32_t section, std::uint32_t key) { return GetIntSetting(section, key, 77, 0); }
};
INSTANTIATE_TEST_SUITE_P(BothStores, LoadersTest, ::testing::Values(StoreKind::Registry, StoreKind::Ini), StoreName);

TEST_P(LoadersTest, AFirstRunWritesEveryDefaultAndASecondStartReadsThem) {
  LoadAll();
  // Sections and keys are plain numbers here and not the named constants, so a constant changed by
  // mistake makes a check fail instead of moving the test along with it.
  struct IntKey {
    std::uint32_t section, key;
    std::int32_t value;
  } ints[] = {
      {1800, 1801, 0},    {1800, 1802, 100},  {1800, 1805, 1},   {1800, 1810, 0},   {1800, 1812, 1},
      {1800, 1813, 0},    {1800, 1814, 1},    {1600, 1601, 1},   {1600, 1603, 1},   {1600, 1607, 0},
      {1600, 1608, 0},    {1600, 1609, 0},    {1600, 1610, 0},   {1600, 1611, 1},   {1600, 1615, 0},
      {1600, 1617, 0},    {1600, 1204, 0},    {1600, 1803, 0},   {1600, 1804, 1000}, {1600, 1815, 0},
      {1600, 1207, 50},   {1600, 1208, 5},    {1600, 1209, 800}, {1600, 1210, 10},  {1600, 1211, 80},
      {1600, 1213, 10},   {1850, 1851, 4},    {1850, 1852, 0},
  };
  for (const IntKey& k : ints) EXPECT_EQ(Int(k.section, k.key), k.value) << k.key;
  // Each colour slot has its own key, counted up from 3500: slot 7 is stored under 3507. A new
  // slot therefore belongs at the end, or the stored colours shift to other slots.
  for (int i = 0; i < kColorSlotCount; ++i)
    EXPECT_EQ(static_cast<COLORREF>(Int(1605, 3500 + i)), kDefaultColors[i]) << 3500 + i;
  struct TextKey {
    std::uint32_t section, key;
    const char* value;
  } texts[] = {
      {1800, 1806, "0.25"},        {1800, 1807, "90.0"},     {1800, 1808, "15.0"},        {1800, 1811, "15.0"},
      {1600, 1604, "1.0"},         {1600, 1205, "0.5924 0.2694 0.1000"},                   {1850, 1858, "0.1"},
      {1850, 1853, "0 WIREFRAME 5"}, {1850, 1854, "0 MESH 1"}, {1850, 1855, "0 QX_NOTES 5"}, {1850, 1856, "0 QX_INFO 7"},
      {1850, 1857, "0 QX_OPS 1"},
  };
  for (const TextKey& k : texts) EXPECT_EQ(Stored(k.section, k.key), k.value) << k.key;
  // These defaults depend on the environment of the test run, so the expected text comes from
  // DefaultDirectory and not from a literal.
  for (std::uint32_t key : {kKeyFiles, kKeyBackup, kKeyFabricator, kKeyLibraries}) {
    char expected[kDirectorySize];
    DefaultDirectory(key, expected, sizeof expected);
    EXPECT_EQ(Stored(1100, key), expected) << key;
    EXPECT_EQ(expected[0], '/') << key;  // a Linux path
  }

  // The values in force are the defaults, and a second start reads the same from the store.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(gEnvironment.nibbleOverlap, 100);
    EXPECT_DOUBLE_EQ(gEnvironment.snapSpacing, 0.25);
    EXPECT_DOUBLE_EQ(gEnvironment.majorRotation, 90.0);
    EXPECT_DOUBLE_EQ(gEnvironment.radialSnap, 15.0);
    EXPECT_EQ(gDisplay.animationDelay, 1000);
    EXPECT_DOUBLE_EQ(gDisplay.customView[0], 0.5924);
    EXPECT_EQ(gPanZoom.zoomMax, 800);
    EXPECT_EQ(ColorSlots[kColorGrid], 0x02C0C0C0u);
    EXPECT_STREQ(gDxfOptions.layers[3].name, "QX_INFO");
    EXPECT_EQ(gDxfOptions.layers[3].colour, 7);
    // The text is taken before the restart and compared after the reload. The first pass checks
    // the globals left by the load that wrote the defaults, the second those of a load that found
    // every key present.
    std::string text = StoreText();
    Restart();
    LoadAll();
    EXPECT_EQ(StoreText(), text);  // nothing new written
  }
}

TEST_P(LoadersTest, TheLoadersHandTheirValuesUp) {
  // The links take lambdas without captures, which can reach this list only because it is static.
  // It outlives one run of the test, so it is cleared first, or the second store kind would start
  // with the calls of the first.
  static std::vector<std::string> calls;
  calls.clear();
  gSettingsLinks.setSnapMode = [](int m) { calls.push_back("mode " + std::to_string(m)); };
  gSettingsLinks.setSnapSpacing = [](double s) { calls.push_back("spacing " + std::to_string(s)); };
  gSettingsLinks.setSnapAngle = [](double a) { calls.push_back("angle " + std::to_string(a)); };
  gSettingsLinks.setUnfolded = [](int u) { calls.push_back("unfolded " + std::to_string(u)); };
  gSettingsLinks.setCurrentViewIndex = [](int v) { calls.push_back("view " + std::to_string(v)); };
  gSettingsLinks.clearTopViewOverlay = [] { calls.push_back("overlay"); };
  // Stored before loading so that the loaders pass on something other than their defaults: polar
  // coordinates 1 arrives as snap mode 2, and view 3 arrives as 3.
  PutIntSetting(1800, kKeyPolarCoordinates, 1);
  PutIntSetting(1600, kKeyUnfolded, 1);
  PutIntSetting(1600, kKeyView, 3);
  LoadEnvironmentSettings();
  LoadDisplaySettings();
  // The whole list is compared, so the order of the calls counts as well as their values: the
  // environment loader reports mode, spacing and angle, then the display loader reports unfolded,
  // view and the overlay.
  EXPECT_EQ(calls, (std::vector<std::string>{"mode 2", "spacing 0.250000", "angle 15.000000", "unfolded 1", "view 3",
                                             "overlay"}));
  calls.clear();
  PutStrSetting(1800, kKeySnapSpacing, "0.5");
  // Reloading the snap settings alone reports only spacing and angle; a call for mode or view here
  // would fail the comparison.
  LoadSnapSettings();
  EXPECT_EQ(calls, (std::vector<std::string>{"spacing 0.500000", "angle 15.000000"}));
}

TEST_P(LoadersTest, AFirstRunInMetricWritesFiveAndThreeMillimetresInInches) {
  // The units must be in the store before the first load, since they decide which default is
  // written. Lengths are kept in inches even in metric: 5 mm is 5 / 25.4 = 0.19685..., stored with
  // sixteen decimals.
  PutIntSetting(1800, kKeyUnits, 1);
  LoadEnvironmentSettings();
  LoadDxfOptions();
  EXPECT_NEAR(gEnvironment.snapSpacing, 5 / 25.4, 1e-15);
  EXPECT_EQ(Stored(1800, kKeySnapSpacing), "0.1968503937007874");
  EXPECT_NEAR(gDxfOptions.textHeight, 3 / 25.4, 1e-15);
  EXPECT_EQ(Stored(1850, kKeyDxfTextHeight), "0.1181102362204725");
}

// Values a hand-edited store may hold, each loaded into its range: nothing the program indexes,
// divides by or waits on can come from the store unchecked.
TEST_P(LoadersTest, HandEditedValuesAreHeldInRange) {
  // Values past a limit mostly go to the nearer end: a nibble overlap of 5000 loads as 1000 and -5
  // as 0. Two cases differ. Units of 5 load as 0, although 1 is valid too, and 0 decimals load as
  // 4 while 99 is cut to 15.
  struct Case {
    std::uint32_t section, key;
    std::int32_t stored;
    int (*loaded)();
    int expected;
  } cases[] = {
      {1800, kKeyUnits, 5, [] { return gEnvironment.units; }, 0},
      {1800, kKeyUnits, -3, [] { return gEnvironment.units; }, 0},
      {1800, kKeyNibble, 5000, [] { return gEnvironment.nibbleOverlap; }, 1000},
      {1800, kKeyNibble, -5, [] { return gEnvironment.nibbleOverlap; }, 0},
      {1600, kKeyView, 9, [] { return gDisplay.view; }, 7},
      {1600, kKeyView, -4, [] { return gDisplay.view; }, 0},
      {1600, kKeyLineThickness, 2000, [] { return gDisplay.lineThickness; }, 1000},
      {1600, kKeyTextHeight, 100, [] { return gDisplay.textHeight; }, 48},
      {1600, kKeyTextHeight, -2, [] { return gDisplay.textHeight; }, 0},
      {1600, kKeyAnimationDelay, 0, [] { return gDisplay.animationDelay; }, 1},
      {1600, kKeyAnimationDelay, 99999, [] { return gDisplay.animationDelay; }, 2001},
      {1600, kKeyZoomMax, 0, [] { return gPanZoom.zoomMax; }, 200},
      {1600, kKeyZoomMax, 100000, [] { return gPanZoom.zoomMax; }, 4000},
      {1600, kKeyPanPage, 300, [] { return gPanZoom.panPage; }, 100},
      {1600, kKeyZoomPage, -20, [] { return gPanZoom.zoomPage; }, 0},
      {1850, kKeyDecimal, 99, [] { return gDxfOptions.decimals; }, 15},
      {1850, kKeyDecimal, 0, [] { return gDxfOptions.decimals; }, 4},
  };
  for (const Case& c : cases) {
    // The store is not cleared between cases, so keys from earlier cases stay in it. Each case
    // therefore checks only the value that belongs to its own key.
    ASSERT_EQ(PutIntSetting(c.section, c.key, c.stored), 1);
    LoadEnvironmentSettings();
    LoadDisplaySettings();
    LoadPanZoom();
    LoadDxfOptions();
    EXPECT_EQ(c.loaded(), c.expected) << c.key << " stored " << c.stored;
    ResetEnvironmentForTest();
    ResetDisplayForTest();
    ResetDxfOptionsForTest();
  }
  // NaN compares false with everything, so a plain "less than the minimum" test would let it
  // through; here it must end at 0.0001. The finite 1e300 goes to the upper limit, 1000, but "inf"
  // loads as 1. A view with two numbers instead of three is refused whole, so its second component
  // stays 0.2694.
  struct TextCase {
    std::uint32_t section, key;
    const char* stored;
    double (*loaded)();
    double expected;
  } texts[] = {
      {1800, kKeySnapSpacing, "0", [] { return gEnvironment.snapSpacing; }, 0.0001},
      {1800, kKeySnapSpacing, "nan", [] { return gEnvironment.snapSpacing; }, 0.0001},
      {1800, kKeySnapSpacing, "-2", [] { return gEnvironment.snapSpacing; }, 0.0001},
      {1800, kKeySnapSpacing, "1e300", [] { return gEnvironment.snapSpacing; }, 1000},
      {1800, kKeyRadialSnap, "0", [] { return gEnvironment.radialSnap; }, 0.01},
      {1800, kKeyRadialSnap, "500", [] { return gEnvironment.radialSnap; }, 180},
      {1800, kKeyMajorRotation, "0", [] { return gEnvironment.majorRotation; }, 1},
      {1800, kKeyMinorRotation, "inf", [] { return gEnvironment.minorRotation; }, 1},
      {1600, kKeyGridSpacing, "0", [] { return GetGridSpacing(); }, 0.01},
      {1600, kKeyGridSpacing, "-1", [] { return GetGridSpacing(); }, 0.01},
      {1600, kKeyCustomView, "1 2", [] { return gDisplay.customView[1]; }, 0.2694},
      {1850, kKeyDxfTextHeight, "-1", [] { return gDxfOptions.textHeight; }, 0.1},
      {1850, kKeyDxfTextHeight, "nan", [] { return gDxfOptions.textHeight; }, 0.1},
  };
  for (const TextCase& c : texts) {
    ASSERT_EQ(PutStrSetting(c.section, c.key, c.stored), 1);
    LoadEnvironmentSettings();
    LoadDisplaySettings();
    LoadDxfOptions();
    EXPECT_DOUBLE_EQ(c.loaded(), c.expected) << c.key << " stored " << c.stored;
    ResetEnvironmentForTest();
    ResetDisplayForTest();
    ResetDxfOptionsForTest();
  }
}

// Small stored values count as hundreds: 8 becomes 800, and 50 becomes 5000, which is then cut to
// 4000. The limits come after the scaling, so 1 becomes 100 and is raised to 200. The result is
// written back, so the next read finds a value that needs no scaling.
TEST_P(LoadersTest, ZoomMaxInHundredsIsScaledAndWrittenBack) {
  struct Case {
    std::int32_t stored;
    int got;
    std::int32_t after;
  } cases[] = {{8, 800, 800}, {0, 200, 200}, {1, 200, 200}, {-7, 200, 200}, {50, 4000, 4000},
               {1500, 1500, 1500}, {9000, 4000, 4000}};
  for (const Case& c : cases) {
    ASSERT_EQ(PutIntSetting(1600, kKeyZoomMax, c.stored), 1);
    EXPECT_EQ(GetZoomMax(), c.got) << c.stored;
    EXPECT_EQ(Int(1600, kKeyZoomMax), c.after) << c.stored;
  }
  PutIntSetting(1600, kKeyPanPage, 250);
  PutIntSetting(1600, kKeyPanScroll, 20);
  // Percentages come back as fractions, with the limit applied first: 250 is held at 100 and gives
  // 1.0, while 20 gives 0.2. The zoom-to-fit oversize below stays a whole number.
  EXPECT_DOUBLE_EQ(GetPanPage(), 1.0);
  EXPECT_DOUBLE_EQ(GetPanScroll(), 0.2);
  EXPECT_DOUBLE_EQ(GetZoomPage(), 0.8);  // missing: the default, written
  EXPECT_EQ(Int(1600, kKeyZoomPage), 80);
  EXPECT_DOUBLE_EQ(GetZoomIncrement(), 0.1);
  EXPECT_EQ(GetZoomToFitOversize(), 10);
}

// Nothing is loaded first, so the store starts empty and every key found later was put there by a
// save. With currentOnly set, an unforced save must still store that flag itself, or the next
// start would not know of it.
TEST_P(LoadersTest, SessionOnlySavesWriteOnlyCurrentOnlyUnlessForced) {
  gEnvironment.currentOnly = 1;
  gEnvironment.nibbleOverlap = 250;
  gDisplay.currentOnly = 1;
  gDisplay.gridOn = 0;
  SaveEnvironmentSettings(0);
  SaveDisplaySettings(0);
  EXPECT_EQ(Int(1800, kKeyEnvironmentCurrentOnly), 1);
  EXPECT_EQ(Int(1600, kKeyDisplayCurrentOnly), 1);
  EXPECT_EQ(Int(1800, kKeyNibble), -1);  // missing
  EXPECT_EQ(Int(1600, kKeyGridOn), -1);

  // The argument 1 overrides currentOnly, so the values changed above now reach the store.
  SaveEnvironmentSettings(1);
  SaveDisplaySettings(1);
  EXPECT_EQ(Int(1800, kKeyNibble), 250);
  EXPECT_EQ(Int(1600, kKeyGridOn), 0);
  const std::uint32_t envInts[] = {kKeyPolarCoordinates, kKeyUnits, kKeySmartReferences, kKeySnapOn,
                                   kKeySaveWindowPositions};
  for (std::uint32_t key : envInts) EXPECT_NE(Int(1800, key), -1) << key;
  // A save formats the number itself, so 0.25 gets sixteen decimals here, while a first run stores
  // the default as the short text "0.25". Both read back as the same value.
  EXPECT_EQ(Stored(1800, kKeySnapSpacing), "0.2500000000000000");
  EXPECT_EQ(Stored(1800, kKeyRadialSnap), "15.000000");
  EXPECT_EQ(Stored(1800, kKeyMajorRotation), "90.000000");
  EXPECT_EQ(Stored(1800, kKeyMinorRotation), "15.000000");
  EXPECT_EQ(Stored(1600, kKeyGridSpacing), "1.0000000000000000");
  // The INI store trims the leading blank when it reads; the registry keeps every byte.
  EXPECT_EQ(Stored(1600, kKeyCustomView), Ini() ? "0.5924 0.2694 0.1000" : " 0.5924 0.2694 0.1000");
  const std::uint32_t displayInts[] = {kKeyShowCoordinateFrame, kKeyTangent, kKeyCentroidMarker, kKeyFullScreenCrosshair,
                                       kKeyUnfolded, kKeyLineThickness, kKeyTextHeight, kKeyView, kKeyWatchConstruction,
                                       kKeyWatchBrakesOnly, kKeyAnimationDelay};
  for (std::uint32_t key : displayInts) EXPECT_NE(Int(1600, key), -1) << key;
}

TEST_P(LoadersTest, TheWatchFlagIsNoSetting) {
  // The setter returns the previous state, which lets a caller put it back afterwards. An empty
  // store text at the end shows that neither call wrote a key.
  EXPECT_EQ(SetWatchingRebuild(1), 0);
  EXPECT_EQ(IsWatchingRebuild(), 1);
  EXPECT_EQ(SetWatchingRebuild(0), 1);
  EXPECT_EQ(StoreText(), "");
}

}  // namespace
