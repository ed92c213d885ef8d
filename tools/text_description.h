// The readable text the fixture writers take: one directive a line, then key and value words.
// Shared by the writers (header only); "#" starts a comment, strings are quoted with C escapes.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace textdesc {

struct Token {
  std::string text;
  bool quoted = false;
};

struct Line {
  int number = 0;
  std::vector<Token> tokens;  // tokens[0] is the directive
};

[[noreturn]] inline void Fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
  std::exit(2);
}

inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits the text into lines of tokens. Strings keep their exact bytes (\xNN gives any byte,
// \0 a NUL), so that a field can be filled to its last byte or carry a NUL inside.
inline std::vector<Line> ParseText(const std::string& text, const std::string& name) {
  std::vector<Line> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    Line line;
    line.number = number;
    std::size_t i = 0;
    while (i < raw.size()) {
      char c = raw[i];
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
        continue;
      }
      if (c == '#') break;
      Token t;
      if (c == '"') {
        t.quoted = true;
        ++i;
        bool closed = false;
        while (i < raw.size()) {
          char d = raw[i++];
          if (d == '"') {
            closed = true;
            break;
          }
          if (d != '\\') {
            t.text += d;
            continue;
          }
          if (i >= raw.size()) break;
          char e = raw[i++];
          switch (e) {
            case 'n': t.text += '\n'; break;
            case 'r': t.text += '\r'; break;
            case 't': t.text += '\t'; break;
            case '0': t.text += '\0'; break;
            case 'x': {
              int hi = i < raw.size() ? HexDigit(raw[i]) : -1;
              int lo = i + 1 < raw.size() ? HexDigit(raw[i + 1]) : -1;
              if (hi < 0 || lo < 0) Fail(name + ":" + std::to_string(number), "bad \\x escape");
              t.text += static_cast<char>(hi * 16 + lo);
              i += 2;
              break;
            }
            default: t.text += e; break;
          }
        }
        if (!closed) Fail(name + ":" + std::to_string(number), "unterminated string");
      } else {
        while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r' && raw[i] != '#') t.text += raw[i++];
      }
      line.tokens.push_back(t);
    }
    if (!line.tokens.empty()) lines.push_back(line);
  }
  return lines;
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) Fail(path, "cannot open");
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline bool WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

// Walks one line's key and value words, with the line's place for messages.
class Cursor {
 public:
  Cursor(const Line& line, const std::string& file) : line_(line), where_(file + ":" + std::to_string(line.number)) {}

  const std::string& Directive() const { return line_.tokens[0].text; }
  bool AtEnd() const { return pos_ >= line_.tokens.size(); }
  const std::string& Where() const { return where_; }
  [[noreturn]] void Error(const std::string& what) const { Fail(where_, what); }

  // The next bare word (a key).
  std::string Key() {
    if (AtEnd()) Error("a key is missing");
    const Token& t = line_.tokens[pos_++];
    if (t.quoted) Error("expected a key, found a string");
    return t.text;
  }
  std::string String() {
    if (AtEnd()) Error("a string is missing");
    return line_.tokens[pos_++].text;
  }
  bool NextIsString() const { return !AtEnd() && line_.tokens[pos_].quoted; }
  bool NextIsNumber() const {
    if (AtEnd() || line_.tokens[pos_].quoted) return false;
    const std::string& s = line_.tokens[pos_].text;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end && *end == '\0' && !s.empty();
  }
  // Integers in decimal or 0x hexadecimal, signed or not; kept in 64 bits so that any u32 or
  // i32 bit pattern can be written.
  std::int64_t Integer() {
    if (AtEnd()) Error("a number is missing");
    const std::string& s = line_.tokens[pos_++].text;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 0);
    if (s.empty() || *end != '\0') {
      unsigned long long u = std::strtoull(s.c_str(), &end, 0);
      if (s.empty() || *end != '\0') Error("not an integer: " + s);
      v = static_cast<long long>(u);
    }
    return v;
  }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Integer()); }
  std::int32_t I32() { return static_cast<std::int32_t>(Integer()); }
  // Doubles, also "nan", "inf" and "-inf" for the non-finite fixtures.
  double Real() {
    if (AtEnd()) Error("a number is missing");
    const std::string& s = line_.tokens[pos_++].text;
    if (s == "nan") return std::nan("");
    if (s == "inf") return HUGE_VAL;
    if (s == "-inf") return -HUGE_VAL;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0') Error("not a number: " + s);
    return v;
  }

 private:
  const Line& line_;
  std::string where_;
  std::size_t pos_ = 1;
};

