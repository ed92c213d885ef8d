// Punching the 4 x 2 x 0.06 blank: holes, notches on an edge and a corner, overlapping and repeated
// punches, a severing slot, every tool shape, the failures, and taking an operation's faces out;
// each against its analytic volume and centroid, with the model's invariants after every cut.
#include "model/punch.h"
#include "model/tool_outline.h"
#include "outline_shapes.h"

namespace {

// The area two discs of radii r1 and r2 share with their centres d apart.
double Lens(double r1, double r2, double d) {
  return r1 * r1 * std::acos((d * d + r1 * r1 - r2 * r2) / (2 * d * r1)) +
         r2 * r2 * std::acos((d * d + r2 * r2 - r1 * r1) / (2 * d * r2)) -
         0.5 * std::sqrt((-d + r1 + r2) * (d + r1 - r2) * (d - r1 + r2) * (d + r1 + r2));
}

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
  EXPECT_TRUE(ModelSound());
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
  EXPECT_NEAR(gMass.weight, (8 - kPi / 4) * 0.06 * 0.283, 1e-9);  // at 0.283 lb per cubic inch
  EXPECT_TRUE(op->flags & OpPerformed);
  EXPECT_FALSE(op->flags & (OpReattach | OpMerged));
  ASSERT_NE(op->startPoint->edge, nullptr);
  EXPECT_EQ(op->startPoint->edge->faceB, wall) << "the endpoint leans on the hole's own edge";
}

TEST_F(Punch, AnOffCentreHoleMovesTheCentroid) {
  ASSERT_EQ(Cut(&round1, 1, 1), 0);
  EXPECT_TRUE(ModelSound());
  // The hole's area pi/4 leaves the blank's 8 at x = 1: cx = (8 * 2 - pi/4 * 1) / (8 - pi/4).
  ExpectMass((8 - kPi / 4) * 0.06, {(16 - kPi / 4) / (8 - kPi / 4), 1, 0.03});
}

TEST_F(Punch, APunchOnAnEdgeNotchesTheOuterBoundary) {
  OperationRecord* op = nullptr;
  ASSERT_EQ(Cut(&round1, 0, 1, &op), 0);
  EXPECT_TRUE(ModelSound());
  // A half disc of pi/8 whose centroid lies 4 r / (3 pi) = 2 / (3 pi) inside the side x = 0.
  ExpectMass((8 - kPi / 8) * 0.06, {(16 - kPi / 8 * (2 / (3 * kPi))) / (8 - kPi / 8), 1, 0.03});
  EXPECT_EQ(ListCount(FaceWithId(1)->inner), 0);
  EXPECT_EQ(CountFacesWithId(3), 2) << "the side at x = 0 falls in two";
  EXPECT_TRUE(op->flags & OpMerged);
}

TEST_F(Punch, APunchOnACornerRoundsItOff) {
  ASSERT_EQ(Cut(&round1, 0, 0), 0);
  EXPECT_TRUE(ModelSound());
  // A quarter disc of pi/16 whose centroid lies 2 / (3 pi) inside both sides.
  const double q = kPi / 16, c = 2 / (3 * kPi);
  ExpectMass((8 - q) * 0.06, {(16 - q * c) / (8 - q), (8 - q * c) / (8 - q), 0.03});
  EXPECT_EQ(CountFacesWithId(3), 1);
  EXPECT_EQ(CountFacesWithId(5), 1);
}

TEST_F(Punch, OverlappingPunchesMergeTheirHolesAndFlagTheEarlierOne) {
  OperationRecord* first = nullptr;
  ASSERT_EQ(Cut(&round1, 1, 1, &first), 0);
  List* ids = ListNew();
  ASSERT_EQ(Cut(&round1, 1.5, 1, nullptr, ids), 0);
  EXPECT_TRUE(ModelSound());
  EXPECT_TRUE(first->flags & OpMerged);
  ASSERT_EQ(ListCount(ids), 1);
  EXPECT_EQ(*static_cast<std::uint32_t*>(ListFirstData(ids)), 20000u);
  FreeIdList(ids);
  // Two discs of pi/4 less their lens (circles of 0.5 half a diameter apart), centred on x = 1.25.
  const double u = 2 * kPi / 4 - Lens(0.5, 0.5, 0.5);  // 1.2637039
  ExpectMass((8 - u) * 0.06, {(16 - u * 1.25) / (8 - u), 1, 0.03});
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
  EXPECT_TRUE(ModelSound());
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
    EXPECT_TRUE(ModelSound()) << c.what;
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
  EXPECT_TRUE(ModelSound());
  ExpectMass(0.3, {2.75, 1, 0.03});
  EXPECT_EQ(CountActiveFaces(), 6);
  EXPECT_EQ(CountFacesWithId(3), 0);
  EXPECT_EQ(CountFacesWithId(1), 1);
  EXPECT_EQ(CountFacesWithId(2), 1);
}

