// Bends with the sheet's other operations: holes across the bend and inside it, punches on a folded
// flange, walls in the zone, two bends, short and offset bends, endpoints, ids and memory failures.
#include "brake_fixture.h"
#include "model/bend_geometry.h"

namespace {

using BrakeHoles = BrakeTest;

TEST_F(BrakeHoles, HolesAcrossAndInsideTheBendGoOntoItsCylinders) {
  ASSERT_EQ(Punch(&small, 2, 1.5), 0);  // r 0.04 inside the strip (half width 0.058)
  ASSERT_EQ(Punch(&big, 2, 0.5), 0);    // r 0.25 across both strip lines
  ASSERT_EQ(Punch(&big, 1, 1), 0);      // in the flange
  ASSERT_EQ(BendAtTwo(), 0);
  EXPECT_TRUE(Consistent());
  EXPECT_NEAR(GetPartVolume(), 0.48 - kPi * (0.04 * 0.04 + 2 * 0.25 * 0.25) * 0.06, 1e-9);
  // The walls in the zone: the small hole's whole wall and the big one's two strip pieces.
  const Vec3 axis = {bend90.axisX, 0, bend90.T + bend90.r}, along = {0, 1, 0};
  int freeForm = 0;
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
    auto* f = static_cast<ModelFace*>(n->data);
    if (!f->active || f->kind != kSurfaceFreeForm) continue;
    ++freeForm;
    for (ListNode* k = ListHead(f->outer); k; k = k->next) {
      auto* e = static_cast<ModelEdge*>(k->data);
      if (e->curve->type == kCurveLine) continue;  // the cuts through the thickness
      // Every mapped rim lies on the inside or the outside cylinder of the bend.
      for (int i = 0; i <= 8; ++i) {
        CurvePosition pos = {e->curve->start.t + (e->curve->end.t - e->curve->start.t) * i / 8, 0};
        Vec3 p;
        CurvePointAt(e->curve, &pos, &p);
        const double d = DistanceToLine(p, axis, along);
        EXPECT_TRUE(std::fabs(d - 0.05) < 2e-6 || std::fabs(d - 0.11) < 2e-6) << d;
      }
    }
  }
  EXPECT_EQ(freeForm, 3);
  // The flange's hole turned with it: its wall's axis now runs along the flange's normal.
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
    auto* f = static_cast<ModelFace*>(n->data);
    if (f->active && f->kind == kSurfaceCylinder && f->faceId == 20002) {
      Vec3 u;
      VecNormalize(&f->normal, &u);
      EXPECT_NEAR(std::fabs(u.x), 1, 1e-12);
      EXPECT_NEAR(f->axisPoint.z, 0.11 + 2 - 0.1162389 / 2 - 1, 1e-7);
    }
  }
}

TEST_F(BrakeHoles, APunchAfterTheBendLandsOnTheFoldedFlange) {
  ASSERT_EQ(BendAtTwo(), 0);
  ModelFace* flange = nullptr;
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
    auto* f = static_cast<ModelFace*>(n->data);
    if (f->active && f->faceId == 1 && f->xform) flange = f;
  }
  ASSERT_NE(flange, nullptr);
  ASSERT_EQ(Punch(&big, 1, 1, flange), 0);
  EXPECT_TRUE(Consistent());
  EXPECT_NEAR(GetPartVolume(), 0.48 - kPi * 0.0625 * 0.06, 1e-9);
  ModelFace* wall = FaceWithId(20001);
  ASSERT_NE(wall, nullptr);
  Vec3 u;
  VecNormalize(&wall->normal, &u);
  EXPECT_NEAR(std::fabs(u.x), 1, 1e-12) << "the hole goes through the standing flange";
  EXPECT_NEAR(wall->axisPoint.z, 0.11 + 2 - 0.1162389 / 2 - 1, 1e-7);
  EXPECT_NEAR(wall->axisPoint.y, 1, 1e-12);
}

TEST_F(BrakeHoles, TenHolesOnTheLinePassElevenAreTooMany) {
  const Vec3 start = {2, -0.5, 0.06}, end = {2, 2.5, 0.06};
  ToolRecord hole = MakeTool(20300, 0, {1500});
  for (int k = 0; k < 10; ++k) ASSERT_EQ(Punch(&hole, 2, 0.15 + 0.17 * k), 0);
  OperationRecord* op = AddBrake(&brake, start, end);
  ASSERT_EQ(Bend(&brake, op, LineOutline(2, -0.5, 2.5, 0.06)), 0);
  EXPECT_TRUE(Consistent());
  EXPECT_NEAR(GetPartVolume(), 0.48 - 10 * kPi * 0.075 * 0.075 * 0.06, 1e-9);

  FreeTestOperations();
  FreeModel();
  MakeBlank();
  for (int k = 0; k < 11; ++k) ASSERT_EQ(Punch(&hole, 2, 0.15 + 0.17 * k), 0);
  op = AddBrake(&brake, start, end);
  EXPECT_EQ(Bend(&brake, op, LineOutline(2, -0.5, 2.5, 0.06)), kBrakeOpeningsText);
  EXPECT_TRUE(Consistent());
  EXPECT_EQ(CountFacesWithId(op->operationId), 0);
}

