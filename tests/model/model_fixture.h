// Shared fixture of the model tests: the 4 x 2 x 0.06 blank of a known stock, a clean allocator that
// must return to its baseline, operations and tools made directly, and the model's invariants.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "document/document_reset.h"
#include "document/operation_list.h"
#include "document/pattern.h"
#include "records/document_records.h"
#include "document/snap.h"
#include "kernel/alloc.h"
#include "kernel/kernel_reset.h"
#include "kernel/curve2d.h"
#include "kernel/curve3d.h"
#include "model/edge_chain.h"
#include "model/endpoints.h"
#include "model/mass.h"
#include "model/model_reset.h"
#include "model/part_model.h"

// Clearing the whole stock first keeps fields set by an earlier test out of this one. Material
// properties are stored as integers, and the density 2830 is used as 0.283 in the weight.
inline void SetTestStock(double L = 4, double W = 2, double T = 0.06, std::uint32_t density = 2830) {
  std::memset(&gStock, 0, sizeof gStock);
  gStock.length = L;
  gStock.width = W;
  gStock.thickness = T;
  gStock.material.properties[MatDensity] = density;
  gStock.material.properties[MatKFactor] = 4000;
}

// Test files alias this class to a name of their own, which groups their tests under that name
// while sharing the setup. Each test starts from reset globals and has to end with no bytes and no
// curves allocated.
class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModelForTest();
    ResetDocumentForTest();
    ResetKernelForTest();
    SetTestStock();
  }
  // The allocation counts are read after everything held by the globals has been freed and before
  // the kernel is reset. A curve, tool outline or mass record that a test holds in its own
  // variables is not freed here, so the test must release it itself.
  void TearDown() override {
    FreeTestOperations();
    FreeModel();
    EdgeChainReset();
    EXPECT_EQ(AllocByteTotal(), 0u) << "bytes left allocated";
    EXPECT_EQ(gCurvePools.curves.liveCount, 0);
    ResetKernelForTest();
  }
  // A failing ASSERT only leaves this helper, not the calling test, and it needs the function to
  // return void.
  void MakeBlank(double L = 4, double W = 2, double T = 0.06) {
    SetTestStock(L, W, T);
    ASSERT_TRUE(CreateModelLists());
    ASSERT_TRUE(CreateStockBlank(L, W, T, 0));
  }
  // An operation in the document's list, with its own placement and endpoints.
  OperationRecord* AddOperation(ToolRecord* tool, Vec3 start, Vec3 end = {0, 0, 0}, std::uint32_t machine = MachinePunch) {
    // The placement is not freed here. It has to go with the operation when FreeTestOperations
    // runs, or TearDown reports its bytes.
    auto* p = static_cast<PlacementRecord*>(AllocMemory(sizeof(PlacementRecord)));
    std::memset(p, 0, sizeof *p);
    p->operationId = TakeOperationId();
    p->startPos = start;
    p->endPos = end;
    // Without a tool the operation points straight down, the direction MakeTool also gives its
    // tools.
    p->direction = tool ? tool->direction : Vec3{0, 0, -1};
    p->patternKind = 1;
    // A pattern of one hit along U by one along V, so the operation stands for a single hit.
    p->patternWord = PackPatternWord(0, 1, 0, 1);
    p->start.resolved = p->end.resolved = 7;
    OperationRecord* op = CreateOperation(p, machine, tool, nullptr, 0);
    // The operation and both its endpoints are marked resolved by hand, because this helper runs
    // no lookup that would do it.
    op->flags |= OpResolved;
    return op;
  }
  // The global is set to null after the records are freed, so nothing can reach the old list
  // through it.
  static void FreeTestOperations() {
    ListFreeWith(OperationList, FreeOperation);
    OperationList = nullptr;
    OperationListStateReset();
  }
};

