// The dimension display's builder: per axis of an operation's point the reference it is measured
// from (origin, centre, own start, a stock edge, another operation) as a dimension request; folded
// bends carried onto their tangent faces; the stock's length and width; the status-bar values.
#include "document/reference_dimensions.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "document/document_links.h"
#include "document/operation_list.h"
#include "document/placement.h"
#include "document/reference_solver.h"
#include "model/endpoints.h"
#include "model/face_pick.h"
#include "model/model_view_links.h"
#include "model/part_model.h"
#include "settings/colors.h"
#include "settings/environment.h"
#include "settings/units.h"

namespace {

constexpr double kDegPerRad = 57.29577951308231;
// The status bar's coordinate panes: the name, then X, Y, Z (or distance and angle).
constexpr int kPaneName = 3, kPaneX = 4, kPaneY = 5, kPaneZ = 6;

std::uint32_t Colour(int slot) { return ColorSlots[slot]; }
// The exclusive-or flips the 24 colour bits and bit 25: a white background 0x00FFFFFF gives
// 0x02000000, which is black.
std::uint32_t InverseBackground() { return ColorSlots[kColorPartBackground] ^ 0x02FFFFFFu; }
double Sign(double x) { return x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0); }
Vec3 Unit(int axis) { return {axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0}; }
// With no link registered the part counts as unfolded, so the folded-bend handling is skipped.
bool Unfolded() { return gModelViewLinks.unfolded ? gModelViewLinks.unfolded() != 0 : true; }

OperationEndpoint* Endpoint(const OperationRecord* op, int p) { return p == PointEnd ? op->endPoint : op->startPoint; }
// FaceOf reads the edge's first face without a check, so callers must pass this test first.
bool Attached(const OperationEndpoint* e) { return e && e->edge && e->edge->faceA; }

// The frame of a point for the display: a start reference that names no operation any more is read
// as no reference, silently (the solver purges it and says so, not the drawing).
int DisplayFrame(PlacementRecord* r, int p) {
  if (p == PointStart && r->start.primaryRef >= kFirstOperationId && !FindOperation(r->start.primaryRef)) {
    // Only a copy is changed, so drawing leaves the stored reference to the solver.
    PlacementRecord copy = *r;
    copy.start.primaryRef = 0;
    copy.start.refWord &= ~RefLocalFrame;
    return GetDimensionFrame(&copy, p, nullptr);
  }
  return GetDimensionFrame(r, p, nullptr);
}

// The face a brake's dimension lies on when folded, and the bend's directions from its tangent
// neighbours; returns whether the neighbours were found.
struct FoldedFace {
  // The edge's first face, or its second when the folded case below swaps it.
  ModelFace* face;
  const Xform* xform;
  // The direction handed in, or the reversed mean of the neighbours' normals once those are found.
  Vec3 direction;  // D
  Vec3 bendAxis;   // K
  // Filled only when tangents is set; null otherwise.
  ModelFace* neighbours[2];
  bool bend;       // the face is the cylinder
  // Set for a brake operation already performed while the part is shown folded.
  bool folded;
  bool tangents;
};

FoldedFace FaceOf(const OperationRecord* op, const OperationEndpoint* e, const Vec3& direction) {
  FoldedFace f = {};
  f.face = e->edge->faceA;
  f.xform = f.face->xform;
  f.direction = direction;
  const bool brake = (op->machineKind & MachineKindMask) == MachineBrake;
  if (brake && (op->flags & OpPerformed) && !Unfolded()) {
    f.folded = true;
    // When the edge's first face is not the cylinder, the face on its other side is taken; the
    // next line then tests what that one is.
    if (f.face->kind != kSurfaceCylinder && e->edge->faceB) f.face = e->edge->faceB;
    f.bend = f.face->kind == kSurfaceCylinder;
    f.xform = f.face->xform;
    if (GetTangentNeighbours(f.face, &f.neighbours[0], &f.neighbours[1])) {
      f.tangents = true;
      Vec3 sum;
      VecAdd(&f.neighbours[0]->normal, &f.neighbours[1]->normal, &sum);
      // Normals (0,0,1) and (1,0,0) sum to (1,0,1), giving the direction (-0.707, 0, -0.707) and a
      // bend axis along y. If the sum has no length, the direction passed in stays.
      if (VecNormalize(&sum, &sum)) VecNegate(&sum, &f.direction);
      VecCross(&f.neighbours[0]->normal, &f.neighbours[1]->normal, &f.bendAxis);
    }
  }
  return f;
}

