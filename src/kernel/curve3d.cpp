// The Curve3D handle: life cycle, deep copies, evaluation and boxes by type, and the maps, which
// convert an arc or chain to a B-spline when the map cannot keep it and fail without side effects.
#include "kernel/curve3d.h"

#include <cmath>

#include "kernel/alloc.h"
#include "kernel/chain.h"
#include "kernel/curve2d.h"
#include "kernel/curve_handle.h"
#include "kernel/nurbs2d.h"
#include "kernel/nurbs3d.h"
#include "kernel/profile.h"

namespace {
// These casts check nothing: the caller must have tested the type first, as the switches below do.
Line3D* LineOf(const Curve3D* c) { return static_cast<Line3D*>(c->record); }
BulgeArc3D* ArcOf(const Curve3D* c) { return static_cast<BulgeArc3D*>(c->record); }
PolylineChain* ChainOf(const Curve3D* c) { return static_cast<PolylineChain*>(c->record); }
Nurbs3D* NurbsOf(const Curve3D* c) { return static_cast<Nurbs3D*>(c->record); }
// An arc covers parameters 0 to 1 and the rest of its circle 1 to 2, so this tells whether a
// conversion must take in the whole circle.
bool PastOne(const Curve3D* c) { return c->end.t >= 1 + gTolBase; }

// Line and arc records are single blocks, while chains and B-splines have their own release
// routines. The default serves both B-spline codes and also a new handle, whose type is
// kCurveNurbs.
void FreeRecord(int type, void* record) {
  switch (type) {
    case kCurveLine:
    case kCurveArc: FreeMemory(record); break;
    case kCurveChain: ChainFree(static_cast<PolylineChain*>(record)); break;
    default: Nurbs3DFree(static_cast<Nurbs3D*>(record)); break;
  }
}

// An arc or chain that a map cannot keep becomes a converted B-spline with the same parameters.
void ReplaceWithNurbs(Curve3D* c, Nurbs3D* n) {
  // The old record goes first, by its old type, so the caller must have finished building n from
  // it. The limits keep their parameters, and only their spans are looked up again in the knots of
  // n.
  FreeRecord(c->type, c->record);
  c->record = n;
  c->type = kCurveConverted;
  CurveLocateNurbsSpans(c);
}
}  // namespace

Curve3D* CurveNew() {
  Curve3D* c = static_cast<Curve3D*>(AllocMemory(sizeof(Curve3D)));
  if (!c) return nullptr;
  // A new handle counts as a B-spline with no record, a state that CurveLocateNurbsSpans and
  // CurveUpdateBox skip. Constructors must set the type together with the record, because
  // CurveFree chooses the release routine by type.
  c->type = kCurveNurbs;
  c->record = nullptr;
  c->box = {{0, 0, 0}, {0, 0, 0}};
  c->start = c->end = {0, 0};
  return c;
}

void CurveFree(Curve3D* c) {
  if (!c) return;
  FreeRecord(c->type, c->record);
  FreeMemory(c);
}

Curve3D* CurveCopyGeometry(const Curve3D* c, Curve3D* out) {
  // The shared handle code is given only this choice of record copy, which gives the new handle a
  // record of its own instead of a shared pointer.
  return CurveHandleCopyGeometry(c, out, [](const Curve3D* g) -> void* {
    switch (g->type) {
      case kCurveLine: return Line3DCopy(LineOf(g));
      case kCurveArc: return Arc3DCopy(ArcOf(g));
      case kCurveChain: return ChainCopy(ChainOf(g));
      default: return Nurbs3DCopy(NurbsOf(g));
    }
  });
}

// A failed copy has no record to free: the handle alone goes.
Curve3D* CurveCopy(const Curve3D* c) { return CurveHandleCopy(c, CurveNew, CurveCopyGeometry, FreeMemory); }

int CurveAttachNurbs(Curve3D* c, int count, int order) {
  // The new record is allocated before the old one is freed, so a failure leaves the curve as it
  // was. Limits and box are not set here; once the control points and knots are filled,
  // CurveInitNurbsLimits does that.
  Nurbs3D* n = Nurbs3DNew(count, order);
  if (!n) return 0;
  FreeRecord(c->type, c->record);  // a handle from CurveNew has none
  c->record = n;
  c->type = kCurveNurbs;
  return 1;
}

