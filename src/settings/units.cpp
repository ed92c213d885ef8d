// Measures in the display units, the texts of a tool size, and the dialog field parsers.
// Locale-free: numbers are read and written with "." whatever the process locale says.
#include "settings/units.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "settings/environment.h"

namespace {

// Turns measures into display text and dialog text into numbers. FormatMeasure looks a code up in
// kUnits, scales the value, has FormatFixed write it into the shared gUnits buffer and appends the
// suffix there. In the other direction ReadNumberPrefix does the conversion: TextToDouble and
// ScanDoubles accept what it finds and ignore the rest, while the three field parsers go through
// ReadOneNumber, which refuses trailing text. The buffer in gUnits is the state that calls share,
// and nothing locks it.
struct UnitCode {
  int code;
  const char* suffix;
  double factor;
};

// Every valid code; the superscripts are the Windows-1252 bytes 0xB2 and 0xB3.
const UnitCode kUnits[] = {
    {200, "\"", 1.0},
    {201, " ft", 1.0 / 12.0},
    {202, " mm", 25.4},
    {203, " cm", 2.54},
    {204, " m", 0.0254},
    {206, "\"", 0.03937007874015748},
    {207, "\"", 0.3937},
    {208, "\"", 39.37},
    {211, " m\xB2", 0.0929},
    {212, " mm\xB2", 645.2},
    {213, " ft\xB2", 10.7643},
    {214, " in\xB2", 0.0015},
    {217, " N", 4.448},
    {218, " N", 4.448},
    {219, " N", 0.278},
    {222, " oz", 3.5971},
    {223, " lbs", 1.0},
    {225, " kg", 0.4536},
    {229, " lbs", 2.2046},
    {232, " lbs/in\xB3", 1.0},
    {233, " kg/cm\xB3", 0.027675412},
    {235, " kg/m\xB3", 16.01695},
    {236, " lbs/in\xB3", 36.13315696},
    {237, " lbs/ft\xB3", 0.0624339},
    {239, " N-m", 1.356},
    {240, " N-m", 0.113},
    {241, " lbs-ft", 0.7375},
    {242, " lbs-in", 8.8496},
    {244, " (mm\xB2)\xB2", 416200.0},
    {245, " kg-m\xB2", 1.356},
    {246, " (in\xB2)\xB2", 2.403e-6},
    {247, " lbs-ft-sec\xB2", 0.7375},
    {249, " Watts", 1.356},
    {250, " Watts", 745.7},
    {251, " ft-lbs/sec", 0.7375},
    {252, " HP", 0.0013},
    {253, " ksi", 1.0},
    {254, " PA", 47.88},
    {255, " kPA", 6.895},
    {256, " kPA( x 1 000 )", 6.895},
    {257, " ksi", 1.0},
    {258, " PA", 47.88},
    {259, " kPA", 6.895},
    {260, " kPA( x 1 000 )", 6.895},
    {261, " lbs/ft\xB2", 0.0209},
    {262, " psi", 0.145},
    {263, " ksi", 0.145},
    {264, " lbs/ft\xB2", 0.0209},
    {265, " psi", 0.145},
    {266, " ksi", 0.145},
    {267, " ksi( x 1 000 )", 1.0},
    {268, " PA( x 1 000 000 000 )", 47.88},
    {269, " kPA( x 1 000 000 )", 6.895},
    {270, " kPA( x 1 000 000 )", 6.895},
    {271, " lbs/ft\xB2", 0.0209},
    {272, " psi( x 1 000 000 )", 0.145},
    {273, " ksi( x 1 000 )", 0.145},
    {275, " m\xB3", 0.02832},
    {276, " in\xB3", 1.0},
    {277, " ft\xB3", 1.0 / 1728.0},
    {278, " cm\xB3", 16.39},
    {279, " ft\xB3", 35.3107},
    {280, " in\xB3", 0.061},
    {282, " j", 1.356},
    {283, " ft-lbs", 0.7375},
};

// The codes have gaps (205 is absent, for instance), so the table is searched rather than indexed.
// The returned pointer refers to the static table and stays valid.
const UnitCode* FindUnit(int code) {
  for (const UnitCode& u : kUnits) {
    if (u.code == code) return &u;
  }
  return nullptr;
}

struct UnitsState {
  char measure[kMeasureTextSize];  // FormatMeasure's result
};
UnitsState gUnits;

// The range from '\t' to '\r' also takes in line feed, vertical tab and form feed, the same set as
// isspace in the "C" locale.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The number at the start of p (after an optional "+"), as far as it goes; false when none.
bool ReadNumberPrefix(const char* p, const char** end, double* value) {
  // std::from_chars takes a leading "-" but not a "+", so the plus is stepped over here. Without
  // the second test "+-5" would read as -5.
  if (*p == '+') {
    ++p;
    if (*p == '+' || *p == '-') return false;
  }
  // from_chars also accepts the words "inf" and "nan", which the isfinite test turns away; "1e999"
  // fails with a range error. On failure *end is not set, so callers must not look at it.
  auto r = std::from_chars(p, p + std::strlen(p), *value, std::chars_format::general);
  if (r.ec != std::errc() || !std::isfinite(*value)) return false;
  *end = r.ptr;
  return true;
}

// Exactly one number: leading blanks, the number, nothing else.
bool ReadOneNumber(const char* text, double* value) {
  if (!text) return false;
  while (IsSpace(*text)) ++text;
  const char* end = nullptr;
  double v = 0;
  // The order matters: end is only set once the prefix has been read. A trailing blank counts as
  // extra text, so "12 " is refused.
  if (!ReadNumberPrefix(text, &end, &v) || *end != '\0') return false;
  *value = v;
  return true;
}

// Both limits are inclusive and may come in either order: 5 lies within (10, 0). Since two zeros
// mean no limit, a range of exactly zero cannot be expressed.
bool InBounds(double x, double a, double b) {
  if (a == 0 && b == 0) return true;
  double lo = a < b ? a : b, hi = a < b ? b : a;
  return x >= lo && x <= hi;
}

}  // namespace

