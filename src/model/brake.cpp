// The brake operation: radius and allowance, the sheet found under the bend line, the split at the
// strip lines, and the fold (or, unfolded, the flange stamped with the bend); the offset brake's two.
//
// Design of the split and the fold
// --------------------------------
// Strip. The bend line runs along U on the first sheet face F1 (normal N1, the one facing the bend
// direction); X = U x N1 points from the flange to the side that stays. The strip is the slab between
// the planes X.p = X.M + A/2 (first line) and X.p = X.M - A/2 (second line). Both planes are stored
// with normals pointing into the strip: (-X, -(X.M + A/2)) and (X, X.M - A/2), so the strip fraction
// f = (n1.p - d1) / |d1 + d2| runs 0 on the first line to 1 on the second, and the same plane serves
// the mass of the bend pieces. Everything is in the model's current (possibly folded) space.
//
// Regions. Every point of the sheet is before the strip (f < 0: stays), in it, or beyond (f > 1: the
// flange). The fold map of the whole sheet is one function (MapPointIntoBend): f clamped to 0..1,
// then moved by f A X and turned about the axis (first line + r N1, along U) by f theta. Its inverse
// is exact per region, which is what "folding and unfolding give back the flat blank" rests on.
//
// Crossings (the contract of CollectBendCrossings). Each sheet face of both levels is walked loop by
// loop in loop order, as the face sees its edges. Every edge is cut where the strip line segments meet
// it inside (IntersectCurves2D in the face's plane frame, after a box test against the slab), and each
// stretch between cuts takes the region of its middle. A crossing is a change of region along the
// loop: inside an edge (the edge will be cut there), at a vertex (the vertex must lie on the plane and
// on the line segment), or at the seam of a closed rim. A change of region without a crossing on the
// segment, a stretch lying along a line, a touching or tangent contact, a corner touching a line and
// a cut through a tangent edge (an earlier bend) are all 10004: the brake's clearance is not kept.
// Along each line the crossings, sorted by their line parameter, must enter and leave the sheet in
// turn (entering: the loop runs from the lower region into the higher on the first level, the other way
// on the second, whose normal is reversed), the first entering and the last leaving on the outer loop;
// a hole met out of turn on the first line is wound against the outer loop: 10009. Since the model's
// loops keep the material on the right of their direction about the outward normal, a consistent model
// never gives 10009. The crossings on the second level must match those on the first one thickness
// down, through the same walls; otherwise 10004. No change is made before all this holds.
//
// Split (SplitAtBendLines). Instead of a transition table, the walk re-homes by region, which covers
// holes, rounded corners and splines alike: each cut edge is replaced by its stretches (the same
// direction and flags), each between the face's piece of its region and the wall's piece of that
// region; each pair of crossings (entering, leaving) along a line becomes a link edge between the
// pieces on the line's two sides (face A the piece outside the strip, face B the strip's, the curve
// running as face A's loop does, so that both sheet levels read their bend alike); uncut edges move to the piece of their region, and the edges of a cut
// hole join the outer loop (a loop holding a link edge is always an outer loop). Each face keeps the
// part before the strip; its strip part goes to its bend face (a copy stamped with the operation) and
// its flange part to a piece of its face group. A wall cut at a crossing inside one of its rim edges
// (or at a closed rim's seam) gets an edge through the thickness between its pieces; at a vertex the
// edge between the two walls is already there, and it stays with the region each wall reaches it
// from. Every face is then split into its loops (SplitFaceIntoLoops, no scrap), the mass side's
// flange pieces and bend face take their share of its mass record.
//
// Fold. Each bend piece becomes a cylinder about the axis (radius +r on the first level, -(r + T) on
// the second: its outward normal points towards the axis inside the bend and away outside), its mass
// record is moved to the annular sector and it gets the fold transform; its edges are mapped onto the
// bend (a line straight across the strip onto an arc, any other curve sampled and passed through a
// spline with the mapped end tangents, an edge of one fraction moved rigidly), and so are the walls
// in the zone (a wall with a spline edge becomes a free-form face; one that kept a plane has its plane
// turned). The flange pieces are then folded (FoldPieces), which reaches every face joined to them
// through edges whose other face is still marked; the bend pieces and the walls in the zone are not,
// so the part before the strip is never reached. The working tolerance of a bend (a point this close
// to a strip plane lies on it) is the smaller of the distance tolerance and a quarter of the
// allowance; it is the bend's own and no kernel tolerance changes.
//
// Failure 10007 covers a bendable sheet face under the outline that does not face the bend direction
// (tilted by an earlier bend, or a bend's own cylinder) and a facing one without its partner one
// thickness below; it is reported after the whole search, so that a second sheet level (10006) or a
// face that cannot be bent at all (10008) is named first.
#include "model/brake.h"

