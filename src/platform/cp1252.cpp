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

// Each byte becomes one UTF-16 unit, so the length stays the same and zero bytes inside the text
// are kept. A null pointer gives a null string whatever the length.
QString FromCp1252(const char* text, std::size_t length) {
  QString out;
  if (text == nullptr) return out;
  out.reserve(static_cast<qsizetype>(length));
  for (std::size_t i = 0; i < length; ++i) {
    // Plain char may be signed, and a negative value would miss the range test below.
    auto b = static_cast<unsigned char>(text[i]);
    out.append(QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : static_cast<char16_t>(b)));
  }
  return out;
}

// The strlen call is skipped for null, which it does not accept.
QString FromCp1252(const char* text) { return FromCp1252(text, text ? std::strlen(text) : 0); }

// Writes one byte for each UTF-16 unit. All 256 byte values survive a trip through FromCp1252 and
// back, because the undefined ones are in the table too.
std::string ToCp1252(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (QChar c : text) {
    char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out.push_back(static_cast<char>(u));
      continue;
    }
    // Stays when the table has no match. A character outside the basic plane is two units and so
    // gives two question marks.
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

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto b = static_cast<unsigned char>(ch);
    char32_t u = b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b;
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (u >> 6)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
      // Three bytes are enough, because every table entry is below 0x10000. Byte 0x80 is U+20AC
      // and becomes E2 82 AC.
      out.push_back(static_cast<char>(0xE0 | (u >> 12)));
      out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  return out;
}

// Decodes complete sequences and copies any byte that does not start one, so a lone 0xE9 at the
// end of the text stays 0xE9.
std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    char32_t u = b;
    std::size_t n = 1;
    // Tests the bounds before reading, so a sequence cut off at the end is not read past.
    auto cont = [&](std::size_t k) { return i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80; };
    // Starts at 0xC2 because 0xC0 and 0xC1 could only begin overlong forms. C3 A9 gives (3 << 6) |
    // 0x29 = 0xE9.
    if (b >= 0xC2 && b < 0xE0 && cont(1)) {
      u = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      n = 2;
    } else if (b >= 0xE0 && b < 0xF0 && cont(1) && cont(2)) {
      u = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
          (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
      n = 3;
    } else if (b >= 0xF0 && b < 0xF5 && cont(1) && cont(2) && cont(3)) {
      // Matches no table entry, so the four bytes together become one question mark.
      u = 0x10000;  // beyond the code page
      n = 4;
    }
    i += n;
    if (n == 1 || u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out.push_back(static_cast<char>(n == 1 ? b : u));
      continue;
    }
    char byte = '?';
    for (int k = 0; k < 32; ++k) {
      if (kHigh[k] == u) {
        byte = static_cast<char>(0x80 + k);
        break;
      }
    }
    out.push_back(byte);
  }
  return out;
}
