// Gauge table and lookup. Steel: the standard weight per square foot over 41.82 lb per inch;
// non-ferrous: 0.005 x 92^((36 - g) / 39) inch; both rounded to four decimals of an inch.
#include "stockplugin/gauges.h"

const std::int32_t kGaugeTable[kGaugeRows + 1][2] = {
    {-1, 3249}, {-1, 2893}, {-1, 2576}, {2391, 2294}, {2242, 2043}, {2092, 1819}, {1943, 1620},
    {1793, 1443}, {1644, 1285}, {1495, 1144}, {1345, 1019}, {1196, 907}, {1046, 808}, {897, 720},
    {747, 641}, {673, 571}, {598, 508}, {538, 453}, {478, 403}, {418, 359}, {359, 320},
    {329, 285}, {299, 253}, {269, 226}, {239, 201}, {209, 179}, {179, 159}, {164, 142},
    {149, 126}, {135, 113}, {120, 100}, {105, 89}, {97, 80}, {90, 71}, {82, 63},
    {75, 56}, {67, 50}, {64, 45}, {60, 40}, {0, 0},
};

int GaugeFromThickness(std::uint32_t system, std::uint32_t thickness) {
  // Property 11 is free data in the file: an unknown system has no column.
  if (system != kGaugeSteel && system != kGaugeNonFerrous) return -1;
  int column = system == kGaugeSteel ? 0 : 1;
  std::int64_t tolerance = thickness >> 5;
  for (int g = 0;; ++g) {
    std::int32_t value = kGaugeTable[g][column];
    if (value == 0) return -1;
    if (value < 0) continue;
    std::int64_t diff = static_cast<std::int64_t>(value) - thickness;
    if ((diff < 0 ? -diff : diff) <= tolerance) return g;
  }
}
