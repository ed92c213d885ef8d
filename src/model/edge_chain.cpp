// Edge chains for the mass records: curve copies gathered head to tail into closed loops that add to
// or take from one face's record, the whole-face record, and mass moved to the pieces of a split face.
#include "model/edge_chain.h"

#include "model/mass.h"
#include "model/part_model.h"

// Gathers copies of edge curves in one global chain, sorts them into closed loops, and lets each
// loop add to or take from the target face's mass record. A round starts with BeginEdgeChain,
// fills the chain, calls NextClosedChain until it returns 0, and ends with FreeEdgeChain. The
// first hand-out call turns the chain into the pool, so another collection needs another
// BeginEdgeChain. For a face's own mass, outer loops add and holes subtract; the signs swap when a
// piece is taken out of it.
EdgeChainState gEdgeChain = {1, nullptr, nullptr, nullptr, 0};

namespace {

void FreeCurveData(void* c) { CurveFree(static_cast<Curve3D*>(c)); }

void FreeCurveList(List*& l) {
  ListFreeWith(l, FreeCurveData);
  l = nullptr;
}

bool StartEnd(const Curve3D* c, Vec3* s, Vec3* e) { return CurveStartPoint(c, s) && CurveEndPoint(c, e); }

// A copy of the edge's curve running the way the face sees it, so that every loop of a face closes
// head to tail whichever side of its edges the face is on.
Curve3D* OrientedCopy(const ModelEdge* e, const ModelFace* face) {
  Curve3D* c = CurveCopy(e->curve);
  if (!c) return nullptr;
  // With flags 1 the curve is kept for face A and reversed for face B; with other flags it is the
  // other way round. NextClosedChain joins only an end to a start, so a copy running the wrong way
  // would leave its loop open.
  const bool reversed = (face == e->faceB) == (e->flags == 1);
  if (reversed && !CurveReverse(c)) {
    CurveFree(c);
    return nullptr;
  }
  return c;
}

void CollectFaceLoops(const List* edges, const ModelFace* face) {
  for (ListNode* n = ListHead(edges); n; n = n->next) {
    auto* e = static_cast<ModelEdge*>(n->data);
    if (!e->curve) continue;
    if (Curve3D* c = OrientedCopy(e, face)) {
      if (!ListAppend(gEdgeChain.chain, c)) CurveFree(c);
    }
  }
}

}  // namespace

void EdgeChainReset() {
  FreeEdgeChain();
  gEdgeChain.enabled = 1;
}

int BeginEdgeChain(ModelFace* target) {
  if (!gEdgeChain.enabled) return 0;
  FreeEdgeChain();
  gEdgeChain.chain = ListNew();
  gEdgeChain.target = target;
  return gEdgeChain.chain != nullptr;
}

int FreeEdgeChain() {
  FreeCurveList(gEdgeChain.chain);
  FreeCurveList(gEdgeChain.pool);
  // Left at 1, this would make NextClosedChain skip the newly gathered chain and look only in the
  // empty pool.
  gEdgeChain.handingOut = 0;
  return 1;
}

int AddChainEdge(const Curve3D* curve) {
  if (!gEdgeChain.enabled || !gEdgeChain.chain || !curve) return 0;
  Curve3D* c = CurveCopy(curve);
  if (!c) return 0;
  if (!ListAppend(gEdgeChain.chain, c)) {
    CurveFree(c);
    return 0;
  }
  return 1;
}

// Places the copy where it connects: after the first curve that ends at its start, before the head
// if it ends where the chain starts, otherwise at the tail. The head's start is tested on the
// first pass, so it wins over an end match further down the chain.
int InsertChainEdge(const Curve3D* curve) {
  if (!gEdgeChain.enabled || !gEdgeChain.chain || !curve) return 0;
  Curve3D* c = CurveCopy(curve);
  if (!c) return 0;
  Vec3 s, e;
  StartEnd(c, &s, &e);
  Vec3 chainStart = {};
  bool haveStart = false;
  for (ListNode* n = ListHead(gEdgeChain.chain); n; n = n->next) {
    auto* k = static_cast<Curve3D*>(n->data);
    Vec3 ks, ke;
    StartEnd(k, &ks, &ke);
    if (!haveStart) {
      chainStart = ks;
      haveStart = true;
    }
    if (VecEqual(&ke, &s)) return ListInsertAfter(gEdgeChain.chain, n, c) ? 1 : (CurveFree(c), 0);
    if (VecEqual(&chainStart, &e)) return ListInsertBefore(gEdgeChain.chain, ListHead(gEdgeChain.chain), c) ? 1 : (CurveFree(c), 0);
  }
  if (!ListAppend(gEdgeChain.chain, c)) {
    CurveFree(c);
    return 0;
  }
  return 1;
}

int AddFaceEdgeCurves(const List* edges, int reverseTangent) {
  for (ListNode* n = ListHead(edges); n; n = n->next) {
    auto* e = static_cast<ModelEdge*>(n->data);
    if (!e->curve) continue;
    Curve3D* c = CurveCopy(e->curve);
    if (!c) continue;
    if (reverseTangent && e->tangent && !CurveReverse(c)) {
      CurveFree(c);
      continue;
    }
    // No chain is an accepted case here: the copy is freed and the result is still 1.
    if (!gEdgeChain.chain || !ListAppend(gEdgeChain.chain, c)) CurveFree(c);
  }
  return 1;
}

