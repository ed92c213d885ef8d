// Folding and unfolding: every vertex of the folded part, carried back through the inverse of the fold,
// is a vertex of the same part built unfolded, with the same faces and edges; the strip fraction of the
// flat part is kept by the bend zone, with holes across the bend line and inside the bend and a
// rounded corner cut by it.
#include <vector>

#include "brake_fixture.h"
#include "model/bend_geometry.h"

namespace {

// A punch: at (x, y) with the tool given by z (0 the small round, 1 the big one, 2 the corner radius).
using Cut = Vec3;

// The bend line: along y through x = at (flange x < at), or along x through y = at (flange y > at).
struct Line {
  bool alongX;
  double at;
};

class BrakeUnfold : public BrakeTest {
 protected:
  // The blank with its punches, then the bend; the brake operation.
  OperationRecord* Build(const std::vector<Cut>& cuts, double degrees, Line line) {
    FreeTestOperations();
    FreeModel();
    MakeBlank();
    for (const Cut& h : cuts) {
      ToolRecord* tool = h.z > 1.5 ? &corner : h.z > 0.5 ? &big : &small;
      EXPECT_EQ(Punch(tool, h.x, h.y), 0);
    }
    OperationRecord* op = nullptr;
    if (line.alongX) {
      op = AddBrake(&brake, {-0.5, line.at, 0.06}, {4.5, line.at, 0.06}, degrees);
      EXPECT_EQ(Bend(&brake, op, LineOutlineAlongX(line.at, -0.5, 4.5, 0.06), degrees), 0);
    } else {
      op = AddBrake(&brake, {line.at, -0.5, 0.06}, {line.at, 2.5, 0.06}, degrees);
      EXPECT_EQ(Bend(&brake, op, LineOutline(line.at, -0.5, 2.5, 0.06), degrees), 0);
    }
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
  void ExpectFoldsBackOntoTheFlatPart(const std::vector<Cut>& cuts, double degrees, Line line = {false, 2}) {
    SetUnfolded(1);
    OperationRecord* op = Build(cuts, degrees, line);
    const std::vector<Vec3> flat = Vertices(nullptr, nullptr, op->operationId);
    const int faces = CountActiveFaces(), edges = CountLiveEdges();
    const double volume = GetPartVolume();
    SetUnfolded(0);
    op = Build(cuts, degrees, line);
    EXPECT_EQ(CountActiveFaces(), faces);
    EXPECT_EQ(CountLiveEdges(), edges);
    EXPECT_NEAR(GetPartVolume(), volume, 1e-12);
    const double* tail = OperationExtra(op);
    BendStrip strip;
    BendFrame frame;
    Vec3 mid = line.alongX ? Vec3{-0.5, line.at, 0.06} : Vec3{line.at, -0.5, 0.06};
    Vec3 along = line.alongX ? Vec3{5, 0, 0} : Vec3{0, 3, 0}, up = {0, 0, 1};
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
  ExpectFoldsBackOntoTheFlatPart({{2, 1, 1}}, 90);
  ExpectFoldsBackOntoTheFlatPart({{2, 1.5, 0}, {2, 0.5, 1}, {1, 1, 1}, {3, 1, 0}}, 120);
}

TEST_F(BrakeUnfold, ABendThroughARoundedCorner) {
  // The corner (0, 2) rounded with radius 0.25; both strip lines cross its arc.
  ExpectFoldsBackOntoTheFlatPart({{0, 2, 2}}, 90, {true, 1.9});
  ExpectFoldsBackOntoTheFlatPart({{0, 2, 2}, {2, 1.9, 0}}, 45, {true, 1.9});
}

}  // namespace
