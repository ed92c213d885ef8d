// Face loops: the direction an edge is seen in, tracing and joining, splitting a face by its loops (with
// the scrap rule), open holes, tangency, splitting an edge curve and closing a face across another.
#include "model/face_boundary.h"
#include "model_fixture.h"

namespace {

using Loops = ModelTest;

// A free-standing plane face at z = 0 with normal +z, and a second face to close edges against.
struct TwoFaces {
  // The face under test. In MakeFaces its first two edge vectors run along +x and +y, so the cross
  // product gives the +z normal that Rectangle's clockwise order relies on.
  ModelFace* face;
  // The plane y = 0, with normal z x x = +y. An edge needs a face on both sides, and this one
  // fills the second place so that the tests can look at the first alone.
  ModelFace* other;
};
TwoFaces MakeFaces(std::uint16_t flags = 0) {
  const Vec3 p0 = {1, 0, 0}, p1 = {0, 0, 0}, p2 = {0, 1, 0};  // (p0 - p1) x (p2 - p1) = +z
  ModelFace* f = NewFace(&p0, &p1, &p2, kSurfacePlane, flags, 0);
  const Vec3 q0 = {0, 0, 1}, q1 = {0, 0, 0}, q2 = {1, 0, 0};
  ModelFace* g = NewFace(&q0, &q1, &q2, kSurfacePlane, 0, 0);
  return {f, g};
}

// Edges of a rectangle as the face sees them, clockwise about +z, in the given list kind.
void Rectangle(ModelFace* f, ModelFace* g, double x0, double y0, double x1, double y1, std::uint32_t kind = 0) {
  // The corners run (x0, y0), (x0, y1), (x1, y1), (x1, y0), and the modulo closes the last side
  // back to the first. With flags 1 and f as face A, f sees each curve the way it was drawn, so
  // the drawing order is also the loop order.
  const Vec3 p[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
  for (int i = 0; i < 4; ++i) ASSERT_NE(NewEdge(kind, 1, LineCurve(&p[i], &p[(i + 1) % 4]), f, g), nullptr);
}

TEST_F(Loops, EdgeDirectionByFaceAndFlags) {
  ASSERT_TRUE(CreateModelLists());
  TwoFaces t = MakeFaces();
  const Vec3 a = {0, 0, 0}, b = {1, 0, 0};
  struct Case {
    std::uint32_t flags;
    bool fromB;
    Vec3 start;
  };
  // Face A sees a curve forwards when the flags are 1 and backwards when they are 0, and face B
  // sees the opposite. For the line a to b, flags 1 seen from B therefore starts at b, and flags 0
  // seen from B starts at a again.
  const Case cases[] = {{1, false, a}, {1, true, b}, {0, false, b}, {0, true, a}};
  for (const Case& c : cases) {
    ModelEdge* e = NewEdge(0, c.flags, LineCurve(&a, &b), t.face, t.other);
    Vec3 s, end;
    ASSERT_TRUE(EdgeEndsForFace(e, c.fromB ? t.other : t.face, &s, &end));
    EXPECT_TRUE(Near(s, c.start)) << "flags " << c.flags << (c.fromB ? " from B" : " from A");
    KillEdge(e);
  }
  PurgeDeadEdges();
}

TEST_F(Loops, TwoSeparateRectanglesSplitIntoTwoFacesWithOneId) {
  ASSERT_TRUE(CreateModelLists());
  TwoFaces t = MakeFaces();
  Rectangle(t.face, t.other, 0, 0, 1, 1);
  Rectangle(t.face, t.other, 2, 0, 3, 1);
  List* made = ListNew();
  // The original face keeps one loop and each further loop becomes a new face reported in the
  // list, so two rectangles give a count of 1 and not 2. The new piece shares the face id, so an
  // id alone does not identify a single face.
  ASSERT_TRUE(SplitFaceIntoLoops(t.face, nullptr, 0, nullptr, 0, 0, made));
  ASSERT_EQ(ListCount(made), 1);
  auto* piece = static_cast<ModelFace*>(ListFirstData(made));
  EXPECT_EQ(piece->faceId, t.face->faceId);
  EXPECT_EQ(ListCount(t.face->outer), 4);
  EXPECT_EQ(ListCount(piece->outer), 4);
  EXPECT_TRUE(LoopsClose(t.face, t.face->outer, "face"));
  EXPECT_TRUE(LoopsClose(piece, piece->outer, "piece"));
  for (ListNode* n = ListHead(piece->outer); n; n = n->next)
    EXPECT_EQ(static_cast<ModelEdge*>(n->data)->faceA, piece);
  // The boxes follow the loops.
  ASSERT_NE(piece->box, nullptr);
  // Either rectangle may stay with the original face, hence the absolute difference: the left
  // edges are at x = 0 and x = 2 whichever way round they went.
  EXPECT_NEAR(std::fabs(piece->box->min.x - t.face->box->min.x), 2, 1e-12);
  ListFree(made);
}

TEST_F(Loops, AHoleLoopThatDoesNotCloseIsDropped) {
  ASSERT_TRUE(CreateModelLists());
  TwoFaces t = MakeFaces();
  Rectangle(t.face, t.other, 0, 0, 4, 4);
  // Loop kind 1 puts these edges in the inner list. The three of them run (1, 1) to (2, 1) to (2,
  // 2) to (1, 2), which leaves the side back to (1, 1) open.
  const Vec3 h[4] = {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}};
  ModelEdge* e0 = NewEdge(1, 1, LineCurve(&h[0], &h[1]), t.face, t.other);
  ModelEdge* e1 = NewEdge(1, 1, LineCurve(&h[1], &h[2]), t.face, t.other);
  ModelEdge* e2 = NewEdge(1, 1, LineCurve(&h[2], &h[3]), t.face, t.other);  // the fourth is missing
  ASSERT_TRUE(SplitFaceIntoLoops(t.face, nullptr, 0, nullptr, 0, 0, nullptr));
  EXPECT_EQ(ListCount(t.face->inner), 0);
  // A killed edge loses its curve but its record can still be read until the dead edges are
  // purged, so the null curve shows that all three went. The closed outer loop must come through
  // untouched.
  EXPECT_EQ(e0->curve, nullptr);
  EXPECT_EQ(e1->curve, nullptr);
  EXPECT_EQ(e2->curve, nullptr);
  EXPECT_EQ(ListCount(t.face->outer), 4);
}

TEST_F(Loops, CollinearEdgesAndHalfArcsOfTheSameFacesJoin) {
  ASSERT_TRUE(CreateModelLists());
  TwoFaces t = MakeFaces();
  // A square whose bottom side is made of two collinear pieces.
  const Vec3 p[5] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0.4, 0, 0}};
  NewEdge(0, 1, LineCurve(&p[0], &p[1]), t.face, t.other);
  NewEdge(0, 1, LineCurve(&p[1], &p[2]), t.face, t.other);
  NewEdge(0, 1, LineCurve(&p[2], &p[3]), t.face, t.other);
  NewEdge(0, 1, LineCurve(&p[3], &p[4]), t.face, t.other);
  NewEdge(0, 1, LineCurve(&p[4], &p[0]), t.face, t.other);
  int closed = 0;
  // The trace returns the edges it could not place in the loop, so null means that all were used.
  // The pieces (1, 0) to (0.4, 0) and (0.4, 0) to (0, 0) lie on one line between the same two
  // faces and become one edge, which takes five edges down to four.
  List* rest = TraceFaceLoop(t.face, t.face->outer, 0, &closed);
  EXPECT_EQ(rest, nullptr);
  EXPECT_TRUE(closed);
  EXPECT_EQ(ListCount(t.face->outer), 4);
  EXPECT_TRUE(LoopsClose(t.face, t.face->outer, "joined square"));
  // The edge absorbed by the join stays in the model's list as a dead record, so the purge has to
  // come before the count.
  PurgeDeadEdges();
  EXPECT_EQ(ListCount(gModel.edges), 4);

  // Two half circles about (5, 0) become one full circle that closes the loop alone.
  TwoFaces u = MakeFaces();
  const Vec3 c = {5, 0, 0}, a = {6, 0, 0}, b = {4, 0, 0};
  (void)c;
  // The vector's length is the tangent of a quarter of the sweep: length 1 gives 4 x pi / 4 = pi.
  // The two vectors point opposite ways so that the arcs cover different halves of the circle.
  const Vec3 up = {0, 1, 0}, down = {0, -1, 0};  // tan(pi / 4): half circles
  ASSERT_NE(NewEdge(0, 1, ArcCurveFromBulge(&a, &b, &up), u.face, u.other), nullptr);
  ASSERT_NE(NewEdge(0, 1, ArcCurveFromBulge(&b, &a, &down), u.face, u.other), nullptr);
  ASSERT_EQ(ListCount(u.face->outer), 2);
  rest = TraceFaceLoop(u.face, u.face->outer, 0, &closed);
  EXPECT_EQ(rest, nullptr);
  EXPECT_TRUE(closed);
  ASSERT_EQ(ListCount(u.face->outer), 1);
  auto* whole = static_cast<ModelEdge*>(ListFirstData(u.face->outer));
  EXPECT_TRUE(CurveIsClosed(whole->curve));
  double sweep = 0;
  ASSERT_TRUE(CurveArcSweep(whole->curve, &sweep));
  EXPECT_NEAR(sweep, 2 * kPi, 1e-12);
}