int NextClosedChain() {
  if (!gEdgeChain.handingOut) {
    if (ListCount(gEdgeChain.chain) == 0) return 0;
    gEdgeChain.pool = gEdgeChain.chain;
    gEdgeChain.chain = nullptr;
    gEdgeChain.handingOut = 1;
  }
  // The previous loop is freed here if the caller has not done so, so a loop is valid only until
  // the next call.
  FreeCurveList(gEdgeChain.chain);
  // Open chains are dropped one at a time; the closed loops after them still count.
  while (ListCount(gEdgeChain.pool) > 0) {
    gEdgeChain.chain = ListNew();
    if (!gEdgeChain.chain) return 0;
    auto* first = static_cast<Curve3D*>(ListFirstData(gEdgeChain.pool));
    if (!ListAppend(gEdgeChain.chain, first)) return 0;
    // Removed only after the append succeeded, so on failure the pool still owns the curve and
    // FreeEdgeChain can release it.
    ListRemoveHead(gEdgeChain.pool);
    Vec3 s0, e;
    StartEnd(first, &s0, &e);
    // Meeting ends alone do not close a single curve; CurveIsClosed must agree, or the search goes
    // on for a curve starting at that end.
    bool closed = VecEqual(&s0, &e) && CurveIsClosed(first);
    while (!closed) {
      ListNode* found = nullptr;
      for (ListNode* n = ListHead(gEdgeChain.pool); n; n = n->next) {
        Vec3 s;
        CurveStartPoint(static_cast<Curve3D*>(n->data), &s);
        if (VecEqual(&s, &e)) {
          found = n;
          break;
        }
      }
      if (!found) break;
      auto* c = static_cast<Curve3D*>(found->data);
      if (!ListAppend(gEdgeChain.chain, c)) break;  // out of memory: the chain stays open
      ListRemoveNode(gEdgeChain.pool, found);
      CurveEndPoint(c, &e);
      // The loop closes on the first return to its start. Four sides of a square, in whatever
      // order the pool holds them, take the head and three searches.
      closed = VecEqual(&e, &s0);
    }
    if (ListCount(gEdgeChain.pool) == 0) FreeCurveList(gEdgeChain.pool);
    if (closed) return 1;
    FreeCurveList(gEdgeChain.chain);
  }
  FreeCurveList(gEdgeChain.pool);
  return 0;
}

int FlushEdgeChains(int add, int massFlag) {
  if (!gEdgeChain.enabled) return 1;
  while (NextClosedChain()) {
    if (add) AddLoopMassProps(gEdgeChain.target, gEdgeChain.chain, massFlag);
    else SubtractLoopMassProps(gEdgeChain.target, gEdgeChain.chain, massFlag);
    FreeCurveList(gEdgeChain.chain);
  }
  FreeEdgeChain();
  // FreeEdgeChain leaves the target set, so it is cleared here; a caller must begin again before
  // the next flush.
  gEdgeChain.target = nullptr;
  return 1;
}

int ComputeFaceMass(ModelFace* face, int reverseTangent) {
  (void)reverseTangent;  // curves are taken the way the face sees them, tangent edges included
  if (!gEdgeChain.enabled || !face) return 0;
  BeginEdgeChain(face);
  CollectFaceLoops(face->outer, face);
  bool first = true;
  while (NextClosedChain()) {
    // The first outer loop sets the record and later ones add to it. One outer loop with two holes
    // thus gives one set and, below, two subtractions.
    if (first) SetFaceMassFromLoop(face, gEdgeChain.chain);
    else AddLoopMassProps(face, gEdgeChain.chain, 1);
    first = false;
    FreeCurveList(gEdgeChain.chain);
  }
  FreeEdgeChain();
  // Without a closed outer loop there is nothing to take holes from, so they are not even
  // gathered.
  if (first) return 0;
  BeginEdgeChain(face);
  CollectFaceLoops(face->inner, face);
  FlushEdgeChains(0, 0);
  return 1;
}

int RemovePieceMass(ModelFace* face, ModelFace* piece, int reverseTangent) {
  (void)reverseTangent;
  if (!gEdgeChain.enabled || !face || !piece) return 1;
  BeginEdgeChain(face);
  // The curves are directed as the piece sees them, because its edges name the piece and not the
  // target face that loses the mass.
  CollectFaceLoops(piece->outer, piece);
  FlushEdgeChains(0, 1);
  if (ListCount(piece->inner) > 0) {
    BeginEdgeChain(face);
    CollectFaceLoops(piece->inner, piece);
    // Holes are given back, since the outer loop took them too: an outer loop worth 20 with a hole
    // worth 5 removes 15.
    FlushEdgeChains(1, 0);
  }
  return 1;
}

int TransferPieceMass(ModelFace* face, ModelFace* piece, int reverseTangent) {
  if (!gEdgeChain.enabled || !face || !face->mass) return 0;
  piece->mass = face->mass;
  piece->massOwned = 0;
  RemovePieceMass(face, piece, reverseTangent);
  // The piece only borrowed the face's record during the removal; the pointer is dropped before
  // the piece's own mass is computed, so the two do not share one record.
  piece->mass = nullptr;
  ComputeFaceMass(piece, reverseTangent);
  return 1;
}

int TransferCoplanarPieceMass(ModelFace* face, const List* faces) {
  for (ListNode* n = ListHead(faces); n; n = n->next) {
    auto* f = static_cast<ModelFace*>(n->data);
    // A face that already has a mass is passed over, so its share is not taken from the source
    // face again.
    if (f->kind == kSurfacePlane && (f->flags & kFaceSheet) && !f->mass && VecEqual(&f->normal, &face->normal))
      TransferPieceMass(face, f, 0);
  }
  return 1;
}

int UpdateMassProperties() { return SumMassProps(gModel.faces); }
