// Patterns: the choice table, the layout rules (pair, grid, array, nibbling by pitch, radius
// nibbling) and the instance order (serpentine grids, the pair, rotation, the inverted triangle).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "document/pattern.h"
#include "op_fixture.h"
#include "settings/environment.h"

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

ToolRecord Tool(unsigned code, unsigned patternClass, std::int32_t size0 = 0, std::int32_t size1 = 0,
                unsigned machine = MachinePunch) {
  ToolRecord t;
  std::memset(&t, 0, sizeof t);
  t.toolCode = code;
  t.machineKind = machine;
  t.tool.shapeWord = code | (patternClass << 24);
  t.size.sizes[0] = size0;
  t.size.sizes[1] = size1;
  return t;
}

PlacementRecord Placement(unsigned kind, unsigned u, unsigned v, double us, double vs, double rotation = 0) {
  PlacementRecord r;
  std::memset(&r, 0, sizeof r);
  r.patternKind = static_cast<std::uint16_t>(kind);
  r.patternWord = PackPatternWord(0, u, 0, v);
  r.uSpacing = us;
  r.vSpacing = vs;
  r.rotation = rotation;
  r.startPos = {1.0, 2.0, 0.06};
  r.direction = {0, 0, -1};
  return r;
}

// Every instance position, as an offset from the start point in x and y.
std::vector<Vec2> Instances(const PlacementRecord& r, const ToolRecord& tool) {
  std::vector<Vec2> out;
  Vec3 p;
  double rot = r.rotation;
  int n = 0;
  while (GetPatternInstance(&r, &tool, &p, &rot, &n, nullptr)) {
    EXPECT_NEAR(p.z, r.startPos.z, 1e-12);
    out.push_back({p.x - r.startPos.x, p.y - r.startPos.y});
    if (out.size() > 1000) break;
  }
  return out;
}

void ExpectInstances(const std::vector<Vec2>& got, const std::vector<Vec2>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-12) << "instance " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-12) << "instance " << i;
  }
}

class Patterns : public ::testing::Test {
 protected:
  void SetUp() override {
    PatternReset();
    ResetEnvironmentForTest();
    gStock.thickness = 0.06;
  }
  void TearDown() override {
    PatternReset();
    ResetEnvironmentForTest();
  }
};

