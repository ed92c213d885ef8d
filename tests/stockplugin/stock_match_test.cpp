// The stock library's matching, compiled in: the scores (held at their top on outside data),
// the check's verdict on a table of parts against the shipped default shop, and the texts and
// filters of the Inventory lines.
#include <cstring>
#include <string>

#include "stock_library_fixture.h"
#include "stockplugin/stock_dialog.h"
#include "stockplugin/stock_library.h"
#include "stockplugin/stock_match.h"

namespace {

using namespace stocktest;

// Each name copy takes 32 bytes: the 31 characters from Padded plus the NUL that c_str supplies.
// Properties left out of the list stay zero. Nothing checks the list's length, so it must not
// exceed the array.
MaterialRecord Material(const char* name, const char* alloy, std::initializer_list<std::uint32_t> properties) {
  MaterialRecord m{};
  std::memcpy(m.material, Padded(name).c_str(), 32);
  std::memcpy(m.alloy, Padded(alloy).c_str(), 32);
  int i = 0;
  for (std::uint32_t p : properties) m.properties[i++] = p;
  return m;
}

// Scores fall into tiers: 0 for equal names, 0x40000000 plus weighted property distances for
// another alloy of the same material, 0x80000000 for another material. Lower means closer.
TEST(StockScoreTest, MaterialScores) {
  MaterialRecord base = Material("Aluminum", "5052-H32", {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 2});
  // Properties i + 1 apart for i = 0..7 weigh 50 + 2*30 + 3*20 + 4*40 + 5*10 + 6 + 7 + 8*5 = 433.
  MaterialRecord apart = Material("Aluminum", "6061-T6", {101, 102, 103, 104, 105, 106, 107, 108, 7, 7, 7, 9});
  // Every property differs from the base's, so a score of 0 can only come from the equal names.
  MaterialRecord same = Material("Aluminum", "5052-H32", {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
  MaterialRecord otherName = Material("Steel", "5052-H32", {});
  // The alloy and the eight weighed properties equal the base's, which leaves letter case as the
  // only difference.
  MaterialRecord upper = Material("ALUMINUM", "5052-H32", {100, 100, 100, 100, 100, 100, 100, 100});
  // The alloy has to differ from that of zero below: with equal names the properties would be
  // skipped and the sum could not reach the limit.
  MaterialRecord far = Material("Aluminum", "6061-T6", {0xFFFFFFFFu, 0, 0, 0, 0, 0, 0, 0});
  MaterialRecord zero = Material("Aluminum", "5052-H32", {});
  EXPECT_EQ(ScoreMaterial(base, same), 0u) << "same names: properties do not count";
  // Properties 8 to 11 differ as well, by 93, 93, 93 and 7, but add nothing to the 433.
  EXPECT_EQ(ScoreMaterial(base, apart), 0x40000000u + 433u);
  EXPECT_EQ(ScoreMaterial(apart, base), 0x40000000u + 433u) << "differences are unsigned distances";
  EXPECT_EQ(ScoreMaterial(base, otherName), 0x80000000u);
  EXPECT_EQ(ScoreMaterial(base, upper), 0x80000000u) << "names compare with case";
  // 50 x (2^32 - 1) does not fit 32 bits: the score stays at its top instead of wrapping.
  EXPECT_EQ(ScoreMaterial(zero, far), 0xFFFFFFFFu);
}

TEST(StockScoreTest, SizeScores) {
  // The requested area is 120 x 60 = 7200; each candidate's own area is compared with it.
  // Thickness is in ten-thousandths of an inch, so 500 is 0.05 inch.
  StockSizeEntry requested{500, 120, 60, 0, ""};
  StockSizeEntry c96{500, 96, 48, 0, ""}, c1250{1250, 120, 48, 0, ""}, fits{500, 120, 60, 0, ""};
  // 50 x 100 does not fit 96 x 48 either way: 256 |5000 - 4608| + |4608 - 7200|.
  EXPECT_EQ(ScoreStockSize(c96, requested, 50, 100), 102944u);
  // 750 ten-thousandths apart and misfit: 750 x 40960 + 256 |5000 - 5760| + |5760 - 7200|.
  EXPECT_EQ(ScoreStockSize(c1250, requested, 50, 100), 30916000u);
  // Same thickness, same area and a blank that fits: all three terms are zero. The 256-fold term
  // counts only for a misfit, otherwise |5000 - 7200| would show here.
  EXPECT_EQ(ScoreStockSize(fits, requested, 50, 100), 0u);
  EXPECT_EQ(ScoreStockSize(fits, requested, 100, 50), 0u) << "turned, it fits too";
  // 96 x 48 = 4608, and 7200 - 4608 = 2592.
  EXPECT_EQ(ScoreStockSize(c96, requested, 40, 90), 2592u) << "fits: only the area difference";
  StockSizeEntry thick{200000, 96, 48, 0, ""};
  EXPECT_EQ(ScoreStockSize(thick, requested, 40, 90), 0xFFFFFFFFu) << "200000 x 40960 is beyond 32 bits";
  // The blank's area is 1e20, beyond even 64 bits, so the limit has to be applied before the value
  // is converted to an integer.
  EXPECT_EQ(ScoreStockSize(c96, requested, 1e10, 1e10), 0xFFFFFFFFu);
}

// The two ranges overlap: sheet lists 1 to 2500 and plate 1875 and up, so 2000 would appear under
// both kinds. A thickness of 0 is listed under neither.
TEST(StockKindTest, InventoryFilterByKind) {
  struct Case {
    int kind;
    std::uint32_t nominal;
    bool listed;
  } cases[] = {{kStockSheet, 2500, true}, {kStockSheet, 2501, false}, {kStockSheet, 1, true},
               {kStockSheet, 0, false},   {kStockPlate, 1875, true},  {kStockPlate, 1874, false},
               {kStockPlate, 0xFFFFFFFFu, true}, {kStockPlate, 0, false}};
  for (const Case& c : cases) EXPECT_EQ(KindListsThickness(c.kind, c.nominal), c.listed) << c.kind << " " << c.nominal;
}

TEST(StockBlankValueTest, ValueOfTheBlankIsTruncatedAndHeldToItsField) {
  // 48 x 96 square inches are 4608 / 144 = 32 square feet, and 32 x 150 = 4800. The second call's
  // product is far above the largest signed 32-bit number, so the result stops at that number.
  StockRecord r{};
  r.size.valuePerSqFt = 150;
  r.width = 48;
  r.length = 96;
  ComputeBlankValue(&r);
  EXPECT_EQ(r.blankValue, 4800);
  r.size.valuePerSqFt = 0xFFFFFFFFu;
  r.width = r.length = 1e6;
  ComputeBlankValue(&r);
  EXPECT_EQ(r.blankValue, 2147483647);
}

class StockLinesTest : public StockLibraryTest {};

TEST_F(StockLinesTest, InventoryLineTexts) {
  // A line holds thickness, gauge if there is one, and after a tab d2 x d1. Without a gauge a
  // second tab takes its place. A zero dimension is dropped, and two zeros print as a single 0.
  // Millimetres lose their fraction: 96 x 25.4 = 2438.4 gives 2438.
  struct Case {
    StockSizeEntry entry;
    // The gauge depends on the system as well as the thickness: 500 is 16 Ga. in system 2 but has
    // no gauge in system 1.
    std::uint32_t system, units;
    const char* line;
  } cases[] = {
      {{500, 96, 48, 0, ""}, 2, 0, "0.0500\"   16 Ga.\t48\" x 96\""},
      {{500, 96, 48, 0, ""}, 2, 1, "1.27mm   16 Ga.\t1219mm x 2438mm"},
      {{500, 96, 36, 0, ""}, 1, 0, "0.0500\"\t\t36\" x 96\""},
      {{500, 96, 36, 0, ""}, 0, 1, "1.27mm\t\t914mm x 2438mm"},
      {{2391, 0, 48, 0, ""}, 1, 0, "0.2391\"    3 Ga.\t48\""},
      {{2500, 96, 0, 0, ""}, 3, 0, "0.2500\"\t\t96\""},
      {{2500, 0, 0, 0, ""}, 0, 0, "0.2500\"\t\t0\""},
      {{500, 0xFFFFFFFFu, 0, 0, ""}, 0, 1, "1.27mm\t\t2147483647mm"},
  };
  for (const Case& c : cases) EXPECT_EQ(InventoryLineText(c.entry, c.system, c.units), c.line);
}

class JudgeStockTest : public StockLibraryTest {};

TEST_F(JudgeStockTest, PartsAgainstTheShop) {
  const std::uint32_t kAluminum[12] = {33000, 20000, 12, 28000, 10200, 60, 0, 970, 0, 4000, 84200000, 2};
  // The eleventh value is deliberately unlike the shop's own 6061-T6 record. It is not among the
  // eight weighed properties, so it cannot sway the choice, and the last check of the loop uses it
  // to tell whose record was proposed.
  const std::uint32_t k6061[12] = {45000, 30000, 12, 40000, 10000, 95, 0, 975, 1, 1, 1, 2};
  const std::uint32_t k304[12] = {84000, 60000, 55, 42000, 28000, 170, 0, 2890, 0, 0, 0, 1};
  struct Case {
    const char* name;
    const char* material;
    const char* alloy;
    const std::uint32_t* properties;
    std::uint32_t nominal, d1, d2;
    // The blank cut for the part, separate from the stock size d1 x d2: a stocked size still fails
    // when the blank does not fit it.
    double widthY, lengthX;
    std::uint32_t units;
    int status;
    // Only the text after the shop's name, which the loop puts in front.
    const char* message;
    const char* proposedMaterial;
    const char* proposedAlloy;
    // 11 marks the part's own size entry, any other value one taken from the shop.
    std::uint32_t proposedNominal, proposedD1, proposedD2, proposedValue;
  } cases[] = {
      {"exact", "Aluminum", "5052-H32", kAluminum, 500, 96, 48, 40, 80, 0, kStockStocked, "", "Aluminum", "5052-H32",
       500, 96, 48, 11},
      {"other alloy: the closest by its properties, with the part's own size", "Aluminum", "2024-T3", k6061, 500, 96,
       48, 40, 80, 0, kStockNoMaterial, "does not stock Aluminum 2024-T3.", "Aluminum", "6061-T6", 500, 96, 48, 11},
      {"other material: every group is scored", "Copper", "C110", k304, 500, 96, 48, 40, 80, 0, kStockNoMaterial,
       "does not stock Copper C110.", "Stainless Steel", "304 2B", 500, 96, 48, 11},
      {"other thickness in a gauge: the first of two sizes equally close", "Aluminum", "5052-H32", kAluminum, 450, 96,
       48, 40, 80, 0, kStockOtherThickness, "does not stock Aluminum 5052-H32 in 0.0450\"  (17 Ga.).", "Aluminum",
       "5052-H32", 400, 96, 48, 139},
      {"other thickness in no gauge", "Aluminum", "5052-H32", kAluminum, 480, 96, 48, 40, 80, 0,
       kStockOtherThickness, "does not stock Aluminum 5052-H32 in 0.0480\".", "Aluminum", "5052-H32", 500, 96, 48,
       174},
      {"same thickness, other size", "Aluminum", "5052-H32", kAluminum, 500, 144, 60, 50, 100, 0, kStockOtherSize,
       "does not stock Aluminum 5052-H32 in 60\" x 144\".", "Aluminum", "5052-H32", 500, 96, 48, 174},
      {"same thickness, other size, in millimetres", "Aluminum", "5052-H32", kAluminum, 500, 144, 60, 50, 100, 1,
       kStockOtherSize, "does not stock Aluminum 5052-H32 in 1524mm x 3657mm.", "Aluminum", "5052-H32", 500, 96, 48,
       174},
      {"a blank larger than every entry", "Aluminum", "5052-H32", kAluminum, 500, 96, 48, 100, 200, 0,
       kStockOtherSize, "does not stock Aluminum 5052-H32 in 48\" x 96\".", "Aluminum", "5052-H32", 500, 120, 48,
       174},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StockRecord r{};
    r.flags = StockSpecified;
    std::memcpy(r.material.material, Padded(c.material).c_str(), 32);
    std::memcpy(r.material.alloy, Padded(c.alloy).c_str(), 32);
    std::memcpy(r.material.properties, c.properties, sizeof r.material.properties);
    r.size = StockSizeEntry{c.nominal, c.d1, c.d2, 11, "part"};
    r.width = c.widthY;
    r.length = c.lengthX;
    r.mass = 2.5;
    StockVerdict v;
    // The return value is 1 for unstocked parts too; the outcome is in the verdict's status.
    ASSERT_EQ(JudgeStock(r, Offset(), c.units, &v), 1);
    EXPECT_EQ(v.status, c.status);
    EXPECT_EQ(v.message, c.status == kStockStocked ? "" : std::string("Varenlok Sample Sheet Metal ") + c.message);
    EXPECT_EQ(std::string(v.proposal.material.material), Padded(c.proposedMaterial));
    EXPECT_EQ(std::string(v.proposal.material.alloy), Padded(c.proposedAlloy));
    EXPECT_EQ(v.proposal.size.nominalThickness, c.proposedNominal);
    // For the 100 x 200 blank, 96 x 48 scores 256 x (20000 - 4608) = 3940352, while 120 x 48
    // scores 256 x (20000 - 5760) + 1152 = 3646592. The larger sheet wins although the part's own
    // size is in stock.
    EXPECT_EQ(v.proposal.size.d1, c.proposedD1);
    EXPECT_EQ(v.proposal.size.d2, c.proposedD2);
    EXPECT_EQ(v.proposal.size.valuePerSqFt, c.proposedValue);
    EXPECT_EQ(v.proposal.width, c.widthY) << "the rest of the record is the part's";
    EXPECT_EQ(v.proposal.mass, 2.5);
    if (c.status == kStockNoMaterial && std::strcmp(c.alloy, "2024-T3") == 0) {
      EXPECT_EQ(v.proposal.material.properties[10], 94300000u) << "the shop's 6061-T6 record";
    }
  }
}

}  // namespace
