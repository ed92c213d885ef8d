// Fixture of the brake tests: the model fixture's blank with brake operations made as the rebuild
// makes them (endpoints from the placement, attached to the nearest edges), outlines built directly.
#pragma once
#include <cmath>

#include "model/brake.h"
#include "model/model_view_links.h"
#include "model/punch.h"
#include "model/tool_outline.h"
#include "model_fixture.h"

// The box checks' 90-degree bend along x = 2 of the 4 x 2 x 0.06 blank, by hand: radius r = 0.05
// (size 1000 halved), K = 0.4, allowance A = (K T + r) pi / 2, the strip from 2 - A/2 to 2 + A/2.
// The part x > 2 + A/2 stays; the flange, as long as the base (2 - A/2), stands up about the axis at
// (2 + A/2, y, T + r). The bend keeps the flat volume: base and flange (2 - A/2) W T each, and the
// bend A W T whose centroid lies rho from the axis, halfway round the quarter (the centroid radius
// of an annular quarter, 4 sin(pi/4) / (3 pi/2) x (R^3 - r^3) / (R^2 - r^2), R = r + T).
struct NinetyDegreeBend {
  static constexpr double T = 0.06, r = 0.05, W = 2;
  const double A = (0.4 * T + r) * kPi / 2;           // 0.1162389
  const double axisX = 2 + A / 2;                     // 2.0581195
  const double flange = 2 - A / 2;                    // 1.9418805
  const double minX = axisX - (r + T);                // 1.9481195: the bend's outer surface
  const double maxZ = T + r + flange;                 // 2.0518805: the flange's top
  const double rho = 4 * std::sin(kPi / 4) / (3 * kPi / 2) * ((r + T) * (r + T) * (r + T) - r * r * r) /
                     ((r + T) * (r + T) - r * r);     // 0.0754015
  Vec3 Centroid() const {
    const double side = flange * W * T, bend = A * W * T, v = 2 * side + bend, toward = rho / std::sqrt(2.0);
    return {(side * (axisX + 4) / 2 + side * (axisX - r - T / 2) + bend * (axisX - toward)) / v, 1,
            (side * T / 2 + side * (T + r + flange / 2) + bend * (T + r - toward)) / v};  // (2.4890950, 1, 0.5409755)
  }
};

class BrakeTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    MakeBlank();
    gModelViewLinks = {};
    gUnfolded = 0;
  }
  void TearDown() override {
    gModelViewLinks = {};
    ModelTest::TearDown();
  }

  static int gUnfolded;
  static int ReadUnfolded() { return gUnfolded; }
  void SetUnfolded(int on) {
    gUnfolded = on;
    gModelViewLinks.unfolded = ReadUnfolded;
  }

  // A closed four-sided outline: its first side crosses the bend line, its second runs along it.
  static Curve3D* Outline(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
    Curve3D* c = ChainCurveStart(&p0);
    for (Vec3* p : {&p1, &p2, &p3}) c = ChainCurveAddPoint(c, p);
    return ChainCurveClose(c);
  }
  // The brake tool outline of width `width` across a bend line from (x, y0) to (x, y1) at height z.
  static Curve3D* LineOutline(double x, double y0, double y1, double z, double width = 0.1) {
    return Outline({x - width / 2, y0, z}, {x + width / 2, y0, z}, {x + width / 2, y1, z}, {x - width / 2, y1, z});
  }
  // The same with the bend line along x, from (x0, y) to (x1, y); the flange lies at larger y.
  static Curve3D* LineOutlineAlongX(double y, double x0, double x1, double z, double width = 0.1) {
    return Outline({x0, y + width / 2, z}, {x0, y - width / 2, z}, {x1, y - width / 2, z}, {x1, y + width / 2, z});
  }

  OperationRecord* AddBrake(ToolRecord* tool, Vec3 start, Vec3 end, double degrees = 90, Vec3 direction = {0, 0, -1}) {
    auto* p = static_cast<PlacementRecord*>(AllocMemory(sizeof(PlacementRecord)));
    std::memset(p, 0, sizeof *p);
    p->operationId = TakeOperationId();
    p->startPos = start;
    p->endPos = end;
    VecScale(&direction, degrees / 90, &p->direction);
    p->patternKind = 1;
    p->patternWord = PackPatternWord(0, 1, 0, 1);
    p->start.resolved = p->end.resolved = 7;
    OperationRecord* op = CreateOperation(p, MachineBrake, tool, nullptr, kBrakeExtraSize);
    op->flags |= OpResolved;
    UpdateOperationEndpoints(op, nullptr);
    AttachOperationEndpoints(op, nullptr, 0);
    return op;
  }
  int Bend(ToolRecord* tool, OperationRecord* op, Curve3D* outline, double degrees = 90, std::uint32_t k = 4000,
           List* ids = nullptr, SheetFacePair* pairOut = nullptr) {
    SheetFacePair pair = {};
    const int r = PerformBrakeOperation(tool, outline, op, degrees * kPi / 180, k, pairOut ? pairOut : &pair, ids);
    CurveFree(outline);
    UpdateMassProperties();
    return r;
  }
  // The plain 90-degree bend of the box checks: along y through x = 2, bending the x < 2 side up.
  int BendAtTwo(double degrees = 90, Vec3 direction = {0, 0, -1}, std::uint32_t k = 4000) {
    const double z = direction.z < 0 ? 0.06 : 0;
    OperationRecord* op = AddBrake(&brake, {2, -0.5, z}, {2, 2.5, z}, degrees, direction);
    return Bend(&brake, op, LineOutline(2, -0.5, 2.5, z), degrees, k);
  }
  // The model fixture's invariants; a bend piece's record is its annular sector's and cannot be
  // measured again from its edges, which lie on the cylinder: its volume is checked as the total's part.
  static ::testing::AssertionResult Consistent() {
    std::vector<std::pair<ModelFace*, FaceMassProps*>> bent;
    for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
      auto* f = static_cast<ModelFace*>(n->data);
      if (f->mass && f->kind == kSurfaceCylinder) {
        bent.push_back({f, f->mass});
        f->mass = nullptr;
      }
    }
    ::testing::AssertionResult r = ModelConsistent();
    for (auto& b : bent) b.first->mass = b.second;
    return r;
  }
  void ExpectMass(double volume, Vec3 centroid, double tol = 1e-7) {
    EXPECT_NEAR(GetPartVolume(), volume, tol);
    EXPECT_NEAR(GetCentroidX(), centroid.x, tol);
    EXPECT_NEAR(GetCentroidY(), centroid.y, tol);
    EXPECT_NEAR(GetCentroidZ(), centroid.z, tol);
  }
  void ExpectModelBox(Vec3 min, Vec3 max, double tol = 1e-7) {
    ASSERT_NE(gModel.box, nullptr);
    EXPECT_TRUE(Near(gModel.box->min, min, tol));
    EXPECT_TRUE(Near(gModel.box->max, max, tol));
  }

  // A punch at (x, y) from the top; on a folded face its endpoints are carried onto the face first,
  // as placing it there does.
  int Punch(ToolRecord* tool, double x, double y, const ModelFace* onFace = nullptr) {
    const Vec3 at = {x, y, 0.06};
    OperationRecord* op = AddOperation(tool, at);
    if (onFace) {
      UpdateOperationEndpoints(op, const_cast<ModelFace*>(onFace));
      AttachOperationEndpoints(op, nullptr, 0);
    }
    Curve3D* outline = BuildToolOutline(tool, nullptr, &at, nullptr);
    SheetFacePair pair = {};
    int changed = 0;
    const int r = PunchThrough(outline, op, &tool->direction, &pair, &changed, nullptr);
    CurveFree(outline);
    UpdateMassProperties();
    return r;
  }
  static double DistanceToLine(const Vec3& p, const Vec3& a, const Vec3& dir) {
    Vec3 d, c;
    VecSub(&p, &a, &d);
    VecCross(&d, &dir, &c);
    return VecLength(&c);
  }
  static ModelFace* CylinderWithRadius(double r) {
    for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
      auto* f = static_cast<ModelFace*>(n->data);
      if (f->active && f->kind == kSurfaceCylinder && std::fabs(std::fabs(f->offset) - r) < 1e-9) return f;
    }
    return nullptr;
  }

  const NinetyDegreeBend bend90;
  ToolRecord brake = MakeTool(20400, 1, {1000, 10000}, MachineBrake);
  ToolRecord small = MakeTool(20300, 0, {800});   // a round hole of 0.08: inside the strip
  ToolRecord big = MakeTool(20300, 0, {5000});    // 0.5: across both strip lines
  ToolRecord corner = MakeTool(20308, 4, {2500, 5000});  // rounds the corner it is placed on, radius 0.25
};

inline int BrakeTest::gUnfolded = 0;