// A punch or drill tool of the fabricator's kinds: outline kind in bits 28-30, rule in 24-27.
inline ToolRecord MakeTool(std::uint32_t code, std::uint32_t outlineKind, std::vector<std::int32_t> sizes,
                           std::uint32_t machine = MachinePunch, std::uint32_t rule = 0) {
  ToolRecord t;
  // Fields not set below stay zero: no rotation, no datum in use, no uses and a null outline.
  std::memset(&t, 0, sizeof t);
  t.toolCode = code;
  t.machineKind = machine;
  t.direction = {0, 0, -1};
  // Rule 3, kind 4 and code 20304 (hex 4F50) pack to hex 43004F50. The parts are only ORed
  // together, so a rule above 15 would run into the kind's bits and a code must stay below bit 24.
  t.tool.shapeWord = code | (rule << 24) | (outlineKind << 28);
  // Sizes are in ten-thousandths, so 10000 is a length of 1. Missing sizes stay 0 and those after
  // the sixth are ignored.
  for (std::size_t i = 0; i < sizes.size() && i < 6; ++i) t.size.sizes[i] = sizes[i];
  return t;
}

// The tolerance bounds the sum of the three axis differences, not each one: 6e-13 off in both x
// and y gives 1.2e-12 and fails the default. A NaN coordinate fails too, because the comparison
// with tol is then false.
inline ::testing::AssertionResult Near(const Vec3& a, const Vec3& b, double tol = 1e-12) {
  const double d = std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
  if (d <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

// Inactive faces stay in the model's list, so the length of the list can be larger than this
// count.
inline int CountActiveFaces() {
  int n = 0;
  for (ListNode* f = ListHead(gModel.faces); f; f = f->next) n += static_cast<ModelFace*>(f->data)->active ? 1 : 0;
  return n;
}
// An edge that has lost its curve is dead but may still be in the list; only edges with a curve
// are counted.
inline int CountLiveEdges() {
  int n = 0;
  for (ListNode* e = ListHead(gModel.edges); e; e = e->next) n += static_cast<ModelEdge*>(e->data)->curve ? 1 : 0;
  return n;
}
// Returns the first match in list order, active or not, and null when there is none. Ids need not
// be unique, so use CountFacesWithId where that matters.
inline ModelFace* FaceWithId(std::uint32_t id) {
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next)
    if (static_cast<ModelFace*>(n->data)->faceId == id) return static_cast<ModelFace*>(n->data);
  return nullptr;
}
// Unlike FaceWithId, this skips inactive faces.
inline int CountFacesWithId(std::uint32_t id) {
  int k = 0;
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next)
    k += static_cast<ModelFace*>(n->data)->faceId == id && static_cast<ModelFace*>(n->data)->active;
  return k;
}

// Every run of edges in a loop list chains loop-end to loop-start and closes.
inline ::testing::AssertionResult LoopsClose(const ModelFace* f, const List* list, const char* what) {
  // These hold the state of the run being walked: where it began and where its last edge ended. An
  // empty list passes, so a caller that needs edges has to check for them separately.
  Vec3 first = {}, prevEnd = {};
  bool open = false;
  for (ListNode* n = ListHead(list); n; n = n->next) {
    Vec3 s, e;
    if (!EdgeEndsForFace(static_cast<ModelEdge*>(n->data), f, &s, &e))
      return ::testing::AssertionFailure() << what << ": an edge without curve";
    if (!open) {
      first = s;
      open = true;
    } else if (!VecEqual(&s, &prevEnd)) {
      return ::testing::AssertionFailure() << what << " of face " << f->faceId << ": gap before (" << s.x << ", "
                                           << s.y << ", " << s.z << ")";
    }
    prevEnd = e;
    // Reaching the first point ends the run, and the next edge may start anywhere, which lets one
    // list hold several loops. A full circle starts and ends at the same point, so it closes with
    // its single edge.
    if (VecEqual(&e, &first)) open = false;
  }
  if (open) return ::testing::AssertionFailure() << what << " of face " << f->faceId << " does not close";
  return ::testing::AssertionSuccess();
}