// Copies a text into a fixed field: NUL-padded; a text of exactly the field's size fills it
// with no NUL. Longer texts are an error in the description.
inline void PutText(Cursor& c, char* field, std::size_t size, const std::string& text) {
  if (text.size() > size) c.Error("text longer than its " + std::to_string(size) + "-byte field: \"" + text + "\"");
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), text.size());
}

// Blank-padded to size - 1 with a NUL at the end, as the stock section's names are written.
inline void PutPaddedName(Cursor& c, char* field, std::size_t size, const std::string& text) {
  if (text.size() >= size) {
    PutText(c, field, size, text);  // a full-length name keeps its bytes, without a NUL
    return;
  }
  std::memset(field, ' ', size - 1);
  std::memcpy(field, text.data(), text.size());
  field[size - 1] = '\0';
}

// Generic damage applied to a finished image: patches, truncation, trailing bytes.
struct Damage {
  struct Poke {
    std::int64_t offset;
    std::string type;  // u8 u16 u32 i32 f64
    double real;
    std::int64_t integer;
  };
  std::vector<Poke> pokes;
  std::int64_t truncateAt = -1;  // keep this many bytes; negative from the end when fromEnd
  bool truncateFromEnd = false;
  std::vector<std::uint8_t> trailing;
};

inline bool ParseDamage(Cursor& c, Damage& d) {
  const std::string& dir = c.Directive();
  if (dir == "poke") {
    Damage::Poke p{};
    p.offset = c.Integer();
    p.type = c.Key();
    if (p.type == "f64")
      p.real = c.Real();
    else if (p.type == "u8" || p.type == "u16" || p.type == "u32" || p.type == "i32")
      p.integer = c.Integer();
    else
      c.Error("poke type must be u8, u16, u32, i32 or f64");
    d.pokes.push_back(p);
    return true;
  }
  if (dir == "truncate") {
    std::int64_t n = c.Integer();
    d.truncateFromEnd = n < 0;
    d.truncateAt = n < 0 ? -n : n;
    return true;
  }
  if (dir == "trailing") {
    while (!c.AtEnd()) d.trailing.push_back(static_cast<std::uint8_t>(c.Integer()));
    return true;
  }
  return false;
}

inline void PokeInto(std::vector<std::uint8_t>& bytes, const Damage::Poke& p, const std::string& where) {
  std::size_t width = p.type == "u8" ? 1 : p.type == "u16" ? 2 : p.type == "f64" ? 8 : 4;
  if (p.offset < 0 || static_cast<std::size_t>(p.offset) + width > bytes.size()) Fail(where, "poke outside the image");
  std::uint64_t bits = static_cast<std::uint64_t>(p.integer);
  if (p.type == "f64") std::memcpy(&bits, &p.real, 8);
  for (std::size_t i = 0; i < width; ++i) bytes[p.offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

inline void ApplyDamage(std::vector<std::uint8_t>& bytes, const Damage& d, const std::string& where) {
  for (const Damage::Poke& p : d.pokes) PokeInto(bytes, p, where);
  bytes.insert(bytes.end(), d.trailing.begin(), d.trailing.end());
  if (d.truncateAt >= 0) {
    std::size_t keep = d.truncateFromEnd ? (static_cast<std::size_t>(d.truncateAt) > bytes.size()
                                                ? 0
                                                : bytes.size() - static_cast<std::size_t>(d.truncateAt))
                                         : static_cast<std::size_t>(d.truncateAt);
    if (keep < bytes.size()) bytes.resize(keep);
  }
}

// Common command line: writer INPUT OUTPUT.
inline void Usage(const char* program, const char* what) {
  std::fprintf(stderr, "usage: %s DESCRIPTION.txt OUTPUT\n  writes %s from its text description\n", program, what);
  std::exit(2);
}

}  // namespace textdesc
