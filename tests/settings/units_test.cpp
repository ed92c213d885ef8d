// Measures in inches and millimetres and the field parsers, over tables of
// values; and the same results under a locale whose decimal mark is a comma.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "settings/environment.h"
#include "settings/units.h"

namespace {

// Tests here switch the units with SetUnits, and that choice outlives a test body, so each test
// ends with a reset. TheResultIsOneBufferUntilTheNextCall depends on this: it never sets the
// units, yet expects the four decimals of setting 0.
class UnitsTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetEnvironmentForTest(); }
};

// The code fixes the conversion and the suffix, while the units setting picks only the decimals:
// three for 1, four for 0. Code 202 turns 1.0 into 25.4 under both settings, giving "  25.400" or
// " 25.4000". Numbers are padded on the left to eight characters, and longer ones are kept whole.
TEST_F(UnitsTest, FormatMeasureByUnitsSetting) {
  struct Case {
    int units;
    double value;
    int code;
    int suffix;
    const char* expected;
  } cases[] = {
      {1, 1.0, 202, 1, "  25.400 mm"},
      {0, 1.0, 200, 1, "  1.0000\""},
      {0, 1.0, 202, 1, " 25.4000 mm"},  // the decimals follow the setting, not the code
      {1, 1.0, 200, 0, "   1.000"},
      {1, 25.4, 206, 1, "   1.000\""},  // millimetres back to inches
      {0, 1.0, 212, 1, "645.2000 mm\xB2"},
      {0, 1.0, 233, 1, "  0.0277 kg/cm\xB3"},
      {0, 12.0, 201, 1, "  1.0000 ft"},
      {0, 1.0, 244, 1, "416200.0000 (mm\xB2)\xB2"},  // wider than eight: nothing cut
      {0, -0.5, 200, 0, " -0.5000"},
      {1, 0.0, 283, 1, "   0.000 ft-lbs"},
  };
  for (const Case& c : cases) {
    SetUnits(c.units);
    char out[kMeasureTextSize] = "";
    // The text must arrive both as the return value and in the caller's buffer, so the two are
    // compared separately below.
    const char* text = FormatMeasure(out, c.value, c.code, c.suffix);
    ASSERT_NE(text, nullptr) << c.code;
    EXPECT_STREQ(text, c.expected) << c.code;
    EXPECT_STREQ(out, c.expected) << c.code;
  }
}

TEST_F(UnitsTest, CodesOutsideTheTableGiveNull) {
  for (int code : {199, 205, 209, 210, 215, 216, 220, 221, 224, 226, 227, 228, 230, 231, 234, 238, 243, 248, 274,
                   281, 284, 0, -202})
    EXPECT_EQ(FormatMeasure(nullptr, 1.0, code, 1), nullptr) << code;
  // Counting the codes that give a text catches a gap missing from the list above. From 200 to 283
  // there are 84 codes, and 19 of the listed ones lie in that span, which leaves 65.
  int valid = 0;
  for (int code = 200; code <= 283; ++code) valid += FormatMeasure(nullptr, 1.0, code, 1) != nullptr;
  EXPECT_EQ(valid, 65);
}

TEST_F(UnitsTest, TheResultIsOneBufferUntilTheNextCall) {
  const char* first = FormatMeasure(nullptr, 1.0, 200, 0);
  const char* second = FormatMeasure(nullptr, 2.0, 200, 0);
  // With a null buffer the text goes to shared storage, so the second call has overwritten what
  // first points to. A caller that needs both texts must pass its own buffers.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(second, "  2.0000");
}

