// Folding and unfolding: every vertex of the folded part, carried back through the inverse of the fold,
// is a vertex of the same part built unfolded, with the same faces and edges; the strip fraction of the
// flat part is kept by the bend zone, with holes across the bend line and inside the bend.
#include <vector>

#include "brake_fixture.h"
#include "model/bend_geometry.h"

namespace {

class BrakeUnfold : public BrakeTest {
 protected:
  // The blank with its punches, then the bend at x = 2 (flange x < 2 up); the brake operation.
  OperationRecord* Build(const std::vector<Vec3>& holes, double degrees) {
    FreeTestOperations();
    FreeModel();
    MakeBlank();
    for (const Vec3& h : holes) {
      ToolRecord* tool = h.z > 0.3 ? &big : &small;
      EXPECT_EQ(Punch(tool, h.x, h.y), 0);
    }
    OperationRecord* op = AddBrake(&brake, {2, -0.5, 0.06}, {2, 2.5, 0.06}, degrees);
    EXPECT_EQ(Bend(&brake, op, LineOutline(2, -0.5, 2.5, 0.06), degrees), 0);
    EXPECT_TRUE(Consistent());
    return op;
  }
  static std::vector<Vec3> Vertices(const BendStrip* strip, const BendFrame* frame, std::uint32_t bend) {
    std::vector<Vec3> out;
    for (ListNode* n = ListHead(gModel.edges); n; n = n->next) {
      auto* e = static_cast<ModelEdge*>(n->data);
      if (!e->curve) continue;
      int region = kBendBefore;
      for (ModelFace* f : {e->faceA, e->faceB})
        if (f->kind == kSurfaceCylinder || f->kind == kSurfaceFreeForm) region = kBendStrip;
      if (region == kBendBefore)
        for (ModelFace* f : {e->faceA, e->faceB})
          if (f->bendId == bend) region = kBendBeyond;
      Vec3 p[2];
      CurveStartPoint(e->curve, &p[0]);
      CurveEndPoint(e->curve, &p[1]);
      for (Vec3& q : p) {
        Vec3 flat = q;
        if (strip) UnmapPointFromBend(&q, region, strip, frame, &flat);
        out.push_back(flat);
      }
    }
    return out;
  }
  void ExpectFoldsBackOntoTheFlatPart(const std::vector<Vec3>& holes, double degrees) {
    SetUnfolded(1);
    OperationRecord* op = Build(holes, degrees);
    const std::vector<Vec3> flat = Vertices(nullptr, nullptr, op->operationId);
    const int faces = CountActiveFaces(), edges = CountLiveEdges();
    const double volume = GetPartVolume();
    SetUnfolded(0);
    op = Build(holes, degrees);
    EXPECT_EQ(CountActiveFaces(), faces);
    EXPECT_EQ(CountLiveEdges(), edges);
    EXPECT_NEAR(GetPartVolume(), volume, 1e-12);
    const double* tail = OperationExtra(op);
    BendStrip strip;
    BendFrame frame;
    Vec3 mid = {2, -0.5, 0.06}, along = {0, 3, 0}, up = {0, 0, 1};
    ASSERT_TRUE(MakeBendStrip(&mid, &along, &up, tail[1], &strip));
    MakeBendFrame(&strip, tail[0], tail[2], degrees * kPi / 180, &frame);
    const std::vector<Vec3> back = Vertices(&strip, &frame, op->operationId);
    ASSERT_EQ(back.size(), flat.size());
    for (const Vec3& p : back) {
      double best = 1e300;
      for (const Vec3& q : flat) best = std::fmin(best, VecDistance(&p, &q));
      EXPECT_LT(best, 1e-11) << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    }
  }
};

TEST_F(BrakeUnfold, APlainBlank) {
  for (double deg : {30.0, 90.0, 150.0, 180.0}) ExpectFoldsBackOntoTheFlatPart({}, deg);
}

TEST_F(BrakeUnfold, AHoleAcrossTheBendAndOneInsideIt) {
  ExpectFoldsBackOntoTheFlatPart({{2, 1, 0.5}}, 90);
  ExpectFoldsBackOntoTheFlatPart({{2, 1.5, 0}, {2, 0.5, 0.5}, {1, 1, 0.5}, {3, 1, 0}}, 120);
}

}  // namespace