#include <cmath>

#include "model/from_document.h"
#include "records/document_records.h"
#include "kernel/alloc.h"
#include "model/brake_internal.h"
#include "model/edge_chain.h"
#include "model/face_pick.h"
#include "model/endpoints.h"
#include "model/mass.h"
#include "model/model_view_links.h"
#include "model/punch.h"

namespace {

Vec3 OutlinePoint(const Curve3D* c, double t) {
  CurvePosition pos = {t, static_cast<int>(t)};
  if (t >= c->end.t) pos = c->end;
  Vec3 p;
  CurvePointAt(c, &pos, &p);
  return p;
}


void ReleaseCopy(ModelFace* f) {
  if (!f) return;
  ReleaseFace(f);
  ListRemove(gModel.faces, f);
  FreeMemory(f);
}

void FreeWork(BendWork* w) {
  for (BendFacePass& p : w->passes) FreeBendLinks(p.crossings.data(), static_cast<int>(p.crossings.size()));
  ListFree(w->flangePieces);
  ListFree(w->bendPieces[0]);
  ListFree(w->bendPieces[1]);
  w->flangePieces = w->bendPieces[0] = w->bendPieces[1] = nullptr;
}

// The pieces of a face after its loops are separated: the face first, then the new ones.
int SplitIntoLoops(ModelFace* f, List* into) {
  if (into && !ListAppend(into, f)) return 0;
  return SplitFaceIntoLoops(f, nullptr, 0, nullptr, 0, 0, into);
}

// The bend piece's record is set for the annular sector while its transform is the old one; the
// stored centroid is then re-expressed for the fold transform, so that the transform still carries
// it onto the folded centroid.
int FoldBendPiece(ModelFace* piece, const BendWork* w, double radius, std::uint32_t id) {
  SetFaceSurface(piece, &w->frame.axisPoint, &w->frame.axis, &radius, kSurfaceCylinder, piece->flags);
  piece->bendMark = 0;
  Vec3 folded = {0, 0, 0};
  const bool hasMass = piece->mass && piece->mass->volume > 0;
  if (hasMass && SetBendMassProps(piece, w->frame.angle, w->strip.allowance, w->strip.first.offset,
                                  &w->strip.first.normal)) {
    VecScale(&piece->mass->moment, 1 / piece->mass->volume, &folded);
    if (piece->xform) XformPoint(&folded, piece->xform, &folded);
  }
  if (!SetFoldTransform(piece, &w->frame, id)) return 0;
  if (hasMass) {
    Xform inverse;
    if (XformInvert(piece->xform, &inverse)) {
      XformPoint(&folded, &inverse, &folded);
      VecScale(&folded, piece->mass->volume, &piece->mass->moment);
    }
  }
  return 1;
}

void RecomputeTangents(List* pieces) {
  for (ListNode* n = ListHead(pieces); n; n = n->next) {
    auto* f = static_cast<ModelFace*>(n->data);
    for (List* l : {f->outer, f->inner})
      for (ListNode* k = ListHead(l); k; k = k->next) {
        auto* e = static_cast<ModelEdge*>(k->data);
        e->tangent = FacesAreTangent(e->faceA, e->faceB);
      }
  }
}

// Steps 4 to 8 of one bend: strip and frame, crossings, split, loops and mass, fold or unfold.
int BendOnce(OperationRecord* op, List* pairs, const Vec3* mid, const Vec3* along, double angle, double radius,
             double thickness, double allowance, SheetFacePair* pairOut, List* ids) {
  auto* firstPair = static_cast<BrakeSurfacePair*>(ListFirstData(pairs));
  BendWork w{};
  w.op = op;
  w.thickness = thickness;
  if (!(allowance > 2 * gTolDist) || !MakeBendStrip(mid, along, &firstPair->first->normal, allowance, &w.strip))
    return kBrakeClearanceText;
  MakeBendFrame(&w.strip, radius, thickness, angle, &w.frame);
  w.tol = std::fmin(gTolDist, allowance / 4);
  Vec3 down;
  VecScale(&w.strip.normal, -thickness, &down);
  for (ListNode* n = ListHead(pairs); n; n = n->next) {
    auto* p = static_cast<BrakeSurfacePair*>(n->data);
    for (int level = 0; level < 2; ++level) {
      BendFacePass pass{};
      pass.face = level ? p->second : p->first;
      pass.level = level;
      pass.sense = level ? -1 : 1;
      for (int k = 0; k < 2; ++k) {
        pass.lines[0][k] = w.strip.firstLine[k];
        pass.lines[1][k] = w.strip.secondLine[k];
        if (level) {
          VecAdd(&pass.lines[0][k], &down, &pass.lines[0][k]);
          VecAdd(&pass.lines[1][k], &down, &pass.lines[1][k]);
        }
      }
      w.passes.push_back(std::move(pass));
    }
  }
  int result = 0;
  for (BendFacePass& pass : w.passes)
    if (!result) result = CollectBendCrossings(&w, &pass, ids);
  // An intersection that could not be had may look like a missing crossing: memory is the cause.
  if (gOutOfMemory) result = kMemoryText;
  if (!result) result = MatchBendLevels(&w);
  for (BendFacePass& pass : w.passes) {
    if (result) break;
    result = LinkBendCrossings(pass.crossings.data(), static_cast<int>(pass.crossings.size()) - 1, 1);
  }
  if (result) {
    FreeWork(&w);
    return result;
  }
  // Step 5: the bend faces and the flange pieces; every face is marked as not yet reached.
  CreateFaceGroups();
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next) static_cast<ModelFace*>(n->data)->bendMark = 1;
  bool made = true;
  for (BendFacePass& pass : w.passes) {
    pass.region[0] = pass.face;
    pass.region[1] = made ? CopyFace(pass.face, op, nullptr, nullptr) : nullptr;
    pass.region[2] = made ? GetFaceGroupPiece(pass.face, 0, 0) : nullptr;
    made = pass.region[1] && pass.region[2];
    if (ListNode* g = FindFaceGroup(pass.face); g && pass.region[1])
      ListAppend(static_cast<FaceGroup*>(g->data)->pieces, pass.region[1]);
  }
  w.flangePieces = ListNew();
  w.bendPieces[0] = ListNew();
  w.bendPieces[1] = ListNew();
  if (!made || !w.flangePieces || !w.bendPieces[0] || !w.bendPieces[1]) {
    for (BendFacePass& pass : w.passes) {
      ReleaseCopy(pass.region[1]);
      if (pass.region[2]) DropPieceGroup(pass.region[2]);
      ReleaseCopy(pass.region[2]);
    }
    FreeWork(&w);
    FreeFaceGroups();
    return kMemoryText;
  }
  AttachOperationEndpoints(op, nullptr, 0);
  // The split tells its own new edges by their mark: an earlier bend of this operation's must not count.
  ClearEdgeMarks();
  for (ListNode* n = ListHead(gModel.edges); n; n = n->next) static_cast<ModelEdge*>(n->data)->moved = 0;