TEST_F(Punch, SlotsCuttingTheSheetInEqualPiecesKeepTheSameOneOnBothFaces) {
  // Slots 0.2 wide at x = 1.3 and 2.7 leave three pieces 1.2 wide: the first cut keeps the larger
  // side, the second splits it in two alike, of which the one nearer the sheet's origin stays,
  // seen the same from the top and the bottom face.
  ToolRecord slot = MakeTool(20303, 1, {2000, 30000});
  ASSERT_EQ(Cut(&slot, 1.3, 1), 0);
  EXPECT_TRUE(ModelSound());
  ASSERT_EQ(Cut(&slot, 2.7, 1), 0);
  EXPECT_TRUE(ModelSound());
  ExpectMass(1.2 * 2 * 0.06, {2, 1, 0.03});
  for (std::uint32_t id : {1u, 2u}) {
    const ModelFace* sheet = FaceWithId(id);
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->box, nullptr);
    EXPECT_NEAR(sheet->box->min.x, 1.4, 1e-12) << id;
    EXPECT_NEAR(sheet->box->max.x, 2.6, 1e-12) << id;
  }
  EXPECT_EQ(CountActiveFaces(), 6);
}

TEST_F(Punch, TakingAnOperationsFacesOutGivesItsMassBack) {
  ASSERT_EQ(Cut(&round1, 2, 1), 0);
  const Vec3 down = {0, 0, -1};
  RemoveOperationFaces(20000, &down);
  EXPECT_EQ(ListCount(gModel.faces), 6);
  EXPECT_EQ(CountLiveEdges(), 12);
  EXPECT_NEAR(GetPartVolume(), 0.48, 1e-12);
  EXPECT_TRUE(ModelSound());
}

TEST_F(Punch, ARepeatedPunchRemovesNothingTwice) {
  ASSERT_EQ(Cut(&round1, 2, 1), 0);
  ASSERT_EQ(Cut(&round1, 2, 1), 0);
  EXPECT_TRUE(ModelSound());
  ExpectMass((8 - kPi / 4) * 0.06, {2, 1, 0.03});
  EXPECT_EQ(ListCount(FaceWithId(1)->inner), 1);
}

TEST_F(Punch, ARadiusPunchRoundsACorner) {
  ToolRecord radius = MakeTool(20308, 6, {2500, 5000});
  ASSERT_EQ(Cut(&radius, 0, 2), 0);
  EXPECT_TRUE(ModelSound());
  // The corner's spandrel: a^2 (1 - pi/4) with a = 0.25, its centroid a (10 - 3 pi) / (12 - 3 pi)
  // from both sides of the corner (0, 2).
  const double a = 0.25, s = a * a * (1 - kPi / 4), d = a * (10 - 3 * kPi) / (12 - 3 * kPi);
  ExpectMass((8 - s) * 0.06, {(16 - s * d) / (8 - s), (8 - s * (2 - d)) / (8 - s), 0.03});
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
    if (s.area > 0) {
      EXPECT_NEAR(area, s.area, 2e-6) << s.name;
    }
    ASSERT_EQ(Cut(&tool, 2, 1), 0) << s.name;
    EXPECT_TRUE(ModelSound()) << s.name;
    EXPECT_NEAR(GetPartVolume(), (8 - area) * 0.06, 2e-7) << s.name;
    EXPECT_NEAR(GetPartVolume(), (8 - (s.area > 0 ? s.area : area)) * 0.06, 2e-7) << s.name;
  }
}

