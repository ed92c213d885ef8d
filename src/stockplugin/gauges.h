// The gauge table that labels stock thicknesses in gauges: sheet steel (Manufacturers' Standard
// Gauge) and non-ferrous (American Wire Gauge), in ten-thousandths of an inch.
#pragma once
#include <cstdint>

constexpr int kGaugeRows = 39;          // gauges 0 to 38, then a row of zeros ends the table
constexpr unsigned kGaugeSteel = 1;     // material property 11: the gauge system
constexpr unsigned kGaugeNonFerrous = 2;

// [gauge][0] steel (-1 where the steel gauge does not exist), [gauge][1] non-ferrous.
extern const std::int32_t kGaugeTable[kGaugeRows + 1][2];

// The first gauge whose thickness is within thickness / 32 of the given one, or -1; also -1
// for a gauge system other than steel or non-ferrous.
int GaugeFromThickness(std::uint32_t system, std::uint32_t thickness);