  // Step 6: the split, then each face falls into its loops and the mass follows the pieces.
  result = SplitAtBendLines(&w);
  for (BendFacePass& pass : w.passes) {
    if (result) break;
    ModelFace* massFace = pass.face->mass ? pass.face : nullptr;
    if (!SplitIntoLoops(pass.face, nullptr)) result = -kMemoryText;
    List* flange = ListNew();
    if (!flange || !SplitIntoLoops(pass.region[2], flange)) result = -kMemoryText;
    if (massFace) TransferCoplanarPieceMass(massFace, flange);
    ListAppendAll(flange, w.flangePieces);
    ListFree(flange);
    if (massFace) TransferPieceMass(massFace, pass.region[1], 0);
    if (!SplitIntoLoops(pass.region[1], w.bendPieces[pass.level])) result = -kMemoryText;
  }
  if (!result)
    for (std::size_t i = 0; i < w.walls.size(); ++i)
      for (ModelFace* piece : w.walls[i].piece)
        if (piece && !SplitFaceIntoLoops(piece, nullptr, 0, nullptr, 0, 0, nullptr)) result = -kMemoryText;
  if (gOutOfMemory && !result) result = -kMemoryText;

  if (!result) {
    // Step 7: the endpoints find their edges again (the brake's own against every edge), then the fold.
    op->flags |= OpReattach;
    AttachOperationEndpoints(nullptr, nullptr, 0);
    if (BrakeUnfolded()) {
      for (ListNode* n = ListHead(w.flangePieces); n; n = n->next) {
        auto* f = static_cast<ModelFace*>(n->data);
        XformFree(f->xform);
        f->xform = nullptr;
        f->bendId = op->operationId;
      }
      for (List* l : w.bendPieces)
        for (ListNode* n = ListHead(l); n; n = n->next) static_cast<ModelFace*>(n->data)->flags = 0;
    } else {
      for (int level = 0; level < 2; ++level)
        for (ListNode* n = ListHead(w.bendPieces[level]); n; n = n->next)
          if (!FoldBendPiece(static_cast<ModelFace*>(n->data), &w, level ? -w.frame.secondRadius : w.frame.radius,
                             op->operationId))
            result = -kMemoryText;
      for (List* l : w.bendPieces)
        for (ListNode* n = ListHead(l); n; n = n->next)
          BendZoneEdges(static_cast<ModelFace*>(n->data), &w.strip.first, &w.strip.second, &w.frame);
      if (!FoldPieces(w.flangePieces, &w.frame, op->operationId) || gOutOfMemory) result = -kMemoryText;
      RecomputeTangents(w.bendPieces[0]);
      RecomputeTangents(w.bendPieces[1]);
    }
    if (pairOut) {
      FillSheetFaceSlot(&pairOut->slot[0], firstPair->first);
      FillSheetFaceSlot(&pairOut->slot[1], firstPair->second);
    }
    op->flags |= OpMerged;
  }
  const bool changed = w.split != 0;
  FreeWork(&w);
  FreeFaceGroups();
  PurgeEmptyFaces();
  PurgeDeadEdges();
  RecomputeFaceBoxes();
  UpdateModelBox();
  if (result > 0 && changed) result = -result;
  return result;
}

}  // namespace

