// Seeded sequences of punches at random places on the blank, on and off grids: after every punch
// the model is whole (loops closed, edges where their faces say, mass equal to a fresh sum), or the
// punch was refused and nothing changed, or it failed as having changed the model.
#include <random>
#include <string>

#include "model/punch.h"
#include "model/tool_outline.h"
#include "outline_shapes.h"

namespace {

class PunchSequence : public ModelTest {
 protected:
  enum Outcome { kDone, kRefused, kFailedAfterChange, kBroken };
  void NewBlank() {
    FreeModel();
    FreeTestOperations();
    MakeBlank();
  }
  // One punch of a sequence, checked: done leaves a whole model whose volume did not grow; refused
  // changes nothing; a failure after changing the model is what the rebuild disables.
  Outcome PunchChecked(ToolRecord* tool, const Vec3& at, const std::string& where) {
    OperationRecord* op = AddOperation(tool, at);
    Curve3D* outline = BuildToolOutline(tool, nullptr, &at, nullptr);
    EXPECT_NE(outline, nullptr) << where;
    if (!outline) return kBroken;
    const double before = GetPartVolume();
    const int faces = ListCount(gModel.faces), edges = CountLiveEdges();
    SheetFacePair pair = {};
    int changed = 0;
    const int r = PunchThrough(outline, op, &tool->direction, &pair, &changed, nullptr);
    CurveFree(outline);
    UpdateMassProperties();
    if (r < 0) return kFailedAfterChange;
    if (r > 0) {
      EXPECT_NEAR(GetPartVolume(), before, 1e-12) << where;
      EXPECT_EQ(ListCount(gModel.faces), faces) << where;
      EXPECT_EQ(CountLiveEdges(), edges) << where;
      return kRefused;
    }
    const auto sound = ModelSound();
    EXPECT_TRUE(sound) << where;
    EXPECT_LE(GetPartVolume(), before + 1e-12) << where;
    return sound ? kDone : kBroken;
  }
  static std::string Where(int run, int k, const std::string& what, const Vec3& at) {
    return "run " + std::to_string(run) + " punch " + std::to_string(k) + " " + what + " at " + std::to_string(at.x) +
           ", " + std::to_string(at.y);
  }
};

TEST_F(PunchSequence, EveryPunchLeavesAWholeModelOrNoChange) {
  std::mt19937 rng(20251219);
  std::uniform_real_distribution<double> x(-0.3, 4.3), y(-0.3, 2.3), size(0.05, 0.6);
  int done = 0, refused = 0, negative = 0;
  for (int run = 0; run < 60; ++run) {
    NewBlank();
    for (int k = 0; k < 40; ++k) {
      const bool round = rng() % 2;
      const std::int32_t a = static_cast<std::int32_t>(size(rng) * 10000), b = static_cast<std::int32_t>(size(rng) * 10000);
      ToolRecord tool = round ? MakeTool(20300, 0, {a}) : MakeTool(20303, 1, {a, b});
      const Vec3 at = {x(rng), y(rng), 0.06};
      const std::string what = (round ? "round " : "rect ") + std::to_string(a) + " x " + std::to_string(b);
      const Outcome o = PunchChecked(&tool, at, Where(run, k, what, at));
      ASSERT_NE(o, kBroken);
      if (o == kFailedAfterChange) {
        ++negative;
        break;  // the model changed and failed: a rebuild follows in the program
      }
      (o == kDone ? done : refused) += 1;
    }
  }
  EXPECT_GT(done, 1000);
  EXPECT_EQ(negative, 0);
  RecordProperty("refused", refused);
  RecordProperty("negative", negative);
}

// Every tool shape, scaled and turned at random, anywhere on or off the blank. The second seed's
// sequence holds a cut that grazes earlier holes so finely that it must be refused.
TEST_F(PunchSequence, EveryShapeTurnedAnywhereLeavesAWholeModel) {
  std::mt19937 rng(77);
  std::uniform_real_distribution<double> x(-0.3, 4.3), y(-0.3, 2.3), turn(-180, 180), scale(0.2, 0.9);
  const auto& shapes = ToolShapeCases();
  int done = 0, negative = 0;
  for (unsigned seed : {77u, 2002u}) {
    rng.seed(seed);
    for (int run = 0; run < 40; ++run) {
      NewBlank();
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
        const Outcome o = PunchChecked(&tool, at, Where(run, k, std::string(s.name) + " turned " + std::to_string(tool.rotation), at));
        ASSERT_NE(o, kBroken);
        if (o == kFailedAfterChange) {
          ++negative;
          break;
        }
        done += o == kDone;
      }
    }
  }
  EXPECT_GT(done, 1600);
  // A cut grazing a spike of material so finely that its crossings cannot be told apart is refused
  // before anything changes; none fails after changing the model, none passes silently.
  EXPECT_EQ(negative, 0);
  RecordProperty("negative", negative);
}

