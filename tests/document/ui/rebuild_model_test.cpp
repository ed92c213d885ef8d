// The rebuild on the real model: a part of punches, a drill and a brake rebuilt comes out as the
// same model as performing the operations one by one on a fresh blank, with the holes' volume gone.
#include <cmath>

#include "model/brake.h"
#include "model/drill.h"
#include "model/edge_chain.h"
#include "model/endpoints.h"
#include "model/mass.h"
#include "model/punch.h"
#include "model/tool_outline.h"
#include "ui_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;

class RebuildModelTest : public DocumentUi {
 public:
  void SetUp() override {
    DocumentUi::SetUp();
    gRebuildMachining = realMachining;
    gStock.material.properties[MatDensity] = 2830;
  }
  struct Shape {
    int faces, edges;
    double volume;
    Vec3 centroid;
  };
  static Shape ShapeOf() {
    UpdateMassProperties();
    return {ListCount(gModel.faces), ListCount(gModel.edges), GetPartVolume(),
            {GetCentroidX(), GetCentroidY(), GetCentroidZ()}};
  }
  // What adding them one after the other would have done: the tool's outline for the operation's
  // extent at its start, performed once (per instance), on a fresh blank.
  static Shape OneByOne() {
    FreeModel();
    CreateModelLists();
    CreateStockBlank(gStock.length, gStock.width, gStock.thickness, 0);
    for (ListNode* n = ListHead(OperationList); n; n = n->next) {
      OperationRecord* op = OperationOf(n);
      PlacementRecord* r = op->placement;
      ToolRecord tool = *op->tool;
      tool.outline = tool.outline2 = nullptr;
      tool.rotation = r->rotation;  // the tool turned as it was placed
      tool.direction = op->direction;
      Vec3 normal;
      VecNegate(&tool.direction, &normal);
      const Vec3 lock = {1, 1, 1};
      SetSnapFrame(&gPlacement.userOrigin, &normal, 0.0, &lock);
      Vec3 extent;
      VecSub(&r->endPos, &r->startPos, &extent);
      Vec3 along;
      VecScale(&tool.direction, VecDot(&extent, &tool.direction), &along);
      VecSub(&extent, &along, &extent);
      SetPatternFromOperation(r);
      PatternSpec pattern = gPattern.current;
      UpdateOperationEndpoints(op, nullptr);
      AttachOperationEndpoints(op, nullptr, 0);
      Curve3D* outline = BuildToolOutline(&tool, &extent, &r->startPos, &pattern);
      SheetFacePair pair = {};
      int changed = 0;
      int code = -1;
      if (tool.machineKind == MachinePunch)
        code = PunchThrough(outline, op, &tool.direction, &pair, &changed, nullptr);
      else if (tool.machineKind == MachineDrill)
        code = PerformDrillOperation(op, outline, &pair, &changed, nullptr);
      else
        code = PerformBrakeOperation(&tool, outline, op, VecLength(&r->direction) * kPi / 2,
                                     gStock.material.properties[MatKFactor], &pair, nullptr);
      EXPECT_EQ(code, 0) << op->operationId;
      CurveFree(outline);
    }
    return ShapeOf();
  }
};

TEST_F(RebuildModelTest, ARebuildIsTheOperationsPerformedOneByOne) {
  AddPunch(1, 1);
  AddPunch(2.5, 6, 5000);
  AddPunch(8, 2, 3750, MachineDrill);
  ASSERT_EQ(RebuildModel(0, 1, 1), 1);
  EXPECT_TRUE(Lines().empty());
  const Shape flat = ShapeOf();
  // Three round holes of 0.25, 0.5 and 0.375 inch through the 10 x 8 x 0.06 blank.
  const double holes = kPi / 4 * (0.25 * 0.25 + 0.5 * 0.5 + 0.375 * 0.375) * 0.06;
  EXPECT_NEAR(flat.volume, 10 * 8 * 0.06 - holes, 1e-6);
  for (ListNode* n = ListHead(OperationList); n; n = n->next) EXPECT_TRUE(OperationOf(n)->flags & OpPerformed);

  AddBrake(5);
  ASSERT_EQ(RebuildModel(0, 1, 1), 1);
  EXPECT_TRUE(Lines().empty()) << (Lines().empty() ? "" : Lines()[0]);
  const Shape rebuilt = ShapeOf();
  const Shape manual = OneByOne();
  EXPECT_EQ(rebuilt.faces, manual.faces);
  EXPECT_EQ(rebuilt.edges, manual.edges);
  EXPECT_NEAR(rebuilt.volume, manual.volume, 1e-9);
  EXPECT_NEAR(rebuilt.centroid.x, manual.centroid.x, 1e-9);
  EXPECT_NEAR(rebuilt.centroid.y, manual.centroid.y, 1e-9);
  EXPECT_NEAR(rebuilt.centroid.z, manual.centroid.z, 1e-9);
  EXPECT_GT(rebuilt.faces, flat.faces);  // the bend split the sheet
}

}  // namespace
