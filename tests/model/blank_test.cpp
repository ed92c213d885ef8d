// The stock blank and the model's records: faces and edges as made, counted ids, purges, adoption of
// a matching face, face groups, and the memory of a freed model.
#include "model_fixture.h"

namespace {

using Blank = ModelTest;

// The blank's six faces carry fixed ids 1 to 6, and the expected table is written in list order,
// 1, 2, 4, 6, 3, 5, so a change in the order of creation fails here as surely as a wrong plane.
TEST_F(Blank, SixPlanesTwelveEdgesRunningClockwiseAboutTheirNormals) {
  MakeBlank(4, 2, 0.1);
  struct Expect {
    std::uint32_t id;
    Vec3 normal;
    double offset;
  };
  // An offset is the normal dotted with a point of the plane: the side x = 4 has 4, while sides
  // through the origin have 0 whichever way they face.
  const Expect want[6] = {{1, {0, 0, 1}, 0.1}, {2, {0, 0, -1}, 0}, {4, {1, 0, 0}, 4},
                          {6, {0, 1, 0}, 2},   {3, {-1, 0, 0}, 0}, {5, {0, -1, 0}, 0}};
  // This must stop the test on a wrong count, because the walk below reads a node for each
  // expected face without a null check.
  ASSERT_EQ(ListCount(gModel.faces), 6);
  ListNode* n = ListHead(gModel.faces);
  for (const Expect& w : want) {
    auto* f = static_cast<ModelFace*>(n->data);
    EXPECT_EQ(f->faceId, w.id);
    EXPECT_NEAR(f->normal.x, w.normal.x, 1e-15);
    EXPECT_NEAR(f->normal.y, w.normal.y, 1e-15);
    EXPECT_NEAR(f->normal.z, w.normal.z, 1e-15);
    EXPECT_NEAR(f->offset, w.offset, 1e-15);
    EXPECT_EQ(ListCount(f->outer), 4);
    EXPECT_EQ(f->flags, (w.id <= 2) ? kFaceBlankTopBottom : 0);
    // Clockwise about the outward normal: the loop's turning about the normal is negative.
    Vec3 area = {0, 0, 0};
    for (ListNode* k = ListHead(f->outer); k; k = k->next) {
      Vec3 s, e, c;
      EdgeEndsForFace(static_cast<ModelEdge*>(k->data), f, &s, &e);
      // Start cross end, summed round a closed loop, is twice its area vector wherever the origin
      // lies. The 4 x 2 top run clockwise gives (0, 0, -16), so the dot product with its normal is
      // -16.
      VecAdd(&area, VecCross(&s, &e, &c), &area);
    }
    EXPECT_LT(VecDot(&area, &f->normal), 0) << "face " << f->faceId;
    n = n->next;
  }
  ASSERT_EQ(ListCount(gModel.edges), 12);
  for (ListNode* k = ListHead(gModel.edges); k; k = k->next) {
    auto* e = static_cast<ModelEdge*>(k->data);
    EXPECT_EQ(e->loopKind, 0u);
    EXPECT_EQ(e->flags, 1u);
    EXPECT_EQ(e->newMark, 0u);
    EXPECT_EQ(e->tangent, 0u);
  }
  ASSERT_TRUE(HasModel());
  EXPECT_TRUE(Near(gModel.box->min, {0, 0, 0}));
  EXPECT_TRUE(Near(gModel.box->max, {4, 2, 0.1}));
  EXPECT_TRUE(ModelConsistent());
  // Only the top carries the sheet's mass.
  EXPECT_NE(FaceWithId(1)->mass, nullptr);
  EXPECT_EQ(FaceWithId(2)->mass, nullptr);
}

TEST_F(Blank, MassCentroidAndWeightOfTheBlankAreWrittenIntoTheStock) {
  MakeBlank();
  EXPECT_NEAR(GetPartVolume(), 4 * 2 * 0.06, 1e-12);
  EXPECT_NEAR(GetCentroidX(), 2, 1e-12);
  EXPECT_NEAR(GetCentroidY(), 1, 1e-12);
  EXPECT_NEAR(GetCentroidZ(), 0.03, 1e-12);
  // With a density of 0.283 the weight is 0.283 x 0.48 = 0.13584, the same figure the stock must
  // show as its mass.
  EXPECT_NEAR(gMass.weight, 0.283 * 0.48, 1e-12);
  EXPECT_NEAR(gStock.mass, 0.13584, 1e-12);
  EXPECT_NEAR(gStock.centroid.x, 2, 1e-12);
  EXPECT_NEAR(gStock.centroid.z, 0.03, 1e-12);
}

TEST_F(Blank, WithoutMassTheVolumeIsZeroAndTheCentroidIsKept) {
  MakeBlank();
  // The record is detached from the face and kept in m, so the test takes over freeing it.
  FaceWithId(1)->massOwned = 0;
  FaceMassProps* m = FaceWithId(1)->mass;
  FaceWithId(1)->mass = nullptr;
  UpdateMassProperties();
  EXPECT_EQ(GetPartVolume(), 0);
  EXPECT_EQ(gMass.weight, 0);
  EXPECT_NEAR(GetCentroidX(), 2, 1e-12);
  // Dividing the moments by a zero volume would give a NaN here; the last centroid has to stay
  // instead.
  EXPECT_TRUE(std::isfinite(GetCentroidZ()));
  FreeMemory(m);
}

TEST_F(Blank, CountedIdsRestartAt100AndAnEdgeNeedsTwoFaces) {
  MakeBlank();
  const Vec3 a = {0, 0, 0}, b = {1, 0, 0}, c = {0, 1, 0};
  // A last argument of 0 asks for a counted id. Counting starts at 100, clear of the blank's 1 to
  // 6; other tests pass an id such as 20001 and keep it.
  ModelFace* f = NewFace(&a, &b, &c, kSurfacePlane, 0, 0);
  EXPECT_EQ(f->faceId, 100u);
  EXPECT_EQ(NewFace(&a, &b, &c, kSurfacePlane, 0, 0)->faceId, 101u);
  FreeModel();
  EXPECT_FALSE(HasModel());
  // FreeModel takes the lists away, so they must be made again before a face can be added.
  ASSERT_TRUE(CreateModelLists());
  ModelFace* g = NewFace(&a, &b, &c, kSurfacePlane, 0, 0);
  EXPECT_EQ(g->faceId, 100u);
  Curve3D* line = LineCurve(&a, &b);
  // The same face on both sides is refused, and nothing enters the edge list.
  EXPECT_EQ(NewEdge(0, 1, line, g, g), nullptr);
  EXPECT_EQ(ListCount(gModel.edges), 0);
  // The refused edge did not take the curve over, so it is still the caller's to free.
  CurveFree(line);
}

TEST_F(Blank, PurgesTakeDeadFacesWithAllTheirEdgesAndKeepAttachedEdges) {
  MakeBlank();
  // A dead face with an outer edge and a hole edge; an active face without outer edges.
  const Vec3 o = {0, 0, 5}, x = {1, 0, 5}, y = {0, 1, 5};
  ModelFace* dead = NewFace(&o, &x, &y, kSurfacePlane, 0, 0);
  ModelFace* wall = NewFace(&o, &x, &y, kSurfacePlane, 0, 0);
  ModelFace* bare = NewFace(&o, &x, &y, kSurfacePlane, 0, 0);
  const Vec3 c = {0.5, 0.5, 5};
  Vec3 up = {0, 0, 1};
  ModelEdge* hole = NewEdge(1, 1, CircleCurve(&c, 0.1, &up), dead, wall);
  NewEdge(0, 1, LineCurve(&o, &x), dead, wall);
  ASSERT_NE(hole, nullptr);
  dead->active = 0;
  // A stale index on a face that survives, to show that the purge resets it to -1.
  FaceWithId(4)->index = 3;
  PurgeEmptyFaces();
  // Only the pointer is compared from here on: a purged face must not be read.
  EXPECT_EQ(ListFind(gModel.faces, dead), nullptr);
  EXPECT_EQ(ListFind(gModel.faces, bare), nullptr);
  // The edge record can still be read at this point, its null curve marking it dead; it leaves the
  // list with PurgeDeadEdges.
  EXPECT_EQ(hole->curve, nullptr) << "the hole edge dies with its face";
  EXPECT_EQ(FaceWithId(4)->index, -1);
  // The wall lost its edges too and goes with the next purge.
  PurgeEmptyFaces();
  EXPECT_EQ(ListFind(gModel.faces, wall), nullptr);
  EXPECT_EQ(PurgeDeadEdges(), 1);
  EXPECT_EQ(ListCount(gModel.edges), 12);
  // An edge with a curve and an attached endpoint keeps both.
  OperationRecord* op = AddOperation(nullptr, {1, 0, 0.06});
  // The point (1, 0, 0.06) lies on the blank's top edge along y = 0, so the endpoint has a live
  // edge to hold on to.
  AttachOperationEndpoints(op, nullptr, 0);
  ModelEdge* held = op->startPoint->edge;
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(PurgeDeadEdges(), 0);
  EXPECT_NE(ListFind(held->endpoints, op->startPoint), nullptr);
  EXPECT_TRUE(ModelConsistent());
}

TEST_F(Blank, FindFaceGivesTheLastMatch) {
  MakeBlank();
  const Vec3 o = {0, 0, 0}, x = {1, 0, 0}, y = {0, 1, 0};
  ModelFace* a = NewFace(&o, &x, &y, kSurfacePlane, 0, 20001);
  ModelFace* b = NewFace(&o, &x, &y, kSurfacePlane, 0, 20001);
  // Both faces now answer to id 20001 and index 2, so the newer one must win; asking for index 1
  // finds neither, as id and index must both match.
  a->index = b->index = 2;
  EXPECT_EQ(FindFace(20001, 2), b);
  EXPECT_EQ(FindFace(20001, 1), nullptr);
}

TEST_F(Blank, AdoptingTakesIdIndexAndEdgesOnlyOfTheSameSurface) {
  MakeBlank();
  ModelFace* side = FaceWithId(4);  // the plane x = 4
  struct Case {
    const char* what;
    Vec3 p0, p1, p2;
    std::uint16_t kind;
    int merged;
  };
  const Case cases[] = {
      {"same plane", {4, 1, 0}, {4, 0, 0}, {4, 1, 1}, kSurfacePlane, 1},
      {"offset off by 2e-6", {4.000002, 1, 0}, {4.000002, 0, 0}, {4.000002, 1, 1}, kSurfacePlane, 0},
      {"free form", {4, 1, 0}, {4, 0, 0}, {4, 1, 1}, kSurfaceFreeForm, 0},
  };
  // The second case is off by 2e-6, twice this tolerance, and must count as another plane.
  SetTolerance(1e-6);
  for (const Case& c : cases) {
    ModelFace* wall = NewFace(&c.p0, &c.p1, &c.p2, kSurfacePlane, 0, 20007);
    // The kind is overwritten after the face is made, so the free-form case has the same plane
    // data as the first and is refused for its kind alone.
    wall->kind = c.kind;
    wall->index = 0;
    const Vec3 a = {4, 0.5, 0}, b = {4, 0.5, 0.06};
    // This gives the wall one outer edge, the one that adoption has to move over to the side.
    NewEdge(0, 1, LineCurve(&a, &b), FaceWithId(1), wall);
    // Counted afresh in each round, because the side keeps the edge adopted in the first case.
    const int outerBefore = ListCount(side->outer);
    EXPECT_EQ(AdoptMatchingFace(20007, 0, side), c.merged) << c.what;
    if (c.merged) {
      EXPECT_EQ(side->faceId, 20007u);
      EXPECT_EQ(side->index, 0);
      // The emptied wall loses its id and index, so a later lookup of 20007 cannot find it.
      EXPECT_EQ(wall->faceId, 0u);
      EXPECT_EQ(wall->index, -1);
      EXPECT_EQ(ListCount(side->outer), outerBefore + 1);
      EXPECT_EQ(ListCount(wall->outer), 0);
      // The side gets its own id and index back, so that the next case starts from the same face.
      side->faceId = 4;
      side->index = -1;
    }
    wall->active = 0;
    PurgeEmptyFaces();
  }
  // Cylinders with different axis points are different surfaces.
  const Vec3 axis = {0, 0, 1}, p = {1, 1, 0}, q = {1.5, 1, 0};
  const double r = 0.5;
  ModelFace* c1 = NewFace(&p, &axis, &r, kSurfaceCylinder, 0, 20010);
  ModelFace* c2 = NewFace(&q, &axis, &r, kSurfaceCylinder, 0, 20011);
  // With index 0 the lookup finds c2, so the refusal below comes from comparing the surfaces:
  // equal radius and direction, axes 0.5 apart.
  c2->index = 0;
  EXPECT_EQ(SameSurface(c1, c2), 0);
  EXPECT_EQ(AdoptMatchingFace(20011, 0, c1), 0);
}

TEST_F(Blank, FaceGroupPiecesByTrackAndReuse) {
  MakeBlank();
  ModelFace* top = FaceWithId(1);
  CreateFaceGroups();
  ModelFace* p1 = GetFaceGroupPiece(top, 0, 0);
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(p1->bendMark, 1u);
  EXPECT_EQ(p1->faceId, 1u);
  EXPECT_EQ(p1->mass, nullptr) << "a copy carries no mass record";
  ModelFace* p2 = GetFaceGroupPiece(top, 1, 0);  // new piece, cursor on it, then cleared (no reuse)
  EXPECT_NE(p2, p1);
  EXPECT_EQ(gModel.cursorFace, nullptr);
  EXPECT_EQ(GetFaceGroupPiece(top, 0, 1), p2) << "reuse without track: the last piece";
  ModelFace* p3 = GetFaceGroupPiece(top, 1, 0);
  (void)p3;
  gModel.cursorFace = top;  // the cursor now on the third piece
  EXPECT_EQ(GetFaceGroupPiece(top, 1, 1), p2) << "reuse with track: the piece before the cursor";
  EXPECT_EQ(gModel.cursorFace, top);
  ListNode* g = FindFaceGroup(top);
  ASSERT_NE(g, nullptr);
  // Three calls without reuse made three pieces; the two calls with reuse added none.
  EXPECT_EQ(ListCount(static_cast<FaceGroup*>(g->data)->pieces), 3);
  // Handing over one piece drops the whole group, so the source face finds no group afterwards.
  EXPECT_EQ(DropPieceGroup(p1), 1);
  EXPECT_EQ(FindFaceGroup(top), nullptr);
  FreeFaceGroups();
}

TEST_F(Blank, FreeingTheModelLetsEveryEndpointGo) {
  MakeBlank();
  OperationRecord* op = AddOperation(nullptr, {2, 0, 0.06}, {2, 2, 0.06});
  UpdateOperationEndpoints(op, FaceWithId(1));
  AttachOperationEndpoints(op, nullptr, 0);
  ASSERT_NE(op->startPoint->edge, nullptr);
  // The operation outlives the model, so its endpoints must let go of their edges before these are
  // freed, or the next update would follow dangling pointers.
  FreeModel();
  EXPECT_EQ(op->startPoint->edge, nullptr);
  EXPECT_EQ(op->endPoint->edge, nullptr);
  EXPECT_EQ(op->startPoint->bestDistance, 1e16);
  EXPECT_TRUE(op->flags & OpReattach);
  // The next model's update on the resolved and performed operation touches no freed edge.
  op->flags |= OpPerformed;
  MakeBlank();
  UpdateOperationEndpoints(op, FaceWithId(1));
  // With no operation named, the call still attaches the endpoints waiting from the earlier model.
  AttachOperationEndpoints(nullptr, nullptr, 0);
  EXPECT_NE(op->startPoint->edge, nullptr);
  EXPECT_TRUE(ModelConsistent());
}

}  // namespace
