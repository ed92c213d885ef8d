// Reading single crossings of an outline with a sheet face's edge, contacts at curve ends, crossings
// that meet at one point of an edge, and the edge maker's stretches and joints, on the 4 x 2 blank.
#include "model/cut_crossings.h"
#include "model_fixture.h"

namespace {

class CutRecords : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    MakeBlank();
    top = FaceWithId(1);
    side = FaceWithId(5);  // y = 0, outward normal (0, -1, 0)
    for (ListNode* n = ListHead(top->outer); n; n = n->next) {
      auto* e = static_cast<ModelEdge*>(n->data);
      if (e->faceA == side || e->faceB == side) edge = e;
    }
    ASSERT_NE(edge, nullptr);
  }
  void TearDown() override {
    for (Curve3D* c : curves) CurveFree(c);
    ModelTest::TearDown();
  }
  Curve3D* Line(Vec3 a, Vec3 b) {
    curves.push_back(LineCurve(&a, &b));
    return curves.back();
  }
  // The parameter of the point of the blank's edge at this x.
  double EdgeParamAt(double x) {
    Vec3 a, b;
    CurveStartPoint(edge->curve, &a);
    CurveEndPoint(edge->curve, &b);
    return (x - a.x) / (b.x - a.x);
  }
  CurveHit Hit(double tPiece, double tEdge, int kind) {
    CurveHit h = {};
    h.posA = {tPiece, 1};
    h.posB = {tEdge, 1};
    h.kind = kind;
    return h;
  }
  ModelFace* top = nullptr;
  ModelFace* side = nullptr;
  ModelEdge* edge = nullptr;
  std::vector<Curve3D*> curves;
  const Vec3 up = {0, 0, 1};  // outlines run counterclockwise seen from above: z x tangent points inside
};

TEST_F(CutRecords, AProperCrossingKeepsWhatLiesInsideTheFaceAndOutsideTheOutline) {
  struct Case {
    const char* what;
    Vec3 from, to;
    int outlineKeeps;
  };
  const Case cases[] = {
      {"leaving the face across y = 0", {1, 0.5, 0.06}, {1, -0.5, 0.06}, 1},
      {"entering the face across y = 0", {1, -0.5, 0.06}, {1, 0.5, 0.06}, 0},
  };
  Vec3 te;
  CurveStartTangent(edge->curve, &te);
  for (const Case& c : cases) {
    const Curve3D* piece = Line(c.from, c.to);
    const CurveHit h = Hit(0.5, EdgeParamAt(1), kHitCrossing);
    CutCrossing out = {};
    gCutCrossing.pending = 0;
    const int result = ClassifyCutCrossing(&h, nullptr, piece, piece, edge, side, &up, &out);
    EXPECT_EQ(result, 0) << c.what;
    EXPECT_EQ(out.error, 0) << c.what;
    EXPECT_EQ(out.outlineKeeps, c.outlineKeeps) << c.what;
    // The outline's inside lies to the left of its direction; the edge keeps the stretch before the
    // crossing when that stretch lies outside the outline.
    const double insideX = c.to.y < c.from.y ? 1 : -1;  // left of -y is +x, left of +y is -x
    EXPECT_EQ(out.edgeKeeps, (te.x > 0) == (insideX > 0) ? 1 : 0) << c.what;
  }
}

TEST_F(CutRecords, RunningAlongAnEdgeIsRefusedOnlyFromTheMaterialSide) {
  struct Case {
    const char* what;
    Vec3 from, to;
    int kind;  // as the intersection reported it
    int error;
    int readAs;
  };
  const Case cases[] = {
      {"inside on the left: the material", {1, 0, 0.06}, {2, 0, 0.06}, kHitOverlapEnd, 10003, kHitOverlapEnd},
      {"inside on the right: off the part", {2, 0, 0.06}, {1, 0, 0.06}, kHitOverlapEnd, 0, kHitOverlapEnd},
      {"a crossing reported along the edge, off the part", {2, 0, 0.06}, {1, 0, 0.06}, kHitCrossing, 0, kHitOverlapEnd},
  };
  for (const Case& c : cases) {
    const Curve3D* piece = Line(c.from, c.to);
    const CurveHit first = Hit(0, EdgeParamAt(c.from.x), c.kind);
    const CurveHit second = Hit(1, EdgeParamAt(c.to.x), c.kind);
    CutCrossing out = {};
    gCutCrossing.pending = 0;
    ClassifyCutCrossing(&first, &second, piece, piece, edge, side, &up, &out);
    EXPECT_EQ(out.error, c.error) << c.what;
    EXPECT_EQ(out.kind, c.readAs) << c.what;
  }
}