void CurveLocateNurbsSpans(Curve3D* c) {
  // Both B-spline codes lie at the top of the enumeration, so this one comparison turns away
  // lines, arcs and chains, whose spans do not refer to knots.
  if (c->type < kCurveNurbs || !c->record) return;
  Nurbs3D* n = NurbsOf(c);
  KnotSpanLocate(n->count, n->order, n->knots, &c->start);
  KnotSpanLocate(n->count, n->order, n->knots, &c->end);
}

// Writes the point and then the derivatives up to the given order, so out needs room for order + 1
// vectors. Only the B-spline branch can report failure.
int CurveEval(const Curve3D* c, const CurvePosition* pos, int order, Vec3* out) {
  switch (c->type) {
    case kCurveLine: Line3DEval(LineOf(c), pos->t, order, out); return 1;
    case kCurveArc: Arc3DEval(ArcOf(c), pos->t, order, out); return 1;
    case kCurveChain: ChainEval(ChainOf(c), pos->t, order, out); return 1;
    default: {
      CurvePosition p = *pos;  // the span is only a hint; evaluation corrects it
      return Nurbs3DEval(NurbsOf(c), &p, order, out);
    }
  }
}

int CurvePointTangentAt(const Curve3D* c, const CurvePosition* pos, Vec3* point, Vec3* derivative) {
  // Evaluation goes into a local array, so a failure leaves both outputs untouched. Either pointer
  // may be null, and without a derivative pointer only order 0 is computed. The derivative is with
  // respect to the parameter and is not scaled to unit length.
  Vec3 v[2];
  if (!CurveEval(c, pos, derivative ? 1 : 0, v)) return 0;
  if (point) *point = v[0];
  if (derivative) *derivative = v[1];
  return 1;
}
int CurvePointAt(const Curve3D* c, const CurvePosition* pos, Vec3* out) { return CurvePointTangentAt(c, pos, out, nullptr); }
int CurveTangentAt(const Curve3D* c, const CurvePosition* pos, Vec3* out) { return CurvePointTangentAt(c, pos, nullptr, out); }
int CurveStartPoint(const Curve3D* c, Vec3* out) { return CurvePointAt(c, &c->start, out); }
int CurveStartTangent(const Curve3D* c, Vec3* out) { return CurveTangentAt(c, &c->start, out); }
int CurveStartPointTangent(const Curve3D* c, Vec3* p, Vec3* d) { return CurvePointTangentAt(c, &c->start, p, d); }
int CurveEndPoint(const Curve3D* c, Vec3* out) { return CurvePointAt(c, &c->end, out); }
int CurveEndTangent(const Curve3D* c, Vec3* out) { return CurveTangentAt(c, &c->end, out); }
int CurveEndPointTangent(const Curve3D* c, Vec3* p, Vec3* d) { return CurvePointTangentAt(c, &c->end, p, d); }

void CurveUpdateBox(Curve3D* c) {
  if (!c || !c->record) return;
  switch (c->type) {
    case kCurveLine: Line3DUpdateBox(LineOf(c), c->start.t, c->end.t, &c->box); break;
    case kCurveArc: Arc3DUpdateBox(ArcOf(c), PastOne(c), c->start.t, c->end.t, &c->box); break;
    case kCurveChain: ChainUpdateBox(ChainOf(c), c->start.t, c->end.t, &c->box); break;
    // The limits are not passed here, so a trimmed B-spline can have a box larger than its visible
    // part.
    default: Nurbs3DUpdateBox(NurbsOf(c), &c->box); break;
  }
}

Curve3D* CurveTranslate(Curve3D* c, const Vec3* v) {
  switch (c->type) {
    case kCurveLine: Line3DTranslate(LineOf(c), v, LineOf(c)); break;
    case kCurveArc: Arc3DTranslate(ArcOf(c), v); break;
    case kCurveChain: ChainTranslate(ChainOf(c), v); break;
    default: Nurbs3DTranslate(NurbsOf(c), v); break;
  }
  CurveUpdateBox(c);
  return c;
}