// Rectangles and circles on a coarse grid, so that sides line up with the blank's sides and with
// earlier holes, corners land on edges and circles touch: the runs of coincident crossings.
TEST_F(PunchSequence, PunchesOnAGridLeaveAWholeModelOrNoChange) {
  std::mt19937 rng(4242);
  std::uniform_int_distribution<int> gx(-2, 18), gy(-2, 10), gs(1, 6);
  int done = 0, negative = 0;
  for (int run = 0; run < 40; ++run) {
    NewBlank();
    for (int k = 0; k < 30; ++k) {
      const bool round = rng() % 3 == 0;
      const std::int32_t a = gs(rng) * 1000, b = gs(rng) * 1000;
      ToolRecord tool = round ? MakeTool(20300, 0, {a}) : MakeTool(20303, 1, {a, b});
      const Vec3 at = {gx(rng) * 0.25, gy(rng) * 0.25, 0.06};
      const std::string what = (round ? "round " : "rect ") + std::to_string(a) + " x " + std::to_string(b);
      const Outcome o = PunchChecked(&tool, at, Where(run, k, what, at));
      ASSERT_NE(o, kBroken);
      if (o == kFailedAfterChange) {
        ADD_FAILURE() << Where(run, k, what, at) << " failed after changing the model";
        ++negative;
        break;
      }
      done += o == kDone;
    }
  }
  EXPECT_GT(done, 300);
  EXPECT_EQ(negative, 0);
  RecordProperty("negative", negative);
}

// Rounds, squares, ovals and rectangles crowded on an eighth-inch grid, upright or turned a quarter:
// sides flush with sides, corners on corners, arcs touching. Every cut either leaves a whole model
// whose volume did not grow, or is refused with nothing changed -- never a model that is silently
// wrong, nor one changed by a cut that then fails.
TEST_F(PunchSequence, CrowdedPunchesOnAFineGridNeverLeaveABrokenModel) {
  int done = 0, negative = 0;
  // Seed 30 cuts the sheet into pieces of one size, which both sheet faces must tell apart alike;
  // seed 123 punches an oval over a smaller one that touches it where its sides meet its arcs.
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 30u, 123u}) {
    std::mt19937 rng(seed * 7919);
    std::uniform_int_distribution<int> gx(-1, 32), gy(-1, 16), gs(1, 8);
    for (int run = 0; run < 5; ++run) {
      NewBlank();
      for (int k = 0; k < 40; ++k) {
        const int shape = static_cast<int>(rng() % 4);
        const std::int32_t a = gs(rng) * 1250, b = gs(rng) * 1250;
        ToolRecord tool = shape == 0   ? MakeTool(20300, 0, {a})
                          : shape == 1 ? MakeTool(20301, 1, {a, a})
                          : shape == 2 ? MakeTool(20302, 2, {std::min(a, b), std::max(a, b)})
                                       : MakeTool(20303, 1, {a, b});
        tool.rotation = (rng() % 2) * 90;
        const Vec3 at = {gx(rng) * 0.125, gy(rng) * 0.125, 0.06};
        const std::string what = "seed " + std::to_string(seed) + " shape " + std::to_string(shape) + " " +
                                 std::to_string(a) + " x " + std::to_string(b);
        const Outcome o = PunchChecked(&tool, at, Where(run, k, what, at));
        ASSERT_NE(o, kBroken);
        if (o == kFailedAfterChange) {
          ++negative;
          break;
        }
        done += o == kDone;
      }
    }
  }
  EXPECT_GT(done, 1000);
  // Cuts that split the sheet in three pieces keep the same piece on both sheet faces: none fails
  // after changing the model.
  EXPECT_EQ(negative, 0);
  RecordProperty("negative", negative);
}

}  // namespace