int BrakeUnfolded() { return gModelViewLinks.unfolded ? gModelViewLinks.unfolded() : 0; }

int ComputeBendAllowance(const PlacementRecord* placement, double* tail, double thickness,
                         std::uint32_t defaultKFactor, const ToolRecord* tool) {
  const double angle = VecLength(&placement->direction) * kPi / 2;
  const std::uint32_t k = placement->kFactor ? placement->kFactor : defaultKFactor;
  const double r = tool ? BendRadiusFor(tool->toolCode, tool->size.sizes[0], tool->size.sizes[2], thickness, angle) : 0;
  tail[0] = r;
  tail[1] = BendAllowanceFor(k * 0.0001, thickness, r, angle);
  tail[2] = thickness;
  return 1;
}

int PerformBrakeOperation(ToolRecord* tool, const Curve3D* outline, OperationRecord* op, double angle,
                          std::uint32_t kFactor, SheetFacePair* pair, List* ids) {
  if (!tool || !outline || !op) return kBrakeNoSurfaceText;
  angle = std::fabs(angle);
  // No angle bends nothing; more than a hem is no bend a brake can make.
  if (!(angle > gTolBase)) return kNoWorkText;
  if (angle > kPi + gTolBase) return kBrakeClearanceText;
  if (angle > kPi) angle = kPi;
  const double T = gStock.thickness;
  const std::uint32_t k = op->placement && op->placement->kFactor ? op->placement->kFactor : kFactor;
  const double r = BendRadiusFor(tool->toolCode, tool->size.sizes[0], tool->size.sizes[2], T, angle);
  const double A = BendAllowanceFor(k * 0.0001, T, r, angle);
  if (op->extraSize >= kBrakeExtraSize) {
    double* tail = OperationExtra(op);
    tail[0] = r;
    tail[1] = A;
    tail[2] = T;
  }
  return BendSheet(op, outline, angle, r, T, A, tool->toolCode, pair, ids);
}

