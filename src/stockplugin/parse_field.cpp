// ParseField: no sign and no exponent are read and the first other character ends the number,
// so "12.5mm" reads 12.5 and "-3" reads 0; locale plays no part.
#include "stockplugin/parse_field.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

const char* SkipBlanks(const char* s) {
  while (*s == ' ' || *s == '\t') ++s;
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int ParseField(const char* text, const char* format, void* value, std::size_t valueSize) {
  const char* percent = format ? std::strchr(format, '%') : nullptr;
  if (!percent || !value) return 0;
  if (!text) text = "";
  switch (percent[1]) {
    case 'f': {
      const char* s = SkipBlanks(text);
      double v = 0.0;
      for (; IsDigit(*s); ++s) v = v * 10.0 + (*s - '0');
      if (*s == '.') {
        // The fraction's digits as one whole number over a power of ten: "1219.2" reads as
        // the double nearest 1219.2, not as a sum of rounded tenths.
        double fraction = 0.0, scale = 1.0;
        for (++s; IsDigit(*s); ++s) {
          if (scale < 1e22) {
            fraction = fraction * 10.0 + (*s - '0');
            scale *= 10.0;
          }
        }
        v += fraction / scale;
      }
      // A run of digits too long for a double is not a usable number.
      if (!std::isfinite(v)) v = 0.0;
      *static_cast<double*>(value) = v;
      return 1;
    }
    case 'i': {
      const char* s = SkipBlanks(text);
      std::uint32_t v = 0;
      for (; IsDigit(*s); ++s) v = v * 10u + static_cast<std::uint32_t>(*s - '0');
      *static_cast<std::uint32_t*>(value) = v;
      return 1;
    }
    case 's': {
      if (valueSize == 0) return 1;
      char* out = static_cast<char*>(value);
      std::size_t n = std::strlen(text);
      if (n > valueSize - 1) n = valueSize - 1;
      std::memcpy(out, text, n);
      out[n] = '\0';
      return 1;
    }
    default:
      return 0;
  }
}
