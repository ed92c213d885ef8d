// The cost arithmetic: the summary per quantity, the machine time of each kind of operation, the
// shop's charge, and the items of machine groups (tool changes, deburring, filters, wide figures).
#include <cmath>

#include "reports_fixture.h"

namespace {

using reporttest::ReadText;

// A part for the estimates: a brake, a 2 x 2 drill grid and two punches at the corner, one turned.
const char kEstimatePart[] = R"part(
header title "Estimate" version 3
stock library 20001 thickness 0.06 length 20 width 20 value 100 material "Aluminum" alloy "5052-H32" props 33000 20000 12 28000 10200 60 0 970 0 4000 84200000 2 count 29 entry 600 96 48 100 "x"
tool id 0x56520101 code 20400 type "Angle brake" pattern 2 outline 1 dims 2 sizes 7 size "0.062 R, 0.500 V" values 1250 5000
op name "B" start 10 -1 0.06 end 10 21 0 dir 0 0 -1
tool id 0x56520102 code 20202 type "Drill" pattern 0 outline 0 dims 1 sizes 20 size "1/8 (0.1250)" values 1250
op name "G" start 2 2 0.06 kind 3 2 grid 2 2 spacing 1 1
tool id 0x56520103 code 20300 type "Round punch" pattern 0 outline 0 dims 1 sizes 29 size "0.250 dia" values 2500
op name "P0" start 0 0 0.06
op name "P270" start 0 0 0.06 rotation 270
end
)part";

// Three punches where the list comes back to the first tool: A, B, A.
const char kReturningToolPart[] = R"part(
header title "Returning" version 3
stock library 20001 thickness 0.06 length 10 width 8 value 0 material "Aluminum" alloy "5052-H32" props 33000 20000 12 28000 10200 60 0 970 0 4000 0 2 count 29 entry 600 96 48 0 "x"
tool id 0x56520201 code 20300 type "Round punch" pattern 0 outline 0 dims 1 sizes 29 size "0.250 dia" values 2500
op name "A1" start 1 1 0.06
tool id 0x56520202 code 20300 type "Round punch" pattern 0 outline 0 dims 1 sizes 29 size "0.500 dia" values 5000
op name "B1" start 2 1 0.06
tool id 0x56520201 code 20300 type "Round punch" pattern 0 outline 0 dims 1 sizes 29 size "0.250 dia" values 2500
op name "A2" start 3 1 0.06
end
)part";

class CostTest : public reporttest::ReportTest {
 protected:
  void ReadPart(const char* text) {
    ClearDocument();
    std::string path = fixtures::Write("opswrite", text, "cost-part.qxo");
    ASSERT_FALSE(path.empty());
    ASSERT_EQ(ReadOperationsFile(path.c_str()), 1);
  }
  static PlacementRecord* Placement(const char* name) {
    for (ListNode* n = ListHead(OperationList); n; n = NodeNext(n))
      if (std::strcmp(OperationOf(n)->placement->name, name) == 0) return OperationOf(n)->placement;
    return nullptr;
  }
  // A machine of the kind with the speeds given, hourly 3000 + 2 x shop rate 1 (2500): 8000 cents.
  static FabricatorMachine Machine(std::uint32_t kind, std::uint32_t x, std::uint32_t y, std::uint32_t rotation,
                                   std::uint32_t hits) {
    FabricatorMachine m = {};
    m.kind = kind;
    m.rateIndex = 1;
    m.hourlyRate = 3000;
    m.extraHourly = 2;
    m.xSpeed = x;
    m.ySpeed = y;
    m.rotationSpeed = rotation;
    m.hitsPerMinute = hits;
    return m;
  }
  static FabricatorHeader RatedHeader() {
    FabricatorHeader h = {};
    ShopRates rates = {};
    rates.count = 2;
    rates.rate[0] = 1000;
    rates.rate[1] = 2500;
    EncodeShopRates(rates, h.rates);
    ScrambleRates(h.rates, sizeof h.rates);
    return h;
  }
};