TEST_F(Patterns, ChoiceTable) {
  struct Case { int choice; unsigned kind, sub, u, v; } cases[] = {
      {0, 1, 0, 0, 0}, {1, 4, 1, 2, 1}, {2, 4, 2, 2, 2}, {3, 4, 2, 1, 1}, {4, 6, 3, 8, 1}, {7, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    gPattern.current.uSpacing = 3.0;
    gPattern.current.nibbleWord = 9;
    SetPatternChoice(c.choice);
    const PatternSpec& p = gPattern.current;
    EXPECT_EQ(p.kind, c.kind) << c.choice;
    EXPECT_EQ(p.subKind, c.sub) << c.choice;
    EXPECT_EQ(PatternUCount(p.word), c.u) << c.choice;
    EXPECT_EQ(PatternVCount(p.word), c.v) << c.choice;
    EXPECT_EQ(PatternUMode(p.word) | PatternVMode(p.word), 0u);
    EXPECT_EQ(p.uSpacing, 0.0);
    EXPECT_EQ(p.nibbleWord, 0u);
  }
  EXPECT_EQ(PackPatternWord(7, 0x4001, 5, 0x7fff), (1u) | (3u << 14) | (0x3fffu << 16) | (1u << 30));
}

TEST_F(Patterns, NibblePitchAndCounts) {
  EXPECT_NEAR(NibblePitch(2500, 100), 0.19, 1e-15);
  EXPECT_NEAR(NibblePitch(2500, 0), 0.19, 1e-15);       // the environment's 100 %
  gEnvironment.nibbleOverlap = 50;
  EXPECT_NEAR(NibblePitch(2500, 0), 0.22, 1e-15);
  gEnvironment.nibbleOverlap = 100;
  EXPECT_NEAR(NibblePitch(2500, 1000), 0.025, 1e-15);   // negative pitch: a tenth of the size
  EXPECT_EQ(NibblePitch(0, 100), 999.0);
  // A single along an extent of 1.0 with a punch of pattern class 1 nibbles: 7 hits at 1/6.
  const ToolRecord tool = Tool(20300, 1, 2500, 2500);
  SetPatternChoice(0);
  PatternSpec out;
  Vec2 extent = {1.0, 0.0};
  EXPECT_EQ(ApplyPattern(&out, &extent, &tool, 0), 1);
  EXPECT_EQ(out.kind, 2);
  EXPECT_EQ(PatternUCount(out.word), 7u);
  EXPECT_EQ(PatternVCount(out.word), 1u);
  EXPECT_NEAR(out.uSpacing, 1.0 / 6.0, 1e-15);
  EXPECT_EQ(out.vSpacing, 0.0);
  // An extent that is a whole number of pitches needs no extra hit.
  EXPECT_EQ(HitCountAlong(0.38, 0.19), 3u);
  EXPECT_EQ(HitCountAlong(-0.38, 0.19), 3u);
  EXPECT_EQ(HitCountAlong(1.0, 0.0), 1u);
}

TEST_F(Patterns, CountsFromSignedSpacingsUseMagnitudes) {
  EXPECT_EQ(CountFromSpacing(0.3, 1.0), 4u);
  EXPECT_EQ(CountFromSpacing(-0.3, 1.0), 4u);
  EXPECT_EQ(CountFromSpacing(0.3, -1.0), 4u);
  EXPECT_EQ(CountFromSpacing(0.0, 1.0), 1u);
  EXPECT_EQ(CountFromSpacing(1e-9, 1000.0), kPatternMaxCount);
  EXPECT_EQ(SpacingFromCount(1, 5.0), 0.0);
  EXPECT_EQ(SpacingFromCount(3, -1.0), -0.5);
  EXPECT_EQ(ExtentFromCountAndSpacing(4, -0.25), -0.75);
  // A grid by spacing with a negative spacing keeps the spacing and counts from magnitudes.
  gPattern.current = {4, 2, PackPatternWord(PatternBySpacing, 3, PatternByCountAndSpacing, 3), -0.3, 0.5, 0};
  const ToolRecord tool = Tool(20300, 0);
  PatternSpec out;
  Vec2 extent = {1.0, 2.0};
  ApplyPattern(&out, &extent, &tool, 0);
  EXPECT_EQ(PatternUCount(out.word), 4u);
  EXPECT_EQ(out.uSpacing, -0.3);
  EXPECT_EQ(extent.y, 1.0);  // by count and spacing the extent follows
}

TEST_F(Patterns, PairQuadAndNonInteractiveGridLayouts) {
  const ToolRecord tool = Tool(20300, 0);
  PatternSpec out;
  SetPatternChoice(1);
  Vec2 extent = {1.0, 0.5};
  ApplyPattern(&out, &extent, &tool, 0);
  EXPECT_EQ(out.uSpacing, 1.0);
  EXPECT_EQ(out.vSpacing, 0.5);
  SetPatternChoice(2);
  extent = {1.0, 0.5};
  ApplyPattern(&out, &extent, &tool, 0);
  EXPECT_EQ(out.uSpacing, 1.0);
  EXPECT_EQ(out.vSpacing, 0.5);
  // A 1 x 1 grid from a file or a rebuild asks nobody: it is a single.
  SetPatternChoice(3);
  extent = {2.0, 1.0};
  EXPECT_EQ(ApplyPattern(&out, &extent, &tool, 0), 1);
  EXPECT_EQ(out.kind, 1);
  EXPECT_EQ(out.word, 0u);
  // A brake is always a single.
  SetPatternChoice(2);
  const ToolRecord brake = Tool(20400, 0, 0, 0, MachineBrake);
  ApplyPattern(&out, &extent, &brake, 0);
  EXPECT_EQ(out.kind, 1);
  EXPECT_EQ(gPattern.current.kind, 1);
}

TEST_F(Patterns, ArrayLaysOutAndYieldsItsInstancesLikeAGrid) {
  const ToolRecord tool = Tool(20300, 0);
  SetPatternChoice(4);
  PatternSpec out;
  Vec2 extent = {3.5, 0.0};
  ApplyPattern(&out, &extent, &tool, 0);
  EXPECT_EQ(out.kind, 6);
  EXPECT_EQ(PatternUCount(out.word), 8u);
  EXPECT_EQ(out.uSpacing, 0.5);
  PlacementRecord r = Placement(6, 8, 1, 0.5, 0.0);
  PatternSpecToPlacement(&out, &r);
  EXPECT_EQ(GetPatternCount(&r), 8);
  std::vector<Vec2> want;
  for (int i = 0; i < 8; ++i) want.push_back({0.5 * i, 0});
  ExpectInstances(Instances(r, tool), want);
  r.patternKind = 5;
  ExpectInstances(Instances(r, tool), want);
}

TEST_F(Patterns, InstanceOrder) {
  const ToolRecord tool = Tool(20300, 0);
  struct Case {
    const char* name;
    PlacementRecord r;
    std::vector<Vec2> want;
  } cases[] = {
      {"single", Placement(1, 0, 0, 0, 0), {{0, 0}}},
      {"pair", Placement(4, 2, 1, 1.0, 0.5), {{0, 0}, {1.0, 0.5}}},
      // 3 x 2 grid, wider along U: U is the inner axis, back and forth.
      {"grid 3x2", Placement(4, 3, 2, 1.0, 2.0), {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 2}, {0, 2}}},
      // 2 x 3 grid with the smaller V spacing: V is the inner axis.
      {"grid 2x3", Placement(4, 2, 3, 2.0, 1.0), {{0, 0}, {0, 1}, {0, 2}, {2, 2}, {2, 1}, {2, 0}}},
      // Equal magnitudes: U is inner.
      {"grid 2x3 equal", Placement(4, 2, 3, 1.0, 1.0), {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 2}, {1, 2}}},
      // 2 x 2 with the smaller V spacing: V is inner.
      {"quad", Placement(4, 2, 2, 1.0, 0.5), {{0, 0}, {0, 0.5}, {1, 0.5}, {1, 0}}},
      {"quad equal", Placement(4, 2, 2, 1.0, 1.0), {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {"grid 3x2 signed", Placement(4, 3, 2, -1.0, 2.0), {{0, 0}, {-1, 0}, {-2, 0}, {-2, 2}, {-1, 2}, {0, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectInstances(Instances(c.r, tool), c.want);
  }
}

TEST_F(Patterns, RotationTurnsTheOffsetsAboutTheStart) {
  const ToolRecord tool = Tool(20300, 0);
  ExpectInstances(Instances(Placement(4, 3, 1, 1.0, 0.0, 90.0), tool), {{0, 0}, {0, 1}, {0, 2}});
  ExpectInstances(Instances(Placement(4, 2, 1, 1.0, 0.0, 30.0), tool),
                  {{0, 0}, {std::cos(30 * kDeg), std::sin(30 * kDeg)}});
  // Worked from below (direction +z) the plane's axes turn: U runs along x, V along -y.
  PlacementRecord up = Placement(4, 2, 1, 1.0, 0.5);
  up.direction = {0, 0, 1};
  ExpectInstances(Instances(up, tool), {{0, 0}, {1.0, -0.5}});
}

TEST_F(Patterns, InvertedTriangleRowsAreCentredOnTheAxis) {
  const ToolRecord tool = Tool(20313, 4);
  PlacementRecord r = Placement(4, 3, 3, 1.0, 0.5);
  ExpectInstances(Instances(r, tool), {{0, 0}, {0.5, 0.5}, {-0.5, 0.5}, {1, 1}, {0, 1}, {-1, 1}});
  // The same tool in a lower pattern class has no step of its own: a plain grid.
  EXPECT_EQ(Instances(r, Tool(20313, 3)).size(), 9u);
}

TEST_F(Patterns, TriangularRowsAreCountedAsTheyAreWalked) {
  // Rows of 1, 2, 3, ... instances until the row that reaches the U count: 1 + 2 + ... + U of them,
  // unless U x V ends the walk first. The count feeds the progress and the reports' times.
  struct Case {
    unsigned u, v;
    int count;
  };
  const Case cases[] = {{1, 1, 1}, {2, 2, 3}, {3, 3, 6}, {5, 5, 15}, {4, 2, 8}, {3, 1, 3}};
  for (unsigned code : {20313u, 20312u}) {
    const ToolRecord tool = Tool(code, 6, 5000, 5000);
    for (const Case& c : cases) {
      const PlacementRecord r = Placement(2, c.u, c.v, 0.25, 0.5);
      SCOPED_TRACE(std::to_string(code) + " " + std::to_string(c.u) + " x " + std::to_string(c.v));
      EXPECT_EQ(PatternInstanceCount(&r, &tool), c.count);
      EXPECT_EQ(static_cast<int>(Instances(r, tool).size()), c.count);
    }
  }
  // A grid tool counts U x V; and the count of a placement is asked with its operation's tool.
  const PlacementRecord grid = Placement(4, 3, 3, 1.0, 1.0);
  EXPECT_EQ(PatternInstanceCount(&grid, nullptr), 9);
  ToolRecord triangle = Tool(20313, 6, 5000, 5000);
  PlacementRecord* placed = AddTestOperation(20000, MachinePunch, &triangle, {1, 2, 0.06}, {1, 2, 0.06});
  placed->patternKind = 2;
  placed->patternWord = PackPatternWord(0, 4, 0, 4);
  EXPECT_EQ(GetPatternCount(placed), 10);
  PlacementRecord copy = *placed;  // no operation holds it
  EXPECT_EQ(GetPatternCount(&copy), 16);
  FreeTestOperations();
}

TEST_F(Patterns, RadiusNibbleLayoutAndItsDegenerateTools) {
  const ToolRecord tool = Tool(20308, 6, 5000, 30);  // radius 0.5, 30 degree arc
  SetPatternChoice(0);
  PatternSpec out;
  Vec2 extent = {0.0, 2.0};
  ApplyPattern(&out, &extent, &tool, 0);
  // By hand: R = 0.5 and half the arc 15 degrees give the chord c = 2 R tan 15 = 2 - sqrt(3); the
  // pitch of a 0.5 tool at 100 % overlap of the 0.06 sheet is 0.5 - 0.06 = 0.44; the step is
  // ((R - 0.44) / c + 1) R / 2 = (0.06 (2 + sqrt(3)) + 1) / 4 = 0.30598. 2 / 0.30598 = 6.54: 6 whole
  // steps, + 1, + 1 for the remainder make 8 hits, 2 / 7 apart along V and 2 / 7 / R c along U.
  const double root3 = std::sqrt(3.0);
  EXPECT_EQ(out.kind, 2);
  EXPECT_EQ(PatternUCount(out.word), 8u);
  EXPECT_EQ(PatternVCount(out.word), 8u);
  EXPECT_NEAR(out.vSpacing, 2.0 / 7, 1e-12);
  EXPECT_NEAR(out.uSpacing, 4.0 / 7 * (2 - root3), 1e-12);
  for (std::int32_t halfAngle : {0, 180}) {
    const ToolRecord bad = Tool(20308, 6, 5000, halfAngle);
    SetPatternChoice(0);
    extent = {0.0, 2.0};
    ApplyPattern(&out, &extent, &bad, 0);
    EXPECT_EQ(PatternVCount(out.word), 1u) << halfAngle;
    EXPECT_TRUE(std::isfinite(out.uSpacing) && std::isfinite(out.vSpacing));
    EXPECT_EQ(out.vSpacing, 0.0);
  }
}

}  // namespace