// On a folded bend the dimension goes onto the neighbour on its side: its transform, its normal.
void ChooseNeighbour(const FoldedFace& f, const Vec3& fromMeasured, const Xform** xform, Vec3* secondVector) {
  // Without neighbours, without a transform, or with the measurement parallel to the face normal,
  // no side can be told, and the caller's transform and vector stay as they were.
  if (!f.tangents || !f.face->xform || VecParallel(&f.face->normal, &fromMeasured)) return;
  Xform inverse;
  // The measured vector is in flat coordinates, so the folded normal and direction are brought
  // back there before the side is worked out from the sign of the product.
  if (!XformInvert(f.face->xform, &inverse)) return;
  Vec3 a, d, c;
  XformVector(&f.face->normal, &inverse, &a);
  XformVector(&f.direction, &inverse, &d);
  VecCross(&fromMeasured, &a, &c);
  const double side = VecDot(&c, &d);
  ModelFace* chosen = side >= 0.0 ? f.neighbours[0] : f.neighbours[1];
  if (!chosen) return;
  *xform = chosen->xform;
  *secondVector = chosen->normal;
}

void MapPoint(const Xform* t, Vec3* p) {
  // A null transform leaves the point where it is, so callers can pass a face's transform
  // unchecked.
  if (t) XformPoint(p, t, p);
}
void MapVector(const Xform* t, Vec3* v) {
  if (t) XformVector(v, t, v);
}

// The stock edge point an edge reference measures from: the nearest end of an edge of the face's
// outer loop on the stock side the kind names, else a stock corner.
Vec3 NearestStockEdgePoint(const FoldedFace& f, PlacementRecord* r, int p, int a, std::uint32_t kind, bool polar,
                           const Vec3& P) {
  // Goes in as 1 for the origin edge, 2 for the far edge and 0 for the nearer one. In the last
  // case a 2 read back after a successful measurement means the far edge is the nearer.
  int order = kind == RefOriginEdge ? 1 : kind == RefFarEdge ? 2 : 0;
  double value = 0;
  const bool measured = MeasureDimension(a, p, &P, r, &order, &value) != 0;
  const bool far = kind == RefFarEdge || (kind == RefNearerEdge && measured && order == 2);
  const std::uint32_t side = a == 0 ? (far ? StockFaceXL : StockFaceX0) : (far ? StockFaceYW : StockFaceY0);
  Vec3 at = P;
  Xform inverse;
  const bool mapped = f.face->xform && XformInvert(f.face->xform, &inverse);
  // The loop's curve ends are in the face's folded position, so the point is moved there for
  // comparing; the winner is moved back to flat coordinates below.
  if (mapped) XformPoint(&P, f.face->xform, &at);
  bool found = false;
  Vec3 best = {0, 0, 0};
  for (ListNode* n = ListHead(f.face->outer); n; n = n->next) {
    const auto* edge = static_cast<const ModelEdge*>(n->data);
    // Only edges shared with the wanted stock side count; the other edges of the loop are passed
    // over.
    if (!edge->curve || !edge->faceB || edge->faceB->faceId != side) continue;
    Vec3 ends[2];
    CurvePointAt(edge->curve, &edge->curve->start, &ends[0]);
    CurvePointAt(edge->curve, &edge->curve->end, &ends[1]);
    for (const Vec3& e : ends) {
      if (!found || CompareDistanceToPoint(&e, &best, &at)) {
        best = e;
        found = true;
      }
    }
  }
  if (found) {
    if (mapped) XformPoint(&best, &inverse, &best);
    return best;
  }
  // The fallback starts at the far corner and zeroes components. For axis 0, near edge, P at (10,
  // 20), a 100 x 50 x 1 stock and a direction not pointing up: 20 is under 25, so y is 0; x is 0
  // as the near edge; the corner is (0, 0, 1).
  Vec3 corner = {gStock.length, gStock.width, gStock.thickness};
  if (r->direction.z > 0.0) corner.z = 0.0;
  const PlacementPoint* pt = PlacementPointOf(r, p);
  // A polar point takes its y side from the second axis's code, since the single pass covers only
  // the first axis.
  if (polar) {
    if ((GetAxisRefCode(1, pt) & RefKindMask) != RefFarEdge) corner.y = 0.0;
  } else if (a == 0 && P.y < gStock.width / 2) {
    corner.y = 0.0;
  } else if (a == 1 && P.x < gStock.length / 2) {
    corner.x = 0.0;
  }
  if (!far) *VecComponentPtr(&corner, a) = 0.0;
  return corner;
}

void FrameX(Vec3* out) { AxisDirectionInFrame(0, out); }

}  // namespace

