// Cutting one sheet face by a punch outline: every crossing read and checked, both curves split at
// it, each stretch judged by its middle, the kept stretches made into edges with their joints.
#include "model/cut_internal.h"

#include <algorithm>
#include <cmath>

#include "model/from_document.h"
#include "kernel/intersect.h"
#include "model/edge_chain.h"
#include "model/edge_index.h"
#include "model/face_boundary.h"
#include "model/punch.h"

namespace {

// A copy running the other way from the face's view of the edge, for the removed area's chain.
void ChainRemoved(const ModelEdge* e, const ModelFace* f, const Curve3D* stretch) {
  Curve3D* c = CurveCopy(stretch);
  if (!c) return;
  const bool faceSeesReversed = (f == e->faceB) == (e->flags == 1);
  if (!faceSeesReversed && !CurveReverse(c)) {
    CurveFree(c);
    return;
  }
  AddChainEdge(c);
  CurveFree(c);
}

// Edges along the thickness that met a vertex of the face which the cut removed go with it.
void KillThicknessEdgesAt(ModelFace* g, const ModelEdge* except, const Vec3* v, const Vec3* normal) {
  if (!g) return;
  std::vector<ModelEdge*> dead;
  for (ListNode* n = ListHead(g->outer); n; n = n->next) {
    auto* x = static_cast<ModelEdge*>(n->data);
    if (x == except || !x->curve || x->curve->type != kCurveLine) continue;
    Vec3 a, b, d;
    CurveStartPoint(x->curve, &a);
    CurveEndPoint(x->curve, &b);
    if (!VecEqual(&a, v) && !VecEqual(&b, v)) continue;
    VecSub(&b, &a, &d);
    if (VecParallel(&d, normal)) dead.push_back(x);
  }
  for (ModelEdge* x : dead) KillEdge(x);
}

// A crossing's point: on the edge (which its neighbours share), at its end when it is that close,
// and on the second face at the first face's point carried along the thickness (the nearest
// crossing with the same neighbouring face), so that the joints between the faces meet both.
Vec3 AgreedPoint(FaceCut* cut, const ModelEdge* e, double tEdge, int piece) {
  Vec3 p = PointOn(e->curve, tEdge);
  const Vec3 s = PointOn(e->curve, e->curve->start.t), t = PointOn(e->curve, e->curve->end.t);
  if (VecEqual(&p, &s)) p = s;
  else if (VecEqual(&p, &t)) p = t;
  const ModelFace* other = EdgeOtherFace(e, cut->face);
  if (!cut->firstFacePoints) return p;
  if (cut->thickness) {
    cut->firstFacePoints->push_back({p, other, piece});
    return p;
  }
  double best = 1e-3;
  Vec3 snapped = p;
  for (const FirstFacePoint& q : *cut->firstFacePoints) {
    if (q.other != other) continue;
    Vec3 below;
    VecAdd(&q.point, &cut->across, &below);
    const double d = VecDistance(&below, &p);
    if (d < best) {
      best = d;
      snapped = below;
    }
  }
  return snapped;
}

}  // namespace

int MakeCutEdgeSimple(ModelFace* a, ModelFace* b, const Vec3* p, const Vec3* v, std::uint32_t flags) {
  if (!a || !b || a == b) return 1;
  Vec3 q;
  VecAdd(p, v, &q);
  Curve3D* line = LineCurve(p, &q);
  if (line && !NewEdge(0, flags, line, a, b)) CurveFree(line);
  return 1;
}