TEST_F(CutRecords, ATouchingArcKeepsTheEdgeAndDropsItsOwnStretch) {
  // A circle of radius 0.5 below the blank touches y = 0 at (2, 0) from outside.
  Vec3 centre = {2, -0.5, 0.06}, n = up;
  Curve3D* circle = CircleCurve(&centre, 0.5, &n);
  curves.push_back(circle);
  Vec3 s;
  CurveStartPoint(circle, &s);
  // Where the circle's parameter reaches (2, 0): scan for the nearest point.
  double best = 1e9, tTouch = 0;
  for (int k = 0; k <= 4000; ++k) {
    const double t = circle->start.t + (circle->end.t - circle->start.t) * k / 4000;
    const CurvePosition p = {t, t > 1 ? 1 : 0};
    Vec3 q;
    CurvePointAt(circle, &p, &q);
    const double d = std::hypot(q.x - 2, q.y);
    if (d < best) {
      best = d;
      tTouch = t;
    }
  }
  CurveHit h = Hit(tTouch, EdgeParamAt(2), kHitTangent);
  h.posA.span = tTouch > 1 ? 1 : 0;
  CutCrossing out = {};
  gCutCrossing.pending = 0;
  EXPECT_EQ(ClassifyCutCrossing(&h, nullptr, circle, circle, edge, side, &up, &out), 0);
  EXPECT_EQ(out.error, 0);
  EXPECT_EQ(out.outlineKeeps, 0);
  EXPECT_EQ(out.edgeKeeps, 1);
}

TEST_F(CutRecords, ContactsAtTheEndsOfBothCurves) {
  const Curve3D* piece = Line({0, 0.5, 0.06}, {0, -0.5, 0.06});
  struct Case {
    const char* what;
    std::vector<CurveHit> hits;
    bool closedPiece;
    int result;
    std::vector<int> kinds;
  };
  const Case cases[] = {
      {"three hits, one at both ends", {Hit(0.2, 0.3, 1), Hit(0.5, 0.5, 1), Hit(1, 0, 1)}, false, 1, {1, 1, 2}},
      {"three hits, none at both ends", {Hit(0.2, 0.3, 1), Hit(0.5, 0.5, 1), Hit(1, 0.7, 1)}, false, 1, {1, 1, 1}},
      {"two hits at both ends", {Hit(0, 0, 1), Hit(1, 1, 1)}, false, 1, {1, 1}},
      {"four contacts of a closed piece", {Hit(0, 0.1, -2), Hit(0.5, 0.3, -2), Hit(1, 0.5, -2), Hit(1.5, 0.7, -2)}, true, 0, {-2, -2, -2, -2}},
      {"four hits of a closed piece, one crossing", {Hit(0, 0.1, -2), Hit(0.5, 0.3, 1), Hit(1, 0.5, -2), Hit(1.5, 0.7, -2)}, true, 1, {-2, 1, -2, -2}},
  };
  Vec3 centre = {0, 0, 0.06}, n = up;
  Curve3D* circle = CircleCurve(&centre, 0.5, &n);
  curves.push_back(circle);
  for (const Case& c : cases) {
    std::vector<CurveHit> hits = c.hits;
    std::vector<CurveHit*> list;
    for (CurveHit& h : hits) list.push_back(&h);
    EXPECT_EQ(MarkCutHitsAtEnds(list, c.closedPiece ? circle : piece, edge->curve), c.result) << c.what;
    for (std::size_t k = 0; k < hits.size(); ++k) EXPECT_EQ(hits[k].kind, c.kinds[k]) << c.what << " hit " << k;
  }
}

