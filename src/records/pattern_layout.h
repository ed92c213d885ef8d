// A pattern's fields as the current pattern and a placement record hold them: kind, the packed
// counts and modes, spacings and nibble overlaps.
#pragma once
#include <cstdint>

// The current pattern is a global; a placement record holds the same fields at its pattern offsets.
struct PatternSpec {
  std::uint16_t kind;     // 0 none, 1 single, 2 single along the extent, 3 and 4 grid, 5 and 6 array
  std::uint16_t subKind;  // the button's variant (0 single, 1 pair, 2 quad and grid, 3 array); carried
  std::uint32_t word;     // counts and modes, PackPatternWord
  double uSpacing;        // signed: the sign gives the direction along the pattern's axis
  double vSpacing;
  std::uint32_t nibbleWord;  // nibble overlap overrides: bits 0-15 U, 16-31 V (0: the environment's)
};

// Modes per axis.
enum : unsigned { PatternByCount = 0, PatternBySpacing = 1, PatternByCountAndSpacing = 2 };
inline constexpr unsigned kPatternMaxCount = 0x3fff;
