// Drill and tap: a drilled hole tapped under its own id, the thread judged against the hole's size,
// holes of another shape or none, the first hole in list order, and each tap instance at its place.
#include "model/drill.h"
#include "model/punch.h"
#include "model/tool_outline.h"
#include "model_fixture.h"

namespace {

// Runs drills and taps on a fresh 4 x 2 x 0.06 blank and checks the result code, the part's volume
// and the ids on the hole walls. Tests that cut metal go through Perform, which records the
// operation, cuts with its outline and then refreshes the mass properties that the volume checks
// read. Tests of the hole's size or choice only list operations and ask FindTapHole, so there the
// verdict rests on the records and not on cut geometry.
class Drill : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    MakeBlank();
  }
  // Passing an existing record applies the same operation again at another point, as for the
  // instances of a pattern; otherwise each call lists a new one. The result is the operation's own
  // code, or -1 when no outline could be built, and out is filled in either case.
  int Perform(ToolRecord* tool, double x, double y, OperationRecord** out = nullptr, List* ids = nullptr,
              OperationRecord* existing = nullptr) {
    const Vec3 at = {x, y, 0.06};
    OperationRecord* op = existing ? existing : AddOperation(tool, at, at, tool->machineKind);
    if (out) *out = op;
    Curve3D* outline = BuildToolOutline(tool, nullptr, &at, nullptr);
    if (!outline) return -1;
    SheetFacePair pair = {};
    int changed = 0;
    const int r = PerformDrillOperation(op, outline, &pair, &changed, ids);
    CurveFree(outline);
    UpdateMassProperties();
    return r;
  }
  ToolRecord drill2 = MakeTool(20202, 0, {2000}, MachineDrill);
  // Sizes are in ten-thousandths: 2500 is the major diameter 0.25 and 500 the pitch 0.05.
  ToolRecord tap = MakeTool(20207, 0, {2500, 500}, MachineDrill);  // 1/4-20
};

TEST_F(Drill, ATapThreadsTheDrilledHoleUnderItsId) {
  OperationRecord* hole = nullptr;
  ASSERT_EQ(Perform(&drill2, 2, 1, &hole), 0);
  EXPECT_NEAR(GetPartVolume(), (8 - kPi * 0.01) * 0.06, 1e-12);
  EXPECT_NEAR(GetPartVolume(), 0.4781150, 1e-7);
  OperationRecord* t = nullptr;
  List* ids = ListNew();
  ASSERT_EQ(Perform(&tap, 2, 1, &t, ids), 0);
  EXPECT_TRUE(ModelSound());
  EXPECT_NEAR(GetPartVolume(), 0.4770548, 1e-7);
  // Tapping opens the hole from radius 0.1 to the full major radius 0.125, so the volume falls
  // from 0.4781150 to 0.4770548.
  EXPECT_NEAR(GetPartVolume(), (8 - kPi * 0.125 * 0.125) * 0.06, 1e-12);
  ModelFace* wall = FaceWithId(hole->operationId);
  ASSERT_NE(wall, nullptr);
  EXPECT_NEAR(std::fabs(wall->offset), 0.125, 1e-12);
  EXPECT_EQ(FaceWithId(t->operationId), nullptr) << "the thread belongs to the hole";
  // A count of one shows that the threaded wall replaced the drilled one instead of joining it.
  EXPECT_EQ(CountFacesWithId(hole->operationId), 1);
  EXPECT_TRUE(t->flags & OpMerged);
  EXPECT_NE(t->operationId, hole->operationId) << "the tap keeps its own id";
  ASSERT_EQ(ListCount(ids), 1);
  EXPECT_EQ(*static_cast<std::uint32_t*>(ListFirstData(ids)), hole->operationId);
  FreeIdList(ids);
}