TEST_F(CutRecords, CrossingsMeetingAtOnePointOfAnEdge) {
  auto R = [](int piece, double t, std::uint32_t flags) { return CutRecord{0, piece, flags, {t, 1}, nullptr, 0}; };
  struct Case {
    const char* what;
    std::vector<CutRecord> records;
    int coincide;
  };
  const Case cases[] = {
      {"two pieces at one point inside the edge", {R(0, 0.5, 0), R(1, 0.5, 0)}, 1},
      {"found beyond the first crossing too", {R(0, 0.2, 0), R(2, 0.6, 0), R(1, 0.6, 0)}, 1},
      {"at the edge's start", {R(0, 0, 0), R(1, 0, 0)}, 0},
      {"at the edge's end", {R(0, 1, 0), R(1, 1, 0)}, 0},
      {"one of them touching", {R(0, 0.5, kCutTouching), R(1, 0.5, 0)}, 0},
      {"apart along the edge", {R(0, 0.4, 0), R(1, 0.6, 0)}, 0},
      {"one piece twice at the start, both read as ends", {R(0, 0, kCutClassified), R(0, 0, kCutClassified)}, 1},
      {"the first piece twice at the end", {R(0, 1, kCutClassified), R(0, 1, kCutClassified)}, 0},
      {"a later piece twice at the end", {R(1, 1, kCutClassified), R(1, 1, kCutClassified)}, 1},
      {"one piece twice, one not read as an end", {R(0, 0, kCutClassified), R(0, 0, 0)}, 0},
  };
  for (const Case& c : cases) {
    std::vector<CutRecord> records = c.records;
    EXPECT_EQ(CutHitsCoincide(records, edge->curve), c.coincide) << c.what;
  }
  // A hole's full circle has no ends where two pieces could meet it as a corner.
  Vec3 centre = {2, 1, 0.06}, n = up;
  Curve3D* circle = CircleCurve(&centre, 0.5, &n);
  curves.push_back(circle);
  std::vector<CutRecord> records = {R(0, 0.5, 0), R(1, 0.5, 0)};
  EXPECT_EQ(CutHitsCoincide(records, circle), 0);
}