int MakeCutEdge(const ModelEdge* T, ModelFace* wall, int piece, const CutEnd* from, const CutEnd* to, const Vec3* t,
                int* state, ModelEdge** newEdge, const ModelFace* massFace) {
  if (newEdge) *newEdge = nullptr;
  ModelFace* W = wall ? wall : T->faceB;
  if (!W || !T->curve) return 0;
  const bool against = t && T->faceA && VecDot(t, &T->faceA->normal) < 0;
  const Curve3D* c = T->curve;
  Curve3D* stretch = nullptr;
  Vec3 end = to ? to->point : PointOn(c, c->end.t);
  if (!from && !to) {
    stretch = CurveCopy(c);
  } else if (!(from && to && from->t == to->t)) {
    Stretch s = {from ? from->t : c->start.t, to ? to->t : c->end.t, 0, from != nullptr, to != nullptr,
                 from ? from->point : Vec3{}, end};
    stretch = StretchCurve(c, s);
  }
  int made = 0;
  if (stretch && *state) {
    // An edge stretch keeps the edge's sense; a new edge along the outline has face A see it forwards.
    ModelEdge* e = NewEdge(T->loopKind, piece < 0 ? T->flags : 1, stretch, T->faceA, W);
    if (e) {
      made = 1;
      if (newEdge) *newEdge = e;
      if (against && T->faceB != W) MakeCutEdgeSimple(T->faceB, W, &end, t, 1);
    } else {
      CurveFree(stretch);
    }
  } else if (stretch) {
    if (piece < 0 && massFace) ChainRemoved(T, massFace, stretch);
    CurveFree(stretch);
    const bool atOpenEnd = to && !CurveIsClosed(c) && std::fabs(to->t - c->end.t) <= gTolBase;
    if (against && to && !atOpenEnd) MakeCutEdgeSimple(W, T->faceB, &end, t, 1);
  } else if (!*state && against && to) {
    MakeCutEdgeSimple(W, T->faceB, &to->point, t, 1);
  }
  *state = !*state;
  return made;
}

