// Operation endpoints: points from the placement, carried through a face's transform only for a
// steep direction, the nearest edge with the first of equals winning, a brake's missed bend line,
// detaching and re-attaching, and an update that always lets go of the old edge.
#include "model_fixture.h"

namespace {

using Endpoints = ModelTest;

TEST_F(Endpoints, WithoutAFaceTheEndTakesTheStartsHeightAndOnlyBrakesGetLines) {
  MakeBlank();
  ToolRecord punch = MakeTool(20300, 0, {10000});
  OperationRecord* p = AddOperation(&punch, {1, 1, 0.06}, {3, 1, 0.5});
  EXPECT_TRUE(Near(p->endPoint->point, {3, 1, 0.06}));
  EXPECT_EQ(p->startPoint->line, nullptr);
  ToolRecord brake = MakeTool(20400, 1, {1000}, MachineBrake);
  OperationRecord* b = AddOperation(&brake, {2, 0, 0.06}, {2, 2, 0.06}, MachineBrake);
  ASSERT_NE(b->startPoint->line, nullptr);
  ASSERT_NE(b->endPoint->line, nullptr);
  Vec3 s, e;
  CurveStartPoint(b->endPoint->line, &s);
  CurveEndPoint(b->endPoint->line, &e);
  EXPECT_TRUE(Near(s, {2, 2, 0.06}));
  EXPECT_TRUE(Near(e, {2, 0, 0.06}));
}

TEST_F(Endpoints, AFaceTransformCarriesThePointsOnlyForASteepDirection) {
  MakeBlank();
  ModelFace* top = FaceWithId(1);
  top->xform = XformNew();
  const Vec3 origin = {0, 0, 0}, z = {0, 0, 1};
  XformRotation(&origin, &z, 0, 1, top->xform);  // a quarter turn about z
  struct Case {
    double dz;
    Vec3 expect;
  };
  const Case cases[] = {{0.5, {1, 0, 0.06}}, {0.5000001, {0, 1, 0.06}}};
  for (const Case& c : cases) {
    OperationRecord* op = AddOperation(nullptr, {1, 0, 0}, {1, 0, 0});
    op->direction = {0, std::sqrt(1 - c.dz * c.dz), -c.dz};
    ASSERT_TRUE(UpdateOperationEndpoints(op, top));
    EXPECT_TRUE(Near(op->startPoint->point, c.expect, 1e-12)) << "z " << c.dz;
    EXPECT_EQ(op->startPoint->faceId, 1u);
  }
  EXPECT_EQ(UpdateOperationEndpoints(nullptr, top), 0);
}

TEST_F(Endpoints, TheFirstOfEquallyNearEdgesWinsAndOwnEdgesComeFirst) {
  MakeBlank();
  OperationRecord* op = AddOperation(nullptr, {0, 0, 0.06}, {0, 0, 0.06});
  AttachOperationEndpoints(op, nullptr, 0);
  // The corner (0, 0, T) is on three edges; P4 -> P7 comes first in the edge list.
  ModelEdge* e = op->startPoint->edge;
  ASSERT_NE(e, nullptr);
  Vec3 s, t;
  CurveStartPoint(e->curve, &s);
  CurveEndPoint(e->curve, &t);
  EXPECT_TRUE(Near(s, {0, 0, 0.06}));
  EXPECT_TRUE(Near(t, {0, 2, 0.06}));
  EXPECT_EQ(op->startPoint->bestDistance, 0);
  // With a mode the operation's own new edges are tried first, even when farther.
  const Vec3 a = {1, 1, 0.06}, b = {1, 1.5, 0.06}, q = {1, 1, 0};
  ModelFace* own = NewFace(&a, &b, &q, kSurfacePlane, 0, op->operationId);
  ModelEdge* mine = NewEdge(1, 1, LineCurve(&a, &b), FaceWithId(1), own);
  AttachOperationEndpoints(op, nullptr, 1);
  EXPECT_EQ(op->startPoint->edge, mine);
  EXPECT_EQ(op->startPoint->faceId, op->operationId);
  EXPECT_NEAR(op->startPoint->bestDistance, std::sqrt(2.0), 1e-12);
  EXPECT_FALSE(op->flags & OpReattach);
  KillEdge(mine);
  EXPECT_TRUE(op->flags & OpReattach) << "the edge went: the operation must re-attach";
  EXPECT_EQ(op->startPoint->edge, nullptr);
  PurgeDeadEdges();
  PurgeEmptyFaces();
  EXPECT_TRUE(ModelConsistent());
}

TEST_F(Endpoints, ABrakeWhoseBendLineMissesStaysUnattached) {
  MakeBlank();
  ToolRecord brake = MakeTool(20400, 1, {1000}, MachineBrake);
  OperationRecord* b = AddOperation(&brake, {2, 5, 3}, {2, 6, 3}, MachineBrake);
  AttachOperationEndpoints(b, nullptr, 0);
  EXPECT_EQ(b->startPoint->edge, nullptr);
  EXPECT_EQ(b->startPoint->bestDistance, 1e16);
  // One whose line runs across the blank's top picks the edge it meets.
  OperationRecord* c = AddOperation(&brake, {2, -1, 0.06}, {2, 3, 0.06}, MachineBrake);
  AttachOperationEndpoints(c, nullptr, 0);
  ASSERT_NE(c->startPoint->edge, nullptr);
  EXPECT_NEAR(c->startPoint->bestDistance, 1, 1e-12);
}

TEST_F(Endpoints, DetachedOperationsAndOnlyThoseReattach) {
  MakeBlank();
  OperationRecord* a = AddOperation(nullptr, {1, 0, 0.06}, {1, 0, 0.06});
  OperationRecord* b = AddOperation(nullptr, {4, 1, 0.06}, {4, 1, 0.06});
  AttachOperationEndpoints(a, nullptr, 0);
  AttachOperationEndpoints(b, nullptr, 0);
  ModelEdge* ea = a->startPoint->edge;
  ModelEdge* eb = b->startPoint->edge;
  ASSERT_NE(ea, eb);
  EXPECT_EQ(DetachEdgeEndpoints(ea), 1);
  EXPECT_EQ(DetachEdgeEndpoints(ea), 0);
  EXPECT_TRUE(a->flags & OpReattach);
  EXPECT_FALSE(b->flags & OpReattach);
  AttachOperationEndpoints(nullptr, nullptr, 0);
  EXPECT_EQ(a->startPoint->edge, ea);
  EXPECT_EQ(b->startPoint->edge, eb);
  EXPECT_EQ(ListCount(eb->endpoints), 2) << "b was not attached twice";
  EXPECT_TRUE(ModelConsistent());
}

TEST_F(Endpoints, AnUpdateAlwaysLetsGoOfTheOldEdge) {
  MakeBlank();
  OperationRecord* op = AddOperation(nullptr, {1, 0, 0.06}, {1, 0, 0.06});
  AttachOperationEndpoints(op, nullptr, 0);
  ModelEdge* old = op->startPoint->edge;
  ASSERT_NE(old, nullptr);
  op->flags &= ~OpPerformed;  // neither performed: the old rule kept the stale entry
  UpdateOperationEndpoints(op, FaceWithId(1));
  EXPECT_EQ(op->startPoint->edge, nullptr);
  EXPECT_TRUE(old->endpoints == nullptr || !ListFind(old->endpoints, op->startPoint));
  // Freeing the operation leaves nothing behind in any edge's list.
  AttachOperationEndpoints(op, nullptr, 0);
  FreeTestOperations();
  for (ListNode* n = ListHead(gModel.edges); n; n = n->next)
    EXPECT_EQ(ListCount(static_cast<ModelEdge*>(n->data)->endpoints), 0);
}

}  // namespace
