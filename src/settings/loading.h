// Helpers the option loaders share: values read with write-default and held in their ranges.
// A store that cannot be read or written answers -1, which no loaded value may take.
#pragma once
#include <cmath>
#include <cstdint>

#include "settings/store.h"
#include "settings/units.h"

inline int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// NaN and infinities fall to lo.
inline double ClampReal(double v, double lo, double hi) {
  if (!std::isfinite(v)) return lo;
  return v < lo ? lo : (v > hi ? hi : v);
}

// The integer with write-default; the default when the store gave -1 (it failed).
inline int LoadInt(std::uint32_t sectionId, std::uint32_t keyId, int defaultValue) {
  std::int32_t v = GetIntSetting(sectionId, keyId, defaultValue, 1);
  return v == -1 ? defaultValue : v;
}

inline int LoadFlag(std::uint32_t sectionId, std::uint32_t keyId, int defaultValue) {
  return LoadInt(sectionId, keyId, defaultValue) ? 1 : 0;
}

// A text value with write-default read as a number (the standard text-to-double conversion);
// defaultText's number when nothing could be read.
inline double LoadReal(std::uint32_t sectionId, std::uint32_t keyId, const char* defaultText) {
  char buffer[128] = "";
  if (GetStrSetting(sectionId, keyId, defaultText, buffer, sizeof buffer, 1) == 0) return TextToDouble(defaultText);
  return TextToDouble(buffer);
}

// A number written as text: "%<width>.<precision>f".
inline int PutRealSetting(std::uint32_t sectionId, std::uint32_t keyId, double value, int width, int precision) {
  char text[128];
  FormatFixed(text, sizeof text, value, width, precision);
  return PutStrSetting(sectionId, keyId, text);
}
