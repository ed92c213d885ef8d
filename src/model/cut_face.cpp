// Cutting one sheet face by a punch outline. Every crossing of an outline piece with an edge splits
// both; each stretch is judged by its middle (edge stretches against the outline, outline stretches
// against the face as it was), so runs of coincident crossings need no case of their own.
#include "model/cut_crossings.h"

#include <algorithm>
#include <cmath>

#include "document/operation_list.h"
#include "kernel/intersect.h"
#include "model/edge_chain.h"
#include "model/edge_index.h"
#include "model/face_boundary.h"
#include "model/punch.h"

namespace {

struct Crossing {
  int piece;
  double tPiece, tEdge;
  int kind;
  Vec3 point;  // the one point both curves are cut at (a grazing crossing puts the two
               // curves' own points apart by more than the tolerance)
  ModelEdge* edge;
};

struct Stretch {
  double t0, t1;  // t1 may pass the end of a closed curve's period
  int side;       // against the region it is judged by: 1 inside, 0 on its boundary, -1 outside
  bool at0, at1;  // the ends lie at crossings: p0 and p1 hold their agreed points
  Vec3 p0, p1;
};

struct CutAt {
  double t;
  Vec3 p;
};

CurvePosition PositionOn(const Curve3D* c, double t) {
  if (c->type == kCurveLine) return {t, 1};
  if (c->type == kCurveArc) return {t, t > 1 ? 1 : 0};
  return {t, static_cast<int>(t)};
}

double Period(const Curve3D* c) { return c->end.t - c->start.t; }

Vec3 PointOn(const Curve3D* c, double t) {
  if (CurveIsClosed(c) && t > c->end.t) t -= Period(c);
  const CurvePosition p = PositionOn(c, t);
  Vec3 out;
  CurvePointAt(c, &p, &out);
  return out;
}

Vec3 TangentOn(const Curve3D* c, double t) {
  if (CurveIsClosed(c) && t > c->end.t) t -= Period(c);
  const CurvePosition p = PositionOn(c, t);
  Vec3 out;
  CurveTangentAt(c, &p, &out);
  return out;
}

Vec3 StartOf(const Curve3D* c, const Stretch& s) { return s.at0 ? s.p0 : PointOn(c, s.t0); }
Vec3 EndOf(const Curve3D* c, const Stretch& s) { return s.at1 ? s.p1 : PointOn(c, s.t1); }

// The part of the curve from t0 to t1 as a curve of its own; arcs come back as plain arcs.
Curve3D* StretchCurve(const Curve3D* c, const Stretch& s) {
  const Vec3 a = StartOf(c, s), b = EndOf(c, s);
  if (c->type == kCurveLine) return LineCurve(&a, &b);
  if (c->type == kCurveArc) {
    const Vec3 t = TangentOn(c, s.t0);
    return ArcCurveFromTangent(&a, &t, &b);
  }
  const CurvePosition p0 = PositionOn(c, s.t0), p1 = PositionOn(c, s.t1);
  return CurveCopyLimits(c, &p0, &p1);
}

// The cuts of a curve from the crossings on it, as stretches in curve order.
std::vector<Stretch> Stretches(const Curve3D* c, std::vector<CutAt> cuts) {
  std::vector<Stretch> out;
  const bool closed = CurveIsClosed(c);
  const Vec3 s = PointOn(c, c->start.t), e = PointOn(c, c->end.t);
  std::sort(cuts.begin(), cuts.end(), [](const CutAt& a, const CutAt& b) { return a.t < b.t; });
  std::vector<CutAt> kept;
  bool at0 = false, at1 = false;
  Vec3 p0 = s, p1 = e;
  for (CutAt k : cuts) {
    // A cut given at an end (an outline corner moved onto the edge it grazes) only moves that end.
    if (!closed && std::fabs(k.t - c->start.t) <= gTolBase && !VecEqual(&k.p, &s)) {
      at0 = true;
      p0 = k.p;
      continue;
    }
    if (!closed && std::fabs(k.t - c->end.t) <= gTolBase && !VecEqual(&k.p, &e)) {
      at1 = true;
      p1 = k.p;
      continue;
    }
    if (!closed && (VecEqual(&k.p, &s) || VecEqual(&k.p, &e))) continue;
    if (closed && k.t >= c->end.t - gTolBase) k.t = c->start.t;
    bool dup = false;
    for (const CutAt& q : kept) dup |= VecEqual(&k.p, &q.p) != 0;
    if (!dup) kept.push_back(k);
  }
  std::sort(kept.begin(), kept.end(), [](const CutAt& a, const CutAt& b) { return a.t < b.t; });
  if (closed) {
    if (kept.size() < 2) return {{c->start.t, c->end.t, -1, false, false, s, e}};
    for (std::size_t i = 0; i < kept.size(); ++i) {
      const CutAt& a = kept[i];
      const CutAt& b = kept[(i + 1) % kept.size()];
      const double t1 = i + 1 < kept.size() ? b.t : b.t + Period(c);
      out.push_back({a.t, t1, -1, true, true, a.p, b.p});
    }
    return out;
  }
  Stretch run = {c->start.t, 0, -1, at0, false, p0, p0};
  for (const CutAt& k : kept) {
    run.t1 = k.t;
    run.at1 = true;
    run.p1 = k.p;
    out.push_back(run);
    run = {k.t, 0, -1, true, false, k.p, k.p};
  }
  run.t1 = c->end.t;
  run.at1 = at1;
  run.p1 = p1;
  out.push_back(run);
  return out;
}

Vec3 Middle(const Curve3D* c, const Stretch& s) { return PointOn(c, (s.t0 + s.t1) / 2); }

ModelFace* OtherFace(const ModelEdge* e, const ModelFace* f) { return e->faceA == f ? e->faceB : e->faceA; }

// The outward normal of the face beyond the edge, at the crossing.
int NeighbourNormal(const ModelEdge* e, const ModelFace* f, double t, Vec3* out) {
  const ModelFace* g = OtherFace(e, f);
  if (!g) return 0;
  if (g->kind == kSurfacePlane) {
    *out = g->normal;
    return 1;
  }
  if (g->kind != kSurfaceCylinder) return 0;
  const Vec3 p = PointOn(e->curve, t);
  Vec3 along, foot, v;
  VecAdd(&g->axisPoint, &g->normal, &along);
  ProjectOnLine(&g->axisPoint, &along, &p, &foot);
  VecSub(&foot, &p, &v);
  if (!VecNormalize(&v, &v)) return 0;
  if (g->offset < 0) VecNegate(&v, &v);
  *out = v;
  return 1;
}

void Touch(std::vector<ModelFace*>* touched, ModelFace* f) {
  if (f && std::find(touched->begin(), touched->end(), f) == touched->end()) touched->push_back(f);
}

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
  const ModelFace* other = OtherFace(e, cut->face);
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

struct EdgePlan {
  ModelEdge* edge;
  std::vector<Stretch> stretches;
  bool split;  // crossings strictly inside the edge
};

}  // namespace

