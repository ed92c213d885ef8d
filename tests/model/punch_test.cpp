// Punching the 4 x 2 x 0.06 blank: holes, notches on an edge and a corner, overlapping and repeated
// punches, a severing slot, every tool shape, the failures, and taking an operation's faces out;
// each against its analytic volume and centroid, with the model's invariants after every cut.
#include "model/punch.h"
#include "model/tool_outline.h"
#include "outline_shapes.h"

namespace {

class Punch : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    MakeBlank();
  }
  int Cut(ToolRecord* tool, double x, double y, OperationRecord** out = nullptr, List* ids = nullptr) {
    const Vec3 at = {x, y, 0.06};
    OperationRecord* op = AddOperation(tool, at);
    if (out) *out = op;
    Curve3D* outline = BuildToolOutline(tool, nullptr, &at, nullptr);
    EXPECT_NE(outline, nullptr);
    if (!outline) return -1;
    SheetFacePair pair = {};
    int changed = 0;
    const int r = PunchThrough(outline, op, &tool->direction, &pair, &changed, ids);
    CurveFree(outline);
    UpdateMassProperties();
    return r;
  }
  void ExpectMass(double volume, Vec3 centroid) {
    EXPECT_NEAR(GetPartVolume(), volume, 5e-8);
    EXPECT_NEAR(GetCentroidX(), centroid.x, 5e-8);
    EXPECT_NEAR(GetCentroidY(), centroid.y, 5e-8);
    EXPECT_NEAR(GetCentroidZ(), centroid.z, 5e-8);
  }
  ToolRecord round1 = MakeTool(20300, 0, {10000});
};

TEST_F(Punch, ACentredRoundHole) {
  OperationRecord* op = nullptr;
  ASSERT_EQ(Cut(&round1, 2, 1, &op), 0);
  EXPECT_TRUE(ModelConsistent());
  EXPECT_EQ(ListCount(gModel.faces), 7);
  EXPECT_EQ(CountLiveEdges(), 14);
  ModelFace* wall = FaceWithId(20000);
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->kind, kSurfaceCylinder);
  EXPECT_EQ(wall->index, 0);
  EXPECT_NEAR(std::fabs(wall->offset), 0.5, 1e-12);
  EXPECT_EQ(wall->machineKind, MachinePunch);
  EXPECT_EQ(ListCount(FaceWithId(1)->inner), 1);
  EXPECT_EQ(ListCount(FaceWithId(2)->inner), 1);
  EXPECT_EQ(ListCount(wall->outer), 2);
  ExpectMass((8 - kPi / 4) * 0.06, {2, 1, 0.03});
  EXPECT_NEAR(gMass.weight, 0.1225039, 1e-7);
  EXPECT_TRUE(op->flags & OpPerformed);
  EXPECT_FALSE(op->flags & (OpReattach | OpMerged));
  ASSERT_NE(op->startPoint->edge, nullptr);
  EXPECT_EQ(op->startPoint->edge->faceB, wall) << "the endpoint leans on the hole's own edge";
}

TEST_F(Punch, AnOffCentreHoleMovesTheCentroid) {
  ASSERT_EQ(Cut(&round1, 1, 1), 0);
  EXPECT_TRUE(ModelConsistent());
  ExpectMass((8 - kPi / 4) * 0.06, {2.1088623, 1, 0.03});
}

TEST_F(Punch, APunchOnAnEdgeNotchesTheOuterBoundary) {
  OperationRecord* op = nullptr;
  ASSERT_EQ(Cut(&round1, 0, 1, &op), 0);
  EXPECT_TRUE(ModelConsistent());
  ExpectMass((8 - kPi / 8) * 0.06, {2.0922883, 1, 0.03});
  EXPECT_EQ(ListCount(FaceWithId(1)->inner), 0);
  EXPECT_EQ(CountFacesWithId(3), 2) << "the side at x = 0 falls in two";
  EXPECT_TRUE(op->flags & OpMerged);
}

TEST_F(Punch, APunchOnACornerRoundsItOff) {
  ASSERT_EQ(Cut(&round1, 0, 0), 0);
  EXPECT_TRUE(ModelConsistent());
  ExpectMass(0.4682190, {2.0449831, 1.0198219, 0.03});
  EXPECT_EQ(CountFacesWithId(3), 1);
  EXPECT_EQ(CountFacesWithId(5), 1);
}

