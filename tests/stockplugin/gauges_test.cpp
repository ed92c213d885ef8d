// Gauge table against the published gauge definitions, and the thickness lookup with its
// tolerance of a thirty-second of the thickness.
#include <gtest/gtest.h>

#include <cmath>

#include "stockplugin/gauges.h"

namespace {

// Manufacturers' Standard Gauge: published weight in ounces per square foot, gauges 3 to 38;
// thickness = weight / 41.82 lb per square foot per inch.
const double kSteelOunces[36] = {160, 150, 140, 130, 120, 110, 100, 90, 80, 70, 60, 50, 45, 40, 36, 32, 28, 24,
                                 22,  20,  18,  16,  14,  12,  11,  10, 9,  8,  7,  6.5, 6, 5.5, 5, 4.5, 4.25, 4};

int Round4(double inches) { return static_cast<int>(std::lround(inches * 10000.0)); }

TEST(Gauges, SteelColumnIsManufacturersStandardGauge) {
  for (int g = 0; g < 3; ++g) EXPECT_EQ(kGaugeTable[g][0], -1) << g;
  for (int g = 3; g <= 38; ++g)
    EXPECT_EQ(kGaugeTable[g][0], Round4(kSteelOunces[g - 3] / 16.0 / 41.82)) << "gauge " << g;
}

TEST(Gauges, NonFerrousColumnIsAmericanWireGauge) {
  for (int g = 0; g <= 38; ++g)
    EXPECT_EQ(kGaugeTable[g][1], Round4(0.005 * std::pow(92.0, (36.0 - g) / 39.0))) << "gauge " << g;
  EXPECT_EQ(kGaugeTable[kGaugeRows][0], 0);
  EXPECT_EQ(kGaugeTable[kGaugeRows][1], 0);
}

TEST(Gauges, LookupByThickness) {
  struct Case {
    unsigned system, thickness;
    int gauge;
  } cases[] = {
      {2, 500, 16},   // 508 is within 500 / 32 = 15
      {1, 500, -1},   // 478 is 22 away
      {1, 2391, 3},  {2, 3249, 0}, {2, 40, 38}, {1, 60, 38},
      {1, 0, -1},     // tolerance 0 matches nothing: no row is 0
      {1, 598, 16},  {1, 615, 16},  {1, 620, -1},  // 615 / 32 = 19 reaches 598, 620 is 22 away
      {2, 100000, -1},
      {0, 598, -1},  {3, 598, -1}, {0xFFFFFFFF, 598, -1},  // no such gauge system
  };
  for (const Case& c : cases)
    EXPECT_EQ(GaugeFromThickness(c.system, c.thickness), c.gauge) << c.system << " " << c.thickness;
}

TEST(Gauges, FirstMatchingRowWins) {
  // 2294 is non-ferrous gauge 3 exactly, and gauge 2 (2576) is too far; 2500 has tolerance 78
  // and reaches 2576 first.
  EXPECT_EQ(GaugeFromThickness(2, 2294), 3);
  EXPECT_EQ(GaugeFromThickness(2, 2500), 2);
}

}  // namespace
