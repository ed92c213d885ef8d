// The bend allowance measured on the folded model: the part's flat length comes back as the two
// flat legs plus the neutral fibre's arc, over a table of K factors, radii, thicknesses and angles.
#include "brake_fixture.h"

namespace {

class BrakeAllowance : public BrakeTest {
 protected:
  // The sheet faces of the first level (outward normal up before the bend) that the bend left plane.
  static ModelFace* TopPiece(bool folded, std::uint32_t bendId) {
    for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
      auto* f = static_cast<ModelFace*>(n->data);
      if (!f->active || f->kind != kSurfacePlane || f->faceId != 1) continue;
      // A bend splits the top but leaves id 1 on both plane pieces; only the piece that moved
      // carries the bend's id. Comparing the two truths lets one test pick either piece.
      if (folded == (f->bendId == bendId)) return f;
    }
    return nullptr;
  }
  // Only the ends of edges are measured, which is enough for these straight-sided pieces; a curved
  // edge could bulge past them. An empty loop would give -2e300.
  static double Extent(const ModelFace* f, const Vec3& along) {
    double lo = 1e300, hi = -1e300;
    for (ListNode* n = ListHead(f->outer); n; n = n->next) {
      auto* e = static_cast<ModelEdge*>(n->data);
      Vec3 p[2];
      CurveStartPoint(e->curve, &p[0]);
      CurveEndPoint(e->curve, &p[1]);
      for (const Vec3& q : p) {
        lo = std::fmin(lo, VecDot(&q, &along));
        hi = std::fmax(hi, VecDot(&q, &along));
      }
    }
    return hi - lo;
  }
};

TEST_F(BrakeAllowance, FlatLengthIsTheLegsPlusTheNeutralArc) {
  // K = 0 puts the neutral fibre on the inside surface, K = 1 on the outside one.
  const double ks[] = {0, 0.33, 0.4, 0.5, 1.0};
  const double degrees[] = {30, 45, 90, 120, 150, 180};
  const std::int32_t sizes[] = {400, 2500, 10000};  // inside radii 0.02, 0.125, 0.5
  const double thicknesses[] = {0.03, 0.06, 0.25};
  for (double k : ks)
    for (double deg : degrees)
      for (std::int32_t size : sizes)
        for (double t : thicknesses) {
          // Each of the 270 combinations bends a fresh blank, so the flat length to recover is 4
          // every time.
          FreeTestOperations();
          FreeModel();
          MakeBlank(4, 2, t);
          ToolRecord tool = MakeTool(20400, 1, {size, 10000}, MachineBrake);
          OperationRecord* op = AddBrake(&tool, {2, -0.5, t}, {2, 2.5, t}, deg);
          // K goes in as whole ten-thousandths, 0.33 as 3300; rounding keeps a product just below
          // the integer from losing one.
          const auto kx = static_cast<std::uint32_t>(std::lround(k * 10000));
          ASSERT_EQ(Bend(&tool, op, LineOutline(2, -0.5, 2.5, t), deg, kx), 0) << k << " " << deg << " " << size;
          ModelFace* base = TopPiece(false, op->operationId);
          ModelFace* flange = TopPiece(true, op->operationId);
          ModelFace* inner = nullptr;
          ModelFace* outer = nullptr;
          for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
            auto* f = static_cast<ModelFace*>(n->data);
            // The offset's sign tells the cylinders apart: r on the inside, -(r + T) on the
            // outside.
            if (f->active && f->kind == kSurfaceCylinder) (f->offset > 0 ? inner : outer) = f;
          }
          ASSERT_TRUE(base && flange && inner && outer);
          Vec3 u;
          VecNormalize(&inner->normal, &u);
          Vec3 across;
          // The bend axis crossed with the flange's normal lies in the flange, square to the bend
          // line. Its sign does not matter, as Extent takes a difference.
          VecCross(&u, &flange->normal, &across);
          const double legs = Extent(base, {1, 0, 0}) + Extent(flange, across);
          // Rounding can push the cosine just past -1 at 180 degrees, where acos would return NaN.
          const double swept = std::acos(std::fmax(-1.0, std::fmin(1.0, VecDot(&base->normal, &flange->normal))));
          // The radius is read from the folded face because a hem does not use the tool's: it gets
          // a tenth of the thickness.
          const double r = inner->offset, thickness = -outer->offset - inner->offset;
          EXPECT_NEAR(thickness, t, 1e-12);
          EXPECT_NEAR(swept, deg * kPi / 180, 1e-7);
          // For K 0.4, r 0.125, T 0.06 and 90 degrees the arc is 0.149 x pi / 2 = 0.23405, leaving
          // 3.76595 for the legs.
          EXPECT_NEAR(legs + (r + k * thickness) * swept, 4, 1e-6)
              << "K " << k << ", " << deg << " degrees, r " << r << ", T " << t;
          EXPECT_NEAR(OperationExtra(op)[1], (k * t + r) * deg * kPi / 180, 1e-12);
          EXPECT_NEAR(GetPartVolume(), 4 * 2 * t, 1e-9);
        }
}

}  // namespace