TEST_F(Drill, TheHoleMustSuitTheThread) {
  struct Case {
    const char* what;
    ToolRecord hole;
    int expect;
  };
  const Case cases[] = {
      {"0.20 round punch", MakeTool(20300, 0, {2000}), 0},
      {"0.19 drill", MakeTool(20202, 0, {1900}, MachineDrill), kTapHoleSmallText},
      {"0.22 drill", MakeTool(20202, 0, {2200}, MachineDrill), kTapHoleLargeText},
      {"square punch", MakeTool(20301, 1, {2000, 2000}), kNoTapHoleText},
  };
  for (const Case& c : cases) {
    // Each case uses the same point, so a hole left in the list by the previous case could be
    // judged in place of this one.
    FreeModel();
    FreeTestOperations();
    MakeBlank();
    ToolRecord hole = c.hole;
    const Vec3 at = {1, 1, 0.06};
    OperationRecord* h = AddOperation(&hole, at, at, hole.machineKind);
    int code = -1;
    EXPECT_EQ(FindTapHole(&tap, AddOperation(&tap, at, at, MachineDrill), OperationList, &code) != nullptr, c.expect == 0)
        << c.what;
    EXPECT_EQ(code, c.expect) << c.what;
    (void)h;
  }
  // With no hole at all, and for a drill-press tool that neither drills nor taps.
  FreeTestOperations();
  EXPECT_EQ(Perform(&tap, 3, 1), kNoTapHoleText);
  ToolRecord other = MakeTool(20205, 0, {2000}, MachineDrill);
  EXPECT_EQ(Perform(&other, 3, 1), kNoWorkText);
  // 4 x 2 x 0.06 = 0.48: both refused operations left the blank uncut.
  EXPECT_NEAR(GetPartVolume(), 0.48, 1e-15);
}

TEST_F(Drill, ThreadLimitsAreInclusive) {
  // Without pitch both limits equal the major diameter.
  ToolRecord plain = MakeTool(20207, 0, {2500, 0}, MachineDrill);
  ToolRecord hole = MakeTool(20202, 0, {2500}, MachineDrill);
  const Vec3 at = {1, 1, 0.06};
  AddOperation(&hole, at, at, MachineDrill);
  int code = -1;
  // The 0.25 hole sits exactly on both limits, so a strict comparison at either end would refuse
  // it.
  EXPECT_NE(FindTapHole(&plain, AddOperation(&plain, at, at, MachineDrill), OperationList, &code), nullptr);
  EXPECT_EQ(code, 0);
}

TEST_F(Drill, OnlyTheFirstHoleInListOrderIsJudged) {
  ToolRecord tooSmall = MakeTool(20202, 0, {1900}, MachineDrill);
  ToolRecord fits = MakeTool(20202, 0, {2000}, MachineDrill);
  const Vec3 at = {1, 1, 0.06};
  AddOperation(&tooSmall, at, at, MachineDrill);
  AddOperation(&fits, at, at, MachineDrill);
  int code = -1;
  // The 0.20 hole listed second would suit the thread, but it does not rescue the tap once the
  // 0.19 one is found.
  EXPECT_EQ(FindTapHole(&tap, AddOperation(&tap, at, at, MachineDrill), OperationList, &code), nullptr);
  EXPECT_EQ(code, kTapHoleSmallText);
}

TEST_F(Drill, EachTapInstanceIsJudgedAtItsOwnPlace) {
  ASSERT_EQ(Perform(&drill2, 1, 1), 0);
  // A tap pair: its first instance over the hole, its second where there is none.
  const Vec3 first = {1, 1, 0.06};
  OperationRecord* t = AddOperation(&tap, first, first, MachineDrill);
  t->placement->patternKind = 3;
  t->placement->patternWord = PackPatternWord(0, 2, 0, 1);
  // Spacing 2 from x = 1 puts the second instance at x = 3, where the second Perform call works.
  t->placement->uSpacing = 2;
  EXPECT_EQ(Perform(&tap, 1, 1, nullptr, nullptr, t), 0);
  const double afterFirst = GetPartVolume();
  EXPECT_EQ(Perform(&tap, 3, 1, nullptr, nullptr, t), kNoTapHoleText)
      << "the second instance has no hole under it, whatever the first one found";
  EXPECT_NEAR(GetPartVolume(), afterFirst, 1e-15);
  EXPECT_TRUE(ModelSound());
}

}  // namespace
