// The split at the strip lines: every cut edge replaced by its stretches in the faces of their regions,
// each crossing pair joined by its link line, the walls cut through the thickness and re-homed.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <unordered_map>

#include "model/brake_internal.h"

namespace {

BendWallPieces* WallEntry(BendWork* w, ModelFace* wall) {
  for (BendWallPieces& p : w->walls)
    if (p.wall == wall) return &p;
  w->walls.push_back({wall, {wall, nullptr, nullptr}});
  return &w->walls.back();
}

// The piece of the wall in a region; the wall itself keeps the part before the strip.
ModelFace* WallPiece(BendWork* w, ModelFace* wall, int region) {
  BendWallPieces* p = WallEntry(w, wall);
  if (!p->piece[region]) p->piece[region] = GetFaceGroupPiece(wall, 0, 0);
  return p->piece[region];
}

// A stretch of a cut edge as a new edge between the pieces of its region.
int AddStretch(BendWork* w, BendFacePass* pass, const ModelEdge* e, Curve3D* curve, int region) {
  ModelFace* f = pass->face;
  ModelFace* wall = EdgeOtherFace(e, f);
  ModelFace* here = pass->region[region];
  ModelFace* there = WallPiece(w, wall, region);
  if (!there) {
    CurveFree(curve);
    return 0;
  }
  ModelFace* a = e->faceA == f ? here : there;
  ModelFace* b = e->faceA == f ? there : here;
  // A cut hole is no longer a hole: its stretches join the outer boundaries of the pieces.
  if (!NewEdge(0, e->flags, curve, a, b)) {
    CurveFree(curve);
    return 0;
  }
  return 1;
}

int SplitCutEdges(BendWork* w, BendFacePass* pass) {
  for (BendEdgeCut& cut : pass->edges) {
    if (cut.params.empty() || !cut.edge->curve) continue;
    Curve3D* rest = CurveCopy(cut.edge->curve);
    if (!rest) return 0;
    // From the last cut back, so that each remaining head keeps the parameters still to come.
    std::vector<Curve3D*> stretches(cut.params.size() + 1, nullptr);
    for (std::size_t k = cut.params.size(); k-- > 0;) {
      Curve3D *head = nullptr, *tail = nullptr;
      SplitEdgeCurveAt(rest, cut.params[k], 1, &head, &tail, nullptr);
      stretches[k + 1] = tail;
      rest = head;
    }
    stretches[0] = rest;
    bool ok = true;
    for (std::size_t k = 0; k < stretches.size(); ++k) {
      if (!stretches[k]) {
        ok = false;
        continue;
      }
      if (ok) ok = AddStretch(w, pass, cut.edge, stretches[k], cut.regions[k]);
      else CurveFree(stretches[k]);
    }
    KillEdge(cut.edge);
    w->split = 1;
    if (!ok) return 0;
  }
  return 1;
}

// The strip lines inside the sheet become edges between the pieces on their two sides: face A the
// piece outside the strip, face B the strip's, the curve running as face A's loop runs (the stationary
// piece sees its side along the bend on the first level, the flange against it; the reverse on the
// second level, whose normal is reversed).
int AddLinkEdges(BendWork* w, BendFacePass* pass) {
  for (BendCrossing& r : pass->crossings) {
    for (int line = 1; line <= 2; ++line) {
      Curve3D*& link = line == 1 ? r.firstLink : r.secondLink;
      if (!link) continue;
      Curve3D* curve = link;
      link = nullptr;
      Vec3 s, e, d;
      CurveStartPoint(curve, &s);
      CurveEndPoint(curve, &e);
      VecSub(&e, &s, &d);
      const double wanted = pass->sense * (line == 1 ? 1 : -1);
      if (VecDot(&d, &w->strip.axis) * wanted < 0) CurveReverse(curve);
      ModelFace* outside = pass->region[line == 1 ? kBendBefore : kBendBeyond];
      if (!NewEdge(0, 1, curve, outside, pass->region[kBendStrip])) {
        CurveFree(curve);
        return 0;
      }
      w->split = 1;
    }
  }
  return 1;
}

// Edges that no line cuts go to the piece of their region; a cut hole's edges join the outer loop.
// The face's lists are walked once for all of them, in their order (each loop's edges stay in turn,
// and the split traces the loops again): moving them one by one would search the face's lists for
// each, which on a sheet of many holes costs the square of their number.
void RehomeUncutEdges(BendFacePass* pass) {
  ModelFace* f = pass->face;
  std::unordered_map<const ModelEdge*, ModelFace*> target;
  for (BendEdgeCut& cut : pass->edges) {
    ModelEdge* e = cut.edge;
    if (!e->curve || !cut.params.empty()) continue;
    const bool crossed = pass->loopCrossed[cut.loop];
    const int region = crossed ? cut.regions.front() : pass->loopRegion[cut.loop];
    if (crossed && cut.loop > 0 && e->faceA == f) MoveEdgeToOuterLoop(e);
    if (region != kBendBefore) target[e] = pass->region[region];
  }
  if (target.empty()) return;
  for (List* list : {f->outer, f->inner}) {
    const bool outer = list == f->outer;
    for (ListNode* n = ListHead(list); n;) {
      ListNode* next = n->next;
      auto* e = static_cast<ModelEdge*>(n->data);
      auto it = target.find(e);
      if (it != target.end()) {
        ModelFace* piece = it->second;
        if (e->faceA == f) e->faceA = piece;
        else e->faceB = piece;
        ListRemoveNode(list, n);
        ListAppend(outer ? piece->outer : piece->inner, e);
        target.erase(it);
      }
      n = next;
    }
  }
  for (auto& [e, piece] : target) {  // in no list of the face: only its side is turned to the piece
    auto* edge = const_cast<ModelEdge*>(e);
    if (edge->faceA == f) edge->faceA = piece;
    else edge->faceB = piece;
  }
}

// The wall is cut through the thickness at each crossing that falls inside one of its edges.
int AddThicknessEdges(BendWork* w, BendFacePass* pass) {
  Vec3 down;
  VecScale(&w->strip.normal, -w->thickness, &down);
  for (BendCrossing& r : pass->crossings) {
    if (!r.edge || !r.wallCut) continue;
    ModelFace* wall = EdgeOtherFace(r.edge, pass->face);
    Vec3 below;
    VecAdd(&r.point, &down, &below);
    // Seen from the wall's piece on the side the face's loop comes from, the cut rises to the face.
    ModelFace* a = WallPiece(w, wall, r.from);
    ModelFace* b = WallPiece(w, wall, r.to);
    Curve3D* line = LineCurve(&below, &r.point);
    if (!a || !b || !line || !NewEdge(0, 1, line, a, b)) {
      CurveFree(line);
      return 0;
    }
  }
  return 1;
}

int PlaneEdgeRegion(const BendWork* w, const ModelFace* wall, const ModelEdge* e) {
  Vec3 s, t;
  CurveStartPoint(e->curve, &s);
  CurveEndPoint(e->curve, &t);
  for (const BendPlaneEdgeRegion& p : w->planeEdges)
    if (p.wall == wall && (VecEqual(&p.point, &s) || VecEqual(&p.point, &t))) return p.region;
  return -1;
}

int RehomeWallEdges(BendWork* w) {
  for (std::size_t i = 0; i < w->walls.size(); ++i) {
    ModelFace* wall = w->walls[i].wall;
    std::vector<ModelEdge*> edges;
    for (ListNode* n = ListHead(wall->outer); n; n = n->next) edges.push_back(static_cast<ModelEdge*>(n->data));
    for (ModelEdge* e : edges) {
      // The split's own edges (stretches, thickness cuts) are where they belong already.
      if (!e->curve || e->newMark || (e->faceA != wall && e->faceB != wall)) continue;
      CurvePosition mid = {(e->curve->start.t + e->curve->end.t) / 2, 0};
      Vec3 p;
      CurvePointAt(e->curve, &mid, &p);
      int region = BendRegionOf(StripFraction(&w->strip.first, &w->strip.second, &p), w->strip.allowance, w->tol);
      if (region < 0) region = PlaneEdgeRegion(w, wall, e);
      if (region < 0) return -kBrakeClearanceText;
      if (region == kBendBefore) continue;
      ModelFace* piece = WallPiece(w, wall, region);
      if (!piece) return -kMemoryText;
      MoveEdgeToFace(e, wall, piece);
    }
  }
  return 0;
}

}  // namespace

int SplitAtBendLines(BendWork* w) {
  for (BendFacePass& pass : w->passes) {
    if (!SplitCutEdges(w, &pass) || !AddLinkEdges(w, &pass)) return -kMemoryText;
    RehomeUncutEdges(&pass);
    w->split = 1;
  }
  for (BendFacePass& pass : w->passes)
    if (pass.level == 0 && !AddThicknessEdges(w, &pass)) return -kMemoryText;
  return RehomeWallEdges(w);
}