// Every field parser over one table: text, bounds, result, stored value.
TEST_F(UnitsTest, ParseRealField) {
  struct Case {
    const char* text;
    double a, b;
    int ok;
    bool stored;
    double value;
  } cases[] = {
      {"2.5", 0, 0, 1, true, 2.5},       {" 2.5", 0, 0, 1, true, 2.5},    {"\t+2.5", 0, 0, 1, true, 2.5},
      {"2.5 ", 0, 0, 0, false, 0},       {"2.5mm", 0, 0, 0, false, 0},    {"12", 10, 1, 0, true, 12},
      {"10", 10, 1, 1, true, 10},        {"1", 10, 1, 1, true, 1},        {"0.999", 1, 10, 0, true, 0.999},
      {"-3e2", 0, 0, 1, true, -300},     {".5", 0, 0, 1, true, 0.5},      {"5.", 0, 0, 1, true, 5},
      {"", 0, 0, 0, false, 0},           {"   ", 0, 0, 0, false, 0},      {"2,5", 0, 0, 0, false, 0},
      {"nan", 0, 0, 0, false, 0},        {"NAN", 0, 0, 0, false, 0},      {"-nan", 0, 0, 0, false, 0},
      {"inf", 0, 0, 0, false, 0},        {"infinity", 0, 0, 0, false, 0}, {"-INF", 0, 0, 0, false, 0},
      {"0x1p3", 0, 0, 0, false, 0},      {"1e999", 0, 0, 0, false, 0},    {"+-2", 0, 0, 0, false, 0},
      {"1 2", 0, 0, 0, false, 0},        {"nan", 0, 1000, 0, false, 0},   {"1e", 0, 0, 0, false, 0},
  };
  // Bounds may come in either order, and 0, 0 means no limit. A number outside them returns 0 but
  // is still stored, as "12" with 10 and 1 shows; text that is no finite number leaves the output
  // alone. That is why ok and stored are separate columns.
  for (const Case& c : cases) {
    double out = -777;
    EXPECT_EQ(ParseRealField(c.text, c.a, c.b, &out), c.ok) << '"' << c.text << '"';
    if (c.stored) {
      EXPECT_DOUBLE_EQ(out, c.value) << c.text;
    } else {
      // The exact comparison is sound because -777 must come back untouched, not recomputed.
      EXPECT_EQ(out, -777) << c.text;
    }
  }
}

TEST_F(UnitsTest, ParseIntField) {
  struct Case {
    const char* text;
    std::int32_t a, b;
    int ok;
    std::int32_t value;  // -777: nothing stored
  } cases[] = {
      {"3.9", 1, 10, 1, 3},   {"0", 1, 10, 0, -777},      {"-3.9", 0, 0, 1, -3},        {"10.5", 1, 10, 0, -777},
      {"48", 48, 0, 1, 48},   {"49", 0, 48, 0, -777},     {"1e12", 0, 0, 0, -777},      {"2147483647", 0, 0, 1, 2147483647},
      {"2147483648", 0, 0, 0, -777}, {"-2147483648.5", 0, 0, 1, -2147483647 - 1},     {"-2147483649", 0, 0, 0, -777},
      {"nan", 0, 0, 0, -777}, {"7 ", 0, 0, 0, -777},      {"inf", 0, 0, 0, -777},
  };
  // Unlike the real parser, this one stores nothing when the bounds fail. They apply before the
  // fraction is dropped: "10.5" fails against 10 although it would cut to 10. The 32-bit limit
  // applies after cutting toward zero, so "-2147483648.5" still gives the lowest integer.
  for (const Case& c : cases) {
    std::int32_t out = -777;
    EXPECT_EQ(ParseIntField(c.text, c.a, c.b, &out), c.ok) << c.text;
    EXPECT_EQ(out, c.value) << c.text;
  }
}

TEST_F(UnitsTest, ParseAngleField) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"270", -90}, {"-180", 180}, {"540", 180}, {"-190", 170}, {"180", 180},
               {"0", 0},     {"359.5", -0.5}, {"-720", 0}, {"90", 90}, {"1e6", -80}};
  // Angles are brought into the range above -180 up to and including 180, so "-180" becomes 180.
  // For "1e6", taking away 2777 full turns (999720) leaves 280, which becomes -80.
  for (const Case& c : cases) {
    double out = -777;
    ASSERT_EQ(ParseAngleField(c.text, &out), 1) << c.text;
    EXPECT_NEAR(out, c.value, 1e-9) << c.text;
  }
  double out = -777;
  EXPECT_EQ(ParseAngleField("inf", &out), 0);
  EXPECT_EQ(ParseAngleField("90deg", &out), 0);
  EXPECT_EQ(out, -777);
}