// The edge maker on a template edge of the top face: a new wall W stands for face B.
TEST_F(CutRecords, TheEdgeMakerMakesTheStretchAndItsJoint) {
  const Vec3 p0 = {1, 1, 0.06}, p1 = {2, 1, 0.06}, p2 = {1, 1, 0};
  ModelFace* wall = NewFace(&p1, &p0, &p2, kSurfacePlane, 0, 20000);
  ASSERT_NE(wall, nullptr);
  const Vec3 t = {0, 0, -0.06};
  Curve3D* piece = Line({1, 1, 0.06}, {2, 1, 0.06});
  const CutEnd mid = {0.5, {1.5, 1, 0.06}}, end = {1, {2, 1, 0.06}};
  struct Case {
    const char* what;
    int state;
    bool thickness;
    bool beyondIsWall;
    const CutEnd* from;
    const CutEnd* to;
    int made;          // the stretch became an edge
    bool joint;        // a joint along the thickness was made
    Vec3 jointAt;
    bool beyondFirst;  // the joint's face A is the face beyond (else the wall)
  };
  const Case cases[] = {
      {"kept, against the thickness", 1, true, false, nullptr, &mid, 1, true, {1.5, 1, 0.06}, true},
      {"kept, on the far face", 1, false, false, nullptr, &mid, 1, false, {}, false},
      {"kept, the face beyond is the wall", 1, true, true, nullptr, &mid, 1, false, {}, false},
      {"dropped up to a crossing", 0, true, false, nullptr, &mid, 0, true, {1.5, 1, 0.06}, false},
      {"dropped up to the piece's own end", 0, true, false, &mid, &end, 0, false, {}, false},
      {"a crossing at the piece's start alone", 0, true, false, &mid, &mid, 0, true, {1.5, 1, 0.06}, false},
  };
  for (const Case& c : cases) {
    ModelEdge T = {};
    T.loopKind = 1;
    T.flags = 1;
    T.curve = piece;
    T.faceA = top;
    T.faceB = c.beyondIsWall ? wall : side;
    const int edgesBefore = CountLiveEdges();
    ListNode* last = ListTail(gModel.edges);
    int state = c.state;
    ModelEdge* made = nullptr;
    EXPECT_EQ(MakeCutEdge(&T, wall, 0, c.from, c.to, c.thickness ? &t : nullptr, &state, &made, nullptr), c.made) << c.what;
    EXPECT_EQ(state, !c.state) << c.what << ": the state turns over";
    EXPECT_EQ(CountLiveEdges(), edgesBefore + c.made + (c.joint ? 1 : 0)) << c.what;
    if (c.made) {
      ASSERT_NE(made, nullptr) << c.what;
      EXPECT_EQ(made->faceA, top) << c.what;
      EXPECT_EQ(made->faceB, wall) << c.what;
      EXPECT_EQ(made->loopKind, 1u) << c.what;
      Vec3 a, b;
      CurveStartPoint(made->curve, &a);
      CurveEndPoint(made->curve, &b);
      EXPECT_TRUE(Near(a, {1, 1, 0.06})) << c.what;
      EXPECT_TRUE(Near(b, {1.5, 1, 0.06})) << c.what;
    }
    if (c.joint) {
      auto* j = static_cast<ModelEdge*>(ListTail(gModel.edges)->data);
      ASSERT_NE(ListTail(gModel.edges), last) << c.what;
      Vec3 a, b;
      CurveStartPoint(j->curve, &a);
      CurveEndPoint(j->curve, &b);
      EXPECT_TRUE(Near(a, c.jointAt)) << c.what;
      EXPECT_TRUE(Near(b, {c.jointAt.x, c.jointAt.y, 0})) << c.what << ": along the thickness";
      EXPECT_EQ(j->faceA, c.beyondFirst ? side : wall) << c.what;
      EXPECT_EQ(j->faceB, c.beyondFirst ? wall : side) << c.what;
    }
    for (ListNode* k = last ? last->next : ListHead(gModel.edges); k; k = k->next) KillEdge(static_cast<ModelEdge*>(k->data));
    PurgeDeadEdges();
  }
}

TEST_F(CutRecords, ADroppedStretchOfAnEdgeGoesIntoTheMassChain) {
  BeginEdgeChain(top);
  int state = 0;
  CutEnd from = {EdgeParamAt(1), {1, 0, 0.06}}, to = {EdgeParamAt(2), {2, 0, 0.06}};
  if (from.t > to.t) std::swap(from, to);  // stretches run along the edge's own parameter
  EXPECT_EQ(MakeCutEdge(edge, nullptr, -1, &from, &to, nullptr, &state, nullptr, top), 0);
  EXPECT_EQ(ListCount(gEdgeChain.chain), 1);
  // The top face sees its outer boundary clockwise about its normal: along y = 0 that runs towards
  // -x, and the removed stretch enters the chain the other way round.
  auto* c = static_cast<Curve3D*>(ListFirstData(gEdgeChain.chain));
  Vec3 a, b;
  CurveStartPoint(c, &a);
  CurveEndPoint(c, &b);
  EXPECT_LT(a.x, b.x);
  EXPECT_NEAR(std::fabs(b.x - a.x), 1, 1e-12);
  FreeEdgeChain();
  // A kept stretch of an edge keeps the edge's faces, loop kind and sense.
  state = 1;
  ModelEdge* kept = nullptr;
  EXPECT_EQ(MakeCutEdge(edge, nullptr, -1, &from, &to, nullptr, &state, &kept, top), 1);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->faceA, edge->faceA);
  EXPECT_EQ(kept->faceB, edge->faceB);
  EXPECT_EQ(kept->flags, edge->flags);
  EXPECT_EQ(kept->loopKind, edge->loopKind);
}

}  // namespace
