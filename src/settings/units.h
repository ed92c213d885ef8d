// Measures in the display units and the dialog field parsers.
// Locale-free: numbers are read and written with "." whatever the process locale says.
#pragma once
#include <cstddef>
#include <cstdint>

// Unit codes in use (the table holds 200 to 283 with gaps).
constexpr int kUnitInch = 200;
constexpr int kUnitMillimetre = 202;
constexpr int kUnitMillimetreToInch = 206;
constexpr double kMillimetreToInch = 0.03937007874015748;

// Room for any text FormatMeasure makes; out, when given, must hold this many bytes.
constexpr int kMeasureTextSize = 64;

// value x the code's factor, "%8.4f" in English and "%8.3f" in metric (by the units setting, not by
// the code), then the code's suffix when withSuffix is set. The text is kept in one static buffer,
// valid until the next call, and copied to out when out is given. NULL for a code not in the table.
const char* FormatMeasure(char* out, double value, int code, int withSuffix);

// Exactly one number (leading blanks allowed, nothing after it), finite. When a and b are not both 0
// it must lie within them. ParseRealField stores every number it read, also one out of range;
// ParseIntField stores only an accepted number, truncated towards zero (and refuses one that an
// i32 cannot hold); ParseAngleField reduces the degrees into (-180, 180].
int ParseRealField(const char* text, double a, double b, double* out);
int ParseIntField(const char* text, std::int32_t a, std::int32_t b, std::int32_t* out);
int ParseAngleField(const char* text, double* out);

// A finite number written "%<width>.<precision>f" with "." as the decimal mark, right-aligned in
// width (a negative width aligns left), into out of size bytes. The settings texts use it too.
void FormatFixed(char* out, std::size_t size, double value, int width, int precision);
// A finite number as "%.<precision>g" writes it, with "." as the decimal mark.
void FormatGeneral(char* out, std::size_t size, double value, int precision);
// Reads a leading number of text as the standard text-to-double conversion does, locale-free: 0
// when there is none (or it is not finite).
double TextToDouble(const char* text);
// Reads up to count blank-separated numbers from the start of text, as " %lf %lf ..." would;
// returns how many were read (a non-finite one ends the scan).
int ScanDoubles(const char* text, double* out, int count);