Curve3D* CurveRotateCS(Curve3D* c, const Vec3* point, const Vec3* dir, double cs, double sn) {
  Vec3 k;
  // A direction without length is refused before any record is touched, which keeps the promise
  // that NULL means an unchanged curve.
  if (!VecNormalize(dir, &k)) return nullptr;
  switch (c->type) {
    case kCurveLine: Line3DRotate(LineOf(c), point, &k, cs, sn, LineOf(c)); break;
    case kCurveArc: Arc3DRotate(ArcOf(c), point, &k, cs, sn); break;
    case kCurveChain: ChainRotate(ChainOf(c), point, &k, cs, sn); break;
    default: Nurbs3DRotate(NurbsOf(c), point, &k, cs, sn); break;
  }
  // The box is parallel to the axes and cannot simply be turned with the curve, so it is computed
  // afresh.
  CurveUpdateBox(c);
  return c;
}
Curve3D* CurveRotate(Curve3D* c, const Vec3* point, const Vec3* dir, double angle) {
  return CurveRotateCS(c, point, dir, std::cos(angle), std::sin(angle));
}

Curve3D* CurveProject(Curve3D* c, const Vec3* n, double d, const Vec3* dir) {
  switch (c->type) {
    case kCurveLine: {
      Line3D tmp;
      // The result goes to a temporary, so a projection that fails leaves the line as it was.
      if (!Line3DProject(LineOf(c), n, d, dir, &tmp)) return nullptr;
      *LineOf(c) = tmp;
      break;
    }
    case kCurveArc: {
      BulgeArc3D tmp = *ArcOf(c);
      // Projected onto a tilted plane a circle generally turns into an ellipse, which a bulge arc
      // cannot hold. Arcs that pass this test stay arcs, and the others go on as B-splines.
      if (Arc3DProjectable(&tmp, n)) {
        if (!Arc3DProject(&tmp, n, d, dir)) return nullptr;
        *ArcOf(c) = tmp;
        break;
      }
      Nurbs3D* nb = Arc3DToNurbs(ArcOf(c), PastOne(c));
      // The projection is done on the B-spline before it replaces the arc, so either failure only
      // has to drop nb.
      if (!nb || !Nurbs3DProject(nb, n, d, dir)) {
        Nurbs3DFree(nb);
        return nullptr;
      }
      ReplaceWithNurbs(c, nb);
      break;
    }
    case kCurveChain: {
      PolylineChain* copy = ChainCopy(ChainOf(c));
      if (!copy) return nullptr;
      // The chain is projected as a copy because a failed attempt may leave the copy half changed.
      // The original is replaced only on success, and otherwise it is still intact as the source
      // of the B-spline below.
      if (ChainProject(copy, n, d, dir)) {
        ChainFree(ChainOf(c));
        c->record = copy;
        break;
      }
      ChainFree(copy);
      Nurbs3D* nb = ChainToNurbs3D(ChainOf(c));
      if (!nb || !Nurbs3DProject(nb, n, d, dir)) {
        Nurbs3DFree(nb);
        return nullptr;
      }
      ReplaceWithNurbs(c, nb);
      break;
    }
    default:
      if (!Nurbs3DProject(NurbsOf(c), n, d, dir)) return nullptr;  // fails before moving any point
      break;
  }
  CurveUpdateBox(c);
  return c;
}
Curve3D* CurveOrthoProject(Curve3D* c, const Vec3* n, double d) { return CurveProject(c, n, d, n); }

