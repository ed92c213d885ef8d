// The fold: the flange and everything joined to it turned about the bend axis, the bend pieces' edges
// and the walls in the zone mapped onto the bend, each moved face's transform and surface updated.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "model/brake_internal.h"
#include "model/endpoints.h"

namespace {

void MoveRigid(Curve3D* c, const BendFrame* frame, double f) {
  Vec3 t;
  VecScale(&frame->translation, f, &t);
  CurveTranslate(c, &t);
  if (f == 1) CurveRotateCS(c, &frame->axisPoint, &frame->axis, frame->cosAngle, frame->sinAngle);
  else CurveRotate(c, &frame->axisPoint, &frame->axis, f * frame->angle);
  CurveUpdateBox(c);
}

// The endpoints on an edge follow it: their points, and the bend lines they carry.
void MapEndpoints(ModelEdge* e, const StripPlane* first, const StripPlane* second, const BendFrame* frame) {
  for (ListNode* n = ListHead(e->endpoints); n; n = n->next) {
    auto* p = static_cast<OperationEndpoint*>(n->data);
    if (p->edge != e) continue;
    MapPointIntoBend(&p->point, first, second, frame, &p->point);
    if (p->line) {
      Vec3 s, t;
      CurveStartPoint(p->line, &s);
      CurveEndPoint(p->line, &t);
      MapPointIntoBend(&s, first, second, frame, &s);
      MapPointIntoBend(&t, first, second, frame, &t);
      if (Curve3D* l = LineCurve(&s, &t)) {
        CurveFree(p->line);
        p->line = l;
      }
    }
  }
}

void FoldEndpoints(ModelEdge* e, const BendFrame* frame) {
  for (ListNode* n = ListHead(e->endpoints); n; n = n->next) {
    auto* p = static_cast<OperationEndpoint*>(n->data);
    if (p->edge != e) continue;
    Vec3 q;
    VecAdd(&p->point, &frame->translation, &q);
    RotatePointAboutAxisCS(&q, &frame->axisPoint, &frame->axis, frame->cosAngle, frame->sinAngle, &p->point);
    if (p->line) MoveRigid(p->line, frame, 1);
  }
}

double ClampedFraction(const StripPlane* a, const StripPlane* b, const Vec3* p) {
  double f = StripFraction(a, b, p);
  return f < 0 ? 0 : (f > 1 ? 1 : f);
}

// Sampling of an edge in the strip: enough steps that each turns the curve by a few degrees of the
// bend and of its own sweep.
int SampleSteps(const Curve3D* c, double fractionSpan, double angle) {
  int n = static_cast<int>(std::ceil(fractionSpan * angle / (kPi / 36)));
  if (c->type == kCurveArc) {
    double sweep = 0;
    if (CurveArcSweep(c, &sweep)) n = std::max(n, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 18))));
  } else if (c->type != kCurveLine) {
    n = std::max(n, 10);
  }
  return std::min(std::max(n, 2), 256);
}

Curve3D* MappedCurve(const Curve3D* c, const StripPlane* first, const StripPlane* second, const BendFrame* frame,
                     double fractionSpan, int* spline) {
  Vec3 s, ts, e, te;
  CurveStartPointTangent(c, &s, &ts);
  CurveEndPointTangent(c, &e, &te);
  Vec3 ms, mts, me, mte;
  MapPointIntoBend(&s, first, second, frame, &ms);
  MapPointIntoBend(&e, first, second, frame, &me);
  MapVectorIntoBend(&s, &ts, first, second, frame, &mts);
  MapVectorIntoBend(&e, &te, first, second, frame, &mte);
  if (c->type == kCurveLine) {
    // A line straight across the bend goes onto a circle about the axis; any other line in the strip
    // becomes a helix, which only a spline follows.
    Vec3 d;
    VecSub(&e, &s, &d);
    if (VecNormalize(&d, &d) && IsZero(VecDot(&d, &frame->axis))) {
      *spline = 0;
      return ArcCurveFromTangent(&ms, &mts, &me);
    }
  }
  const int n = SampleSteps(c, fractionSpan, frame->angle);
  std::vector<Vec3> pts(n + 1);
  pts[0] = ms;
  pts[n] = me;
  double length = 0;
  for (int k = 1; k < n; ++k) {
    CurvePosition pos = {c->start.t + (c->end.t - c->start.t) * k / n, 0};
    Vec3 p;
    CurvePointAt(c, &pos, &p);
    MapPointIntoBend(&p, first, second, frame, &pts[k]);
  }
  for (int k = 1; k <= n; ++k) length += VecDistance(&pts[k - 1], &pts[k]);
  // End derivatives in the chord-length parameter the interpolation uses (data points 0 .. n).
  Vec3 d0, d1;
  if (!VecNormalize(&mts, &d0) || !VecNormalize(&mte, &d1)) return nullptr;
  VecScale(&d0, length / n, &d0);
  VecScale(&d1, length / n, &d1);
  *spline = 1;
  return SplineCurveThrough(pts.data(), n + 1, kSplineChordLength, &d0, 1, &d1, 1);
}

// A wall in the zone keeps a plane when its edges stayed arcs and lines: such a plane either holds
// the axis direction (turned by its one fraction) or lies across it (unchanged).
void TurnWallPlane(ModelFace* wall, double fraction, const Vec3* mappedPoint, const BendFrame* frame) {
  if (wall->kind != kSurfacePlane) return;
  Vec3 n;
  RotateVectorAboutAxis(&wall->normal, &frame->axis, fraction * frame->angle, &n);
  wall->normal = n;
  wall->offset = VecDot(&n, mappedPoint);
}

