// The new edges a punch outline leaves on a sheet face: its stretches inside the face with the
// joints along the thickness, and the holes the cut joined to the outer boundary.
#include <algorithm>

#include "model/cut_internal.h"
#include "model/edge_chain.h"
#include "model/edge_index.h"

void TouchFace(std::vector<ModelFace*>* touched, ModelFace* f) {
  if (f && std::find(touched->begin(), touched->end(), f) == touched->end()) touched->push_back(f);
}

// A hole the cut reached from the outer boundary is part of that boundary now.
void MoveReachedHoles(FaceCut* cut) {
  ModelFace* F = cut->face;
  for (ListNode* k = ListHead(F->inner); k;) {
    ListNode* next = k->next;
    auto* e = static_cast<ModelEdge*>(k->data);
    if (e->newMark) MoveEdgeToOuterLoop(e);
    k = next;
  }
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

// The outline's stretches inside the face become its new edges (face A the sheet face, face B the
// piece's wall), with joints along the thickness where they meet the face's boundary or the next
// piece.
void BuildOutlineEdges(CutWork* w) {
  FaceCut* cut = w->cut;
  ModelFace* F = cut->face;
  const int n = static_cast<int>(w->pieces.size());
  auto crossingAt = [&](int j, const Vec3& p) -> const OutlineCrossing* {
    for (const OutlineCrossing& c : w->crossings)
      if (c.piece == j && VecEqual(&c.point, &p)) return &c;
    return nullptr;
  };
  // The face the outline meets at a crossing: beyond the face's boundary as it now runs through
  // the point (an edge that stayed or a kept stretch), not beyond an edge the cut removed there,
  // nor a wall this cut made (an old face that became a wall is still met).
  std::vector<ModelEdge*> boundary;
  EdgesOfFaceNear(F, 0, &w->outlineBox, &boundary);
  auto boundaryFaceAt = [&](const Vec3& p) -> ModelFace* {
    for (ModelEdge* e : boundary) {
      if (!e->curve) continue;
      ModelFace* g = EdgeOtherFace(e, F);
      if (std::find(cut->walls->begin(), cut->walls->end(), g) != cut->walls->end() &&
          std::find(w->adopted.begin(), w->adopted.end(), g) == w->adopted.end())
        continue;
      Vec3 a, b;
      CurveStartPoint(e->curve, &a);
      CurveEndPoint(e->curve, &b);
      if (VecEqual(&a, &p) || VecEqual(&b, &p)) return g;
    }
    return nullptr;
  };
  // With no edge of the face reaching the point any more and the crossed edge gone (the outline
  // touched a hole the cut took away there), the outline meets only itself: `otherwise`.
  auto faceBeyond = [&](const OutlineCrossing* x, const Vec3& p, ModelFace* otherwise) -> ModelFace* {
    ModelFace* g = boundaryFaceAt(p);
    if (g) return g;
    return x->edge->curve ? EdgeOtherFace(x->edge, F) : otherwise;
  };
  const std::uint32_t loopKind = cut->outerCut ? 0 : 1;
  for (int j = 0; j < n; ++j) {
    ModelFace* wall = (*cut->walls)[j];
    const Curve3D* piece = w->pieces[j];
    const bool closed = CurveIsClosed(piece);
    // Where two stretches inside the face meet at a crossing that no edge of the face reaches any
    // more (the outline touched a hole the cut took away), nothing meets the outline: it runs on
    // as one stretch, with no joint there.
    std::vector<Stretch>& stretches = w->pieceStretches[j];
    for (std::size_t i = 0; i + 1 < stretches.size();) {
      Stretch& s = stretches[i];
      const Stretch& t = stretches[i + 1];
      const Vec3 p = EndOf(piece, s);
      if (s.side > 0 && t.side > 0 && !boundaryFaceAt(p)) {
        s.t1 = t.t1;
        s.at1 = t.at1;
        s.p1 = t.p1;
        stretches.erase(stretches.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      } else {
        ++i;
      }
    }
    if (closed && stretches.size() > 1 && stretches.back().side > 0 && stretches.front().side > 0 &&
        !boundaryFaceAt(EndOf(piece, stretches.back()))) {
      // Across the closed piece's first crossing: the last stretch runs on through the first.
      Stretch& last = stretches.back();
      last.t1 = stretches.front().t1 + Period(piece);
      last.at1 = stretches.front().at1;
      last.p1 = stretches.front().p1;
      stretches.erase(stretches.begin());
    }
    if (closed && stretches.size() == 1 && stretches[0].side > 0)
      stretches[0] = {piece->start.t, piece->end.t, stretches[0].side, false, false, {}, {}};
    for (std::size_t i = 0; i < stretches.size(); ++i) {
      const Stretch& s = stretches[i];
      const Vec3 a = StartOf(piece, s), b = EndOf(piece, s);
      const OutlineCrossing* atEnd = crossingAt(j, b);
      ModelEdge T = {};
      T.loopKind = loopKind;
      T.flags = 1;
      T.curve = const_cast<Curve3D*>(piece);
      T.faceA = F;
      const bool last = i + 1 == stretches.size();
      ModelFace* onward = last ? (*cut->walls)[(j + 1) % n] : wall;
      T.faceB = atEnd ? faceBeyond(atEnd, b, onward) : onward;
      if (s.side <= 0) {
        // Nothing is made; the joint where the next stretch of this piece starts inside the face.
        const Stretch* next = !last ? &stretches[i + 1] : closed && stretches.size() > 1 ? &stretches[0] : nullptr;
        int state = 0;
        const CutEnd to = {s.t1, b};
        const bool jointHere = atEnd && next && next->side > 0;
        MakeCutEdge(&T, wall, j, nullptr, jointHere ? &to : nullptr, cut->thickness, &state, nullptr, nullptr);
        continue;
      }
      // A stretch that starts the open piece inside the face at a crossing: the joint there first.
      if (i == 0 && !closed) {
        if (const OutlineCrossing* atStart = crossingAt(j, a)) {
          ModelEdge J = T;
          J.faceB = faceBeyond(atStart, a, wall);
          const CutEnd here = {s.t0, a};
          int state = 0;
          MakeCutEdge(&J, wall, j, &here, &here, cut->thickness, &state, nullptr, nullptr);
        }
      }
      // A single stretch is the piece itself, unless an end was moved onto an edge it grazes.
      const bool whole = stretches.size() == 1 && !s.at0 && !s.at1;
      const CutEnd from = {s.t0, a}, to = {s.t1, b};
      int state = 1;
      ModelEdge* made = nullptr;
      MakeCutEdge(&T, wall, j, whole ? nullptr : &from, whole ? nullptr : &to, cut->thickness, &state, &made, nullptr);
      if (!made) continue;
      cut->made = 1;
      TouchFace(cut->touched, F);
      TouchFace(cut->touched, wall);
      TouchFace(cut->touched, T.faceB);
      if (cut->massSide) AddChainEdge(made->curve);
    }
  }
}