TEST(CostSummary, UnitCostsAndTimesPerQuantity) {
  double costs[4];
  SummaryUnitCosts(100, 2, costs);
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f %.2f", costs[0], costs[1], costs[2], costs[3]);
  EXPECT_STREQ(text, "102.00 12.00 3.00 2.20");
  struct TimeCase {
    std::uint32_t job, piece;
    std::uint32_t seconds[4];
  } cases[] = {
      {1986000, 37980, {2023, 236, 57, 41}},
      // J / q is whole milliseconds: 1999 / 500 = 3 ms, not 3.998.
      {1999, 997, {2, 1, 1, 1}},
      {0, 0, {0, 0, 0, 0}},
      // Beyond 32 bits the sum still adds up: 4294967 s.
      {0xFFFFFFFFu, 0xFFFFFFFFu, {8589934, 4724464, 4337916, 4303557}},
  };
  for (const TimeCase& c : cases) {
    std::uint32_t got[4];
    SummaryUnitTimes(c.job, c.piece, got);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], c.seconds[i]) << c.job << " " << c.piece << " q#" << i;
  }
  char d[16];
  EXPECT_STREQ(FormatDuration(d, 0), " 0:00:00");
  EXPECT_STREQ(FormatDuration(d, 2023), " 0:33:43");
  EXPECT_STREQ(FormatDuration(d, 100 * 3600 + 61), "100:01:01");
}

TEST(CostSummary, ChargesGrowWithTimeFromTheMachineAndTheShopRates) {
  ShopRates rates = {};
  rates.count = 3;
  rates.rate[0] = 1000;
  rates.rate[1] = 2500;
  rates.rate[2] = 4200;
  FabricatorMachine m = {};
  m.rateIndex = 1;
  m.hourlyRate = 3000;
  m.extraHourly = 2;
  EXPECT_DOUBLE_EQ(MachineCharge(m, rates).centsPerHour, 8000);
  EXPECT_DOUBLE_EQ(ChargeFor(MachineCharge(m, rates), 3600), 80.0);  // an hour at 80.00
  EXPECT_DOUBLE_EQ(ChargeFor(MachineCharge(m, rates), 45), 1.0);
  EXPECT_DOUBLE_EQ(ChargeFor(MachineCharge(m, rates), -5), 0.0);  // never negative
  m.rateIndex = 9;  // beyond the shop's rates: the machine's own rate alone
  EXPECT_DOUBLE_EQ(MachineCharge(m, rates).centsPerHour, 3000);
  EXPECT_DOUBLE_EQ(LabourCharge(rates).centsPerHour, 4200);  // the last rate
  EXPECT_DOUBLE_EQ(LabourCharge(ShopRates{}).centsPerHour, 0);
}

TEST_F(CostTest, EstimateOperationByKind) {
  ReadPart(kEstimatePart);
  const FabricatorHeader h = RatedHeader();
  double time = -1, cost = -1;

  FabricatorMachine brake = Machine(MachineBrake, 0, 0, 0, 0);
  EXPECT_EQ(EstimateOperation(Placement("B"), &h, &brake, &time, &cost, 1), 1);
  EXPECT_DOUBLE_EQ(time, 5);
  EXPECT_EQ(EstimateOperation(Placement("B"), &h, &brake, &time, &cost, 0), 1);
  EXPECT_DOUBLE_EQ(time, 10) << "a running total until the next first";
  EXPECT_NEAR(cost, 10 * 8000 / 360000.0, 1e-12);

  FabricatorMachine drill = Machine(MachineDrill, 0, 0, 0, 0);
  EXPECT_EQ(EstimateOperation(Placement("G"), &h, &drill, &time, &cost, 1), 4);
  EXPECT_DOUBLE_EQ(time, 32);

  // One hit at (0, 0) from (-100, -100): 60 x max(100/1000, 100/500) = 12 s, and 60/60 s to hit.
  FabricatorMachine punch = Machine(MachinePunch, 1000, 500, 30, 60);
  EXPECT_EQ(EstimateOperation(Placement("P0"), &h, &punch, &time, &cost, 1), 1);
  EXPECT_DOUBLE_EQ(time, 13);
  // Turning 270 degrees is turning 90 the other way: 90/30 s, no move, one hit.
  EXPECT_EQ(EstimateOperation(Placement("P270"), &h, &punch, &time, &cost, 0), 1);
  EXPECT_DOUBLE_EQ(time, 17);
  EXPECT_NEAR(cost, 17 * 8000 / 360000.0, 1e-12);

  FabricatorMachine still = Machine(MachinePunch, 1000, 500, 0, 60);  // the tool does not rotate
  EstimateOperation(Placement("P0"), &h, &still, &time, &cost, 1);
  EstimateOperation(Placement("P270"), &h, &still, &time, &cost, 0);
  EXPECT_DOUBLE_EQ(time, 14);

  // A shop that gives no speeds: no time, never a division by zero.
  FabricatorMachine silent = Machine(MachinePunch, 0, 0, 0, 0);
  EXPECT_EQ(EstimateOperation(Placement("P0"), &h, &silent, &time, &cost, 1), 1);
  EXPECT_DOUBLE_EQ(time, 0);
  EXPECT_DOUBLE_EQ(cost, 0);
  FabricatorMachine halfSilent = Machine(MachinePunch, 1000, 0, 0, 0);  // X only
  EstimateOperation(Placement("P0"), &h, &halfSilent, &time, &cost, 1);
  EXPECT_DOUBLE_EQ(time, 6);
}