TEST_F(Punch, AToolWithManySidesCutsAsMuchAsOneWithFew) {
  // More outline pieces than any fixed work array held: the arrays follow the outline.
  ToolRecord poly = MakeTool(20306, 3, {40, 10000});
  ASSERT_EQ(Cut(&poly, 2, 1), 0);
  EXPECT_TRUE(ModelSound());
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
  EXPECT_TRUE(ModelSound());
}

}  // namespace

namespace {

TEST_F(Punch, NibbledRectanglesJoinIntoOneSlot) {
  ToolRecord rect = MakeTool(20303, 1, {10000, 5000});
  std::vector<OperationRecord*> ops;
  for (double x : {1.0, 1.8, 2.6}) {
    OperationRecord* op = nullptr;
    ASSERT_EQ(Cut(&rect, x, 1, &op), 0) << x;
    EXPECT_TRUE(ModelSound()) << x;
    ops.push_back(op);
  }
  // The slot runs from x 0.5 to 3.1, 0.5 wide.
  EXPECT_NEAR(GetPartVolume(), (8 - 2.6 * 0.5) * 0.06, 1e-12);
  EXPECT_NEAR(GetCentroidX(), (8 * 2 - 1.3 * 1.8) / (8 - 1.3), 1e-12);
  // Each long side of the slot is one wall: the earlier wall took over the later punch's, so it
  // carries the last punch's id, and the punches whose walls were taken are flagged.
  EXPECT_EQ(CountActiveFaces(), 6 + 4);
  EXPECT_EQ(CountFacesWithId(ops[0]->operationId), 1) << "the first punch keeps only its end";
  EXPECT_EQ(CountFacesWithId(ops[1]->operationId), 0);
  EXPECT_EQ(CountFacesWithId(ops[2]->operationId), 3) << "both long sides and the far end";
  EXPECT_TRUE(ops[0]->flags & OpMerged);
  EXPECT_TRUE(ops[1]->flags & OpMerged);
}

}  // namespace