TEST_F(Loops, SurfacesMeetSmoothlyByTheirGeometry) {
  ASSERT_TRUE(CreateModelLists());
  SetTolerance(1e-6);
  const Vec3 zero = {0, 0, 0};
  auto plane = [](Vec3 n, double d) {
    ModelFace f = {};
    f.kind = kSurfacePlane;
    f.normal = n;
    f.offset = d;
    return f;
  };
  auto cylinder = [](Vec3 p, Vec3 axis, double r) {
    ModelFace f = {};
    f.kind = kSurfaceCylinder;
    f.axisPoint = p;
    f.normal = axis;
    f.offset = r;
    return f;
  };
  (void)zero;
  // The top is the plane z = 0.5. The flipped one has both normal and offset negated, which
  // describes the same plane facing the other way, so tangency must not depend on the normal's
  // sign.
  const ModelFace top = plane({0, 0, 1}, 0.5), side = plane({1, 0, 0}, 0), flipped = plane({0, 0, -1}, -0.5);
  // The first axis runs along y at a distance of 0.5 from the top plane, exactly its radius, so
  // the two touch. The tilted one has its axis along the plane's normal and crosses the plane at a
  // right angle.
  const ModelFace cyl = cylinder({0, 0, 0}, {0, 1, 0}, 0.5), tilted = cylinder({0, 0, 0}, {0, 0, 1}, 0.5);
  // Parallel cylinders touch when the distance between their axes equals the difference or the sum
  // of the radii. Against the radius 0.5 at the origin, the inner one lies at 0.25 = 0.5 - 0.25
  // and the outer one at 1 = 0.5 + 0.5. The one apart lies at 2, beyond the sum.
  const ModelFace inner = cylinder({0, 0, 0.25}, {0, 1, 0}, 0.25), outer = cylinder({0, 0, 1}, {0, 1, 0}, 0.5);
  const ModelFace apart = cylinder({0, 0, 2}, {0, 1, 0}, 0.5);
  struct Case {
    const char* what;
    const ModelFace *a, *b;
    int tangent;
  };
  const Case cases[] = {
      {"parallel planes", &top, &flipped, 1},   {"crossing planes", &top, &side, 0},
      {"plane at r from the axis", &top, &cyl, 1}, {"the same, other order", &cyl, &top, 1},
      {"axis across the plane", &top, &tilted, 0}, {"cylinder inside another", &cyl, &inner, 1},
      {"cylinders side by side", &cyl, &outer, 1}, {"cylinders apart", &cyl, &apart, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FacesAreTangent(c.a, c.b), c.tangent) << c.what;
}

TEST_F(Loops, SplittingACurveKeepsBothHalvesInTheAskedOrder) {
  ASSERT_TRUE(CreateModelLists());
  const Vec3 a = {0, 0, 0}, b = {2, 0, 0};
  Curve3D *first = nullptr, *second = nullptr;
  Vec3 at;
  // The split takes over the curve it is given: only the two halves are freed below. On the line
  // from x = 0 to x = 2, t = 0.25 falls at x = 0.5.
  ASSERT_TRUE(SplitEdgeCurveAt(LineCurve(&a, &b), 0.25, 1, &first, &second, &at));
  EXPECT_TRUE(Near(at, {0.5, 0, 0}));
  Vec3 s, e;
  CurveStartPoint(first, &s);
  CurveEndPoint(first, &e);
  EXPECT_TRUE(Near(s, a));
  EXPECT_TRUE(Near(e, at));
  CurveStartPoint(second, &s);
  EXPECT_TRUE(Near(s, at));
  CurveFree(first);
  CurveFree(second);
  ASSERT_TRUE(SplitEdgeCurveAt(LineCurve(&a, &b), 0.25, 0, &first, &second, &at));
  CurveStartPoint(first, &s);
  EXPECT_TRUE(Near(s, at)) << "without order the first is the part after t";
  CurveFree(first);
  CurveFree(second);
  Curve3D* whole = LineCurve(&a, &b);
  // A t before the curve's start cuts nothing: the first half is null and the second is the very
  // curve passed in, so it must be freed only once. The split point may be left out with null.
  ASSERT_TRUE(SplitEdgeCurveAt(whole, -1, 1, &first, &second, nullptr));
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(second, whole);
  CurveFree(whole);
}

TEST_F(Loops, ScrapRuleDropsTheShorterSheetPieceAndKeepsItsMassOut) {
  MakeBlank();
  ModelFace* top = FaceWithId(1);
  // Cut the top face's loop into two rectangles by hand: x 0..1 and x 1.5..4.
  const double T = 0.06;
  // Killing the old loop also takes its edges from the side faces, whose loops stay open for the
  // rest of this test. Only the top face is examined afterwards.
  KillEdgeList(top->outer);
  PurgeDeadEdges();
  const Vec3 q0 = {0, 0, 1}, q1 = {0, 0, 0}, q2 = {1, 0, 0};
  ModelFace* wallLeft = NewFace(&q0, &q1, &q2, kSurfacePlane, 0, 20000);
  ModelFace* wallRight = NewFace(&q0, &q1, &q2, kSurfacePlane, 0, 20000);
  Rectangle(top, wallLeft, 0, 0, 1, 2);
  Rectangle(top, wallRight, 1.5, 0, 4, 2);
  for (ListNode* n = ListHead(top->outer); n; n = n->next) {
    Curve3D* c = static_cast<ModelEdge*>(n->data)->curve;
    // Rectangle draws at z = 0, so the curves are lifted by the sheet's thickness onto the top
    // face. This moves them after the edges were made, which is why the face boxes are recomputed
    // before the split.
    const Vec3 up = {0, 0, T};
    CurveTranslate(c, &up);
  }
  RecomputeFaceBoxes();
  // The record still holds the whole blank; the split leaves the bigger piece's area.
  ASSERT_TRUE(SplitFaceIntoLoops(top, nullptr, 0, nullptr, 1, 0, nullptr));
  PurgeEmptyFaces();
  // The surviving sheet face is looked up again by id, because the piece that is kept need not be
  // the record the test started with.
  ModelFace* kept = nullptr;
  int sheets = 0;
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
    auto* f = static_cast<ModelFace*>(n->data);
    if (f->faceId == 1 && f->active) {
      kept = f;
      ++sheets;
    }
  }
  ASSERT_EQ(sheets, 1);
  ASSERT_NE(kept->mass, nullptr);
  EXPECT_EQ(kept->massOwned, 1u);
  // The blank holds 4 x 2 x T = 8T and the scrap takes away 1 x 2 x T = 2T, which leaves 6T: 5T
  // for the kept piece and 1T for the slot between x = 1 and x = 1.5.
  EXPECT_NEAR(kept->mass->volume, 2.5 * 2 * T + 0.5 * 2 * T, 1e-12)
      << "only the scrap's area left the record (the slot was never cut out here)";
  EXPECT_NEAR(kept->box->min.x, 1.5, 1e-12);
}