// Twice the signed area of each closed loop of a list, as the face sees its edges, about the face's
// normal (counterclockwise positive), from finely stepped points; one value per loop.
inline std::vector<double> LoopTurnings(const ModelFace* f, const List* list) {
  std::vector<double> out;
  Vec3 n = f->normal, origin, u, v, w;
  // Without a plane frame the result is empty, and a caller looping over it checks nothing.
  if (!PlaneFrame(&n, f->offset, &origin, &u, &v)) return out;
  // The frame's u x v may point against the face normal. The sign puts that right, so a positive
  // result always means counterclockwise about the normal.
  const double sense = VecDot(VecCross(&u, &v, &w), &f->normal) >= 0 ? 1 : -1;
  std::vector<Vec2> poly;
  Vec3 first = {};
  bool open = false;
  for (ListNode* k = ListHead(list); k; k = k->next) {
    auto* e = static_cast<ModelEdge*>(k->data);
    Vec3 s, t;
    EdgeEndsForFace(e, f, &s, &t);
    if (!open) {
      first = s;
      open = true;
      poly.clear();
    }
    // Working on a copy keeps the model's edge as it is when the curve has to be reversed.
    Curve3D* c = CurveCopy(e->curve);
    // The stored curve is reversed for face B when flags is 1 and for face A when it is not. In
    // the other two cases the face already sees it in its stored direction.
    if ((f == e->faceB) == (e->flags == 1)) CurveReverse(c);
    Curve2D* flat = CurveTo2D(c, &origin, &u, &v);
    CurvePosition state;
    Curve2DStepBegin(flat, nullptr, &state, 1);
    Vec2 buf[100];
    // The bound ends the loop after at most 10000 x 100 points even if the stepping never reports
    // that it is done.
    for (int guard = 0; guard < 10000; ++guard) {
      int count = 0;
      const int done = Curve2DStep(flat, nullptr, &state, 1e-6, 1, buf, nullptr, 100, &count);
      poly.insert(poly.end(), buf, buf + count);
      if (done) break;
    }
    Curve2DFree(flat);
    CurveFree(c);
    if (VecEqual(&t, &first)) {
      // The cross products of neighbouring points add up to twice the area: a 2 x 1 rectangle run
      // clockwise gives -4 in a frame that agrees with the normal. A point repeated where two
      // edges meet adds zero. A loop that never closes gives no value at all.
      double a = 0;
      for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec2& p = poly[i];
        const Vec2& q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
      }
      out.push_back(a * sense);
      open = false;
    }
  }
  return out;
}

