// The 3-D line record: evaluation, box, reversal and maps, and its pick by a ray.
#include <cmath>

#include "kernel/alloc.h"
#include "kernel/arc3d.h"

// Holds a line as its two endpoints, with t = 0 at the start, 1 at the end and no clamping in
// between or beyond. The maps move just the endpoints, which is enough because they keep lines
// straight, and write into a record the caller supplies. Only creation and copying allocate, and
// both give null when memory runs out.
Line3D* Line3DNew(const Vec3* start, const Vec3* end) {
  Line3D* l = static_cast<Line3D*>(AllocMemory(sizeof(Line3D)));
  if (l) *l = {*start, *end};
  return l;
}
Line3D* Line3DCopy(const Line3D* line) { return Line3DNew(&line->start, &line->end); }

void Line3DEval(const Line3D* line, double t, int order, Vec3* out) {
  if (order < 0) return;
  Vec3 d;
  VecSub(&line->end, &line->start, &d);
  VecAddScaled(&line->start, &d, t, &out[0]);
  if (order >= 1) out[1] = d;
  for (int k = 2; k <= order; ++k) out[k] = {0, 0, 0};
}

void Line3DUpdateBox(const Line3D* line, double t0, double t1, BBox3* box) {
  Vec3 a, b;
  Line3DEval(line, t0, 0, &a);
  Line3DEval(line, t1, 0, &b);
  BoxInit(box, &a);
  BoxExtend(box, &b);
}

// The braces build a full temporary before the assignment, so out may be the line itself. The
// point at t is afterwards found at 1 - t.
void Line3DReverse(const Line3D* line, Line3D* out) { *out = {line->end, line->start}; }
void Line3DTranslate(const Line3D* line, const Vec3* offset, Line3D* out) {
  VecAdd(&line->start, offset, &out->start);
  VecAdd(&line->end, offset, &out->end);
}
void Line3DRotate(const Line3D* line, const Vec3* point, const Vec3* dir, double c, double s, Line3D* out) {
  RotatePointAboutAxisCS(&line->start, point, dir, c, s, &out->start);
  RotatePointAboutAxisCS(&line->end, point, dir, c, s, &out->end);
}
int Line3DProject(const Line3D* line, const Vec3* n, double d, const Vec3* direction, Line3D* out) {
  Vec3 a, b;
  if (!IntersectLinePlane(&line->start, n, d, direction, &a)) return 0;
  out->start = a;
  if (!IntersectLinePlane(&line->end, n, d, direction, &b)) return 0;
  out->end = b;
  return 1;
}
void Line3DTransform(const Line3D* line, const Xform* m, Line3D* out) {
  XformPoint(&line->start, m, &out->start);
  XformPoint(&line->end, m, &out->end);
}

// The nearest approach of the line and the ray, bounded in L1 measures scaled by the ray direction.
// pos->t is written even when the pick fails; dist only on success.
int Line3DPick(const Line3D* line, double t0, double t1, const Vec3* P, const Vec3* D, double tol,
               CurvePosition* pos, double* dist) {
  Vec3 e, v, k, m;
  VecSub(&line->end, &line->start, &e);
  VecSub(P, &line->start, &v);
  VecCross(&e, D, &k);
  VecCross(&v, D, &m);
  double s = tol * VecNormL1(D);
  double u;
  // Here k = e x D and m = v x D, so the u that makes m - u * k shortest is the nearest approach.
  // With e = (10,0,0), D = (0,0,1) and v = (4,3,5), k = (0,-10,0), m = (3,-4,0), u = 0.4 and m
  // shrinks to (3,0,0), a distance of 3. For a D not of unit length the result is scaled by its
  // length.
  if (VecNormL1(&k) > s) {
    u = VecDot(&m, &k) / VecDot(&k, &k);
    VecAddScaled(&m, &k, -u, &m);
  } else {
    // Parallel to the ray, or of almost no length, the line has no single nearest point, so the
    // middle of the range stands in.
    u = (t0 + t1) / 2;
  }
  if (pos) pos->t = u;
  double el = VecNormL1(&e);
  if (VecNormL1(&m) > s) return 0;
  // Dividing by el turns the length tolerance into a parameter one; a zero-length line skips the
  // range test.
  if (el > 0 && (u < t0 - tol / el || u > t1 + tol / el)) return 0;
  if (dist) *dist = VecLength(&m);
  return 1;
}