int ClampParam(CurvePosition* pos, const Curve3D* curve) {
  if (pos->t < curve->start.t) pos->t = curve->start.t;
  if (pos->t > curve->end.t) pos->t = curve->end.t;
  return 1;
}

int MakeCutEdgeSimple(ModelFace* a, ModelFace* b, const Vec3* p, const Vec3* v, std::uint32_t flags) {
  if (!a || !b || a == b) return 1;
  Vec3 q;
  VecAdd(p, v, &q);
  Curve3D* line = LineCurve(p, &q);
  if (line && !NewEdge(0, flags, line, a, b)) CurveFree(line);
  return 1;
}

int CutSheetFace(FaceCut* cut) {
  ModelFace* F = cut->face;
  const std::vector<Curve3D*>& pieces = *cut->pieces;
  const int n = static_cast<int>(pieces.size());
  BBox3 outlineBox = pieces.empty() ? BBox3{} : pieces[0]->box;
  for (Curve3D* p : pieces) BoxUnion(&outlineBox, &p->box);
  std::vector<Curve2D*> flat;
  for (Curve3D* p : pieces) flat.push_back(CurveTo2D(p, &cut->origin, &cut->u, &cut->v));

  // The edges near the outline (a box test before any intersection), and their crossings.
  std::vector<ModelEdge*> candidates;
  EdgesOfFaceNear(F, 0, &outlineBox, &candidates);
  std::vector<Crossing> crossings;
  int error = 0;
  List* hits = ListNew();
  for (ModelEdge* e : candidates) {
    if (error) break;
    Curve2D* e2 = CurveTo2D(e->curve, &cut->origin, &cut->u, &cut->v);
    if (!e2) continue;
    int found = 0;
    for (int j = 0; j < n && !error; ++j) {
      if (!flat[j] || !BoxOverlapTol(&pieces[j]->box, &e->curve->box, gTolDist)) continue;
      const int r = IntersectCurves2D(flat[j], e2, hits);
      if (r < 0) error = kOnEdgeText;
      for (ListNode* h = ListHead(hits); h && !error; h = h->next) {
        auto* hit = static_cast<CurveHit*>(h->data);
        Crossing c = {j, hit->posA.t, hit->posB.t, hit->kind, AgreedPoint(cut, e, hit->posB.t, j), e};
        ++found;
        if (!(hit->kind & 1)) {
          // A touching or overlapping contact: the outline must not lean on the material's side.
          Vec3 tp = TangentOn(pieces[j], c.tPiece), s, no;
          VecCross(&cut->normal, &tp, &s);
          if (VecNormalize(&s, &s) && NeighbourNormal(e, F, c.tEdge, &no) && VecDot(&s, &no) < -gTolBase)
            error = kOnEdgeText;
        }
        crossings.push_back(c);
      }
      FreeHitList(hits);
      hits = ListNew();
    }
    if (found && e->tangent && !error) error = kUnevenText;
    Curve2DFree(e2);
  }
  FreeHitList(hits);
  // A grazing crossing near a corner of the outline is found a little off it; the sliver between
  // would leave a gap in the loop. Such a crossing is taken as the corner, for both pieces there.
  if (n > 1) {
    const double snap = 3 * gTolDist;
    const std::size_t found = crossings.size();
    for (std::size_t i = 0; i < found; ++i) {
      Crossing& c = crossings[i];
      const Curve3D* p = pieces[c.piece];
      const Vec3 s = PointOn(p, p->start.t), e = PointOn(p, p->end.t);
      const bool nearEnd = VecDistance(&c.point, &e) <= snap && !VecEqual(&c.point, &e);
      const bool nearStart = !nearEnd && VecDistance(&c.point, &s) <= snap && !VecEqual(&c.point, &s);
      if (!nearEnd && !nearStart) continue;
      // The outline's corner moves onto the edge, not the edge onto the corner: the face's own
      // boundary stays as it was, and the removed area matches the new loop exactly.
      c.tPiece = nearEnd ? p->end.t : p->start.t;
      const int other = nearEnd ? (c.piece + 1) % n : (c.piece + n - 1) % n;
      Crossing twin = c;
      twin.piece = other;
      twin.tPiece = nearEnd ? pieces[other]->start.t : pieces[other]->end.t;
      crossings.push_back(twin);
    }
  }

  // Judge every stretch before anything changes: edge stretches against the outline, outline
  // stretches against the face as it was.
  std::vector<EdgePlan> plans;
  std::vector<std::vector<Stretch>> pieceStretches(n);
  if (!error) {
    for (ModelEdge* e : candidates) {
      std::vector<CutAt> params;
      for (const Crossing& c : crossings)
        if (c.edge == e) params.push_back({c.tEdge, c.point});
      EdgePlan plan = {e, Stretches(e->curve, params), false};
      plan.split = plan.stretches.size() > 1;
      for (Stretch& s : plan.stretches) {
        const Vec3 m = Middle(e->curve, s);
        Vec2 q;
        PointToPlane2D(&m, &cut->origin, &cut->u, &cut->v, &q);
        s.side = PointSideOfRegion2D(cut->region, &q);
      }
      plans.push_back(plan);
    }
    if (PrepareFaceBoundary2D(F, 0)) {
      for (int j = 0; j < n; ++j) {
        std::vector<CutAt> params;
        for (const Crossing& c : crossings)
          if (c.piece == j) params.push_back({c.tPiece, c.point});
        pieceStretches[j] = Stretches(pieces[j], params);
        for (Stretch& s : pieceStretches[j]) {
          const Vec3 m = Middle(pieces[j], s);
          s.side = PointSideOfPreparedFace(&m);
        }
      }
      FreeFaceBoundary2D();
    }
  }
  for (Curve2D* c : flat) Curve2DFree(c);
  if (error) return error;

  // The face's edges: stretches inside the outline go (their area into the chain), the rest stay.
  for (const EdgePlan& plan : plans) {
    bool removes = false;
    for (const Stretch& s : plan.stretches) removes |= s.side > 0;
    if (!removes) continue;
    ModelEdge* e = plan.edge;
    ModelFace* other = OtherFace(e, F);
    Vec3 es = PointOn(e->curve, e->curve->start.t), ee = PointOn(e->curve, e->curve->end.t);
    for (const Stretch& s : plan.stretches) {
      Curve3D* c = plan.split ? StretchCurve(e->curve, s) : CurveCopy(e->curve);
      if (!c) continue;
      if (s.side > 0) {
        if (cut->massSide) ChainRemoved(e, F, c);
        const Vec3 a = StartOf(e->curve, s), b = EndOf(e->curve, s);
        for (const Vec3* v : {&a, &b})
          if (VecEqual(v, &es) || VecEqual(v, &ee)) KillThicknessEdgesAt(other, e, v, &F->normal);
        CurveFree(c);
      } else if (ModelEdge* kept = NewEdge(e->loopKind, e->flags, c, e->faceA, e->faceB)) {
        cut->created->push_back(kept);
      } else {
        CurveFree(c);
      }
    }
    if ((e->faceA == F && e->loopKind == 0) || e->faceB == F) cut->outerCut = 1;
    cut->changed = 1;
    Touch(cut->touched, F);
    Touch(cut->touched, other);
    if (other && other->faceId >= kFirstOperationFaceId && other->faceId != cut->operationId) {
      FlagOperationMerged(other->faceId);
      if (cut->ids) AppendUniqueId(cut->ids, other->faceId);
    }
    KillEdge(e);
  }
  // A hole the cut reached from the outer boundary is part of that boundary now.
  if (cut->outerCut)
    for (ListNode* k = ListHead(F->inner); k;) {
      ListNode* next = k->next;
      auto* e = static_cast<ModelEdge*>(k->data);
      if (e->newMark) MoveEdgeToOuterLoop(e);
      k = next;
    }
  if (cut->outerCut) {
    // Whole hole loops that met a moved stretch go too: their remaining edges chain to it.
    bool moved = true;
    while (moved) {
      moved = false;
      for (ListNode* k = ListHead(F->inner); k;) {
        ListNode* next = k->next;
        auto* e = static_cast<ModelEdge*>(k->data);
        Vec3 s, t;
        EdgeEndsForFace(e, F, &s, &t);
        for (ListNode* o = ListHead(F->outer); o; o = o->next) {
          Vec3 os, ot;
          EdgeEndsForFace(static_cast<ModelEdge*>(o->data), F, &os, &ot);
          if (VecEqual(&s, &ot) || VecEqual(&t, &os)) {
            MoveEdgeToOuterLoop(e);
            moved = true;
            break;
          }
        }
        k = next;
      }
    }
  }

  // The outline's stretches inside the face become its new edges, with joints along the thickness
  // where they meet the face's edges or the next piece.
  auto crossingAt = [&](int j, const Vec3& p) -> const Crossing* {
    for (const Crossing& c : crossings)
      if (c.piece == j && VecEqual(&c.point, &p)) return &c;
    return nullptr;
  };
  // The face the outline meets at a crossing: beyond the face's boundary as it now runs through
  // the point (an edge that stayed or a kept stretch), not beyond an edge the cut removed there.
  std::vector<ModelEdge*> boundary;
  EdgesOfFaceNear(F, 0, &outlineBox, &boundary);
  auto faceBeyond = [&](const Crossing* x, const Vec3& p) -> ModelFace* {
    for (ModelEdge* e : boundary) {
      if (!e->curve) continue;
      ModelFace* g = OtherFace(e, F);
      if (std::find(cut->walls->begin(), cut->walls->end(), g) != cut->walls->end()) continue;
      Vec3 a, b;
      CurveStartPoint(e->curve, &a);
      CurveEndPoint(e->curve, &b);
      if (VecEqual(&a, &p) || VecEqual(&b, &p)) return g;
    }
    return OtherFace(x->edge, F);
  };
  for (int j = 0; j < n; ++j) {
    ModelFace* wall = (*cut->walls)[j];
    for (const Stretch& s : pieceStretches[j]) {
      if (s.side <= 0) continue;
      // A single stretch is the piece itself, unless an end was moved onto an edge it grazes.
      const bool whole = pieceStretches[j].size() == 1 && !s.at0 && !s.at1;
      Curve3D* c = whole ? CurveCopy(pieces[j]) : StretchCurve(pieces[j], s);
      if (!c) continue;
      ModelEdge* made = NewEdge(cut->outerCut ? 0 : 1, 1, c, F, wall);
      if (!made) {
        CurveFree(c);
        continue;
      }
      cut->made = 1;
      cut->created->push_back(made);
      Touch(cut->touched, F);
      Touch(cut->touched, wall);
      if (cut->massSide) AddChainEdge(c);
      if (!cut->thickness) continue;
      const Vec3 a = StartOf(pieces[j], s), b = EndOf(pieces[j], s);
      if (const Crossing* x = crossingAt(j, a)) {
        ModelFace* g = faceBeyond(x, a);
        MakeCutEdgeSimple(wall, g, &a, cut->thickness, 1);
        Touch(cut->touched, g);
      } else if (n > 1) {
        MakeCutEdgeSimple(wall, (*cut->walls)[(j + n - 1) % n], &a, cut->thickness, 1);
      }
      if (const Crossing* x = crossingAt(j, b)) {
        ModelFace* g = faceBeyond(x, b);
        MakeCutEdgeSimple(g, wall, &b, cut->thickness, 1);
        Touch(cut->touched, g);
      }
    }
  }
  return 0;
}