namespace {

// Every crossing of every piece with edge E: read, checked and recorded (10021 across a tangent
// edge, 10003 along an edge from the material's side or at a corner of the outline on the edge).
int CutEdgeByOutline(CutWork* w, ModelEdge* E, Curve2D* e2) {
  FaceCut* cut = w->cut;
  const int n = static_cast<int>(w->pieces.size());
  ModelFace* beyond = EdgeOtherFace(E, cut->face);
  std::vector<CutRecord> records;
  std::uint32_t ordinal = 0;
  for (int j = 0; j < n; ++j) {
    if (!w->flat[j] || !BoxOverlapTol(&w->pieces[j]->box, &E->curve->box, gTolDist)) continue;
    List* hits = ListNew();
    if (!hits) return kMemoryText;
    const int r = IntersectCurves2D(w->flat[j], e2, hits);
    std::vector<CurveHit*> found;
    for (ListNode* h = ListHead(hits); h; h = h->next) found.push_back(static_cast<CurveHit*>(h->data));
    int error = r < 0 ? kOnEdgeText : 0;
    if (!error && !found.empty() && E->tangent) error = kUnevenText;
    std::stable_sort(found.begin(), found.end(), CutHitLessByEdgePos);
    if (!error && !found.empty() && MarkCutHitsAtEnds(found, w->pieces[j], E->curve)) {
      gCutCrossing.pending = 0;  // a touching run never spans two pieces or two edges
      const Curve3D* previous = w->pieces[(j + n - 1) % n];
      for (std::size_t k = 0; k < found.size() && !error; ++k) {
        const CurveHit* hit = found[k];
        CutCrossing c = {};
        const int result = ClassifyCutCrossing(hit, k + 1 < found.size() ? found[k + 1] : nullptr, w->pieces[j],
                                               previous, E, beyond, &cut->normal, &c);
        error = c.error;
        const bool even = !(c.kind & 1);
        std::uint32_t flags = even ? kCutTouching : 0;
        if (result) flags |= kCutClassified;
        if (std::fabs(hit->posA.t - w->pieces[j]->start.t) <= gTolBase || !c.outlineKeeps) flags |= kCutAtStart;
        if (std::fabs(hit->posA.t - w->pieces[j]->end.t) <= gTolBase) flags |= kCutAtEnd;
        records.push_back({++ordinal, j, flags, hit->posB, nullptr, static_cast<std::uint32_t>(c.edgeKeeps)});
        if (even && beyond) w->alongs.push_back({j, beyond});
        w->crossings.push_back({j, hit->posA.t, hit->posB.t, AgreedPoint(cut, E, hit->posB.t, j), E, even});
      }
    }
    FreeHitList(hits);
    if (error) return error;
  }
  return CutHitsCoincide(records, E->curve) ? kOnEdgeText : 0;
}

// A grazing crossing near a corner of the outline is found a little off it; the sliver between
// would leave a gap in the loop. Such a crossing is taken as the corner, for both pieces there.
void SnapCrossingsToCorners(CutWork* w) {
  const int n = static_cast<int>(w->pieces.size());
  if (n < 2) return;
  const double snap = 3 * gTolDist;
  const std::size_t found = w->crossings.size();
  for (std::size_t i = 0; i < found; ++i) {
    OutlineCrossing& c = w->crossings[i];
    const Curve3D* p = w->pieces[c.piece];
    const Vec3 s = PointOn(p, p->start.t), e = PointOn(p, p->end.t);
    const bool nearEnd = VecDistance(&c.point, &e) <= snap && !VecEqual(&c.point, &e);
    const bool nearStart = !nearEnd && VecDistance(&c.point, &s) <= snap && !VecEqual(&c.point, &s);
    if (!nearEnd && !nearStart) continue;
    // The outline's corner moves onto the edge, not the edge onto the corner: the face's own
    // boundary stays as it was, and the removed area matches the new loop exactly.
    c.tPiece = nearEnd ? p->end.t : p->start.t;
    const int other = nearEnd ? (c.piece + 1) % n : (c.piece + n - 1) % n;
    OutlineCrossing twin = c;
    twin.piece = other;
    twin.tPiece = nearEnd ? w->pieces[other]->start.t : w->pieces[other]->end.t;
    w->crossings.push_back(twin);
  }
}

bool Removes(const CutEdgePlan& plan) {
  for (const Stretch& s : plan.stretches)
    if (s.side > 0) return true;
  return false;
}

// Every stretch judged before anything changes: edge stretches against the outline, outline
// stretches against the face as it was.
void JudgeStretches(CutWork* w) {
  FaceCut* cut = w->cut;
  for (ModelEdge* e : w->candidates) {
    std::vector<CutAt> params;
    for (const OutlineCrossing& c : w->crossings)
      if (c.edge == e) params.push_back({c.tEdge, c.point});
    CutEdgePlan plan = {e, Stretches(e->curve, params), false};
    plan.split = plan.stretches.size() > 1;
    for (Stretch& s : plan.stretches) {
      const Vec3 m = Middle(e->curve, s);
      Vec2 q;
      PointToPlane2D(&m, &cut->origin, &cut->u, &cut->v, &q);
      s.side = PointSideOfRegion2D(cut->region, &q);
    }
    w->plans.push_back(plan);
  }
  // An edge the outline only touches or runs along (none of it inside) cuts no piece either: a
  // near-tangent pair of crossings must not split the outline where the face stays whole.
  for (const CutEdgePlan& plan : w->plans) {
    if (Removes(plan)) continue;
    for (const OutlineCrossing& c : w->crossings)
      if (c.edge == plan.edge) w->touches.push_back(c);
    w->crossings.erase(std::remove_if(w->crossings.begin(), w->crossings.end(),
                                      [&plan](const OutlineCrossing& c) { return c.edge == plan.edge; }),
                       w->crossings.end());
  }
  const int n = static_cast<int>(w->pieces.size());
  w->pieceStretches.assign(n, {});
  if (!PrepareFaceBoundary2D(cut->face, 0)) return;
  for (int j = 0; j < n; ++j) {
    std::vector<CutAt> params;
    for (const OutlineCrossing& c : w->crossings)
      if (c.piece == j) params.push_back({c.tPiece, c.point});
    w->pieceStretches[j] = Stretches(w->pieces[j], params);
    for (Stretch& s : w->pieceStretches[j]) {
      const Vec3 m = Middle(w->pieces[j], s);
      s.side = PointSideOfPreparedFace(&m);
    }
  }
  FreeFaceBoundary2D();
}

// Whether the outline, where it runs inside the face, meets the face's boundary at a point only (a
// corner or a tangent point on an edge that stays whole): the hole would touch the boundary there,
// leaving a bridge of no width, and the face's loop would pass that point twice.
bool TouchesBoundaryAtAPoint(const CutWork* w) {
  const int n = static_cast<int>(w->pieces.size());
  // The stretch of piece j holding parameter t, or, with atEnd, the one ending (else starting) there.
  auto sideAt = [&](int j, double t, int end) -> int {
    const Curve3D* c = w->pieces[j];
    for (const Stretch& s : w->pieceStretches[j]) {
      double u = t;
      if (CurveIsClosed(c) && u < s.t0 - gTolBase) u += Period(c);
      if (end > 0 ? std::fabs(u - s.t1) <= gTolBase : end < 0 ? std::fabs(u - s.t0) <= gTolBase
                                                               : u > s.t0 + gTolBase && u < s.t1 - gTolBase)
        return s.side;
    }
    return -2;
  };
  for (const OutlineCrossing& c : w->touches) {
    const Curve3D* p = w->pieces[c.piece];
    bool cut = false;  // the piece is cut there anyway: the point is a vertex of the new boundary
    for (const Stretch& s : w->pieceStretches[c.piece]) cut |= VecEqual(&c.point, &s.p0) && s.at0;
    if (cut) continue;
    const bool closed = CurveIsClosed(p);
    const bool atStart = !closed && std::fabs(c.tPiece - p->start.t) <= gTolBase;
    const bool atEnd = !closed && std::fabs(c.tPiece - p->end.t) <= gTolBase;
    if (atStart || atEnd) {
      const int other = atEnd ? (c.piece + 1) % n : (c.piece + n - 1) % n;
      const double t = atEnd ? w->pieces[other]->start.t : w->pieces[other]->end.t;
      if (sideAt(c.piece, c.tPiece, atEnd ? 1 : -1) > 0 && sideAt(other, t, atEnd ? -1 : 1) > 0) return true;
    } else if (sideAt(c.piece, c.tPiece, 0) > 0) {
      return true;
    }
  }
  return false;
}

// Whether the outline crosses two edges so near the corner between them that the stretch it cuts
// off is too short to be told from the corner itself (judged on the boundary although it starts and
// ends at proper crossings of different edges). Made, the stretch would be left out and the loop
// broken; the cut is refused before anything changes.
bool CutsASliverAcrossACorner(const CutWork* w) {
  // The edge crossed properly at p by piece j; null when none is, or when the piece only touches or
  // runs along an edge there (a stretch along the boundary then, not across a corner).
  auto properCrossingAt = [&](int j, const Vec3& p) -> const ModelEdge* {
    for (const OutlineCrossing& c : w->touches)
      if (c.piece == j && VecEqual(&c.point, &p)) return nullptr;
    const ModelEdge* edge = nullptr;
    for (const OutlineCrossing& c : w->crossings) {
      if (c.piece != j || !VecEqual(&c.point, &p)) continue;
      if (c.even) return nullptr;
      edge = c.edge;
    }
    return edge;
  };
  for (int j = 0; j < static_cast<int>(w->pieceStretches.size()); ++j)
    for (const Stretch& s : w->pieceStretches[j]) {
      if (s.side != 0 || !s.at0 || !s.at1 || VecEqual(&s.p0, &s.p1)) continue;
      const ModelEdge* a = properCrossingAt(j, s.p0);
      const ModelEdge* b = properCrossingAt(j, s.p1);
      if (a && b && a != b) return true;
    }
  return false;
}

// Whether each crossing is where both its curves are cut: a stretch of the piece and one of the edge
// end there. Two crossings on different edges nearer than the distance tolerance are one point to
// the outline, which is then not cut at either (the edges are): the loop would break there.
bool EveryCrossingCutsBoth(const CutWork* w) {
  if (w->pieceStretches.size() != w->pieces.size()) return true;
  auto endsAt = [](const std::vector<Stretch>& stretches, const Vec3& p) {
    for (const Stretch& s : stretches)
      if (VecEqual(&s.p0, &p) || VecEqual(&s.p1, &p)) return true;
    return false;
  };
  for (const OutlineCrossing& c : w->crossings) {
    if (!endsAt(w->pieceStretches[c.piece], c.point)) return false;
    for (const CutEdgePlan& plan : w->plans)
      if (plan.edge == c.edge && !endsAt(plan.stretches, c.point)) return false;
  }
  return true;
}

// A piece running along an edge whose neighbouring face lies on the piece's own wall surface: that
// face becomes the wall (it takes the operation's id and index), so the hole's side is one face.
// Only a piece that makes an edge of its own here brings its wall to the face.
void AdoptCoplanarWalls(CutWork* w) {
  FaceCut* cut = w->cut;
  for (const auto& [piece, beyond] : w->alongs) {
    ModelFace* wall = (*cut->walls)[piece];
    if (beyond == wall || !SameSurface(beyond, wall)) continue;
    bool makes = false;
    for (const Stretch& s : w->pieceStretches[piece]) makes |= s.side > 0;
    const std::uint32_t former = beyond->faceId;
    if (makes && AdoptMatchingFace(cut->operationId, wall->index, beyond)) {
      if (cut->ids && former >= kFirstOperationFaceId && former != cut->operationId) AppendUniqueId(cut->ids, former);
      (*cut->walls)[piece] = beyond;
      w->adopted.push_back(beyond);
      TouchFace(cut->touched, beyond);
    }
  }
}

// The face's edges the outline crossed: stretches inside it go (their area into the chain of the
// mass face), the rest stay as edges of their own; an edge wholly inside goes with its joints.
void SplitCutEdges(CutWork* w) {
  FaceCut* cut = w->cut;
  ModelFace* F = cut->face;
  const ModelFace* massFace = cut->massSide ? F : nullptr;
  for (const CutEdgePlan& plan : w->plans) {
    if (!Removes(plan)) continue;
    ModelEdge* e = plan.edge;
    ModelFace* other = EdgeOtherFace(e, F);
    const Vec3 es = PointOn(e->curve, e->curve->start.t), ee = PointOn(e->curve, e->curve->end.t);
    for (const Stretch& s : plan.stretches) {
      int state = s.side > 0 ? 0 : 1;
      const CutEnd from = {s.t0, StartOf(e->curve, s)}, to = {s.t1, EndOf(e->curve, s)};
      if (plan.split) MakeCutEdge(e, nullptr, -1, &from, &to, nullptr, &state, nullptr, massFace);
      else MakeCutEdge(e, nullptr, -1, nullptr, nullptr, nullptr, &state, nullptr, massFace);
      // The joints through the thickness at a vertex the cut removed go with it.
      if (s.side > 0)
        for (const Vec3* v : {&from.point, &to.point})
          if (VecEqual(v, &es) || VecEqual(v, &ee)) KillThicknessEdgesAt(other, e, v, &F->normal);
    }
    if ((e->faceA == F && e->loopKind == 0) || e->faceB == F) cut->outerCut = 1;
    cut->changed = 1;
    TouchFace(cut->touched, F);
    TouchFace(cut->touched, other);
    if (other && other->faceId >= kFirstOperationFaceId && other->faceId != cut->operationId) {
      FlagOperationMerged(other->faceId);
      if (cut->ids) AppendUniqueId(cut->ids, other->faceId);
    }
    KillEdge(e);
  }
}

}  // namespace

