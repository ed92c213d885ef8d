// The rebuild on the real model: a part of punches, a drill and a brake rebuilt comes out with the
// volume, box and bend surfaces its geometry gives, worked out by hand from the sheet and tools.
#include <cmath>

#include "model/edge_chain.h"
#include "model/mass.h"
#include "model/part_model.h"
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
  static const ModelFace* CylinderOfRadius(double r) {
    for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
      auto* f = static_cast<const ModelFace*>(n->data);
      if (f->active && f->kind == kSurfaceCylinder && std::fabs(std::fabs(f->offset) - r) < 1e-9) return f;
    }
    return nullptr;
  }
};

TEST_F(RebuildModelTest, ARebuiltPartHasTheVolumeAndBoxOfItsOperations) {
  AddPunch(1, 1);
  AddPunch(2.5, 6, 5000);
  AddPunch(8, 2, 3750, MachineDrill);
  ASSERT_EQ(RebuildModel(0, 1, 1), 1);
  EXPECT_TRUE(Lines().empty());
  UpdateMassProperties();
  // Three round holes of 0.25, 0.5 and 0.375 inch through the 10 x 8 x 0.06 blank.
  const double T = 0.06;
  const double volume = 10 * 8 * T - kPi / 4 * (0.25 * 0.25 + 0.5 * 0.5 + 0.375 * 0.375) * T;
  EXPECT_NEAR(GetPartVolume(), volume, 1e-9);
  for (ListNode* n = ListHead(OperationList); n; n = n->next) EXPECT_TRUE(OperationOf(n)->flags & OpPerformed);
  const int flatFaces = ListCount(gModel.faces);

  // A 90-degree bend along x = 5 with the brake of size 1250: radius r = 0.125 / 2, allowance
  // A = (K T + r) pi / 2 with K = 0.4, the strip from 5 - A/2 to 5 + A/2. The bend lies at the
  // sheet's middle, so whichever side stays, it is 5 - A/2 long, and the other side (a flange of the
  // same length) rises about the axis one radius above the sheet at the strip's far line: the part
  // reaches r + T past that line and stands T + r + (5 - A/2) high. The bend keeps the flat volume.
  AddBrake(5);
  ASSERT_EQ(RebuildModel(0, 1, 1), 1);
  EXPECT_TRUE(Lines().empty()) << (Lines().empty() ? "" : Lines()[0]);
  UpdateMassProperties();
  const double r = 0.0625, A = (0.4 * T + r) * kPi / 2;
  EXPECT_NEAR(GetPartVolume(), volume, 1e-9);
  ASSERT_NE(gModel.box, nullptr);
  const BBox3& box = *gModel.box;
  EXPECT_TRUE(std::fabs(box.min.x) < 1e-9 || std::fabs(box.max.x - 10) < 1e-9) << "one side stays where it was";
  EXPECT_NEAR(box.max.x - box.min.x, 5 - A / 2 + r + T, 1e-9);
  EXPECT_NEAR(box.min.y, 0, 1e-9);
  EXPECT_NEAR(box.max.y, 8, 1e-9);
  EXPECT_NEAR(box.min.z, 0, 1e-9);
  EXPECT_NEAR(box.max.z, T + r + 5 - A / 2, 1e-9);
  // The bend's inner and outer surfaces: cylinders of radius r and r + T about that axis, on the
  // staying side's strip line.
  const double axisX = std::fabs(box.min.x) < 1e-9 ? 5 - A / 2 : 5 + A / 2;
  for (double radius : {r, r + T}) {
    const ModelFace* c = CylinderOfRadius(radius);
    ASSERT_NE(c, nullptr) << radius;
    EXPECT_NEAR(std::fabs(c->normal.y), 1, 1e-12) << radius;
    EXPECT_NEAR(c->axisPoint.x, axisX, 1e-9) << radius;
    EXPECT_NEAR(c->axisPoint.z, T + r, 1e-9) << radius;
  }
  EXPECT_GT(ListCount(gModel.faces), flatFaces);  // the bend split the sheet
}

}  // namespace