namespace {

ToolRecord Turned(ToolRecord t, double degrees) {
  t.rotation = degrees;
  return t;
}

TEST_F(Punch, CutsOverEarlierHoles) {
  struct Step {
    ToolRecord tool;
    double x, y;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    double removed;
    int activeFaces;  // < 0: not checked
    int holeEdges;    // edges of the top face's holes; < 0: not checked
  };
  const ToolRecord r03 = MakeTool(20300, 0, {3000}), r04 = MakeTool(20300, 0, {4000}), r05 = MakeTool(20300, 0, {5000});
  const ToolRecord sq = MakeTool(20301, 1, {10000, 10000}), slot = MakeTool(20303, 1, {5000, 30000});
  const std::vector<Case> cases = {
      {"a square on the corner", {{sq, 0, 0}}, 0.25, 8, 0},
      {"a notch swallowing a hole", {{r03, 0.2, 1}, {round1, 0, 1}}, kPi / 8, -1, 0},
      {"a notch reaching into a hole", {{r04, 0.6, 1}, {round1, 0, 1}}, kPi / 8 + kPi * 0.04 - Lens(0.5, 0.2, 0.6), -1, 0},
      {"a hole in the scrap of a severing slot", {{r05, 0.5, 1}, {slot, 1.25, 1}}, 8 - 5, 6, 0},
      // The square's sides touch the hole at (1.8, 1) and (2.2, 1): nothing is left there to meet.
      {"a square swallowing a round hole it touches on both sides",
       {{MakeTool(20300, 0, {4000}), 2, 1}, {MakeTool(20303, 1, {4000, 5000}), 2, 1}}, 0.2, -1, 4},
      // The wider slot's ends run along the narrower one's: a point beside a hole on the line of its
      // side is still inside the face.
      {"a wider slot over a slot, along its ends",
       {{MakeTool(20303, 1, {6000, 2000}), 0.75, 1.75}, {MakeTool(20303, 1, {6000, 3000}), 0.75, 1.75}}, 0.18, -1, 4},
      // The notch runs along the small hole's side: what is left of the hole joins the outer
      // boundary through the notch's own new edges only.
      // The smaller oval's ends touch the larger one's sides where they meet its arcs: that hole
      // goes whole, and nothing of it is left for the outline to meet there.
      {"an oval over a smaller one, turned, that touches it at the ends of its sides",
       {{Turned(MakeTool(20302, 2, {2500, 6250}), 90), 3.5, 0.5}, {MakeTool(20302, 2, {6250, 8750}), 3.5, 0.625}},
       kPi * 0.3125 * 0.3125 + 0.625 * 0.25, -1, 4},
      {"a notch over a hole whose side it runs along",
       {{MakeTool(20301, 1, {1250, 1250}), 1.5, 1.75}, {Turned(MakeTool(20303, 1, {7500, 6250}), 90), 1.75, 1.875}},
       0.625 * 0.5, -1, 0},
  };
  for (const Case& c : cases) {
    FreeModel();
    FreeTestOperations();
    MakeBlank();
    for (const Step& s : c.steps) {
      ToolRecord t = s.tool;
      ASSERT_EQ(Cut(&t, s.x, s.y), 0) << c.what;
      EXPECT_TRUE(ModelSound()) << c.what;
    }
    EXPECT_NEAR(GetPartVolume(), (8 - c.removed) * 0.06, 1e-9) << c.what;
    if (c.activeFaces >= 0) {
      EXPECT_EQ(CountActiveFaces(), c.activeFaces) << c.what;
    }
    if (c.holeEdges >= 0) {
      EXPECT_EQ(ListCount(FaceWithId(1)->inner), c.holeEdges) << c.what;
    }
  }
}

TEST_F(Punch, APunchFromBelowCutsTheSameHole) {
  ToolRecord up = round1;
  up.direction = {0, 0, 1};
  OperationRecord* op = nullptr;
  const Vec3 at = {2, 1, 0};
  op = AddOperation(&up, at);
  Curve3D* outline = BuildToolOutline(&up, nullptr, &at, nullptr);
  SheetFacePair pair = {};
  int changed = 0;
  ASSERT_EQ(PunchThrough(outline, op, &up.direction, &pair, &changed, nullptr), 0);
  CurveFree(outline);
  UpdateMassProperties();
  EXPECT_EQ(pair.slot[0].face, FaceWithId(2)) << "the bottom faces the punch";
  EXPECT_EQ(pair.slot[1].face, FaceWithId(1));
  EXPECT_TRUE(ModelSound());
  ExpectMass((8 - kPi / 4) * 0.06, {2, 1, 0.03});
  // A rectangle (a chain of four lines) from below, drawn the other way round about the bottom.
  ToolRecord rect = MakeTool(20303, 1, {10000, 5000});
  rect.direction = {0, 0, 1};
  const Vec3 at2 = {3.2, 1, 0};
  op = AddOperation(&rect, at2);
  outline = BuildToolOutline(&rect, nullptr, &at2, nullptr);
  SheetFacePair pair2 = {};
  ASSERT_EQ(PunchThrough(outline, op, &rect.direction, &pair2, &changed, nullptr), 0);
  CurveFree(outline);
  UpdateMassProperties();
  EXPECT_TRUE(ModelSound());
  EXPECT_NEAR(GetPartVolume(), (8 - kPi / 4 - 0.5) * 0.06, 1e-12);
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
    auto* f = static_cast<ModelFace*>(n->data);
    if (f->faceId != op->operationId) continue;
    // Every wall's outward normal points into the hole, towards the rectangle's middle.
    Vec3 towards = {3.2 - (f->box->min.x + f->box->max.x) / 2, 1 - (f->box->min.y + f->box->max.y) / 2, 0};
    EXPECT_GT(VecDot(&f->normal, &towards), 0);
  }
}

}  // namespace