TEST_F(BrakeHoles, AHoleTouchingAStripLineBreaksTheClearance) {
  // Radius 0.1 - A/2 from x = 2.1: tangent to the first strip line.
  ToolRecord hole = MakeTool(20300, 0, {static_cast<std::int32_t>(std::lround((0.1 - bend90.A / 2) * 20000))});
  const double r = hole.size.sizes[0] * 0.00005;
  ASSERT_EQ(Punch(&hole, 2 + bend90.A / 2 + r, 1), 0);
  OperationRecord* op = AddBrake(&brake, {2, -0.5, 0.06}, {2, 2.5, 0.06});
  EXPECT_EQ(Bend(&brake, op, LineOutline(2, -0.5, 2.5, 0.06)), kBrakeClearanceText);
  EXPECT_TRUE(Consistent());
}

}  // namespace

namespace {

using BrakeMore = BrakeTest;

TEST_F(BrakeMore, TwoBendsMakeAChannel) {
  OperationRecord* left = AddBrake(&brake, {1, -0.5, 0.06}, {1, 2.5, 0.06});
  ASSERT_EQ(Bend(&brake, left, LineOutline(1, -0.5, 2.5, 0.06)), 0);
  // Drawn the other way along the bend line, the second bend lifts the x > 3 side.
  OperationRecord* right = AddBrake(&brake, {3, 2.5, 0.06}, {3, -0.5, 0.06});
  ASSERT_EQ(Bend(&brake, right, Outline({3.05, 2.5, 0.06}, {2.95, 2.5, 0.06}, {2.95, -0.5, 0.06}, {3.05, -0.5, 0.06})), 0);
  EXPECT_TRUE(Consistent());
  const double A = bend90.A, rho = bend90.rho;
  ExpectModelBox({1 + A / 2 - 0.11, 0, 0}, {3 - A / 2 + 0.11, 2, 0.11 + 1 - A / 2}, 2e-7);
  const double base = (2 - A) * 2 * 0.06, flange = (1 - A / 2) * 2 * 0.06, bend = A * 2 * 0.06;
  const double z = (base * 0.03 + 2 * flange * (0.11 + (1 - A / 2) / 2) + 2 * bend * (0.11 - rho / std::sqrt(2.0))) / 0.48;
  ExpectMass(0.48, {2, 1, z}, 2e-7);
}

TEST_F(BrakeMore, AShortBendStillBends) {
  // An allowance of five distance tolerances: 0.074 x angle = 5e-5.
  const double angle = 5e-5 / (0.4 * 0.06 + 0.05);
  ASSERT_EQ(BendAtTwo(angle * 180 / kPi), 0);
  EXPECT_TRUE(Consistent());
  EXPECT_NEAR(OperationExtra(OperationOf(ListHead(OperationList)))[1], 5e-5, 1e-15);
  EXPECT_NE(CylinderWithRadius(0.05), nullptr);
  EXPECT_NE(CylinderWithRadius(0.11), nullptr);
  BendStrip strip;
  BendFrame frame;
  Vec3 mid = {2, -0.5, 0.06}, along = {0, 3, 0}, up = {0, 0, 1}, corner = {0, 2, 0.06}, top;
  ASSERT_TRUE(MakeBendStrip(&mid, &along, &up, 5e-5, &strip));
  MakeBendFrame(&strip, 0.05, 0.06, angle, &frame);
  MapPointIntoBend(&corner, &strip.first, &strip.second, &frame, &top);
  Vec3 bottom = {0, 0, 0}, low;
  MapPointIntoBend(&bottom, &strip.first, &strip.second, &frame, &low);
  ExpectModelBox({low.x, 0, 0}, {4, 2, top.z}, 1e-9);
  EXPECT_LT(low.x, 0) << "the flange's foot swings out past the flat end";
  EXPECT_GT(top.z, 0.06 + 1e-3);
  EXPECT_NEAR(GetPartVolume(), 0.48, 1e-9);
}

TEST_F(BrakeMore, TheBendKeepsTheKernelTolerancesAndFillsThePair) {
  const ToleranceState before = gTolerance;
  OperationRecord* op = AddBrake(&brake, {2, -0.5, 0.06}, {2, 2.5, 0.06});
  SheetFacePair pair = {};
  ASSERT_EQ(Bend(&brake, op, LineOutline(2, -0.5, 2.5, 0.06), 90, 4000, nullptr, &pair), 0);
  EXPECT_EQ(gTolerance.dist, before.dist);
  EXPECT_EQ(gTolerance.base, before.base);
  EXPECT_EQ(gTolerance.fine, before.fine);
  EXPECT_TRUE(pair.slot[0].used && pair.slot[1].used);
  EXPECT_EQ(pair.slot[0].face->faceId, 1u);
  EXPECT_EQ(pair.slot[1].face->faceId, 2u);
  EXPECT_TRUE(op->flags & OpMerged);
}

TEST_F(BrakeMore, EndpointsOnTheFlangeTurnWithIt) {
  ASSERT_EQ(Punch(&big, 1, 1), 0);
  OperationRecord* hole = OperationOf(ListHead(OperationList));
  ASSERT_EQ(BendAtTwo(), 0);
  ASSERT_NE(hole->startPoint->edge, nullptr);
  EXPECT_TRUE(Near(hole->startPoint->point, {2.0081195, 1, 2 - 0.1162389 / 2 - 1 + 0.11}, 1e-7));
  EXPECT_TRUE(Consistent());
}

TEST_F(BrakeMore, TheBendNamesTheOperationWhoseWallItMeetsFirst) {
  // A notch at the edge y = 0 where the bend line enters the sheet.
  ToolRecord rect = MakeTool(20303, 1, {10000, 2000});
  ASSERT_EQ(Punch(&rect, 2, 0), 0);
  OperationRecord* op = AddBrake(&brake, {2, -0.5, 0.06}, {2, 2.5, 0.06});
  List* ids = ListNew();
  ASSERT_EQ(Bend(&brake, op, LineOutline(2, -0.5, 2.5, 0.06), 90, 4000, ids), 0);
  ASSERT_EQ(ListCount(ids), 1);
  EXPECT_EQ(*static_cast<std::uint32_t*>(ListFirstData(ids)), 20000u);
  FreeIdList(ids);
  EXPECT_TRUE(Consistent());
  EXPECT_NEAR(GetPartVolume(), 0.48 - 1 * 0.1 * 0.06, 1e-9);
}

TEST_F(BrakeMore, AHoleWoundLikeTheOuterLoopAsksToRotateTheTool) {
  ASSERT_EQ(Punch(&big, 2, 1), 0);
  // Turn the hole's rims against their faces, as a hole whose tool ran the wrong way would be.
  for (ListNode* n = ListHead(gModel.edges); n; n = n->next) {
    auto* e = static_cast<ModelEdge*>(n->data);
    if (e->loopKind != 0) e->flags ^= 1;
  }
  OperationRecord* op = AddBrake(&brake, {2, -0.5, 0.06}, {2, 2.5, 0.06});
  EXPECT_EQ(Bend(&brake, op, LineOutline(2, -0.5, 2.5, 0.06)), kBrakeRotateText);
  EXPECT_EQ(CountFacesWithId(op->operationId), 0);
  EXPECT_EQ(CountActiveFaces(), 7);
}

TEST_F(BrakeMore, TheOffsetBrakeNeedsRoomAndThenBendsTwice) {
  ToolRecord narrow = MakeTool(20404, 1, {2000, 10000, 1000}, MachineBrake);
  OperationRecord* op = AddBrake(&narrow, {2, -0.5, 0.06}, {2, 2.5, 0.06});
  EXPECT_EQ(Bend(&narrow, op, LineOutline(2, -0.5, 2.5, 0.06, 0.2)), kBrakeTooThickText);
  EXPECT_EQ(CountActiveFaces(), 6);
  ToolRecord wide = MakeTool(20404, 1, {5000, 10000, 1000}, MachineBrake);
  op = AddBrake(&wide, {2, -0.5, 0.06}, {2, 2.5, 0.06});
  ASSERT_EQ(Bend(&wide, op, LineOutline(2, -0.5, 2.5, 0.06, 0.5)), 0);
  EXPECT_TRUE(Consistent());
  EXPECT_NEAR(GetPartVolume(), 0.48, 1e-9);
  // The far flange is parallel to the sheet again, lowered by the offset: its top where the two
  // bends carry the flat corner.
  const double A = OperationExtra(op)[1], t = (4 * 0.05 - A + 0.06) / 0.5;
  Vec3 corner = {0, 1, 0.06};
  BendStrip s1, s2;
  BendFrame f1, f2;
  Vec3 m1 = {1.75 + t * 0.5 / 2, -0.5, 0.06}, m2 = {2.15, 2.5, 0}, along = {0, 3, 0}, back = {0, -3, 0};
  Vec3 up = {0, 0, 1}, down = {0, 0, -1};
  ASSERT_TRUE(MakeBendStrip(&m1, &along, &up, A, &s1));
  ASSERT_TRUE(MakeBendStrip(&m2, &back, &down, A, &s2));
  MakeBendFrame(&s1, 0.05, 0.06, kPi / 2, &f1);
  MakeBendFrame(&s2, 0.05, 0.06, kPi / 2, &f2);
  MapPointIntoBend(&corner, &s1.first, &s1.second, &f1, &corner);
  MapPointIntoBend(&corner, &s2.first, &s2.second, &f2, &corner);
  int far = 0;
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
    auto* f = static_cast<ModelFace*>(n->data);
    if (!f->active || f->faceId != 1 || f->kind != kSurfacePlane || !f->xform) continue;
    if (std::fabs(f->normal.z - 1) > 1e-9) continue;
    ++far;
    EXPECT_NEAR(f->offset, corner.z, 1e-9);
  }
  EXPECT_EQ(far, 1);
  EXPECT_LT(corner.z, -0.1);
}

}  // namespace

