// Bending the 4 x 2 x 0.06 blank: the folded box, cylinders and centroid of a 90-degree bend up and
// down, the unfolded bend, hems, short bends, two bends, bends with holes, and the failures.
#include "brake_fixture.h"

namespace {

using Brake = BrakeTest;

ModelFace* CylinderWithRadius(double r) {
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
    auto* f = static_cast<ModelFace*>(n->data);
    if (f->active && f->kind == kSurfaceCylinder && std::fabs(std::fabs(f->offset) - r) < 1e-9) return f;
  }
  return nullptr;
}

TEST_F(Brake, NinetyDegreesUpMakesTheAnalyticBox) {
  OperationRecord* op = AddBrake(&brake, {2, -0.5, 0.06}, {2, 2.5, 0.06});
  ASSERT_EQ(Bend(&brake, op, LineOutline(2, -0.5, 2.5, 0.06)), 0);
  EXPECT_TRUE(Consistent());
  const double* tail = OperationExtra(op);
  EXPECT_NEAR(tail[0], 0.05, 1e-12);
  EXPECT_NEAR(tail[1], 0.1162389, 1e-7);
  EXPECT_NEAR(tail[2], 0.06, 1e-12);
  ExpectModelBox({1.9481195, 0, 0}, {4, 2, 2.0518805});
  ModelFace* inner = CylinderWithRadius(0.05);
  ModelFace* outer = CylinderWithRadius(0.11);
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(outer, nullptr);
  EXPECT_GT(inner->offset, 0);
  EXPECT_LT(outer->offset, 0);
  EXPECT_NEAR(inner->axisPoint.x, 2.0581195, 1e-7);
  EXPECT_NEAR(inner->axisPoint.z, 0.11, 1e-12);
  EXPECT_TRUE(VecParallel(&inner->normal, &outer->normal));
  EXPECT_NEAR(std::fabs(inner->normal.y), 1, 1e-12);
  ExpectMass(0.48, {2.4890950, 1, 0.5409755});
  EXPECT_TRUE(op->flags & OpPerformed);
}

}  // namespace