namespace {

TEST_F(Punch, RunningOutOfMemoryAnywhereInAPunchFailsOrLeavesASoundModel) {
  // Every allocation of a notch over the blank's side, failed in turn (and all after it): the punch
  // fails with 3 and the model as it was, or with -3 having changed it (the part is rebuilt then),
  // or, once the punch needs no more than the allocator gives, succeeds with a sound model.
  ToolRecord rect = MakeTool(20303, 1, {10000, 5000});
  int failures = 0, refused = 0;
  bool done = false;
  for (long k = 0; k < 4000 && !done; ++k) {
    FreeModel();
    FreeTestOperations();
    MakeBlank();
    ASSERT_EQ(Cut(&round1, 2, 1), 0);
    const int faces = ListCount(gModel.faces), edges = CountLiveEdges();
    const Vec3 at = {0, 1, 0.06};
    OperationRecord* op = AddOperation(&rect, at);
    Curve3D* outline = BuildToolOutline(&rect, nullptr, &at, nullptr);
    ASSERT_NE(outline, nullptr);
    SheetFacePair pair = {};
    int changed = 0;
    AllocFailAfter(k, -1);
    const int r = PunchThrough(outline, op, &rect.direction, &pair, &changed, nullptr);
    const bool failed = gOutOfMemory != 0;
    AllocFailAfter(-1, 0);
    CurveFree(outline);
    if (!failed) {
      EXPECT_EQ(r, 0) << k;
      EXPECT_TRUE(ModelSound()) << k;
      done = true;
      continue;
    }
    ++failures;
    ASSERT_TRUE(r == kMemoryText || r == -kMemoryText) << "allocation " << k << " failed: " << r;
    if (r == kMemoryText) {
      ++refused;
      EXPECT_EQ(ListCount(gModel.faces), faces) << k;
      EXPECT_EQ(CountLiveEdges(), edges) << k;
      EXPECT_FALSE(op->flags & OpPerformed) << k;
      UpdateMassProperties();
      EXPECT_NEAR(GetPartVolume(), (8 - kPi / 4) * 0.06, 1e-12) << k;
      EXPECT_TRUE(ModelSound()) << k;
    }
  }
  EXPECT_TRUE(done);
  EXPECT_GT(failures, 10);
  EXPECT_GT(refused, 0);
}

}  // namespace

namespace {

TEST_F(Punch, TheRadiusWallMeetsBothSidesSmoothly) {
  ToolRecord radius = MakeTool(20308, 6, {2500, 5000});
  ASSERT_EQ(Cut(&radius, 0, 2), 0);
  int smooth = 0;
  for (ListNode* n = ListHead(gModel.edges); n; n = n->next) {
    auto* e = static_cast<ModelEdge*>(n->data);
    if (!e->curve || e->curve->type != kCurveLine) continue;
    const bool side = e->faceA->faceId == 3 || e->faceB->faceId == 3 || e->faceA->faceId == 6 || e->faceB->faceId == 6;
    const bool wall = e->faceA->kind == kSurfaceCylinder || e->faceB->kind == kSurfaceCylinder;
    if (side && wall) {
      EXPECT_EQ(e->tangent, 1u);
      ++smooth;
    }
  }
  EXPECT_EQ(smooth, 2) << "one joint along the thickness at each end of the rounding";
}

TEST_F(Punch, TakingFacesOutGivesEveryMassFaceItsShare) {
  ASSERT_EQ(Cut(&round1, 2, 1), 0);
  // The bottom carries mass too now: the walls touch two mass faces.
  ComputeFaceMass(FaceWithId(2), 0);
  ASSERT_NE(FaceWithId(2)->mass, nullptr);
  EXPECT_NEAR(FaceWithId(2)->mass->volume, (8 - kPi / 4) * 0.06, 1e-12);
  const Vec3 down = {0, 0, -1};
  RemoveOperationFaces(20000, &down);
  EXPECT_NEAR(FaceWithId(1)->mass->volume, 0.48, 1e-12);
  EXPECT_NEAR(FaceWithId(2)->mass->volume, 0.48, 1e-12);
}

}  // namespace

namespace {

TEST_F(Punch, AnIslandRingedByHolesFallsOut) {
  ToolRecord across = MakeTool(20303, 1, {10000, 2000}), along = MakeTool(20303, 1, {2000, 10000});
  ASSERT_EQ(Cut(&across, 2, 1.4), 0);
  ASSERT_EQ(Cut(&across, 2, 0.6), 0);
  ASSERT_EQ(Cut(&along, 1.6, 1), 0);
  EXPECT_NEAR(GetPartVolume(), (8 - 0.2 - 0.2 - 0.12) * 0.06, 1e-12);
  ASSERT_EQ(Cut(&along, 2.4, 1), 0) << "closes the ring";
  EXPECT_TRUE(ModelSound());
  // The frame's whole square left the sheet, the island in it too.
  EXPECT_NEAR(GetPartVolume(), (8 - 1) * 0.06, 1e-12);
  EXPECT_EQ(CountFacesWithId(1), 1);
  EXPECT_EQ(CountFacesWithId(2), 1);
}

}  // namespace

