// Picking on the model: the stock face and side under the cursor in the top and isometric views with
// the hover highlight, the operation beyond a tangent edge, an operation's faces, a wall's and a
// bend's neighbours, silhouette points, and the distances to the stock's corners.
#include <vector>

#include "brake_fixture.h"
#include "document/placement.h"
#include "model/face_pick.h"

namespace {

// The view's part played here: an orthographic camera of 100 pixels per inch centred at (400, 300).
struct TestCamera {
  Vec3 u, v;
};
TestCamera gCamera;
std::vector<std::string> gCalls;
POINT gLogicalShift = {0, 0};

int Project(const Vec3* p, POINT* out) {
  out->x = static_cast<int>(std::lround(400 + 100 * VecDot(p, &gCamera.u)));
  out->y = static_cast<int>(std::lround(300 - 100 * VecDot(p, &gCamera.v)));
  return 1;
}
void ToLogical(HWND, POINT* p) {
  p->x += gLogicalShift.x;
  p->y += gLogicalShift.y;
}
void FaceHighlight(HWND, ListNode* node) {
  gCalls.push_back(node ? "face " + std::to_string(static_cast<ModelFace*>(node->data)->faceId) : "erase face");
}
void ClearHover(HWND) { gCalls.push_back("clear operation"); }

class FacePick : public BrakeTest {
 protected:
  void SetUp() override {
    BrakeTest::SetUp();
    PickStateReset();
    gCalls.clear();
    gLogicalShift = {0, 0};
    View({1, 0, 0}, {0, 1, 0});
    gModelViewLinks.modelToView = Project;
    gModelViewLinks.deviceToLogical = ToLogical;
    gModelViewLinks.faceHighlight = FaceHighlight;
    gModelViewLinks.clearOperationHover = ClearHover;
  }
  // The rendering's screen rectangles: each face's projected edges, grown by 2 pixels.
  static void View(Vec3 u, Vec3 v) {
    VecNormalize(&u, &gCamera.u);
    VecNormalize(&v, &gCamera.v);
    for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
      auto* f = static_cast<ModelFace*>(n->data);
      RECT r = {1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
      for (ListNode* k = ListHead(f->outer); k; k = k->next) {
        auto* e = static_cast<ModelEdge*>(k->data);
        for (int i = 0; i <= 16; ++i) {
          CurvePosition pos = {e->curve->start.t + (e->curve->end.t - e->curve->start.t) * i / 16, 0};
          Vec3 p;
          POINT px;
          CurvePointAt(e->curve, &pos, &p);
          Project(&p, &px);
          r = {std::min<LONG>(r.left, px.x), std::min<LONG>(r.top, px.y), std::max<LONG>(r.right, px.x),
               std::max<LONG>(r.bottom, px.y)};
        }
      }
      f->screenRect = {r.left - 2, r.top - 2, r.right + 2, r.bottom + 2};
    }
  }
  static LPARAM At(Vec3 p) {
    POINT px;
    Project(&p, &px);
    return MAKELPARAM(static_cast<WORD>(px.x), static_cast<WORD>(px.y));
  }
  static std::uint32_t IdOf(ListNode* n) { return n ? static_cast<ModelFace*>(n->data)->faceId : 0; }
};

TEST_F(FacePick, TheStockFaceUnderTheCursorInTheTopView) {
  View({1, 0, 0}, {0, 1, 0});
  // The top and the bottom cover each other: the first in the face list is hit.
  EXPECT_EQ(IdOf(HitTestStockFace(nullptr, At({3, 1, 0.06}), nullptr, 0)), 1u);
  const Vec3 z = {0, 0, 1}, x = {1, 0, 0}, y = {0, 1, 0};
  EXPECT_EQ(IdOf(HitTestStockFace(nullptr, At({3, 1, 0.06}), &z, 0)), 1u);
  // Along x only the two ends are candidates, each a line on screen.
  EXPECT_EQ(IdOf(HitTestStockFace(nullptr, At({4, 1, 0.03}), &x, 0)), 4u);
  EXPECT_EQ(IdOf(HitTestStockFace(nullptr, At({0, 1, 0.03}), &x, 0)), 3u);
  EXPECT_EQ(HitTestStockFace(nullptr, At({3, 1, 0.03}), &y, 0), nullptr);
  EXPECT_EQ(HitTestStockFace(nullptr, At({9, 1, 0}), nullptr, 0), nullptr);
}

TEST_F(FacePick, TheStockSideUnderTheCursorInTheIsometricView) {
  // Looking from (1, -1, 1): the top, the end x = 4 and the side y = 0 face the eye.
  View({1, 1, 0}, {-1, 1, 2});
  const Vec3 x = {1, 0, 0}, y = {0, 1, 0};
  EXPECT_EQ(IdOf(HitTestStockFace(nullptr, At({4, 1, 0.03}), &x, 0)), 4u);
  EXPECT_EQ(IdOf(HitTestStockFace(nullptr, At({0, 1, 0.03}), &x, 0)), 3u);
  EXPECT_EQ(IdOf(HitTestStockFace(nullptr, At({2, 1, 0.06}), nullptr, 0)), 1u);
  EXPECT_EQ(IdOf(HitTestStockFace(nullptr, At({3.8, 0, 0.03}), &y, 0)), 5u);
}

TEST_F(FacePick, TheHoverHighlightFollowsTheFaceUnderTheCursor) {
  const Vec3 x = {1, 0, 0};
  HitTestStockFace(nullptr, At({4, 1, 0.03}), &x, 1);
  HitTestStockFace(nullptr, At({4, 1.2, 0.03}), &x, 1);  // the same face: nothing redrawn
  HitTestStockFace(nullptr, At({0, 1, 0.03}), &x, 1);
  HitTestStockFace(nullptr, At({2, 1, 0.03}), &x, 1);
  const std::vector<std::string> expect = {"erase face", "clear operation", "face 4", "erase face",
                                           "clear operation", "face 3", "erase face"};
  EXPECT_EQ(gCalls, expect);
  EXPECT_EQ(gPick.hoverFace, nullptr);
}

TEST_F(FacePick, APointLeftOfTheWindowIsTakenSigned) {
  // A captured cursor left of the client: its device x is negative; the display context is shifted.
  gLogicalShift = {700, 0};
  POINT px;
  Vec3 p = {2.5, 1, 0.06};
  Project(&p, &px);
  const LPARAM packed = MAKELPARAM(static_cast<WORD>(px.x - 700), static_cast<WORD>(px.y));
  EXPECT_LT(GET_X_LPARAM(packed), 0);
  EXPECT_EQ(IdOf(HitTestStockFace(nullptr, packed, nullptr, 0)), 1u);
}

TEST_F(FacePick, MeasuresFromTheStockCorners) {
  const Vec3 x = {1, 0, 0};
  double a, b;
  int order = 0;
  const Vec3 nearFar = {3, 1, 0.06}, half = {2, 1, 0.06};
  // Nearer the far corner: measured from it, which needs the stock's length resolved.
  EXPECT_EQ(StockDistances(0, &nearFar, &x, &a, &b, &order), 0);
  EXPECT_EQ(order, 2);
  EXPECT_DOUBLE_EQ(a, -1);
  EXPECT_DOUBLE_EQ(b, 3);
  gStock.dims[StockDimLength].resolved = 7;
  order = 0;
  EXPECT_EQ(StockDistances(0, &nearFar, &x, &a, &b, &order), 1);
  // Half way: the origin corner.
  order = 0;
  EXPECT_EQ(StockDistances(0, &half, &x, &a, &b, &order), 1);
  EXPECT_EQ(order, 1);
  EXPECT_DOUBLE_EQ(a, 2);
  EXPECT_DOUBLE_EQ(b, -2);
  order = 1;
  EXPECT_EQ(StockDistances(0, &nearFar, &x, &a, &b, &order), 1);
  EXPECT_DOUBLE_EQ(a, 3);
  const Vec3 o = {0, 0, 0}, p1 = {1, 0, 0}, p2 = {0, 2, 0};
  EXPECT_EQ(CompareDistanceToPoint(&p1, &p2, &o), 1);
  EXPECT_EQ(CompareDistanceToPoint(&p2, &p1, &o), 0);
  EXPECT_EQ(CompareDistanceToPoint(&p1, &p1, &o), 0);
}

TEST_F(FacePick, TheOperationBeyondATangentEdge) {
  std::uint16_t side = 7;
  EXPECT_EQ(PickTangentOperation(FaceWithId(1), At({2, 1, 0.06}), 0, &side), nullptr);
  EXPECT_EQ(side, 0);
  ASSERT_EQ(BendAtTwo(), 0);
  View({1, 0, 0}, {0, 1, 0});
  ListNode* brakeNode = ListHead(OperationList);
  // The top stays on the inside of the bend (radius +r), the bottom on its outside.
  ListNode* n = PickTangentOperation(FaceWithId(1), At({2.06, 1.9, 0.06}), 0, &side);
  EXPECT_EQ(n, brakeNode);
  EXPECT_EQ(side, 0x100);
  n = PickTangentOperation(FaceWithId(2), At({2.06, 1.9, 0}), 0, &side);
  EXPECT_EQ(n, brakeNode);
  EXPECT_EQ(side, 0x200);
}

TEST_F(FacePick, AnOperationsFacesAndTheirNeighbours) {
  ToolRecord rect = MakeTool(20303, 1, {10000, 5000});
  const Vec3 at = {2, 1, 0.06};
  OperationRecord* op = AddOperation(&rect, at);
  Curve3D* outline = BuildToolOutline(&rect, nullptr, &at, nullptr);
  SheetFacePair pair = {};
  int changed = 0;
  ASSERT_EQ(PunchThrough(outline, op, &rect.direction, &pair, &changed, nullptr), 0);
  CurveFree(outline);
  int walls = 0;
  for (ModelFace* f = FindFaceOfOperation(20000, nullptr); f; f = FindFaceOfOperation(20000, f)) ++walls;
  EXPECT_EQ(walls, 4);
  // Nearest by box corners: the wall x = 1.5 has its corner 0.1 away.
  const Vec3 p = {1.6, 1.25, 0.06};
  ModelFace* nearest = NearestFaceOfOperation(20000, &p);
  ASSERT_NE(nearest, nullptr);
  EXPECT_NEAR(nearest->box->min.x, 1.5, 1e-12);
  EXPECT_NEAR(nearest->box->max.x, 1.5, 1e-12);
  ModelFace *a = nullptr, *b = nullptr;
  EXPECT_EQ(GetBendableNeighbours(nearest, &a, &b), 1);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->faceId + b->faceId, 3u) << "the top and the bottom";
  EXPECT_EQ(GetTangentNeighbours(FaceWithId(1), &a, &b), 0);
}