TEST_F(Loops, PointsOnAFaceBoundaryCountAsInside) {
  MakeBlank();
  // Preparing stores the flattened boundary as shared state, which is why PointInPreparedFace
  // takes no face. It has to come before the queries, and the matching free after them.
  ASSERT_TRUE(PrepareFaceBoundary2D(FaceWithId(1), 0));
  struct Case {
    Vec3 p;
    int inside;
  };
  const Case cases[] = {{{2, 1, 0.06}, 1},  {{0, 1, 0.06}, 1},  {{4, 2, 0.06}, 1},
                        {{-0.1, 1, 0.06}, 0}, {{5, 1, 0.06}, 0}, {{2, 2.0001, 0.06}, 0}};
  for (const Case& c : cases) EXPECT_EQ(PointInPreparedFace(&c.p), c.inside) << c.p.x << ", " << c.p.y;
  FreeFaceBoundary2D();
  const Vec2 centre = {0, 0};
  Curve2D* circle = CircleCurve2D(&centre, 1);
  // The point (0.8, 0.8) is 1.13 from the centre, outside the circle but inside its bounding
  // square, so a test on the box alone would get it wrong.
  const Vec2 on = {0, 1}, in = {0.5, 0.5}, out = {0.8, 0.8}, far = {3, 0};
  EXPECT_TRUE(PointInRegion2D(circle, &on));
  EXPECT_TRUE(PointInRegion2D(circle, &in));
  EXPECT_FALSE(PointInRegion2D(circle, &out));
  EXPECT_FALSE(PointInRegion2D(circle, &far));
  Curve2DFree(circle);
  // A ray through a vertex of a square counts the vertex once.
  const Vec2 sq[5] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  Curve2D* diamond = ProfileCurveThroughPoints(sq, 5);
  // This point is level with the corners (-1, 0) and (1, 0), so a horizontal ray meets a corner in
  // either direction. Counting that corner once for each side that ends there would give two
  // crossings and put the point outside.
  const Vec2 level = {-0.5, 0};
  EXPECT_TRUE(PointInRegion2D(diamond, &level));
  Curve2DFree(diamond);
}

}  // namespace