namespace {

// Outlines drawn point by point (closed polylines) or as circles, punched from the top.
class PunchOutline : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    MakeBlank();
  }
  int CutCurve(Curve3D* outline, OperationRecord** out = nullptr) {
    ToolRecord tool = MakeTool(20300, 0, {10000});
    Vec3 at;
    CurveStartPoint(outline, &at);
    OperationRecord* op = AddOperation(&tool, at);
    if (out) *out = op;
    SheetFacePair pair = {};
    int changed = 0;
    const int r = PunchThrough(outline, op, &tool.direction, &pair, &changed, nullptr);
    CurveFree(outline);
    UpdateMassProperties();
    return r;
  }
  static Curve3D* Polygon(std::vector<Vec2> points) {
    Vec3 p = {points[0].x, points[0].y, 0.06};
    Curve3D* c = ChainCurveFromPoint(&p, static_cast<int>(points.size()) + 1);
    for (std::size_t i = 1; i < points.size(); ++i) {
      p = {points[i].x, points[i].y, 0.06};
      ChainCurveAddPoint(c, &p);
    }
    return ChainCurveClose(c);
  }
  static Curve3D* Circle(double x, double y, double r) {
    Vec3 centre = {x, y, 0.06}, n = {0, 0, 1};
    return CircleCurve(&centre, r, &n);
  }
  // The area of a circle's part with x > 0 and y > 0 when its centre lies there.
  static double QuadrantPart(double cx, double cy, double r) {
    auto segment = [r](double d) { return d >= r ? 0 : r * r * std::acos(d / r) - d * std::sqrt(r * r - d * d); };
    return kPi * r * r - segment(cx) - segment(cy);
  }
};

TEST_F(PunchOutline, AnOutlineMeetingTheBoundaryAtAPointIsRefusedUnchanged) {
  // The hole would touch the boundary at one point: a bridge of no width, metal deformed there.
  struct Case {
    const char* what;
    std::vector<Vec2> before;  // an earlier hole, when given
    Curve3D* (*outline)();
  };
  const std::vector<Vec2> hole = {{1, 0.5}, {2, 0.5}, {2, 1}, {1, 1}};
  const Case cases[] = {
      {"a diamond's corner on the blank's side, from inside", {},
       [] { return Polygon({{2, 0}, {2.5, 0.5}, {2, 1}, {1.5, 0.5}}); }},
      {"a diamond's corner on a hole's side, from the material", {{1, 1}, {2, 1}, {2, 1.5}, {1, 1.5}},
       [] { return Polygon({{1.5, 1}, {1.2, 0.7}, {1.5, 0.4}, {1.8, 0.7}}); }},
      {"a square's corner on a hole's corner", hole, [] { return Polygon({{2, 1}, {2.5, 1}, {2.5, 1.5}, {2, 1.5}}); }},
      {"a circle through a hole's corner, touching it there", hole, [] { return Circle(2.3, 1.4, 0.5); }},
      {"a circle touching a hole's side from the material", hole, [] { return Circle(1.5, 1.25, 0.25); }},
  };
  for (const Case& c : cases) {
    FreeModel();
    FreeTestOperations();
    MakeBlank();
    if (!c.before.empty()) {
      ASSERT_EQ(CutCurve(Polygon(c.before)), 0) << c.what;
    }
    const int faces = ListCount(gModel.faces), edges = CountLiveEdges();
    const double volume = GetPartVolume();
    EXPECT_EQ(CutCurve(c.outline()), kOnEdgeText) << c.what;
    EXPECT_EQ(ListCount(gModel.faces), faces) << c.what;
    EXPECT_EQ(CountLiveEdges(), edges) << c.what;
    EXPECT_NEAR(GetPartVolume(), volume, 1e-15) << c.what;
    EXPECT_TRUE(ModelSound()) << c.what;
  }
}

