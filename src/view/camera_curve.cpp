// Drawing a 3-D curve through a camera: the curve is tessellated in batches of 50 points with the
// camera's pixel scale as chord tolerance, only near the view when the curve is far larger than it.
#include "kernel/curve3d.h"
#include "kernel/tessellate.h"
#include "view/camera.h"

namespace {

constexpr int kBatchPoints = 50;

using BatchFn = void (*)(const Vec3* points, int count, ViewCamera* cam);

// One batch of the plain tessellator of the curve's type.
int TessellateCurveBatch(const Curve3D* curve, const CurvePosition* to, double tol, StepBuffer3D* out) {
  const CurvePosition* state = out->state;
  switch (curve->type) {
    case kCurveLine: return TessellateLine(static_cast<const Line3D*>(curve->record), state->t, to->t, out);
    case kCurveArc:
      return TessellateArc(static_cast<const BulgeArc3D*>(curve->record), state->t, to->t, tol, 1, out);
    case kCurveChain:
      return TessellateChain(static_cast<const PolylineChain*>(curve->record), state->t, to->t, tol, 1, out);
    default: return TessellateNurbs(static_cast<const Nurbs3D*>(curve->record), state, to, tol, 1, out);
  }
}

// One batch of the box-limited tessellator: only what passes within the cube of half-size h about
// the centre is emitted.
int TessellateCurveBatchInBox(const Curve3D* curve, const CurvePosition* to, double tol, const Vec3* centre,
                              double h, StepBuffer3D* out) {
  const CurvePosition* state = out->state;
  switch (curve->type) {
    case kCurveLine:
      return TessellateLineInBox(static_cast<const Line3D*>(curve->record), state->t, to->t, centre, h, out);
    case kCurveArc:
      return TessellateArcInBox(static_cast<const BulgeArc3D*>(curve->record), state->t, to->t, tol, centre, h,
                                out);
    case kCurveChain:
      return TessellateChainInBox(static_cast<const PolylineChain*>(curve->record), state->t, to->t, tol, centre, h,
                                  out);
    default:
      return TessellateNurbsInBox(static_cast<const Nurbs3D*>(curve->record), state, to, tol, centre, h, out);
  }
}

// Walks the curve from `from` to `to`, handing each batch to the callback until the tessellator
// reports the end. A huge curve seen close up (its box more than ten times the view's extent) is
// refined only near the view, so it costs no more than its visible part.
void TessellateCurveRun(const Curve3D* curve, const CurvePosition* from, const CurvePosition* to, double tol,
                        const Vec3* centre, double extent, BatchFn callback, ViewCamera* cam) {
  CurvePosition state = from ? *from : curve->start;
  CurvePosition end = to ? *to : curve->end;
  int inBox = !(0.1 * BoxSizeL1(&curve->box) <= extent);
  Vec3 points[kBatchPoints];
  for (;;) {
    int count = 0;
    CurvePosition before = state;
    StepBuffer3D out = {points, nullptr, kBatchPoints, &count, &state};
    int done = inBox ? TessellateCurveBatchInBox(curve, &end, tol, centre, extent, &out)
                     : TessellateCurveBatch(curve, &end, tol, &out);
    callback(points, count, cam);
    // A batch that neither ended the run nor moved it on would repeat for ever.
    if (done || (state.t == before.t && state.span == before.span && count <= 1)) break;
  }
}

}  // namespace

void ViewCameraDrawCurve(const Curve3D* curve, const CurvePosition* from, const CurvePosition* to,
                         ViewCamera* cam) {
  if (!curve || !cam || !curve->record) return;
  double extent = 2 * (VecNormL1(&cam->u) + VecNormL1(&cam->v));
  TessellateCurveRun(curve, from, to, cam->pixelScale, &cam->centre, extent, ViewCameraDrawPolyline, cam);
}