// Each axis is worked out in flat coordinates first: the measured point, the direction and the
// offsets along it. Only then is it carried through the face's transform and handed to
// AddDimension. The endpoint's own point is already in the displayed position and is not mapped.
int BuildReferenceDimensions(OperationRecord* op, int p, double values[2]) {
  PlacementRecord* r = op ? op->placement : nullptr;
  if (!r) return 0;
  const OperationEndpoint* e = Endpoint(op, p);
  if (!Attached(e)) return 0;
  const FoldedFace f = FaceOf(op, e, r->direction);
  // Makes the point's frame current in gPlacement; the axis directions and vector conversions
  // below depend on it.
  if (!DisplayFrame(r, p)) return 0;
  const PlacementPoint* pt = PlacementPointOf(r, p);
  const bool polar = (pt->refWord & RefPolar) != 0;
  const bool local = (pt->refWord & RefLocalFrame) != 0;
  const std::uint32_t shapeClass = op->tool ? (op->tool->tool.shapeWord >> 24) & 0xF : 0;
  if (p == PointEnd && r->patternKind <= 2 && shapeClass == 0) return 0;
  int built = 0;
  // A polar point takes one pass for its distance; its angle is added at the end of that pass.
  for (int a = 0; a < (polar ? 1 : 2); ++a) {
    if (p == PointEnd && r->patternKind <= 2 && !polar && local && ((shapeClass == 2 && a == 0) || (shapeClass == 1 && a == 1)))
      continue;
    // A copy, because it is mapped in place further down.
    Vec3 P = *PlacementPosition(r, p);
    DimensionSpec s = {};
    s.firstPoint = e->point;
    s.secondVector = f.direction;
    s.fourthVector = f.direction;
    s.angularReference = {1, 0, 0};
    s.pointIndex = static_cast<std::uint32_t>(p);
    s.axis = static_cast<std::uint32_t>(a);
    s.useViewNormal = f.bend;
    s.colour = InverseBackground();
    s.shown = 1;
    Vec3 M;
    if (polar) {
      Vec3 w = {pt->offsets[0], pt->offsets[1], 0.0};
      // A zero offset has no direction, so the diagonal stands in and the vector can still be
      // normalised.
      if (IsZero(w.x) && IsZero(w.y)) w = {1.0, 1.0, 0.0};
      VecNormalize(&w, &w);
      XformVector(&w, &gPlacement.frameToWorld, &M);
    } else {
      AxisDirectionInFrame(a, &M);
    }
    const std::uint32_t code = GetAxisRefCode(a, pt);
    const std::uint32_t kind = code & RefKindMask;
    if (kind == RefAbsolute) {
      s.measuredPoint = gPlacement.userOrigin;
      if (polar) {
        Vec3 w = {P.x - s.measuredPoint.x, P.y - s.measuredPoint.y, 0.0};
        // From the origin the true line to the point replaces the direction taken from the
        // offsets, unless the two coincide.
        if (VecNormalize(&w, &w)) M = w;
      }
    } else if (kind == RefCentred) {
      // The midpoint serves as both ends. It comes from the flat positions, so unlike the
      // endpoint's point it has to be mapped here.
      VecMidpoint(&r->startPos, &r->endPos, &s.measuredPoint);
      P = s.measuredPoint;
      s.firstPoint = P;
      MapPoint(f.xform, &s.firstPoint);
      s.colour = Colour(kColorEdgeReference);
    } else if (kind == RefOwnStart) {
      s.measuredPoint = r->startPos;
      // The stored offset leaves out the operation's own bend shift, so the shift is taken off the
      // first end: a point 30 away with a shift of 2 is dimensioned as 28.
      s.firstOffset = -pt->bendShifts[a];
      FrameX(&s.angularReference);
      s.colour = Colour(kColorPrimaryReference);
    } else if (kind == RefNearerEdge || kind == RefOriginEdge || kind == RefFarEdge) {
      s.measuredPoint = NearestStockEdgePoint(f, r, p, a, kind, polar, P);
      DisplayFrame(r, p);  // measuring may have left another frame current
      s.firstOffset = -pt->bendShifts[a];
      s.colour = Colour(kColorEdgeReference);
    } else if (kind >= RefOpStart && kind <= RefOpOutsideBend) {
      const bool alternate = (code & RefAlternate) != 0;
      const OperationRecord* ref = OperationOf(FindOperation(alternate ? pt->alternateRef : pt->primaryRef));
      // When the operation referred to is gone, the axis is skipped and its entry in values stays
      // as the caller set it.
      if (!ref || !ref->placement) continue;
      GetOperationReferencePoint(ref->placement, code, &s.measuredPoint);
      Vec3 g;
      GetBendReferencePoint(ref->placement, ref, kind, a, Sign(pt->offsets[a]), &g);
      // The bend shift is turned into the current frame so that its component along this axis can
      // be read; it is zero for references without a bend.
      XformVector(&g, &gPlacement.worldToFrame, &g);
      s.secondOffset = VecComponent(&g, a);
      // Both ends move by the reference's bend shift, and the first also loses the own shift. With
      // 3 and 1 the offsets are 3 and 2, so the length changes only by the own shift.
      s.firstOffset = VecComponent(&g, a) - pt->bendShifts[a];
      FrameX(&s.angularReference);
      s.colour = Colour(alternate ? kColorAlternateReference : kColorPrimaryReference);
    } else {
      s.measuredPoint = r->startPos;
    }
    if (values) values[a] = polar ? std::hypot(pt->offsets[0], pt->offsets[1]) : pt->offsets[a];
    const Xform* t = f.xform;
    if (f.folded) {
      Vec3 fromMeasured;
      VecSub(&P, &s.measuredPoint, &fromMeasured);
      // May replace the face's transform with that of the neighbour, so nothing below is mapped
      // until this is settled.
      ChooseNeighbour(f, fromMeasured, &t, &s.secondVector);
    }
    MapPoint(t, &s.measuredPoint);
    MapPoint(t, &P);
    MapVector(t, &s.angularReference);
    MapVector(t, &M);
    MapVector(t, &s.secondVector);
    if (!f.folded) MapVector(t, &s.fourthVector);
    s.measuringDirection = M;
    Vec3 d;
    VecSub(&P, &s.firstPoint, &d);
    // The first point sits on the real edge, which need not be at P. The gap along the measuring
    // direction is added: P at 30, the edge point at 28.5 and an offset of -2 give -0.5.
    s.firstOffset += VecDot(&M, &d);
    // Set only on a folded bend with known neighbours, and only when the measurement does not run
    // along the bend axis.
    const std::uint32_t draggable = f.folded && f.tangents && !VecParallel(&f.bendAxis, &M) ? 1 : 0;
    if (AddDimension(kind, polar, draggable, s)) built = 1;
    // The angle reuses the distance's specification as axis 1 without its shifts. A zero offset
    // has no angle, and an end point in the local frame does not show one.
    if (polar && !(IsZero(pt->offsets[0]) && IsZero(pt->offsets[1])) && !(p == PointEnd && local)) {
      s.axis = 1;
      s.firstOffset = s.secondOffset = 0.0;
      if (AddDimension(kind, 1, draggable, s)) built = 1;
    }
  }
  return built;
}