TEST_F(UnitsTest, SettingsTextsReadAndWriteWithAPoint) {
  char text[64];
  FormatFixed(text, sizeof text, 5.0 / 25.4, -16, 16);
  EXPECT_STREQ(text, "0.1968503937007874");
  FormatFixed(text, sizeof text, 0.25, -16, 16);
  EXPECT_STREQ(text, "0.2500000000000000");
  // A negative width pads on the right: "1.50" gets four blanks to reach eight.
  FormatFixed(text, sizeof text, 1.5, -8, 2);
  EXPECT_STREQ(text, "1.50    ");
  FormatFixed(text, sizeof text, 15.0, 0, 6);
  EXPECT_STREQ(text, "15.000000");
  FormatFixed(text, 4, 123.456, 0, 2);  // cut to the buffer
  EXPECT_STREQ(text, "123");
  EXPECT_DOUBLE_EQ(TextToDouble("  0.25xyz"), 0.25);
  EXPECT_DOUBLE_EQ(TextToDouble("abc"), 0.0);
  EXPECT_DOUBLE_EQ(TextToDouble("nan"), 0.0);
  EXPECT_DOUBLE_EQ(TextToDouble("1e999"), 0.0);
  double v[3] = {9, 9, 9};
  EXPECT_EQ(ScanDoubles(" 0.5924 0.2694 0.1000", v, 3), 3);
  EXPECT_DOUBLE_EQ(v[1], 0.2694);
  // Scanning stops at the first item that is not a finite number and returns the count so far, so
  // the 2.0 after "x" is not reached.
  EXPECT_EQ(ScanDoubles("1.0 x 2.0", v, 3), 1);
  EXPECT_EQ(ScanDoubles("1.0 inf 2.0", v, 3), 1);
}

// A locale with a decimal comma, made from the system's locale sources when it is not installed.
bool UseCommaLocale(std::string* made) {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_ALL, name)) return true;
  }
  std::string dir = (std::filesystem::temp_directory_path() / "vl-locale-XXXXXX").string();
  // mkdtemp replaces the X characters inside dir itself, so the path is usable only after this
  // call. The caller gets it through made even when a later step fails, and removes the directory.
  if (!mkdtemp(dir.data())) return false;
  *made = dir;
  std::string cmd = "localedef -i de_DE -f UTF-8 " + dir + "/de_DE.UTF-8 >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return false;
  // The C library looks for locales in LOCPATH, so it must be set before setlocale can find the
  // new one.
  setenv("LOCPATH", dir.c_str(), 1);
  return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

TEST_F(UnitsTest, ADecimalCommaLocaleChangesNothing) {
  std::string made;
  bool comma = UseCommaLocale(&made);
  if (!comma) {
    std::setlocale(LC_ALL, "C");
    if (!made.empty()) std::filesystem::remove_all(made);
    GTEST_SKIP() << "no locale with a decimal comma could be made (the locales package is missing)";
  }
  // The locale is in force: the C library now writes a comma.
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 2.5);
  EXPECT_STREQ(probe, "2,5");

  SetUnits(1);
  EXPECT_STREQ(FormatMeasure(nullptr, 1.0, 202, 1), "  25.400 mm");
  double x = 0;
  EXPECT_EQ(ParseRealField("2.5", 0, 0, &x), 1);
  EXPECT_EQ(x, 2.5);
  EXPECT_EQ(ParseRealField("2,5", 0, 0, &x), 0);
  std::int32_t i = 0;
  EXPECT_EQ(ParseIntField("3.9", 1, 10, &i), 1);
  EXPECT_EQ(i, 3);
  EXPECT_EQ(ParseAngleField("270.5", &x), 1);
  // Exact equality holds here because 270.5 and -89.5 are both represented exactly in binary.
  EXPECT_EQ(x, -89.5);
  char text[64];
  FormatFixed(text, sizeof text, 0.25, -16, 16);
  EXPECT_STREQ(text, "0.2500000000000000");
  EXPECT_EQ(TextToDouble("0.75"), 0.75);

  // The locale and LOCPATH belong to the whole process and would affect later tests. The checks
  // above are EXPECTs, which continue after a failure, so this cleanup is still reached.
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
  if (!made.empty()) std::filesystem::remove_all(made);
}

}  // namespace
