// Seeded sequences of round and rectangular punches at random places on the blank: after every
// punch the model is whole (loops closed, edges where their faces say, mass equal to a fresh sum),
// or the punch was refused and nothing changed.
#include <random>

#include "model/punch.h"
#include "model/tool_outline.h"
#include "outline_shapes.h"

namespace {

using PunchSequence = ModelTest;

TEST_F(PunchSequence, EveryPunchLeavesAWholeModelOrNoChange) {
  std::mt19937 rng(20251219);
  std::uniform_real_distribution<double> x(-0.3, 4.3), y(-0.3, 2.3), size(0.05, 0.6);
  int done = 0, refused = 0, negative = 0;
  for (int run = 0; run < 60; ++run) {
    FreeModel();
    FreeTestOperations();
    MakeBlank();
    for (int k = 0; k < 40; ++k) {
      const bool round = rng() % 2;
      const std::int32_t a = static_cast<std::int32_t>(size(rng) * 10000), b = static_cast<std::int32_t>(size(rng) * 10000);
      ToolRecord tool = round ? MakeTool(20300, 0, {a}) : MakeTool(20303, 1, {a, b});
      const Vec3 at = {x(rng), y(rng), 0.06};
      OperationRecord* op = AddOperation(&tool, at);
      Curve3D* outline = BuildToolOutline(&tool, nullptr, &at, nullptr);
      ASSERT_NE(outline, nullptr);
      const double before = GetPartVolume();
      const int faces = ListCount(gModel.faces), edges = CountLiveEdges();
      SheetFacePair pair = {};
      int changed = 0;
      const int r = PunchThrough(outline, op, &tool.direction, &pair, &changed, nullptr);
      CurveFree(outline);
      UpdateMassProperties();
      if (r < 0) {
        ++negative;
        break;  // the model changed and failed: a rebuild follows in the program
      }
      if (r > 0) {
        ++refused;
        EXPECT_NEAR(GetPartVolume(), before, 1e-12) << "run " << run << " punch " << k;
        EXPECT_EQ(ListCount(gModel.faces), faces) << "run " << run << " punch " << k;
        EXPECT_EQ(CountLiveEdges(), edges) << "run " << run << " punch " << k;
        continue;
      }
      ++done;
      ASSERT_TRUE(ModelSound()) << "run " << run << " punch " << k << (round ? " round " : " rect ") << a << " x "
                                     << b << " at " << at.x << ", " << at.y;
      EXPECT_LE(GetPartVolume(), before + 1e-12);
    }
  }
  EXPECT_GT(done, 1000);
  EXPECT_EQ(negative, 0);
  RecordProperty("refused", refused);
  RecordProperty("negative", negative);
}

}  // namespace

namespace {

// Every tool shape, scaled and turned at random, anywhere on or off the blank.
TEST_F(PunchSequence, EveryShapeTurnedAnywhereLeavesAWholeModel) {
  std::mt19937 rng(77);
  std::uniform_real_distribution<double> x(-0.3, 4.3), y(-0.3, 2.3), turn(-180, 180), scale(0.2, 0.9);
  const auto& shapes = ToolShapeCases();
  int done = 0, negative = 0;
  for (int run = 0; run < 40; ++run) {
    FreeModel();
    FreeTestOperations();
    MakeBlank();
    for (int k = 0; k < 30; ++k) {
      const ShapeCase& s = shapes[rng() % shapes.size()];
      std::vector<std::int32_t> sizes = s.sizes;
      const double f = scale(rng);
      for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Counts and angles are not lengths.
        const bool raw = (s.code == 20306 && i == 0) || (s.code == 20313 && i == 1) || (s.code == 20307 && i == 3) ||
                         (s.code == 20310 && i == 2);
        if (!raw) sizes[i] = static_cast<std::int32_t>(sizes[i] * f);
      }
      ToolRecord tool = MakeTool(s.code, s.kind, sizes);
      tool.rotation = turn(rng);
      const Vec3 at = {x(rng), y(rng), 0.06};
      OperationRecord* op = AddOperation(&tool, at);
      Curve3D* outline = BuildToolOutline(&tool, nullptr, &at, nullptr);
      ASSERT_NE(outline, nullptr) << s.name;
      const double before = GetPartVolume();
      SheetFacePair pair = {};
      int changed = 0;
      const int r = PunchThrough(outline, op, &tool.direction, &pair, &changed, nullptr);
      CurveFree(outline);
      UpdateMassProperties();
      if (r < 0) {
        ++negative;
        break;
      }
      if (r > 0) {
        EXPECT_NEAR(GetPartVolume(), before, 1e-12);
        continue;
      }
      ++done;
      ASSERT_TRUE(ModelSound()) << "run " << run << " punch " << k << " " << s.name << " turned " << tool.rotation
                                     << " at " << at.x << ", " << at.y;
    }
  }
  EXPECT_GT(done, 800);
  EXPECT_EQ(negative, 0);
}

}  // namespace