namespace {

using BrakeZone = BrakeTest;

TEST_F(BrakeZone, ADiamondHoleInTheBendFollowsTheCylinders) {
  // Its sides run neither along nor across the bend: on the cylinders they are helices.
  ToolRecord diamond = MakeTool(20306, 3, {4, 1000});
  ASSERT_EQ(Punch(&diamond, 2, 1), 0);
  ASSERT_EQ(BendAtTwo(), 0);
  EXPECT_TRUE(Consistent());
  const Vec3 axis = {bend90.axisX, 0, bend90.T + bend90.r}, along = {0, 1, 0};
  int rims = 0;
  for (ListNode* n = ListHead(gModel.edges); n; n = n->next) {
    auto* e = static_cast<ModelEdge*>(n->data);
    if (!e->curve || e->faceB->faceId != 20000 || e->curve->type == kCurveLine) continue;
    ++rims;
    EXPECT_NE(e->curve->type, kCurveArc);
    for (int i = 0; i <= 10; ++i) {
      CurvePosition pos = {e->curve->start.t + (e->curve->end.t - e->curve->start.t) * i / 10, 0};
      Vec3 p;
      CurvePointAt(e->curve, &pos, &p);
      const double d = DistanceToLine(p, axis, along);
      EXPECT_TRUE(std::fabs(d - 0.05) < 1e-6 || std::fabs(d - 0.11) < 1e-6) << d;
    }
  }
  EXPECT_EQ(rims, 8);
  EXPECT_NEAR(GetPartVolume(), 0.48 - 2 * 0.05 * 0.05 * 0.06, 1e-9);
}

TEST_F(BrakeZone, ASlotAlongTheBendKeepsPlaneWallsTurnedWithIt) {
  // x from 1.97 to 2.03 inside the strip: the long walls hold the bend's direction, the short ones
  // lie across it.
  ToolRecord slot = MakeTool(20303, 1, {600, 4000});
  ASSERT_EQ(Punch(&slot, 2, 1), 0);
  ASSERT_EQ(BendAtTwo(), 0);
  EXPECT_TRUE(Consistent());
  int planes = 0;
  for (ListNode* w = ListHead(gModel.faces); w; w = w->next) {
    auto* wall = static_cast<ModelFace*>(w->data);
    if (!wall->active || wall->faceId != 20000) continue;
    const int k = planes++;
    ASSERT_EQ(wall->kind, kSurfacePlane) << k;
    for (ListNode* n = ListHead(wall->outer); n; n = n->next) {
      auto* e = static_cast<ModelEdge*>(n->data);
      for (int i = 0; i <= 4; ++i) {
        CurvePosition pos = {e->curve->start.t + (e->curve->end.t - e->curve->start.t) * i / 4, 0};
        Vec3 p;
        CurvePointAt(e->curve, &pos, &p);
        EXPECT_NEAR(VecDot(&p, &wall->normal), wall->offset, 1e-9) << "wall " << k;
      }
    }
  }
  EXPECT_EQ(planes, 4);
}

TEST_F(BrakeZone, ABendAcrossATiltedFlangeIsRefused) {
  ASSERT_EQ(BendAtTwo(30), 0);
  // Along x over the flange only (x < 1.94): it no longer faces the brake.
  OperationRecord* op = AddBrake(&brake, {-0.5, 1, 0.06}, {1.5, 1, 0.06});
  EXPECT_EQ(Bend(&brake, op, LineOutlineAlongX(1, -0.5, 1.5, 0.06)), kBrakeTiltedText);
  EXPECT_TRUE(Consistent());
}

TEST_F(BrakeZone, NoAngleDoesNoWorkAndMoreThanAHemIsRefused) {
  OperationRecord* op = AddBrake(&brake, {2, -0.5, 0.06}, {2, 2.5, 0.06});
  EXPECT_EQ(Bend(&brake, op, LineOutline(2, -0.5, 2.5, 0.06), 0), kNoWorkText);
  op = AddBrake(&brake, {2, -0.5, 0.06}, {2, 2.5, 0.06});
  EXPECT_EQ(Bend(&brake, op, LineOutline(2, -0.5, 2.5, 0.06), 200), kBrakeClearanceText);
  EXPECT_EQ(CountActiveFaces(), 6);
  // A negative angle bends as its size: the direction of the operation says which way.
  op = AddBrake(&brake, {2, -0.5, 0.06}, {2, 2.5, 0.06});
  ASSERT_EQ(Bend(&brake, op, LineOutline(2, -0.5, 2.5, 0.06), -90), 0);
  ExpectModelBox({bend90.minX, 0, 0}, {4, 2, bend90.maxZ});
}

}  // namespace