TEST_F(Punch, OverlappingPunchesMergeTheirHolesAndFlagTheEarlierOne) {
  OperationRecord* first = nullptr;
  ASSERT_EQ(Cut(&round1, 1, 1, &first), 0);
  List* ids = ListNew();
  ASSERT_EQ(Cut(&round1, 1.5, 1, nullptr, ids), 0);
  EXPECT_TRUE(ModelConsistent());
  EXPECT_TRUE(first->flags & OpMerged);
  ASSERT_EQ(ListCount(ids), 1);
  EXPECT_EQ(*static_cast<std::uint32_t*>(ListFirstData(ids)), 20000u);
  FreeIdList(ids);
  ExpectMass((8 - 1.2637039) * 0.06, {2.1406972, 1, 0.03});
  EXPECT_EQ(ListCount(FaceWithId(1)->inner), 2) << "one hole of two arcs";
}

TEST_F(Punch, NoWorkOutsideThePartOrInsideAHole) {
  ASSERT_EQ(Cut(&round1, 1, 1), 0);
  const int faces = ListCount(gModel.faces), edges = CountLiveEdges();
  const double volume = GetPartVolume();
  ToolRecord small = MakeTool(20300, 0, {5000});
  EXPECT_EQ(Cut(&small, 1, 1), kNoWorkText);
  EXPECT_EQ(Cut(&round1, 10, 10), kNoWorkText);
  EXPECT_EQ(ListCount(gModel.faces), faces);
  EXPECT_EQ(CountLiveEdges(), edges);
  EXPECT_NEAR(GetPartVolume(), volume, 1e-15);
  EXPECT_TRUE(ModelConsistent());
}

TEST_F(Punch, AnOutlineAlongAnEdgeFromInsideIsRefusedUnchanged) {
  ToolRecord rect = MakeTool(20303, 1, {10000, 5000});
  struct Case {
    const char* what;
    ToolRecord* tool;
  };
  const Case cases[] = {{"round tangent inside x = 0", &round1}, {"rectangle with a side on x = 0", &rect}};
  for (const Case& c : cases) {
    EXPECT_EQ(Cut(c.tool, 0.5, 1), kOnEdgeText) << c.what;
    EXPECT_EQ(ListCount(gModel.faces), 6) << c.what;
    EXPECT_EQ(CountLiveEdges(), 12) << c.what;
    EXPECT_NEAR(GetPartVolume(), 0.48, 1e-15) << c.what;
    EXPECT_TRUE(ModelConsistent()) << c.what;
  }
}

TEST_F(Punch, AnOutlineAcrossATangentEdgeFindsTheSurfaceUneven) {
  for (ListNode* n = ListHead(FaceWithId(1)->outer); n; n = n->next) static_cast<ModelEdge*>(n->data)->tangent = 1;
  EXPECT_EQ(Cut(&round1, 2, 0), kUnevenText);
  EXPECT_EQ(ListCount(gModel.faces), 6);
  EXPECT_NEAR(GetPartVolume(), 0.48, 1e-15);
}

TEST_F(Punch, ASeveringSlotDropsTheSmallerPiece) {
  ToolRecord slot = MakeTool(20303, 1, {5000, 30000});
  ASSERT_EQ(Cut(&slot, 1.25, 1), 0);
  EXPECT_TRUE(ModelConsistent());
  ExpectMass(0.3, {2.75, 1, 0.03});
  EXPECT_EQ(CountActiveFaces(), 6);
  EXPECT_EQ(CountFacesWithId(3), 0);
  EXPECT_EQ(CountFacesWithId(1), 1);
  EXPECT_EQ(CountFacesWithId(2), 1);
}

TEST_F(Punch, TakingAnOperationsFacesOutGivesItsMassBack) {
  ASSERT_EQ(Cut(&round1, 2, 1), 0);
  const Vec3 down = {0, 0, -1};
  RemoveOperationFaces(20000, &down);
  EXPECT_EQ(ListCount(gModel.faces), 6);
  EXPECT_EQ(CountLiveEdges(), 12);
  EXPECT_NEAR(GetPartVolume(), 0.48, 1e-12);
  EXPECT_TRUE(ModelConsistent());
}

TEST_F(Punch, ARepeatedPunchRemovesNothingTwice) {
  ASSERT_EQ(Cut(&round1, 2, 1), 0);
  ASSERT_EQ(Cut(&round1, 2, 1), 0);
  EXPECT_TRUE(ModelConsistent());
  ExpectMass((8 - kPi / 4) * 0.06, {2, 1, 0.03});
  EXPECT_EQ(ListCount(FaceWithId(1)->inner), 1);
}