TEST_F(CostTest, ToolChangesCountOncePerRunInSecondsAndEachToolIsDeburredOnce) {
  UseDefaultShop();
  ReadPart(kReturningToolPart);
  ListNode* first = ListHead(OperationList);
  ASSERT_EQ(OperationOf(first)->tool, OperationOf(NodeNext(NodeNext(first)))->tool) << "A1 and A2 share a tool";
  EXPECT_EQ(OperationOf(first)->tool->useCount, 2);
  const std::string body = BuildCostReportBody(gFab.header);
  // Three runs: set-up 300 x (3 + 1) = 1200 s + 5 s handling; 3 changes of 6000 ms = 18 s.
  EXPECT_NE(body.find("Punch setup                 0:20:05            53.33               0.22\r\n"), std::string::npos)
      << body;
  // Moves 2.02 + 0.02 + 0.02 s and three hits of 0.2 s: 2.66 s; with the changes 20 s; 18 s is 0.80.
  EXPECT_NE(body.find("_    3 Operations           0:00:20             0.80               0.12\r\n"), std::string::npos)
      << body;
  // Tool A's hits (2) and B's (1), each tool once: 180 + 2 x 3 = 186 s.
  EXPECT_NE(body.find("Deburring and finishing     0:03:06             2.10               0.07\r\n"), std::string::npos)
      << body;
}

TEST_F(CostTest, AFilteredMachineKindGivesNoLinesInEitherReport) {
  UseDefaultShop();
  OpenPart(std::string(VL_BINARY_DIR) + "/bin/data/samples/angle-bracket.qxo");
  gRebuild.filters = kFilterMaskPunch;
  std::string ops = BuildOperationsReportBody(), cost = BuildCostReportBody(gFab.header);
  EXPECT_EQ(ops.find("Punch"), std::string::npos);
  EXPECT_EQ(ops.find("H1"), std::string::npos);
  EXPECT_NE(ops.find("Machine: CNC Press Brake"), std::string::npos);
  EXPECT_EQ(cost.find("Punch setup"), std::string::npos);
  EXPECT_EQ(cost.find("_    4 Operations"), std::string::npos);
  EXPECT_NE(cost.find("Brake setup"), std::string::npos);
  // Only the brake's instance is deburred: 180 + 2 = 182 s.
  EXPECT_NE(cost.find("Deburring and finishing     0:03:02"), std::string::npos) << cost;

  gRebuild.filters = kFilterMaskPunch | kFilterMaskBrake | kFilterMaskDrill;
  ops = BuildOperationsReportBody();
  cost = BuildCostReportBody(gFab.header);
  EXPECT_EQ(ops.find("Machine:"), std::string::npos);
  EXPECT_EQ(ops.find("ID:"), std::string::npos);
  EXPECT_EQ(cost.find("setup"), std::string::npos);
  EXPECT_EQ(cost.find("Operations"), std::string::npos);
}

TEST_F(CostTest, FiguresWiderThanTheColumnsOverwriteNothing) {
  UseDefaultShop();
  ReadPart(kReturningToolPart);
  gStock.size.valuePerSqFt = 4000000000u;  // 40 million per square foot on 80 square inches
  ASSERT_EQ(WriteCostReport(nullptr, 1), 1);
  const std::string text = ReportFile("COSTRPT.TXT");
  // 4e9 x 80 x 0.0069444445 ft2 / 100 = 22222222.40 per piece, wider than the placeholder's 8
  // columns; with the rest of Q (0.41) and K (59.73) the unit cost for one is 22222282.54.
  const std::size_t at = text.find("Unit Cost (Est.)          22222282.54    ");
  ASSERT_NE(at, std::string::npos) << text;
  const std::size_t next = text.find("\r\n", at) + 2;
  EXPECT_EQ(text.compare(next, 28, "Unit Time (min.)           0"), 0) << text.substr(at, 200);
  EXPECT_NE(text.find("\r\n\r\n\r\n\r\n\r\n                 I T E M I Z E D    C O S T S\r\n"), std::string::npos);
  EXPECT_NE(text.find("Stock selection and sizing  0:05:00             3.50           22222222.40\r\n"), std::string::npos);
}

}  // namespace