void FormatFixed(char* out, std::size_t size, double value, int width, int precision) {
  if (!out || size == 0) return;
  // The largest double has 309 digits before the point, which leaves room for a sign, the point
  // and 89 decimals. If the text still does not fit, n becomes 0 and only the padding is written.
  char digits[400];
  auto r = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision);
  std::size_t n = r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - digits) : 0;
  bool left = width < 0;
  std::size_t w = static_cast<std::size_t>(left ? -width : width);
  std::string text(digits, n);
  if (text.size() < w) text = left ? text + std::string(w - text.size(), ' ') : std::string(w - text.size(), ' ') + text;
  // Width only ever pads, but size cuts, and it cuts the end: 2.5 with width 8 and precision 3 is
  // "   2.500", and a 6-byte buffer keeps "   2.".
  std::size_t k = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(out, text.data(), k);
  out[k] = '\0';
}

// Precision counts significant digits here, not decimals: 1234.5 with precision 3 gives
// "1.23e+03". There is no padding, and a text too long for out loses its end.
void FormatGeneral(char* out, std::size_t size, double value, int precision) {
  if (!out || size == 0) return;
  char digits[400];
  auto r = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, precision);
  std::size_t n = r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - digits) : 0;
  if (n > size - 1) n = size - 1;
  std::memcpy(out, digits, n);
  out[n] = '\0';
}

// Text after the number is ignored, so "2.5in" gives 2.5. A result of 0 may mean a typed zero or
// no number at all.
double TextToDouble(const char* text) {
  if (!text) return 0.0;
  while (IsSpace(*text)) ++text;
  const char* end = nullptr;
  double v = 0;
  return ReadNumberPrefix(text, &end, &v) ? v : 0.0;
}

// Each pass resumes where the last number ended, so blanks between numbers are optional: "1-2"
// yields 1 and -2. Elements of out beyond the returned count are left untouched.
int ScanDoubles(const char* text, double* out, int count) {
  if (!text) return 0;
  int n = 0;
  while (n < count) {
    while (IsSpace(*text)) ++text;
    const char* end = nullptr;
    double v = 0;
    if (!ReadNumberPrefix(text, &end, &v)) break;
    out[n++] = v;
    text = end;
  }
  return n;
}

const char* FormatMeasure(char* out, double value, int code, int withSuffix) {
  const UnitCode* unit = FindUnit(code);
  // An unknown code leaves before anything is written, so the previous text and out both survive.
  if (!unit) return nullptr;
  int precision = GetUnits() == 1 ? 3 : 4;
  // With code 202 and GetUnits() at 1, a value of 2 becomes 50.8 and is written as "  50.800", to
  // which " mm" may be added.
  FormatFixed(gUnits.measure, sizeof gUnits.measure, value * unit->factor, 8, precision);
  if (withSuffix) {
    std::size_t used = std::strlen(gUnits.measure);
    // strncat writes a NUL after the characters it appends, hence the byte held back. A very long
    // number leaves less room, and the suffix is then cut.
    std::size_t room = sizeof gUnits.measure - 1 - used;
    std::strncat(gUnits.measure, unit->suffix, room);
  }
  if (out) std::memcpy(out, gUnits.measure, std::strlen(gUnits.measure) + 1);
  return gUnits.measure;
}

int ParseRealField(const char* text, double a, double b, double* out) {
  double x = 0;
  if (!ReadOneNumber(text, &x)) return 0;
  if (out) *out = x;
  return InBounds(x, a, b) ? 1 : 0;
}

// A typed 10.5 against the bounds 0 and 10 is refused, although it would truncate to 10.
int ParseIntField(const char* text, std::int32_t a, std::int32_t b, std::int32_t* out) {
  double x = 0;
  if (!ReadOneNumber(text, &x)) return 0;
  // The bounds hold for the number as typed; an i32 must be able to hold it once truncated.
  if (!InBounds(x, a, b) || x <= -2147483649.0 || x >= 2147483648.0) return 0;
  // The range test above must come first, because converting a double that does not fit an int32
  // is undefined. Its open limits still admit -2147483648.9, which truncates to the lowest int32.
  if (out) *out = static_cast<std::int32_t>(std::trunc(x));
  return 1;
}

int ParseAngleField(const char* text, double* out) {
  double x = 0;
  if (!ReadOneNumber(text, &x)) return 0;
  // fmod keeps the sign of x, so r lies between -360 and 360 and one correction is enough: 270
  // becomes -90, -270 becomes 90, and -540 leaves -180, which becomes 180.
  double r = std::fmod(x, 360.0);
  if (r > 180.0) r -= 360.0;
  if (r <= -180.0) r += 360.0;
  if (out) *out = r;
  return 1;
}
