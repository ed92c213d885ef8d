// Edge chains and mass: loops closing in any order, two loops in one flush, open loops dropped
// without losing the closed ones, loop mass against analytic areas and centroids, mass moved to a
// piece and conserved, and the annular-sector centroid of a bend.
#include <algorithm>

#include "model_fixture.h"

namespace {

using Mass = ModelTest;

// For x0 < x1 and y0 < y1 the corners run counterclockwise seen from +z, and the index modulo 4
// joins the last side back to the first corner. The caller owns the four curves and hands them
// back through FreeCurves, or TearDown finds live curves.
std::vector<Curve3D*> RectangleCurves(double x0, double y0, double x1, double y1) {
  const Vec3 p[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  std::vector<Curve3D*> out;
  for (int i = 0; i < 4; ++i) out.push_back(LineCurve(&p[i], &p[(i + 1) % 4]));
  return out;
}

// Clearing the vector as well leaves no pointers to freed curves behind.
void FreeCurves(std::vector<Curve3D*>& v) {
  for (Curve3D* c : v) CurveFree(c);
  v.clear();
}

// A face in the plane z = 0 with no edges yet, so its mass comes only from what a test puts into
// it. The record is marked as owned by the face.
ModelFace* SheetFace() {
  const Vec3 p0 = {1, 0, 0}, p1 = {0, 0, 0}, p2 = {0, 1, 0};
  ModelFace* f = NewFace(&p0, &p1, &p2, kSurfacePlane, kFaceSheet, 0);
  f->mass = NewFaceMassProps();
  f->massOwned = 1;
  return f;
}

TEST_F(Mass, FourSidesInAnyOrderCloseIntoOneChain) {
  ASSERT_TRUE(CreateModelLists());
  std::vector<Curve3D*> sides = RectangleCurves(0, 0, 2, 1);
  std::vector<int> order = {0, 1, 2, 3};
  int orders = 0;
  // next_permutation returns false after the last order, so the order must start sorted for all 4!
  // = 24 to be seen. Each is run through both AddChainEdge and InsertChainEdge, which makes 48
  // chains from the same four curves.
  do {
    for (int insert = 0; insert < 2; ++insert) {
      ModelFace* f = SheetFace();
      ASSERT_TRUE(BeginEdgeChain(f));
      for (int k : order) ASSERT_TRUE(insert ? InsertChainEdge(sides[k]) : AddChainEdge(sides[k]));
      ASSERT_EQ(NextClosedChain(), 1);
      EXPECT_EQ(ListCount(gEdgeChain.chain), 4);
      // The second call finds nothing left over: the first one took all four edges.
      EXPECT_EQ(NextClosedChain(), 0);
      FreeEdgeChain();
    }
    ++orders;
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(orders, 24);
  FreeCurves(sides);
}

TEST_F(Mass, TwoLoopsInOneFlushAndOpenOnesChangeNothing) {
  ASSERT_TRUE(CreateModelLists());
  const double T = gStock.thickness;
  ModelFace* f = SheetFace();
  f->mass->volume = 10;
  std::vector<Curve3D*> a = RectangleCurves(0, 0, 1, 1), b = RectangleCurves(3, 0, 5, 1);
  // The same curves go into several chains of this test and are freed only at its end, so the
  // chain must leave the caller's curves alone.
  BeginEdgeChain(f);
  for (Curve3D* c : a) AddChainEdge(c);
  for (Curve3D* c : b) AddChainEdge(c);
  FlushEdgeChains(0, 0);
  // The loops have areas 1 x 1 = 1 and 2 x 1 = 2, and both must be taken off in the one flush: 10
  // - (1 + 2) T.
  EXPECT_NEAR(f->mass->volume, 10 - 3 * T, 1e-12);
  // An open loop ahead of a closed one: only the open one is dropped.
  const std::uint32_t before = AllocByteTotal();
  BeginEdgeChain(f);
  AddChainEdge(a[0]);
  AddChainEdge(a[1]);
  for (Curve3D* c : b) AddChainEdge(c);
  // With these arguments the flush adds instead of subtracting: the closed loop b of area 2 takes
  // the volume from 10 - 3 T to 10 - T, while the two sides of a add nothing.
  FlushEdgeChains(1, 1);
  EXPECT_NEAR(f->mass->volume, 10 - T, 1e-12);
  EXPECT_EQ(AllocByteTotal(), before) << "dropped curves are freed";
  BeginEdgeChain(f);
  // The bottom and top sides share no corner, so they can never join into one run.
  AddChainEdge(a[0]);
  AddChainEdge(a[2]);
  FlushEdgeChains(1, 1);
  EXPECT_NEAR(f->mass->volume, 10 - T, 1e-12) << "a loop with a gap changes no mass";
  EXPECT_EQ(AllocByteTotal(), before);
  FreeCurves(a);
  FreeCurves(b);
}

// Loops against their analytic area and centroid, run either way.
TEST_F(Mass, LoopsWithArcsGiveExactAreasAndCentroids) {
  ASSERT_TRUE(CreateModelLists());
  const double T = gStock.thickness;
  // Each case owns the curves of its loop; they are freed after both directions have been run.
  struct Case {
    const char* what;
    std::vector<Curve3D*> loop;
    double area;
    Vec2 centroid;
  };
  const Vec3 up = {0, 0, 1};
  std::vector<Case> cases;
  {
    // Going counterclockwise, the shape splits into a 3 x 1 slab with its middle at (1.5, 0.5) and
    // a unit square on top with its middle at (0.5, 1.5). Weighted by area, the centroid is (5 /
    // 4, 3 / 4) = (1.25, 0.75).
    const Vec3 p[6] = {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    std::vector<Curve3D*> l;
    for (int i = 0; i < 6; ++i) l.push_back(LineCurve(&p[i], &p[(i + 1) % 6]));
    // L-shape: 3 x 1 plus 1 x 1.
    cases.push_back({"L shape", l, 4, {(1.5 * 3 + 0.5 * 1) / 4, (0.5 * 3 + 1.5 * 1) / 4}});
  }
  {
    // A 2 x 1 rectangle with a half disc of radius 0.5 bulging out of its right side.
    const Vec3 p[4] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    const Vec3 out = {1, 0, 0};  // bulge of a half circle: length tan(pi / 4)
    std::vector<Curve3D*> l = {LineCurve(&p[0], &p[1]), ArcCurveFromBulge(&p[1], &p[2], &out), LineCurve(&p[2], &p[3]),
                               LineCurve(&p[3], &p[0])};
    // A half disc of radius r = 0.5 has area pi r^2 / 2 = 0.125 pi, and its centroid lies 4 r / (3
    // pi) = 0.2122 from its straight side, here the line x = 2. The shape is symmetric about y =
    // 0.5.
    const double disc = kPi * 0.125, cx = 2 + 4 * 0.5 / (3 * kPi);
    cases.push_back({"convex arc", l, 2 + disc, {(1 * 2 + cx * disc) / (2 + disc), 0.5}});
  }
  {
    // The same rectangle with the half disc bitten out of it.
    const Vec3 p[4] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    const Vec3 in = {-1, 0, 0};
    std::vector<Curve3D*> l = {LineCurve(&p[0], &p[1]), ArcCurveFromBulge(&p[1], &p[2], &in), LineCurve(&p[2], &p[3]),
                               LineCurve(&p[3], &p[0])};
    // The bite counts as negative area: its centroid lies 0.2122 inside the line x = 2, and both
    // its area and its moment are subtracted from those of the rectangle.
    const double disc = kPi * 0.125, cx = 2 - 4 * 0.5 / (3 * kPi);
    cases.push_back({"concave arc", l, 2 - disc, {(1 * 2 - cx * disc) / (2 - disc), 0.5}});
  }
  {
    // One full circle is a loop by itself, so a chain of a single edge has to count as closed.
    const Vec3 c = {1, 2, 0};
    Vec3 n = up;
    cases.push_back({"circle", {CircleCurve(&c, 0.3, &n)}, kPi * 0.09, {1, 2}});
  }
  for (Case& c : cases) {
    for (int reversed = 0; reversed < 2; ++reversed) {
      ModelFace* f = SheetFace();
      BeginEdgeChain(f);
      for (Curve3D* k : c.loop) {
        // CurveReverse changes the curve in place, so it works on a copy and the second pass still
        // starts from the original. Freeing the copy straight after adding it also requires the
        // chain to keep curves of its own.
        Curve3D* copy = CurveCopy(k);
        if (reversed) CurveReverse(copy);
        reversed ? InsertChainEdge(copy) : AddChainEdge(copy);
        CurveFree(copy);
      }
      ASSERT_EQ(NextClosedChain(), 1) << c.what;
      // The loop has to be read before FreeEdgeChain releases it. The volume must come out
      // positive for both directions of the loop.
      SetFaceMassFromLoop(f, gEdgeChain.chain);
      FreeEdgeChain();
      EXPECT_NEAR(f->mass->volume, c.area * T, 1e-12) << c.what << (reversed ? " reversed" : "");
      EXPECT_NEAR(f->mass->moment.x / f->mass->volume, c.centroid.x, 1e-12) << c.what;
      EXPECT_NEAR(f->mass->moment.y / f->mass->volume, c.centroid.y, 1e-12) << c.what;
      // The sheet fills the thickness above the plane z = 0, so its centroid lies halfway up.
      EXPECT_NEAR(f->mass->moment.z / f->mass->volume, T / 2, 1e-12) << c.what;
    }
    FreeCurves(c.loop);
  }
}

TEST_F(Mass, AHoleTakesExactlyItsDiscFromTheBlank) {
  MakeBlank();
  ModelFace* top = FaceWithId(1);
  const Vec3 c = {2, 1, 0.06}, axis = {0, 0, -0.06};
  const double r = 0.5;
  ModelFace* wall = NewFace(&c, &axis, &r, kSurfaceCylinder, 0, 20000);
  Vec3 n = {0, 0, 1};
  ASSERT_NE(NewEdge(1, 1, CircleCurve(&c, r, &n), top, wall), nullptr);
  ComputeFaceMass(top, 0);
  UpdateMassProperties();
  // The blank has area 4 x 2 = 8 and the disc pi 0.5^2 = pi / 4, which leaves 7.214602 x 0.06 =
  // 0.432876.
  EXPECT_NEAR(GetPartVolume(), (8 - kPi / 4) * 0.06, 1e-12);
  // The stock's density of 2830 acts as 0.283 per unit volume: 0.432876 x 0.283 = 0.1225039.
  EXPECT_NEAR(gMass.weight, 0.1225039, 1e-7);
}

TEST_F(Mass, MassMovesToAPieceAndIsConserved) {
  ASSERT_TRUE(CreateModelLists());
  ModelFace* face = SheetFace();
  // Each edge needs a second face, different from the first. This single side face in the plane y
  // = 0 serves as face B of all eight edges.
  const Vec3 q0 = {0, 0, 1}, q1 = {0, 0, 0}, q2 = {1, 0, 0};
  ModelFace* side = NewFace(&q0, &q1, &q2, kSurfacePlane, 0, 0);
  // Rectangles of 1 x 1 and 3 x 1, total area 4. Their corners run clockwise seen from +z, the
  // direction of an outer loop about that normal.
  for (auto [x0, x1] : {std::pair{0.0, 1.0}, std::pair{2.0, 5.0}}) {
    const Vec3 p[4] = {{x0, 0, 0}, {x0, 1, 0}, {x1, 1, 0}, {x1, 0, 0}};
    for (int i = 0; i < 4; ++i) NewEdge(0, 1, LineCurve(&p[i], &p[(i + 1) % 4]), face, side);
  }
  ComputeFaceMass(face, 0);
  const double total = face->mass->volume;
  EXPECT_NEAR(total, 4 * gStock.thickness, 1e-12);
  // Without a record nothing moves.
  ModelFace* bare = SheetFace();
  FreeMemory(bare->mass);
  bare->mass = nullptr;
  EXPECT_EQ(TransferPieceMass(bare, face, 0), 0);
  // Split the second rectangle off by hand and move its mass.
  List* rest = ListNew();
  // The second rectangle was added last, so its four edges are at the tail of the outer list.
  // Taking them from the tail collects them backwards, and the ListReverse that follows restores
  // the order in which they chain.
  for (int i = 0; i < 4; ++i) {
    ListAppend(rest, ListLastData(face->outer));
    ListRemoveTail(face->outer);
  }
  ListReverse(rest);
  ModelFace* piece = CopyFace(face, nullptr, rest, nullptr);
  // The moved edges still name the old face as face A; they must name the face whose list now
  // holds them before the mass is transferred.
  for (ListNode* n = ListHead(rest); n; n = n->next) static_cast<ModelEdge*>(n->data)->faceA = piece;
  ListFree(rest);
  ASSERT_EQ(TransferPieceMass(face, piece, 0), 1);
  ASSERT_NE(piece->mass, nullptr);
  // The piece needs a record of its own: with a shared one, the two volumes could not add up to
  // the total.
  EXPECT_NE(piece->mass, face->mass);
  EXPECT_EQ(piece->massOwned, 1u);
  EXPECT_NEAR(face->mass->volume + piece->mass->volume, total, 1e-12);
  EXPECT_NEAR(piece->mass->volume, 3 * gStock.thickness, 1e-12);
}

TEST_F(Mass, ABendStripHasTheCentroidOfItsAnnularSector) {
  ASSERT_TRUE(CreateModelLists());
  SetTestStock(4, 2, 0.06);
  // A is the flat length of the bend: the arc at 0.4 of the thickness outside the inner radius,
  // (0.024 + 0.05) x pi / 2 = 0.116239. The factor matches the 4000 that SetTestStock stores for
  // MatKFactor.
  const double r = 0.05, T = 0.06, theta = kPi / 2, A = (0.4 * T + r) * theta;
  const Vec3 axisPoint = {0, 0, 0}, axis = {0, 1, 0};
  const double radius = r;
  ModelFace* bend = NewFace(&axisPoint, &axis, &radius, kSurfaceCylinder, kFaceSheet, 0);
  bend->mass = NewFaceMassProps();
  bend->massOwned = 1;
  bend->mass->volume = A * 1 * T;
  const Vec3 flat = {A / 2, 0.5, -(r + T / 2)};  // the strip's middle in the flat sheet
  // The moment is the centroid times the volume, so dividing by the volume below gives the
  // centroid back.
  VecScale(&flat, bend->mass->volume, &bend->mass->moment);
  const Vec3 n = {1, 0, 0};
  ASSERT_TRUE(SetBendMassProps(bend, theta, A, 0, &n));
  Vec3 c;
  VecScale(&bend->mass->moment, 1 / bend->mass->volume, &c);
  // The centroid radius of an annular sector is 2/3 x sin(theta/2) / (theta/2) x (R^3 - r^3) /
  // (R^2 - r^2). With R = r + T a factor T cancels, leaving 3 r (r + T) + T^2 = 0.0201 over 2 r +
  // T = 0.16, so rho = 0.0754015.
  const double rho = 2.0 / 3.0 * std::sin(theta / 2) * (3 * r * (r + T) + T * T) / ((2 * r + T) * theta / 2);
  EXPECT_NEAR(rho, 0.0754015, 1e-7);
  EXPECT_NEAR(std::hypot(c.x, c.z), rho, 1e-12) << "at rho from the axis";
  EXPECT_NEAR(c.x, c.z, 1e-12) << "on the bisector of the quarter turn";
  // The bend axis is parallel to y, so bending must not move the centroid along y.
  EXPECT_NEAR(c.y, 0.5, 1e-12);
}

}  // namespace

namespace {

TEST_F(Mass, AMovedFaceCarriesItsCentroidWithIt) {
  MakeBlank();
  ModelFace* top = FaceWithId(1);
  // The whole sheet stood up about the y axis through the origin: x goes to -z.
  top->xform = XformNew();
  const Vec3 origin = {0, 0, 0}, y = {0, 1, 0};
  XformRotation(&origin, &y, 0, 1, top->xform);
  // The face's own mass is not computed again after the turn, so the sum itself has to apply the
  // transform: the centroid (2, 1, 0.03) goes to (0.03, 1, -2) and the volume stays 0.48.
  UpdateMassProperties();
  EXPECT_NEAR(GetPartVolume(), 0.48, 1e-12);
  EXPECT_NEAR(GetCentroidX(), 0.03, 1e-12);
  EXPECT_NEAR(GetCentroidY(), 1, 1e-12);
  EXPECT_NEAR(GetCentroidZ(), -2, 1e-12);
}

}  // namespace