namespace {

using BrakeUse = BrakeTest;

TEST_F(BrakeUse, TheAllowanceForDisplayComesFromThePlacement) {
  PlacementRecord p;
  std::memset(&p, 0, sizeof p);
  p.direction = {0, 0, -1};  // one right angle
  double tail[3] = {};
  EXPECT_EQ(ComputeBendAllowance(&p, tail, 0.06, 4000, &brake), 1);
  EXPECT_NEAR(tail[0], 0.05, 1e-12);
  EXPECT_NEAR(tail[1], 0.1162389, 1e-7);
  EXPECT_DOUBLE_EQ(tail[2], 0.06);
  // The placement's own K factor wins over the stock's; twice the length is a hem.
  p.kFactor = 5000;
  p.direction = {0, 0, -2};
  ComputeBendAllowance(&p, tail, 0.06, 4000, &brake);
  EXPECT_NEAR(tail[0], 0.006, 1e-12);
  EXPECT_NEAR(tail[1], (0.5 * 0.06 + 0.006) * kPi, 1e-12);
}

TEST_F(BrakeUse, APunchAcrossTheFoldedBendsTangentEdgeFindsTheSurfaceUneven) {
  ASSERT_EQ(BendAtTwo(), 0);
  ToolRecord hole = MakeTool(20300, 0, {4000});
  EXPECT_EQ(Punch(&hole, bend90.axisX, 1), kUnevenText);
  EXPECT_TRUE(Consistent());
}

TEST_F(BrakeUse, RunningOutOfMemoryAnywhereFailsCleanly) {
  ASSERT_EQ(Punch(&big, 2, 1), 0);
  int succeeded = 0;
  for (long pass = 0; pass < 4000 && !succeeded; ++pass) {
    FreeTestOperations();
    FreeModel();
    MakeBlank();
    ASSERT_EQ(Punch(&big, 2, 1), 0);
    OperationRecord* op = AddBrake(&brake, {2, -0.5, 0.06}, {2, 2.5, 0.06});
    Curve3D* outline = LineOutline(2, -0.5, 2.5, 0.06);
    SheetFacePair pair = {};
    AllocFailAfter(pass);
    const int r = PerformBrakeOperation(&brake, outline, op, kPi / 2, 4000, &pair, nullptr);
    const bool failed = gOutOfMemory != 0;
    AllocFailAfter(-1, 0);
    CurveFree(outline);
    // Refused before any change or changed and to be rebuilt, for memory and nothing else; done
    // only when every allocation was had: never a half-made success, never a clearance fault.
    if (failed) {
      EXPECT_TRUE(r == kMemoryText || r == -kMemoryText) << pass << ": " << r;
    } else {
      EXPECT_EQ(r, 0) << pass;
    }
    if (r == 0) {
      succeeded = 1;
      UpdateMassProperties();
      EXPECT_TRUE(Consistent());
    }
    if (r > 0) {
      EXPECT_EQ(CountFacesWithId(op->operationId), 0) << pass;
    }
  }
  EXPECT_TRUE(succeeded);
}

}  // namespace