Curve3D* CurveTransformGeneral(Curve3D* c, const Xform* m) {
  switch (c->type) {
    // An affine map keeps a line straight, so a line needs no conversion whatever the matrix.
    case kCurveLine: Line3DTransform(LineOf(c), m, LineOf(c)); break;
    case kCurveArc: {
      // A similarity scales equally in all directions and keeps circles round. Any other map, such
      // as a scaling by 2 along x alone, makes an ellipse and needs the B-spline.
      if (XformIsSimilarity(m)) {
        Arc3DTransform(ArcOf(c), m, 1);
        break;
      }
      Nurbs3D* nb = Arc3DToNurbs(ArcOf(c), PastOne(c));
      if (!nb) return nullptr;
      Nurbs3DTransform(nb, m);
      ReplaceWithNurbs(c, nb);
      break;
    }
    case kCurveChain: {
      PolylineChain* copy = ChainCopy(ChainOf(c));
      if (!copy) return nullptr;
      // As in CurveProject, the attempt is made on a copy, so the fallback can still convert the
      // untouched chain.
      if (ChainTransform(copy, m)) {
        ChainFree(ChainOf(c));
        c->record = copy;
        break;
      }
      ChainFree(copy);
      Nurbs3D* nb = ChainToNurbs3D(ChainOf(c));
      if (!nb) return nullptr;
      Nurbs3DTransform(nb, m);
      ReplaceWithNurbs(c, nb);
      break;
    }
    default: Nurbs3DTransform(NurbsOf(c), m); break;
  }
  CurveUpdateBox(c);
  return c;
}

Curve3D* CurveTranslatedCopy(const Curve3D* c, const Vec3* v) {
  Curve3D* copy = CurveCopy(c);
  // CurveTranslate returns its argument in every case, so the copy cannot be lost here.
  // CurveProject can fail, which is why CurveProjectedCopy has to free its copy.
  return copy ? CurveTranslate(copy, v) : nullptr;
}
Curve3D* CurveProjectedCopy(const Curve3D* c, const Vec3* n, double d, const Vec3* dir) {
  Curve3D* copy = CurveCopy(c);
  if (!copy) return nullptr;
  if (!CurveProject(copy, n, d, dir)) {
    CurveFree(copy);
    return nullptr;
  }
  return copy;
}
Curve3D* CurveOrthoProjectedCopy(const Curve3D* c, const Vec3* n, double d) { return CurveProjectedCopy(c, n, d, n); }

// The 2-D and 3-D enumerations number the two B-spline kinds the other way round: 3 becomes 4, 4
// becomes 3, and 0 to 2 stay. The exchange is its own inverse, so the opposite direction can call
// the same function.
int CurveType3DTo2D(int code) { return code == 3 ? 4 : code == 4 ? 3 : code; }
int CurveType2DTo3D(int code) { return CurveType3DTo2D(code); }

Curve2D* CurveTo2D(const Curve3D* c, const Vec3* o, const Vec3* u, const Vec3* v) {
  Curve2D* r = Curve2DNew();
  if (!r) return nullptr;
  // The type is set before the record so that the handle can be released by type if the conversion
  // fails. A null record is not tested here but passed on to CurveHandleFinishConverted along with
  // the free and box routines.
  r->type = CurveType3DTo2D(c->type);
  switch (c->type) {
    case kCurveLine: r->record = Line3DTo2D(LineOf(c), o, u, v, nullptr); break;
    case kCurveArc: r->record = Arc3DTo2D(ArcOf(c), o, u, v, nullptr); break;
    case kCurveChain: r->record = ChainTo2D(ChainOf(c), o, u, v, nullptr); break;
    default: r->record = c->record ? Nurbs3DTo2D(NurbsOf(c), o, u, v) : nullptr; break;
  }
  return CurveHandleFinishConverted(r, c, Curve2DFree, Curve2DUpdateBox);
}

Curve3D* CurveFrom2D(const Curve2D* c, const Vec3* o, const Vec3* u, const Vec3* v) {
  Curve3D* r = CurveNew();
  if (!r) return nullptr;
  r->type = CurveType2DTo3D(c->type);
  switch (c->type) {
    case kCurve2DLine: r->record = Line2DTo3D(static_cast<Line2D*>(c->record), o, u, v, nullptr); break;
    case kCurve2DArc: r->record = Arc2DTo3D(static_cast<BulgeArc2D*>(c->record), o, u, v, nullptr); break;
    case kCurve2DProfile:
      r->record = ProfileTo3D(static_cast<BulgeProfile*>(c->record), o, u, v, nullptr);
      break;
    default:
      r->record = c->record ? Nurbs2DTo3D(static_cast<Nurbs2D*>(c->record), o, u, v) : nullptr;
      break;
  }
  return CurveHandleFinishConverted(r, c, CurveFree, CurveUpdateBox);
}