TEST_F(PunchOutline, CrossingsAtAVertexOfTheFace) {
  struct Case {
    const char* what;
    std::vector<Vec2> before;
    Curve3D* (*outline)();
    double removed;  // besides the earlier hole
  };
  const Case cases[] = {
      {"a circle through the blank's corner", {}, [] { return Circle(0.3, 0.4, 0.5); }, QuadrantPart(0.3, 0.4, 0.5)},
      {"a diamond's corner poking across the blank's side", {},
       [] { return Polygon({{2, -0.2}, {2.5, 0.3}, {2, 0.8}, {1.5, 0.3}}); }, 0.5 - 0.04},
      {"a square running along a hole's side past its corner", {{1, 1}, {2, 1}, {2, 1.5}, {1, 1.5}},
       [] { return Polygon({{1.5, 0.5}, {2.5, 0.5}, {2.5, 1.5}, {1.5, 1.5}}); }, 1 - 0.25},
  };
  for (const Case& c : cases) {
    FreeModel();
    FreeTestOperations();
    MakeBlank();
    double removed = c.removed;
    if (!c.before.empty()) {
      ASSERT_EQ(CutCurve(Polygon(c.before)), 0) << c.what;
      removed += 0.5;
    }
    EXPECT_EQ(CutCurve(c.outline()), 0) << c.what;
    EXPECT_TRUE(ModelSound()) << c.what;
    EXPECT_NEAR(GetPartVolume(), (8 - removed) * 0.06, 1e-9) << c.what;
  }
}

TEST_F(PunchOutline, AnOutlineShavingTheTipOfASpikeByAHairIsRefusedUnchanged) {
  // A first cut leaves a spike of material at (3.9, 0): the blank's side y = 0 and the cut's side
  // rising from there to the left at 8 degrees. A circle of radius 0.2 whose leftmost point lies s
  // left of the tip cuts the spike off there, across a width of about s * tan(8 degrees).
  const double slope = std::tan(8 * kPi / 180);
  struct Case {
    double s;
    int result;
  };
  for (const Case k : {Case{1.3e-4, kOnEdgeText}, Case{5e-5, kOnEdgeText}, Case{0.01, 0}}) {
    FreeModel();
    FreeTestOperations();
    MakeBlank();
    ASSERT_EQ(CutCurve(Polygon({{1, 2.9 * slope}, {4.5, -0.6 * slope}, {4.5, 2.5}, {1, 2.5}})), 0);
    ASSERT_TRUE(ModelSound());
    const int edges = CountLiveEdges();
    const double volume = GetPartVolume();
    EXPECT_EQ(CutCurve(Circle(3.9 - k.s + 0.2, 0, 0.2)), k.result) << k.s;
    EXPECT_TRUE(ModelSound()) << k.s;
    if (k.result) {
      EXPECT_EQ(CountLiveEdges(), edges) << k.s;
      EXPECT_NEAR(GetPartVolume(), volume, 1e-15) << k.s;
    } else {
      // The spike's tip, a triangle s long and s * tan(8 degrees) high, less the circle's bulge.
      EXPECT_NEAR(GetPartVolume(), volume - k.s * k.s * slope / 2 * 0.06, 1e-7) << k.s;
    }
  }
}

TEST_F(PunchOutline, AnOutlineTouchingThePartFromOutsideChangesNothing) {
  struct Case {
    const char* what;
    Curve3D* (*outline)();
  };
  const Case cases[] = {
      {"a circle touching the side y = 0", [] { return Circle(2, -0.5, 0.5); }},
      {"a square meeting the blank's corner", [] { return Polygon({{-1, -1}, {0, -1}, {0, 0}, {-1, 0}}); }},
      {"a rectangle along the side x = 0", [] { return Polygon({{-1, 0.5}, {0, 0.5}, {0, 1.5}, {-1, 1.5}}); }},
  };
  for (const Case& c : cases) {
    const int edges = CountLiveEdges();
    const int r = CutCurve(c.outline());
    // As with a punch repeated over its own hole: the faces were found, nothing was cut.
    EXPECT_EQ(r, 0) << c.what;
    EXPECT_EQ(CountActiveFaces(), 6) << c.what;
    EXPECT_EQ(CountLiveEdges(), edges) << c.what;
    EXPECT_NEAR(GetPartVolume(), 0.48, 1e-15) << c.what;
    EXPECT_TRUE(ModelSound()) << c.what;
  }
}

}  // namespace