// Handles length, then width. An axis whose references or faces cannot be found is skipped without
// affecting the other, and the result is 1 either way.
int BuildStockDimensions(StockRecord* stock) {
  for (int a = 0; a < 2; ++a) {
    Vec3 A, B;
    const OperationRecord* nearOp = nullptr;
    const OperationRecord* farOp = nullptr;
    if (!GetStockDimensionReferences(stock, a, &A, &nearOp, &B, &farOp)) continue;
    const PlacementPoint* block = &stock->dims[a];
    const std::uint32_t code = GetAxisRefCode(a, block);
    DimensionSpec s = {};
    s.measuredPoint = A;
    s.measuringDirection = Unit(a);
    s.angularReference = {1, 0, 0};
    s.pointIndex = s.axis = static_cast<std::uint32_t>(a);
    s.shown = 1;
    const Xform* t = nullptr;
    // With no operation at either end, the face nearest to B supplies a bendable neighbour, whose
    // transform places the dimension.
    if (!nearOp && !farOp) {
      ModelFace* face = NearestFaceOfOperation(block->primaryRef, &B);
      ModelFace* sides[2] = {};
      if (!face || !GetBendableNeighbours(face, &sides[0], &sides[1])) continue;
      s.firstPoint = B;
      s.secondVector = s.fourthVector = {0, 0, -1};
      t = sides[0]->xform;
      MapPoint(t, &s.firstPoint);
      s.colour = InverseBackground();
    } else {
      // The near side must be an operation; a block held the other way round (possible only in a
      // file) shows nothing.
      if (!nearOp) continue;
      // The near operation's point is the one the block's code names.
      const int nearPoint = (code & RefKindMask) == RefOpEnd ? PointEnd : PointStart;
      // Only the attachment of the near end matters here; the measured point itself is A.
      if (!Attached(Endpoint(nearOp, nearPoint))) continue;
      const OperationEndpoint* farEnd = farOp ? Endpoint(farOp, PointStart) : nullptr;
      if (farOp && !Attached(farEnd)) continue;
      FoldedFace f = {};
      f.direction = nearOp->placement->direction;
      f.face = NearestFaceOfOperation(block->primaryRef, &B);
      // With a far operation the whole record is replaced, including its folded flag. Without one
      // that flag stays false, so no neighbour is chosen below.
      if (farOp) f = FaceOf(farOp, farEnd, nearOp->placement->direction);
      if (!f.face) continue;
      t = farOp ? f.xform : f.face->xform;
      // B is flat and needs mapping, while a far operation's endpoint is already in the displayed
      // position and is used as it is.
      s.firstPoint = B;
      if (farOp)
        s.firstPoint = farEnd->point;
      else
        MapPoint(t, &s.firstPoint);
      s.secondVector = s.fourthVector = f.direction;
      Vec3 g;
      GetBendReferencePoint(nearOp->placement, nearOp, code, a, Sign(block->offsets[a]), &g);
      const Vec3 m = Unit(a);
      // The stock's axes are the world axes, so a product with the unit vector gives the component
      // and no frame is needed.
      s.secondOffset = VecDot(&g, &m);
      s.firstOffset = s.secondOffset - block->bendShifts[a];
      s.colour = Colour(kColorPrimaryReference);
      if (f.folded) {
        Vec3 fromFar;
        VecSub(&A, &B, &fromFar);
        ChooseNeighbour(f, fromFar, &t, &s.secondVector);
      }
    }
    MapPoint(t, &s.measuredPoint);
    MapVector(t, &s.measuringDirection);
    MapVector(t, &s.secondVector);
    MapVector(t, &s.fourthVector);
    // Mapped with the transform finally chosen, so the product below adds whatever gap is left
    // between B and the first point.
    MapPoint(t, &B);
    Vec3 d;
    VecSub(&B, &s.firstPoint, &d);
    s.firstOffset += VecDot(&s.measuringDirection, &d);
    AddDimension(code & RefKindMask, 0, 0, s);
  }
  return 1;
}