bool IsSheetLevelFace(const ModelFace* f) { return (f->flags & (kFaceSheet | kFaceBendable)) != 0; }

}  // namespace

int MapEdgeIntoBend(ModelEdge* e, const StripPlane* first, const StripPlane* second, const BendFrame* frame,
                    int* spline) {
  *spline = 0;
  if (e->moved || !e->curve) return 0;
  const Curve3D* c = e->curve;
  double lo = 1, hi = 0;
  for (int k = 0; k < 8; ++k) {
    Vec3 corner = {(k & 1) ? c->box.max.x : c->box.min.x, (k & 2) ? c->box.max.y : c->box.min.y,
                   (k & 4) ? c->box.max.z : c->box.min.z};
    double f = ClampedFraction(first, second, &corner);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
  }
  if (hi <= 0) return 0;  // wholly before the strip: nothing moves
  if (hi - lo <= gTolBase) {
    // One fraction for the whole edge (beyond the strip, or running along it): a rigid move.
    NormaliseArcEdge(e);
    MoveRigid(e->curve, frame, hi >= 1 ? 1 : hi);
  } else {
    Curve3D* mapped = MappedCurve(e->curve, first, second, frame, hi - lo, spline);
    if (!mapped) return 0;
    CurveFree(e->curve);
    e->curve = mapped;
    CurveUpdateBox(mapped);
  }
  e->moved = 1;
  MapEndpoints(e, first, second, frame);
  return 1;
}

int SetFoldTransform(ModelFace* face, const BendFrame* frame, std::uint32_t id) {
  if (!face->xform && !(face->xform = XformNew())) return 0;
  Xform t, r, m;
  BendTranslationXform(frame, &t);
  BendRotationXform(frame, &r);
  XformMultiply(face->xform, &t, &m);
  XformMultiply(&m, &r, face->xform);
  face->bendId = id;
  return 1;
}

int FoldPieces(List* faces, const BendFrame* frame, std::uint32_t id) {
  for (ListNode* n = ListHead(faces); n; n = n->next) static_cast<ModelFace*>(n->data)->bendMark = 0;
  int ok = 1;
  // The list grows while it is walked: every face joined to the flange is reached.
  for (ListNode* n = ListHead(faces); n; n = n->next) {
    auto* f = static_cast<ModelFace*>(n->data);
    if (!f->active) continue;
    ok &= SetFoldTransform(f, frame, id);
    if (f->kind == kSurfacePlane) {
      Vec3 q, moved, normal;
      VecScale(&f->normal, f->offset, &q);
      VecAdd(&q, &frame->translation, &q);
      RotatePointAboutAxisCS(&q, &frame->axisPoint, &frame->axis, frame->cosAngle, frame->sinAngle, &moved);
      RotateVectorAboutAxisCS(&f->normal, &frame->axis, frame->cosAngle, frame->sinAngle, &normal);
      f->normal = normal;
      f->offset = VecDot(&normal, &moved);
    } else if (f->kind == kSurfaceCylinder) {
      Vec3 axis, p;
      RotateVectorAboutAxisCS(&f->normal, &frame->axis, frame->cosAngle, frame->sinAngle, &axis);
      VecAdd(&f->axisPoint, &frame->translation, &p);
      RotatePointAboutAxisCS(&p, &frame->axisPoint, &frame->axis, frame->cosAngle, frame->sinAngle, &f->axisPoint);
      f->normal = axis;
    }
    for (List* l : {f->outer, f->inner})
      for (ListNode* k = ListHead(l); k; k = k->next) {
        auto* e = static_cast<ModelEdge*>(k->data);
        ModelFace* other = EdgeOtherFace(e, f);
        if (other && other->active && other->bendMark) {
          other->bendMark = 0;
          if (!ListAppend(faces, other)) ok = 0;
        }
        if (e->moved || !e->curve) continue;
        NormaliseArcEdge(e);
        MoveRigid(e->curve, frame, 1);
        e->moved = 1;
        FoldEndpoints(e, frame);
      }
  }
  return ok;
}

int BendZoneEdges(ModelFace* piece, const StripPlane* first, const StripPlane* second, const BendFrame* frame) {
  for (List* l : {piece->outer, piece->inner}) {
    for (ListNode* n = ListHead(l); n; n = n->next) {
      auto* e = static_cast<ModelEdge*>(n->data);
      if (e->moved || !e->curve) continue;
      ModelFace* wall = EdgeOtherFace(e, piece);
      // The wall's fraction is taken before anything of it moves.
      Vec3 s;
      CurveStartPoint(e->curve, &s);
      const double fraction = ClampedFraction(first, second, &s);
      int spline = 0;
      if (!MapEdgeIntoBend(e, first, second, frame, &spline)) continue;
      // Walls in the zone go with the bend; the sheet faces on its two sides are no walls.
      if (!wall || !wall->bendMark || IsSheetLevelFace(wall)) continue;
      wall->bendMark = 0;
      int curved = spline;
      for (List* wl : {wall->outer, wall->inner})
        for (ListNode* k = ListHead(wl); k; k = k->next) {
          int s2 = 0;
          MapEdgeIntoBend(static_cast<ModelEdge*>(k->data), first, second, frame, &s2);
          curved |= s2;
        }
      if (curved) {
        wall->kind = kSurfaceFreeForm;
      } else {
        Vec3 mapped;
        CurveStartPoint(e->curve, &mapped);
        TurnWallPlane(wall, fraction, &mapped, frame);
      }
    }
  }
  return 1;
}