int CutSheetFace(FaceCut* cut) {
  CutWork w;
  w.cut = cut;
  w.pieces = *cut->pieces;
  w.outlineBox = w.pieces.empty() ? BBox3{} : w.pieces[0]->box;
  for (Curve3D* p : w.pieces) BoxUnion(&w.outlineBox, &p->box);
  for (Curve3D* p : w.pieces) w.flat.push_back(CurveTo2D(p, &cut->origin, &cut->u, &cut->v));

  // The edges near the outline (a box test before any intersection), and their crossings.
  EdgesOfFaceNear(cut->face, 0, &w.outlineBox, &w.candidates);
  int error = 0;
  for (ModelEdge* e : w.candidates) {
    Curve2D* e2 = CurveTo2D(e->curve, &cut->origin, &cut->u, &cut->v);
    if (!e2) continue;
    error = CutEdgeByOutline(&w, e, e2);
    Curve2DFree(e2);
    if (error) break;
  }
  if (!error) {
    SnapCrossingsToCorners(&w);
    JudgeStretches(&w);
    if (TouchesBoundaryAtAPoint(&w) || CutsASliverAcrossACorner(&w) || !EveryCrossingCutsBoth(&w)) error = kOnEdgeText;
  }
  for (Curve2D* c : w.flat) Curve2DFree(c);
  if (error) return error;

  AdoptCoplanarWalls(&w);
  SplitCutEdges(&w);
  BuildOutlineEdges(&w);
  // After the outline's edges exist: a hole may be reached through them alone.
  if (cut->outerCut) MoveReachedHoles(cut);
  return 0;
}
