// Bending the 4 x 2 x 0.06 blank: the folded box, cylinders and centroid of a 90-degree bend up and
// down, the unfolded bend, a hem, the failures and the surfaces a bend refuses.
#include "brake_fixture.h"

namespace {

using Brake = BrakeTest;

TEST_F(Brake, NinetyDegreesUpMakesTheAnalyticBox) {
  OperationRecord* op = AddBrake(&brake, {2, -0.5, 0.06}, {2, 2.5, 0.06});
  ASSERT_EQ(Bend(&brake, op, LineOutline(2, -0.5, 2.5, 0.06)), 0);
  EXPECT_TRUE(Consistent());
  const double* tail = OperationExtra(op);
  EXPECT_NEAR(tail[0], 0.05, 1e-12);
  EXPECT_NEAR(tail[1], bend90.A, 1e-12);
  EXPECT_NEAR(tail[2], 0.06, 1e-12);
  ExpectModelBox({bend90.minX, 0, 0}, {4, 2, bend90.maxZ});
  ModelFace* inner = CylinderWithRadius(0.05);
  ModelFace* outer = CylinderWithRadius(0.11);
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(outer, nullptr);
  EXPECT_GT(inner->offset, 0);
  EXPECT_LT(outer->offset, 0);
  EXPECT_NEAR(inner->axisPoint.x, bend90.axisX, 1e-9);
  EXPECT_NEAR(inner->axisPoint.z, 0.11, 1e-12);
  EXPECT_TRUE(VecParallel(&inner->normal, &outer->normal));
  EXPECT_NEAR(std::fabs(inner->normal.y), 1, 1e-12);
  ExpectMass(0.48, bend90.Centroid());
  EXPECT_TRUE(op->flags & OpPerformed);
}

}  // namespace

namespace {

TEST_F(Brake, ABrakeToolGivenByItsRadiusAloneBendsAlongItsExtent) {
  // Size 1 of 1000 and no second size: the outline is the tool's width swept along the bend line,
  // the same four-sided outline as the tool 0.1 wide gives, so the same bend.
  ToolRecord radiusOnly = MakeTool(20400, 1, {1000}, MachineBrake);
  const Vec3 start = {2, -0.5, 0.06};
  Vec3 extent = {0, 3, 0};
  OperationRecord* op = AddBrake(&radiusOnly, start, {2, 2.5, 0.06});
  Curve3D* outline = BuildToolOutline(&radiusOnly, &extent, &start, nullptr);
  ASSERT_NE(outline, nullptr);
  ASSERT_EQ(Bend(&radiusOnly, op, outline), 0);
  EXPECT_TRUE(Consistent());
  ExpectModelBox({bend90.minX, 0, 0}, {4, 2, bend90.maxZ});
  ExpectMass(0.48, bend90.Centroid());
}

TEST_F(Brake, NinetyDegreesDownMirrorsTheBendUp) {
  ASSERT_EQ(BendAtTwo(90, {0, 0, 1}), 0);
  EXPECT_TRUE(Consistent());
  // The outline's other side stays: the mirror of the bend up through x = 2 and mid-thickness.
  const Vec3 up = bend90.Centroid();
  ExpectModelBox({0, 0, 0.06 - bend90.maxZ}, {4 - bend90.minX, 2, 0.06});
  ExpectMass(0.48, {4 - up.x, 1, 0.06 - up.z});
  ModelFace* inner = CylinderWithRadius(0.05);
  ASSERT_NE(inner, nullptr);
  EXPECT_NEAR(inner->axisPoint.z, -0.05, 1e-12);
}

TEST_F(Brake, UnfoldedTheSheetOnlySplits) {
  SetUnfolded(1);
  OperationRecord* op = AddBrake(&brake, {2, -0.5, 0.06}, {2, 2.5, 0.06});
  ASSERT_EQ(Bend(&brake, op, LineOutline(2, -0.5, 2.5, 0.06)), 0);
  EXPECT_TRUE(Consistent());
  ExpectModelBox({0, 0, 0}, {4, 2, 0.06}, 1e-12);
  ExpectMass(0.48, {2, 1, 0.03}, 1e-12);
  int flanges = 0, bends = 0;
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
    auto* f = static_cast<ModelFace*>(n->data);
    EXPECT_EQ(f->kind, kSurfacePlane);
    EXPECT_EQ(f->xform, nullptr);
    if (f->faceId == op->operationId) {
      ++bends;
      EXPECT_EQ(f->flags, 0);
    } else if (f->bendId == op->operationId) {
      ++flanges;
    }
  }
  EXPECT_EQ(bends, 2) << "the strip of the top and of the bottom";
  EXPECT_EQ(flanges, 2);
  // Two more pieces of each of the top, the bottom and the two sides the bend line crosses.
  EXPECT_EQ(CountActiveFaces(), 6 + 4 * 2);
}

