// Box-clipped 3-D steppers for curves much larger than the view: lines and arcs are refined by
// halving only near the box (centre +- h); pieces wholly beyond one face are skipped.
#include <cmath>

#include "kernel/arc2d.h"
#include "kernel/arc3d.h"
#include "kernel/chain.h"
#include "kernel/tessellate.h"

namespace {
constexpr int kMaxDepth = 48;  // halving levels; bounds the recursion on degenerate input

// Both points beyond the same face of the box grown by `grow`.
bool BeyondOneFace(const Vec3& a, const Vec3& b, const Vec3& c, double h, double grow) {
  const double av[3] = {a.x, a.y, a.z}, bv[3] = {b.x, b.y, b.z}, cv[3] = {c.x, c.y, c.z};
  for (int i = 0; i < 3; ++i) {
    double lo = cv[i] - h - grow, hi = cv[i] + h + grow;
    if ((av[i] < lo && bv[i] < lo) || (av[i] > hi && bv[i] > hi)) return true;
  }
  return false;
}

struct LineRun {
  const Vec3* centre;
  double h;
  StepBuffer3D* out;
  double lastT;  // parameter of the last point written by this run, so joints are written once
  bool wrote;
};

int LineRange(LineRun& run, const Vec3& A, const Vec3& B, double ta, double tb, int depth) {
  if (BeyondOneFace(A, B, *run.centre, run.h, 0)) return 1;
  if (depth < kMaxDepth && VecDistanceL1(&A, &B) > run.h) {
    Vec3 M;
    VecMidpoint(&A, &B, &M);
    double tm = (ta + tb) / 2;
    if (!LineRange(run, A, M, ta, tm, depth + 1)) return 0;
    return LineRange(run, M, B, tm, tb, depth + 1);
  }
  int before = *run.out->count;
  bool joined = run.wrote && run.lastT == ta;
  if ((!joined && !StepBufferPut(run.out, A, ta, 1)) || !StepBufferPut(run.out, B, tb, 1)) {
    *run.out->count = before;
    *run.out->state = {ta, 1};
    return 0;
  }
  run.wrote = true;
  run.lastT = tb;
  *run.out->state = {tb, 1};
  return 1;
}

struct ArcRun {
  double tol;
  const Vec3* centre;
  double h;
  StepBuffer3D* out;
  int k;
  double b;  // bulge of the whole arc being refined, for the parameters of its halves
};

int ArcHalves(ArcRun& run, const BulgeArc3D* arc, double p0, double p1, int depth) {
  double sag = Arc3DSagitta(arc);
  if (BeyondOneFace(arc->start, arc->end, *run.centre, run.h, sag)) {
    *run.out->state = {run.k + p1, run.k};
    return 1;
  }
  if (depth >= kMaxDepth || (sag <= run.tol && VecDistanceL1(&arc->start, &arc->end) <= 10 * run.h)) {
    // Where the refined run begins (a new batch, or after pieces skipped beyond the box) the piece's
    // start is written too, so that the part inside the box is drawn from its first point.
    int before = *run.out->count;
    bool joined = before > 0 && VecDistanceL1(&run.out->points[before - 1], &arc->start) <= gTolDist;
    if ((!joined && !StepBufferPut(run.out, arc->start, run.k + p0, run.k)) ||
        !StepBufferPut(run.out, arc->end, run.k + p1, run.k)) {
      *run.out->count = before;
      *run.out->state = {run.k + p0, run.k};
      return 0;
    }
    *run.out->state = {run.k + p1, run.k};
    return *run.out->count < run.out->max;
  }
  BulgeArc3D first, second;
  Arc3DSplitHalves(arc, &first, &second);
  double pm = BulgeParamAtFraction(run.b, 0.5, p0, p1);
  if (!ArcHalves(run, &first, p0, pm, depth + 1)) return 0;
  return ArcHalves(run, &second, pm, p1, depth + 1);
}
}  // namespace

int TessellateLineInBox(const Line3D* line, double ta, double tb, const Vec3* centre, double h, StepBuffer3D* out) {
  Vec3 A, B;
  if (std::fabs(ta) <= gTolBase) A = line->start;
  else Line3DEval(line, ta, 0, &A);
  if (std::fabs(tb - 1) <= gTolBase) B = line->end;
  else Line3DEval(line, tb, 0, &B);
  LineRun run = {centre, h, out, 0, false};
  *out->state = {tb, 1};
  return LineRange(run, A, B, ta, tb, 0);
}

int ArcBoxRange(const BulgeArc3D* arc, double ta, double tb, int k, double tol, const Vec3* centre, double h,
                StepBuffer3D* out) {
  if (*out->count >= out->max) {
    *out->state = {k + ta, k};
    return 0;
  }
  double b = Arc3DBulge(arc);
  ArcRun run = {tol, centre, h, out, k, b};
  if (std::fabs(ta) <= gTolDist && std::fabs(tb - 1) <= gTolDist) return ArcHalves(run, arc, 0, 1, 0);
  // A part is refined as an arc of its own, its parameters mapped back as for the plain stepper.
  BulgeArc3D sub;
  Arc3DSubArc(arc, ta, tb, &sub);
  sub.pointFlag = 0;
  run.b = Arc3DBulge(&sub);
  int first = *out->count;
  int r = ArcHalves(run, &sub, 0, 1, 0);
  if (out->params)
    for (int i = first; i < *out->count; ++i)
      out->params[i] = {k + BulgeParamAtFraction(b, out->params[i].t - k, ta, tb), k};
  *out->state = {k + BulgeParamAtFraction(b, out->state->t - k, ta, tb), k};
  return r;
}

int TessellateArcInBox(const BulgeArc3D* arc, double ta, double tb, double tol, const Vec3* centre, double h,
                       StepBuffer3D* out) {
  if (arc->pointFlag) {
    Vec3 c;
    if (!Arc3DCentre(arc, &c)) VecMidpoint(&arc->start, &arc->end, &c);
    if (!StepBufferPut(out, c, ta, 0) || !StepBufferPut(out, c, tb, tb > 1 ? 1 : 0)) {
      *out->state = {ta, 0};
      return 0;
    }
    *out->state = {tb, tb > 1 ? 1 : 0};
    return 1;
  }
  BulgeArc3D comp;
  if (tb <= 1 + gTolBase || !Arc3DComplement(arc, &comp)) {
    return ArcBoxRange(arc, ta, tb < 1 ? tb : 1, 0, tol, centre, h, out);
  }
  if (ta >= 1 - gTolBase) return ArcBoxRange(&comp, ta - 1 > 0 ? ta - 1 : 0, tb - 1, 1, tol, centre, h, out);
  if (!ArcBoxRange(arc, ta, 1, 0, tol, centre, h, out)) return 0;
  return ArcBoxRange(&comp, 0, tb - 1, 1, tol, centre, h, out);
}

int TessellateChainInBox(const PolylineChain* chain, double ta, double tb, double tol, const Vec3* centre,
                         double h, StepBuffer3D* out) {
  int r = 1;
  ChainForEachPiece(chain, [&](const ChainPiece* p, int o) {
    for (int k = 0; k + 1 < p->count; ++k) {
      double lo = ta - o - k, hi = tb - o - k;
      if (hi <= gTolBase || lo >= 1 - gTolBase) continue;
      BulgeArc3D seg;
      ChainSegmentArc(&p->vertices[k], &seg);
      r = ArcBoxRange(&seg, lo > 0 ? lo : 0, hi < 1 ? hi : 1, o + k, tol, centre, h, out);
      if (!r) return false;
    }
    return true;
  });
  return r;
}