TEST_F(FacePick, ABendsTangentNeighboursLieOnItsTwoSides) {
  OperationRecord* op = AddBrake(&brake, {2, -0.5, 0.06}, {2, 2.5, 0.06});
  ASSERT_EQ(Bend(&brake, op, LineOutline(2, -0.5, 2.5, 0.06)), 0);
  ModelFace* bend = nullptr;
  for (ModelFace* f = FindFaceOfOperation(op->operationId, nullptr); f; f = FindFaceOfOperation(op->operationId, f))
    if (f->offset > 0) bend = f;
  ASSERT_NE(bend, nullptr);
  ModelFace *a = nullptr, *b = nullptr;
  ASSERT_EQ(GetTangentNeighbours(bend, &a, &b), 1);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->faceId, 1u);
  EXPECT_EQ(b->faceId, 1u);
  EXPECT_NE(a->xform != nullptr, b->xform != nullptr) << "one stays, the other is the flange";
}

TEST_F(FacePick, SilhouettePointsOfAnEdge) {
  const double tol = 1e-5;
  // A straight edge along the view direction, seen end on.
  Vec3 s = {0, 0, 0}, e = {0, 0, 1}, p = {5e-6, 0, 0.5}, d = {0, 0, 1};
  Curve3D* line = LineCurve(&s, &e);
  CurvePosition pos;
  EXPECT_EQ(NextSilhouetteHit(line, &p, &d, tol, &pos), -2);
  // Its end on the line through p: found at once, the walk over.
  Vec3 q = {0, 0, 7};
  EXPECT_EQ(NextSilhouetteHit(line, &q, &d, tol, &pos), 1);
  EXPECT_DOUBLE_EQ(pos.t, line->start.t);
  CurveFree(line);
  // A spline circle from 180.2 degrees round, crossed by the x axis at 0 and (near its end) at 180.
  std::vector<Vec3> pts;
  for (int k = 0; k <= 72; ++k) {
    const double a = (180.2 + 5 * k) * kPi / 180;
    pts.push_back({std::cos(a), std::sin(a), 0});
  }
  const double a0 = 180.2 * kPi / 180;
  Vec3 t0 = {-std::sin(a0), std::cos(a0), 0};
  Curve3D* circle = SplineCurveThrough(pts.data(), static_cast<int>(pts.size()), kSplineChordLength, &t0, 2, &t0, 2);
  ASSERT_NE(circle, nullptr);
  Vec3 from = {3, 0, 0}, along = {-1, 0, 0};
  EXPECT_EQ(NextSilhouetteHit(circle, &from, &along, tol, &pos), 2);
  Vec3 hit;
  CurvePointAt(circle, &pos, &hit);
  EXPECT_NEAR(hit.x, 1, 1e-4);
  EXPECT_EQ(NextSilhouetteHit(circle, &from, &along, tol, &pos), 1);
  CurvePointAt(circle, &pos, &hit);
  EXPECT_NEAR(hit.x, -1, 1e-4);
  EXPECT_LT(gPick.lastStep.t, 0) << "the walk is over";
  CurveFree(circle);
}

}  // namespace