TEST_F(Brake, AHemFoldsBackOntoTheSheet) {
  OperationRecord* op = AddBrake(&brake, {2, -0.5, 0.06}, {2, 2.5, 0.06}, 180);
  ASSERT_EQ(Bend(&brake, op, LineOutline(2, -0.5, 2.5, 0.06), 180), 0);
  EXPECT_TRUE(Consistent());
  const double* tail = OperationExtra(op);
  EXPECT_NEAR(tail[0], 0.006, 1e-12);
  // The hem's radius is a tenth of the thickness, its allowance (K T + r) pi; the sheet folds back
  // about the axis at x = 2 + A/2, the bend reaching r + T beyond it, the flange lying on top.
  const double r = 0.006, A = (0.4 * 0.06 + r) * kPi;
  EXPECT_NEAR(tail[1], A, 1e-12);
  ExpectModelBox({2 + A / 2 - (r + 0.06), 0, 0}, {4, 2, 2 * (0.06 + r)});
  EXPECT_NEAR(GetPartVolume(), 0.48, 1e-9);
  // The flange lies flat on the sheet, upside down, one inside diameter above it.
  int upsideDown = 0;
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
    auto* f = static_cast<ModelFace*>(n->data);
    if (f->active && f->kind == kSurfacePlane && (f->flags & kFaceSheet) && f->bendId == op->operationId) {
      EXPECT_NEAR(std::fabs(f->normal.z), 1, 1e-12);
      const double z = f->offset * f->normal.z;
      EXPECT_TRUE(std::fabs(z - 0.072) < 1e-9 || std::fabs(z - 0.132) < 1e-9) << z;
      ++upsideDown;
    }
  }
  EXPECT_EQ(upsideDown, 2);
}

TEST_F(Brake, FailuresNameTheirMessageAndLeaveTheModel) {
  struct Case {
    const char* what;
    Curve3D* outline;
    int expect;
  } cases[] = {
      {"beside the part", LineOutline(10, -0.5, 2.5, 0.06), kBrakeNoSurfaceText},
      {"ends inside the sheet", LineOutline(2, -0.5, 1.0, 0.06), kBrakeClearanceText},
      {"starts inside the sheet", LineOutline(2, 0.5, 2.5, 0.06), kBrakeClearanceText},
      {"along an edge of the sheet", LineOutline(4 - NinetyDegreeBend().A / 2, -0.5, 2.5, 0.06), kBrakeClearanceText},
  };
  for (Case& c : cases) {
    OperationRecord* op = AddBrake(&brake, {2, -0.5, 0.06}, {2, 2.5, 0.06});
    EXPECT_EQ(Bend(&brake, op, c.outline), c.expect) << c.what;
    EXPECT_FALSE(op->flags & OpPerformed) << c.what;
    EXPECT_EQ(CountActiveFaces(), 6) << c.what;
    EXPECT_EQ(CountLiveEdges(), 12) << c.what;
    EXPECT_TRUE(Consistent()) << c.what;
    ExpectMass(0.48, {2, 1, 0.03}, 1e-12);
  }
}

TEST_F(Brake, ABendOverAnUnfoldedBendIsRefused) {
  SetUnfolded(1);
  ASSERT_EQ(BendAtTwo(), 0);
  OperationRecord* op = AddBrake(&brake, {-0.5, 1, 0.06}, {4.5, 1, 0.06});
  EXPECT_EQ(Bend(&brake, op, LineOutlineAlongX(1, -0.5, 4.5, 0.06)), kBrakeNotBendableText);
}

TEST_F(Brake, ABendAcrossAHemMeetsTwoSheetLevels) {
  OperationRecord* hem = AddBrake(&brake, {2, -0.5, 0.06}, {2, 2.5, 0.06}, 180);
  ASSERT_EQ(Bend(&brake, hem, LineOutline(2, -0.5, 2.5, 0.06), 180), 0);
  OperationRecord* op = AddBrake(&brake, {-0.5, 1, 0.06}, {4.5, 1, 0.06});
  EXPECT_EQ(Bend(&brake, op, LineOutlineAlongX(1, -0.5, 4.5, 0.06)), kBrakeUnevenText);
}

TEST_F(Brake, ABendAcrossAFoldedBendMeetsItsCylinderOrItsFlange) {
  ASSERT_EQ(BendAtTwo(), 0);
  // Over the bend's cylinder only (the flange stands at x < 2 + A/2 - r = 2.0081195): curved.
  OperationRecord* op = AddBrake(&brake, {2.03, 1, 0.06}, {4.5, 1, 0.06});
  EXPECT_EQ(Bend(&brake, op, LineOutlineAlongX(1, 2.03, 4.5, 0.06)), kBrakeTiltedText);
  // Across the whole part the flange's end faces the brake: a surface that cannot be bent.
  op = AddBrake(&brake, {-0.5, 1, 0.06}, {4.5, 1, 0.06});
  EXPECT_EQ(Bend(&brake, op, LineOutlineAlongX(1, -0.5, 4.5, 0.06)), kBrakeNotBendableText);
  EXPECT_TRUE(Consistent());
}

}  // namespace