// The model's invariants after any change: loops closed and ordered, edges where their faces say,
// endpoints and edges pointing at each other, and incremental mass equal to a fresh sum.
inline ::testing::AssertionResult ModelConsistent() {
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
    auto* f = static_cast<ModelFace*>(n->data);
    // Inactive faces remain in the list and are held to none of these rules.
    if (!f->active) continue;
    // This needs a test of its own because LoopsClose accepts an empty list.
    if (ListCount(f->outer) == 0) return ::testing::AssertionFailure() << "active face " << f->faceId << " has no edges";
    auto r = LoopsClose(f, f->outer, "outer loop");
    if (!r) return r;
    // Only plane faces must have closed loops in their inner list. The edges of both lists are
    // checked below for every kind of face.
    if (f->kind == kSurfacePlane) {
      r = LoopsClose(f, f->inner, "holes");
      if (!r) return r;
    }
    for (List* l : {f->outer, f->inner})
      for (ListNode* k = ListHead(l); k; k = k->next) {
        auto* e = static_cast<ModelEdge*>(k->data);
        if (!e->curve) return ::testing::AssertionFailure() << "dead edge in a list of face " << f->faceId;
        if (!ListFind(gModel.edges, e)) return ::testing::AssertionFailure() << "edge not in the model";
      }
  }
  for (ListNode* n = ListHead(gModel.edges); n; n = n->next) {
    auto* e = static_cast<ModelEdge*>(n->data);
    if (!e->curve) continue;
    if (e->faceA == e->faceB) return ::testing::AssertionFailure() << "edge with face A = face B";
    if (!ListFind(gModel.faces, e->faceA) || !ListFind(gModel.faces, e->faceB))
      return ::testing::AssertionFailure() << "edge pointing at a face not in the model";
    // Face B holds an edge in its outer loop whatever the loop kind is; the kind only decides
    // which of face A's two lists holds it.
    if (!ListFind(e->faceB->outer, e)) return ::testing::AssertionFailure() << "edge not in face B's outer loop";
    if (!ListFind(e->loopKind == 0 ? e->faceA->outer : e->faceA->inner, e))
      return ::testing::AssertionFailure() << "edge not in face A's list of its loop kind";
    // This checks the link from edge to endpoint. The walk over the operations below checks the
    // way back, since either side can go stale without the other.
    for (ListNode* k = ListHead(e->endpoints); k; k = k->next)
      if (static_cast<OperationEndpoint*>(k->data)->edge != e)
        return ::testing::AssertionFailure() << "an edge lists an endpoint attached elsewhere";
  }
  for (ListNode* n = ListHead(OperationList); n; n = n->next) {
    OperationRecord* op = OperationOf(n);
    // An operation may lack an endpoint, and an endpoint may be attached to no edge; both are
    // accepted.
    for (OperationEndpoint* p : {op->startPoint, op->endPoint})
      if (p && p->edge && (!p->edge->curve || !ListFind(p->edge->endpoints, p)))
        return ::testing::AssertionFailure() << "an endpoint's edge does not list it";
  }
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
    auto* f = static_cast<ModelFace*>(n->data);
    if (!f->active || !f->mass) continue;
    // ComputeFaceMass overwrites the record, so the incremental values are saved first and put
    // back before comparing. The check thus leaves the model as it was, and rounding that has
    // built up is not wiped out between two checks.
    FaceMassProps kept = *f->mass;
    ComputeFaceMass(f, 0);
    FaceMassProps fresh = *f->mass;
    *f->mass = kept;
    // The moments add hundreds of products of coordinates: their rounding is larger.
    if (std::fabs(kept.volume - fresh.volume) > 1e-9 || std::fabs(kept.moment.x - fresh.moment.x) > 1e-7 ||
        std::fabs(kept.moment.y - fresh.moment.y) > 1e-7)
      return ::testing::AssertionFailure() << "face " << f->faceId << " mass " << kept.volume << " but its loops give "
                                           << fresh.volume << " (moments " << kept.moment.x << ", " << kept.moment.y
                                           << " against " << fresh.moment.x << ", " << fresh.moment.y << ")";
  }
  return ::testing::AssertionSuccess();
}

// The invariants, and besides: loops run with the material on their right (outer boundaries
// clockwise about a plane face's normal, holes the other way), and every face's box holds its edges.
inline ::testing::AssertionResult ModelSound() {
  // This must come first: LoopTurnings copies the curve of each edge, and ModelConsistent has
  // established that every listed edge has one.
  auto r = ModelConsistent();
  if (!r) return r;
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
    auto* f = static_cast<ModelFace*>(n->data);
    if (!f->active) continue;
    if (f->kind == kSurfacePlane) {
      // Material on the right: outer boundaries run clockwise about the normal, holes the other way.
      for (double a : LoopTurnings(f, f->outer))
        if (!(a < 0)) return ::testing::AssertionFailure() << "an outer loop of face " << f->faceId << " runs counterclockwise";
      // Written as a negated comparison, the test also rejects a loop of zero area and a NaN.
      for (double a : LoopTurnings(f, f->inner))
        if (!(a > 0)) return ::testing::AssertionFailure() << "a hole of face " << f->faceId << " runs clockwise";
    }
    // The face's box holds its edges.
    for (List* l : {f->outer, f->inner})
      for (ListNode* k = ListHead(l); k; k = k->next) {
        auto* e = static_cast<ModelEdge*>(k->data);
        // The null test has to stand first because the terms after it read through the box. Edges
        // may stick out of it by 1e-9 for rounding.
        if (!f->box || !BoxOverlapTol(f->box, &e->curve->box, 0) ||
            e->curve->box.min.x < f->box->min.x - 1e-9 || e->curve->box.max.x > f->box->max.x + 1e-9 ||
            e->curve->box.min.y < f->box->min.y - 1e-9 || e->curve->box.max.y > f->box->max.y + 1e-9 ||
            e->curve->box.min.z < f->box->min.z - 1e-9 || e->curve->box.max.z > f->box->max.z + 1e-9)
          return ::testing::AssertionFailure() << "an edge of face " << f->faceId << " lies outside its box";
      }
  }
  return ::testing::AssertionSuccess();
}