int BendSheet(OperationRecord* op, const Curve3D* line, double angle, double radius, double thickness,
              double allowance, std::uint32_t toolCode, SheetFacePair* pair, List* ids) {
  const bool offsetBrake = toolCode == kOffsetBrakeTool;
  // An allocation that failed anywhere in the bend is the cause of whatever came of it: a missing
  // crossing may look like a clearance fault, a missing piece like success.
  const int outOfMemoryBefore = gOutOfMemory;
  op->flags &= ~(OpMerged | OpPerformed);
  Vec3 d;
  VecNegate(&op->direction, &d);
  Curve3D* outline = CurveCopy(line);
  if (!outline) return kMemoryText;
  if (Xform* m = EndpointFaceTransform(op)) {
    XformVector(&d, m, &d);
    CurveTransformGeneral(outline, m);
  }
  List* pairs = ListNew();
  int result = !pairs ? kMemoryText : !VecNormalize(&d, &d) ? kBrakeNoSurfaceText : 0;
  if (!result) result = FindBrakeSurface(outline, &d, thickness, pairs);
  Curve3D* onFace = nullptr;
  Vec3 P[4], Qb = {}, Qc = {}, R = {}, M, D;
  if (!result) {
    ModelFace* F1 = static_cast<BrakeSurfacePair*>(ListFirstData(pairs))->first;
    onFace = CurveOrthoProjectedCopy(outline, &F1->normal, F1->offset);
    if (!onFace) result = kMemoryText;
    else UpdateOperationEndpoints(op, F1);
  }
  if (!result) {
    for (int k = 0; k < 4; ++k) P[k] = OutlinePoint(onFace, k);
    const double across = VecDistance(&P[0], &P[1]), back = VecDistance(&P[2], &P[3]);
    Vec3 Qa = P[1];
    if (offsetBrake) {
      const double t = across > 0 ? (4 * radius - allowance + thickness) / across : 1;
      if (t > 0.49) result = kBrakeTooThickText;
      Qa = OutlinePoint(onFace, t);
      Qb = OutlinePoint(onFace, 1 - t);
      Qc = OutlinePoint(onFace, 2 + t);
    }
    R = OutlinePoint(onFace, back > 0 ? 2 + 2 * radius / back : 2);
    VecMidpoint(&P[0], &Qa, &M);
    VecSub(&P[2], &P[1], &D);
  }
  if (!result) result = BendOnce(op, pairs, &M, &D, angle, radius, thickness, allowance, pair, ids);
  FreeBrakeSurfacePairs(pairs);
  pairs = nullptr;
  if (offsetBrake && result == 0) {
    // The second bend of the offset: the other way, about R, on the part that stayed.
    VecNegate(&d, &d);
    VecNegate(&D, &D);
    Curve3D* poly = ChainCurveStart(&Qb);
    if (poly) poly = ChainCurveAddPoint(poly, &P[1]);
    if (poly) poly = ChainCurveAddPoint(poly, &P[2]);
    if (poly) poly = ChainCurveAddPoint(poly, &Qc);
    if (poly) poly = ChainCurveClose(poly);
    List* second = ListNew();
    if (!poly || !second) result = kMemoryText;
    else result = FindBrakeSurface(poly, &d, thickness, second);
    if (!result) {
      ModelFace* F1 = static_cast<BrakeSurfacePair*>(ListFirstData(second))->first;
      Vec3 m2;
      ProjectOnPlane(&R, &F1->normal, F1->offset, &m2);
      result = BendOnce(op, second, &m2, &D, angle, radius, thickness, allowance, nullptr, ids);
    }
    if (result > 0) result = -result;  // the first bend already changed the model
    FreeBrakeSurfacePairs(second);
    CurveFree(poly);
  }
  FreeBrakeSurfacePairs(pairs);
  CurveFree(onFace);
  CurveFree(outline);
  ClearEdgeMarks();
  ClearEndpointDirtyFlags();
  if (!outOfMemoryBefore && gOutOfMemory) result = result > 0 ? kMemoryText : -kMemoryText;
  op->flags &= ~OpPerformed;
  if (result == 0) op->flags |= OpPerformed;
  else AttachOperationEndpoints(op, nullptr, 0);
  RecomputeOperationRect(op);
  return result;
}