namespace {

// A plane wall through p with the given unit normal: the face an open loop is closed against.
ModelFace* Wall(Vec3 p, Vec3 normal) {
  Vec3 u, v, a, b;
  // The axes only place two further points one step from p. Their order matters: swapping a and b
  // in the call below would turn the normal round.
  PlaneAxesFromNormal(&normal, &u, &v);
  VecAdd(&p, &u, &a);
  VecAdd(&p, &v, &b);
  return NewFace(&a, &p, &b, kSurfacePlane, 0, 0);  // (a - p) x (b - p) = u x v = normal
}

// Edges that face f sees in its loop order p0 -> p1, p2 -> p3, ...; f is their face A or face B,
// and each curve runs the way the flags make f see it so.
struct EdgeSense {
  std::uint32_t flags;
  bool faceIsB;
};
using Sides = std::vector<std::pair<Vec3, Vec3>>;
void Runs(ModelFace* f, ModelFace* g, const Sides& sides, EdgeSense sense) {
  for (const auto& s : sides) {
    // This inverts the rule tested in EdgeDirectionByFaceAndFlags: the curve is drawn forwards for
    // flags 1 on side A or flags 0 on side B, and backwards otherwise. The face therefore sees the
    // same loop for all four senses.
    const bool forward = (sense.flags == 1) != sense.faceIsB;
    Curve3D* c = forward ? LineCurve(&s.first, &s.second) : LineCurve(&s.second, &s.first);
    ASSERT_NE(sense.faceIsB ? NewEdge(0, sense.flags, c, g, f) : NewEdge(0, sense.flags, c, f, g), nullptr);
  }
}

ModelEdge* OnlyEdgeOfFaceB(const ModelFace* b) {
  ModelEdge* found = nullptr;
  for (ListNode* n = ListHead(gModel.edges); n; n = n->next) {
    auto* e = static_cast<ModelEdge*>(n->data);
    if (e->curve && e->faceB == b) {
      // Null is returned for a second match as well as for none, so a non-null result means
      // exactly one live edge. The cases without a bridge therefore also check that the wall's
      // list is empty.
      if (found) return nullptr;
      found = e;
    }
  }
  return found;
}

// The square (0, 0) - (2, 2) clockwise about +z: (0,0) -> (0,2) -> (2,2) -> (2,0) -> (0,0).
TEST_F(Loops, AGapInAPlaneLoopIsBridgedAlongTheOtherFace) {
  const Vec3 a = {0, 0, 0}, b = {0, 2, 0}, c = {2, 2, 0}, d = {2, 0, 0};
  struct Case {
    const char* what;
    Sides sides;  // in list order
    Vec3 wallAt, wallNormal;
    bool bridged;
    Vec3 from, to;  // the bridge as the face sees it
    // LoopsClose is run only when this is true. With two separate runs one gap is bridged and the
    // opposite one remains, so those loops stay open.
    bool closes;
  };
  // A bridge appears where both ends of a gap lie on the wall. The U runs d, a, b, c, and the wall
  // x = 2 holds both c and d, so the bridge goes from c to d. In the closed square the side c to d
  // already lies on that wall, and nothing is added.
  const Case cases[] = {
      {"the open end of a U back to its start", {{d, a}, {a, b}, {b, c}}, {2, 0, 0}, {1, 0, 0}, true, c, d, true},
      {"the run's end to the next run's start", {{a, b}, {c, d}}, {0, 2, 0}, {0, 1, 0}, true, b, c, false},
      {"the next run's end to the run's start", {{a, b}, {c, d}}, {0, 0, 0}, {0, -1, 0}, true, d, a, false},
      {"a gap away from the other face", {{d, a}, {a, b}, {b, c}}, {5, 0, 0}, {1, 0, 0}, false, {}, {}, false},
      {"a closed loop touching the other face", {{a, b}, {b, c}, {c, d}, {d, a}}, {2, 0, 0}, {1, 0, 0}, false, {}, {},
       true},
  };
  for (EdgeSense sense : {EdgeSense{1, false}, EdgeSense{0, false}, EdgeSense{1, true}, EdgeSense{0, true}}) {
    for (const Case& k : cases) {
      ASSERT_TRUE(CreateModelLists());
      TwoFaces t = MakeFaces();
      Runs(t.face, t.other, k.sides, sense);
      ModelFace* wall = Wall(k.wallAt, k.wallNormal);
      const int before = ListCount(t.face->outer);
      const Vec3 unused = {0, 0, 1};
      // A plane face needs no curve, since the bridge's ends come from the gap in its own loop.
      // The result is 1 even when there was nothing to bridge, so success has to be judged from
      // the lists.
      EXPECT_EQ(CloseFaceAcross(nullptr, &unused, t.face, wall), 1);
      const std::string what = std::string(k.what) + ", flags " + std::to_string(sense.flags) +
                               (sense.faceIsB ? ", the face is face B" : "");
      ModelEdge* bridge = OnlyEdgeOfFaceB(wall);
      EXPECT_EQ(ListCount(t.face->outer), before + (k.bridged ? 1 : 0)) << what;
      if (k.bridged) {
        ASSERT_NE(bridge, nullptr) << what;
        // The bridge is made with the closed face as A and the wall as B, whichever side the face
        // has on its other edges. Only the way it is seen must fit the loop.
        EXPECT_EQ(bridge->faceA, t.face) << what;
        EXPECT_EQ(bridge->loopKind, 0u) << what;
        EXPECT_EQ(bridge->curve->type, kCurveLine) << what;
        EXPECT_TRUE(ListFind(t.face->outer, bridge)) << what;
        EXPECT_TRUE(ListFind(wall->outer, bridge)) << what;
        Vec3 s, e;
        EdgeEndsForFace(bridge, t.face, &s, &e);
        EXPECT_TRUE(Near(s, k.from)) << what << ": the bridge starts where the run before it ends";
        EXPECT_TRUE(Near(e, k.to)) << what;
        EdgeEndsForFace(bridge, wall, &s, &e);
        EXPECT_TRUE(Near(s, k.to) && Near(e, k.from)) << what << ": the other face sees it the other way";
      } else {
        EXPECT_EQ(bridge, nullptr) << what;
        EXPECT_EQ(ListCount(wall->outer), 0) << what;
      }
      if (k.closes) {
        EXPECT_TRUE(LoopsClose(t.face, t.face->outer, what.c_str()));
      }
      FreeModel();
    }
  }
}

TEST_F(Loops, AFaceOfOneEdgeHandsItToTheOtherFace) {
  for (bool faceIsB : {false, true}) {
    ASSERT_TRUE(CreateModelLists());
    TwoFaces t = MakeFaces();
    ModelFace* wall = Wall({0, 0, -1}, {0, 0, -1});
    const Vec2 centre = {0, 0};
    Curve2D* flat = CircleCurve2D(&centre, 0.5);
    const Vec3 o = {0, 0, 0}, x = {1, 0, 0}, y = {0, 1, 0};
    Curve3D* circle = CurveFrom2D(flat, &o, &x, &y);
    Curve2DFree(flat);
    ModelEdge* e = faceIsB ? NewEdge(0, 1, circle, t.other, t.face) : NewEdge(0, 1, circle, t.face, t.other);
    ASSERT_NE(e, nullptr);
    const Vec3 v = {0, 0, 1};
    // A loop of one closed edge has no gap to bridge, so the wall takes the face's place on that
    // same edge, on whichever side the face was. The circle belongs to the edge and is not freed
    // here.
    EXPECT_EQ(CloseFaceAcross(circle, &v, t.face, wall), 1);
    const char* what = faceIsB ? "face B" : "face A";
    EXPECT_EQ(ListCount(t.face->outer), 0) << what;
    EXPECT_TRUE(ListFind(wall->outer, e)) << what;
    EXPECT_TRUE(ListFind(t.other->outer, e)) << what << ": the edge's other side stays";
    EXPECT_EQ(faceIsB ? e->faceB : e->faceA, wall) << what;
    EXPECT_EQ(faceIsB ? e->faceA : e->faceB, t.other) << what;
    EXPECT_EQ(ListCount(gModel.edges), 1) << what << ": no edge made";
    FreeModel();
  }
}

TEST_F(Loops, ACylinderIsClosedByALineAlongItsAxis) {
  // Axis (0, 0, 2) through the origin, radius 1: the line runs from the curve's end along v x |axis|.
  for (std::uint32_t firstFlags : {1u, 0u}) {
    ASSERT_TRUE(CreateModelLists());
    const Vec3 axisPoint = {0, 0, 0}, axis = {0, 0, 2};
    const double radius = 1;
    // For a cylinder the three pointers are read as axis point, axis vector and radius, not as
    // three points.
    ModelFace* cyl = NewFace(&axisPoint, &axis, &radius, kSurfaceCylinder, 0, 0);
    TwoFaces t = MakeFaces();
    // Two edges of the cylinder that do not meet: the first one decides the line's flags.
    const Vec3 p0 = {1, 0, 0.5}, p1 = {-1, 0, 0.5}, up = {0, 1, 0};
    const Vec3 q0 = {0, 1, 1}, q1 = {0, -1, 1}, side = {-1, 0, 0};
    ASSERT_NE(NewEdge(0, firstFlags, ArcCurveFromBulge(&p0, &p1, &up), cyl, t.other), nullptr);
    // The second edge has the opposite flags, so the check on the line below can tell which of the
    // two was consulted.
    ASSERT_NE(NewEdge(0, 1 - firstFlags, ArcCurveFromBulge(&q0, &q1, &side), cyl, t.other), nullptr);
    ModelFace* wall = Wall({0, 0, 0}, {0, -1, 0});
    const Vec3 v = {0, 0, -0.25};
    Curve3D* along = ArcCurveFromBulge(&p1, &p0, &up);  // ends at (1, 0, 0.5)
    EXPECT_EQ(CloseFaceAcross(along, &v, cyl, wall), 1);
    // Unlike the circle in the test above, this curve was never given to an edge. It only supplies
    // the line's starting point, so the test still owns it and frees it.
    CurveFree(along);
    ModelEdge* line = OnlyEdgeOfFaceB(wall);
    ASSERT_NE(line, nullptr) << "first flags " << firstFlags;
    EXPECT_EQ(line->curve->type, kCurveLine);
    // The line gets the opposite of the first edge's flags: 0 after a first edge with 1, and 1
    // after one with 0.
    EXPECT_EQ(line->flags, 1 - firstFlags);
    EXPECT_EQ(line->faceA, cyl);
    EXPECT_TRUE(ListFind(cyl->outer, line));
    EXPECT_TRUE(ListFind(wall->outer, line));
    Vec3 s, e;
    CurveStartPoint(line->curve, &s);
    CurveEndPoint(line->curve, &e);
    EXPECT_TRUE(Near(s, {1, 0, 0.5}, 1e-12));
    EXPECT_TRUE(Near(e, {1, 0, 0}, 1e-12)) << "0.25 x |axis| = 0.5 down the axis";
    FreeModel();
  }
}

}  // namespace
