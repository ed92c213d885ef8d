// The three report files of the shipped sample parts and of an empty part, in inches and in
// millimetres, compared byte for byte with files worked out by hand (golden/*.md say how).
#include "reports_fixture.h"

namespace {

using reporttest::GoldenPath;
using reporttest::ReadText;

struct GoldenCase {
  const char* part;   // the part's file
  const char* name;   // its golden files' stem
  const char* pane;   // status pane 1, as the stock library describes the stock
};

class ReportGolden : public reporttest::ReportTest, public ::testing::WithParamInterface<GoldenCase> {};

std::string PartPath(const GoldenCase& c) {
  if (std::strcmp(c.part, "empty") == 0) {
    std::string text = ReadText(std::string(VL_TEST_DATA_DIR) + "/empty-part.txt");
    return fixtures::Write("opswrite", text, "empty-part.qxo");
  }
  return std::string(VL_BINARY_DIR) + "/bin/data/samples/" + c.part + ".qxo";
}

TEST_P(ReportGolden, EveryReportIsTheWorkedOutFile) {
  const GoldenCase& c = GetParam();
  UseDefaultShop();
  const std::string part = PartPath(c);
  ASSERT_FALSE(part.empty());
  OpenPart(part);
  reporttest::gStockPane = c.pane;
  for (int units = 0; units < 2; ++units) {
    SCOPED_TRACE(units ? "millimetres" : "inches");
    SetUnits(units);
    const std::string u = units ? "mm" : "in";
    ASSERT_EQ(WriteOperationsReport(nullptr, 1), 1);
    ASSERT_EQ(WriteCostReport(nullptr, 1), 1);
    ASSERT_EQ(WriteMechanicalReport(nullptr, 1), 1);
    EXPECT_EQ(ReportFile("OPRPT.TXT"), ReadText(GoldenPath(std::string(c.name) + ".ops." + u + ".txt")));
    // The cost report has no lengths: one file serves both units.
    EXPECT_EQ(ReportFile("COSTRPT.TXT"), ReadText(GoldenPath(std::string(c.name) + ".cost.txt")));
    EXPECT_EQ(ReportFile("MECHRPT.TXT"), ReadText(GoldenPath(std::string(c.name) + ".mech." + u + ".txt")));
  }
  EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Parts, ReportGolden,
    ::testing::Values(GoldenCase{"angle-bracket", "angle-bracket", "0.0598\"  sheet Cold Rolled Steel 1008 CQ"},
                      GoldenCase{"cover-plate", "cover-plate", "0.0630\"  sheet Aluminum 5052-H32"},
                      GoldenCase{"tapped-strap", "tapped-strap", "0.0747\"  sheet Stainless Steel 304 2B"},
                      GoldenCase{"empty", "empty-part", "0.0500\"  sheet Aluminum 5052-H32"}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == '-') ch = '_';
      return n;
    });

}  // namespace
