// Conversion between Windows-1252 bytes and Qt's strings.
// The table covers 0x80-0x9F; the other bytes are their own code points.
#include "platform/cp1252.h"

#include <cstring>

namespace {

// Code points of bytes 0x80-0x9F; the five bytes Windows-1252 leaves undefined keep their value.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QString FromCp1252(const char* text, std::size_t length) {
  QString out;
  if (text == nullptr) return out;
  out.reserve(static_cast<qsizetype>(length));
  for (std::size_t i = 0; i < length; ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    out.append(QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : static_cast<char16_t>(b)));
  }
  return out;
}

QString FromCp1252(const char* text) { return FromCp1252(text, text ? std::strlen(text) : 0); }

std::string ToCp1252(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (QChar c : text) {
    char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out.push_back(static_cast<char>(u));
      continue;
    }
    char byte = '?';
    for (int i = 0; i < 32; ++i) {
      if (kHigh[i] == u) {
        byte = static_cast<char>(0x80 + i);
        break;
      }
    }
    out.push_back(byte);
  }
  return out;
}