TEST_F(Punch, ARadiusPunchRoundsACorner) {
  ToolRecord radius = MakeTool(20308, 6, {2500, 5000});
  ASSERT_EQ(Cut(&radius, 0, 2), 0);
  EXPECT_TRUE(ModelConsistent());
  ExpectMass(0.4791952, {2.0032650, 0.9984144, 0.03});
}

TEST_F(Punch, HolesOfEveryToolShapeTakeTheirArea) {
  for (const ShapeCase& s : ToolShapeCases()) {
    FreeModel();
    FreeTestOperations();
    MakeBlank();
    ToolRecord tool = MakeTool(s.code, s.kind, s.sizes);
    const Vec3 at = {2, 1, 0.06};
    Curve3D* outline = BuildToolOutline(&tool, nullptr, &at, nullptr);
    ASSERT_NE(outline, nullptr) << s.name;
    const double area = SteppedArea(outline);
    CurveFree(outline);
    if (s.area > 0) EXPECT_NEAR(area, s.area, 2e-6) << s.name;
    ASSERT_EQ(Cut(&tool, 2, 1), 0) << s.name;
    EXPECT_TRUE(ModelConsistent()) << s.name;
    EXPECT_NEAR(GetPartVolume(), (8 - area) * 0.06, 2e-7) << s.name;
    EXPECT_NEAR(GetPartVolume(), (8 - (s.area > 0 ? s.area : area)) * 0.06, 2e-7) << s.name;
  }
}

TEST_F(Punch, AToolWithManySidesCutsAsMuchAsOneWithFew) {
  // More outline pieces than any fixed work array held: the arrays follow the outline.
  ToolRecord poly = MakeTool(20306, 3, {40, 10000});
  ASSERT_EQ(Cut(&poly, 2, 1), 0);
  EXPECT_TRUE(ModelConsistent());
  const double area = 20 * 0.25 * std::sin(2 * kPi / 40);
  EXPECT_NEAR(GetPartVolume(), (8 - area) * 0.06, 1e-9);
  int walls = 0;
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next) walls += static_cast<ModelFace*>(n->data)->faceId == 20000;
  EXPECT_EQ(walls, 40);
  EXPECT_EQ(ListCount(FaceWithId(1)->inner), 40);
}

}  // namespace

namespace {

TEST_F(Punch, AFaceWithManyHolesIsCutFromTheEdgesNearTheTool) {
  // 80 small holes: the top face's loops are past the size answered from its lists.
  ToolRecord small = MakeTool(20300, 0, {1000});
  int made = 0;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 8; ++j) {
      ASSERT_EQ(Cut(&small, 0.3 + 0.35 * i, 0.2 + 0.2 * j), 0) << i << ", " << j;
      ++made;
    }
  ASSERT_GT(ListCount(FaceWithId(1)->inner), 64);
  const double holes = made * kPi * 0.0025;
  EXPECT_NEAR(GetPartVolume(), (8 - holes) * 0.06, 1e-9);
  // A punch in a free spot, one overlapping a small hole, one inside a hole, and a notch.
  ASSERT_EQ(Cut(&small, 3.9, 1.9), 0);
  EXPECT_NEAR(GetPartVolume(), (8 - holes - kPi * 0.0025) * 0.06, 1e-9);
  ToolRecord tiny = MakeTool(20300, 0, {500});
  EXPECT_EQ(Cut(&tiny, 0.3, 0.2), kNoWorkText);
  ASSERT_EQ(Cut(&round1, 4, 1.1), 0);
  const double before = (8 - holes - kPi * 0.0025 - kPi / 8) * 0.06;
  EXPECT_NEAR(GetPartVolume(), before, 1e-9);
  ASSERT_EQ(Cut(&small, 0.3 + 0.35 * 9 + 0.05, 0.2), 0) << "overlapping the last column's first hole";
  const double r = 0.05, d = 0.05;
  const double lens = 2 * r * r * std::acos(d / (2 * r)) - d / 2 * std::sqrt(4 * r * r - d * d);
  EXPECT_NEAR(GetPartVolume(), before - (kPi * r * r - lens) * 0.06, 1e-9);
  EXPECT_TRUE(ModelConsistent());
}

}  // namespace