int DrawSelectedDimensions(HDC dc, ListNode* node, int keepScreen, int stockFlag) {
  // The old list goes first, even when nothing new is built, so dimensions of an earlier selection
  // do not stay behind.
  FreeDimensions(dc, keepScreen);
  OperationRecord* op = OperationOf(node);
  if (stockFlag) {
    BuildStockDimensions(&gStock);
  } else if (op && op->placement) {
    double values[2] = {0, 0};
    // The end point is tried only when the start gave at least one dimension.
    if (BuildReferenceDimensions(op, PointStart, values)) BuildReferenceDimensions(op, PointEnd, values);
  } else {
    return 1;
  }
  if (gDocumentLinks.drawDimensions) gDocumentLinks.drawDimensions(dc, 1);
  return 1;
}

// Works by rebuilding the start point's dimensions and reading the values that come with them, so
// the current dimension list is replaced as a side effect.
int ShowSelectedPosition(ListNode* node) {
  auto pane = [](int index, const char* text) {
    if (gDocumentLinks.setStatusPane) gDocumentLinks.setStatusPane(index, text);
  };
  OperationRecord* op = OperationOf(node);
  // The coordinates are blanked, but the name pane keeps its text.
  if (!op || !op->placement) {
    pane(kPaneX, "");
    pane(kPaneY, "");
    pane(kPaneZ, "");
    return 1;
  }
  FreeDimensions(nullptr, 1);
  double values[2] = {0, 0};
  if (!BuildReferenceDimensions(op, PointStart, values)) return 1;
  const PlacementPoint& pt = op->placement->start;
  const int unit = GetUnits() == 1 ? kUnitMillimetre : kUnitInch;
  char text[64];
  if (pt.refWord & RefPolar) {
    pane(kPaneX, FormatMeasure(nullptr, values[0], unit, 0));
    // Offsets (1, 1) give 45.00, padded to six characters; the byte after it is the degree sign in
    // the Windows Western code page.
    std::snprintf(text, sizeof text, "%6.2f\xB0", std::atan2(pt.offsets[1], pt.offsets[0]) * kDegPerRad);
    pane(kPaneY, text);
    pane(kPaneZ, "");
  } else {
    pane(kPaneX, FormatMeasure(nullptr, values[0], unit, 0));
    pane(kPaneY, FormatMeasure(nullptr, values[1], unit, 0));
    pane(kPaneZ, FormatMeasure(nullptr, 0.0, unit, 0));
  }
  // At most 32 characters of the name are read, which fits the buffer.
  std::snprintf(text, sizeof text, "%.32s", op->placement->name);
  pane(kPaneName, text);
  return 1;
}
