// The 3-D rational B-spline record: allocation, copies, limits, evaluation by span windows, the
// control-polygon box, reversal and the maps on weighted control points.
#include "kernel/nurbs3d.h"

#include <cassert>
#include <cmath>
#include <cstring>

#include "kernel/alloc.h"
#include "kernel/scratch.h"

// Keeps points as (w*x, w*y, w*z, w), four doubles each, and leaves a new record's points and
// knots for the caller to fill. Evaluation locates the span, blends the points acting on it and
// divides by the weight last. The maps rewrite the control points in place and leave the knots
// alone, so a parameter still names the same point of the moved curve. Reversal does change the
// knots, which is why it takes the curve's limits and updates them as well.
Nurbs3D* Nurbs3DNew(int count, int order) {
  Nurbs3D* n = static_cast<Nurbs3D*>(AllocMemory(sizeof(Nurbs3D)));
  if (!n) return nullptr;
  n->ctrl = static_cast<double*>(AllocMemory(sizeof(double) * 4 * count));
  n->knots = n->ctrl ? static_cast<double*>(AllocMemory(sizeof(double) * (count + order))) : nullptr;
  if (!n->knots) {
    FreeMemory(n->ctrl);
    FreeMemory(n);
    return nullptr;
  }
  n->offset = 0;
  n->normal = {0, 0, 1};
  n->count = count;
  n->order = order;
  return n;
}

Nurbs3D* Nurbs3DCopy(const Nurbs3D* src) {
  Nurbs3D* n = Nurbs3DNew(src->count, src->order);
  if (!n) return nullptr;
  std::memcpy(n->ctrl, src->ctrl, sizeof(double) * 4 * src->count);
  std::memcpy(n->knots, src->knots, sizeof(double) * (src->count + src->order));
  n->offset = src->offset;
  n->normal = src->normal;
  return n;
}

void Nurbs3DFree(Nurbs3D* n) {
  if (!n) return;
  FreeMemory(n->ctrl);
  FreeMemory(n->knots);
  FreeMemory(n);
}

void Nurbs3DSetCartesian(const Vec3* p, Nurbs3D* n) {
  for (int i = 0; i < n->count; ++i) {
    double* q = n->ctrl + 4 * i;
    q[0] = p[i].x;
    q[1] = p[i].y;
    q[2] = p[i].z;
    q[3] = 1;
  }
}

int Nurbs3DInterpolate(const Vec3* pts, int n, int method, const Vec3* sc, int sk, const Vec3* ec, int ek,
                       Nurbs3D* nurbs) {
  // The record must be sized beforehand: 5 points need count 7 and order 4, hence 11 knots.
  if (nurbs->order != 4 || nurbs->count != n + 2) return 0;
  ScratchOf<Vec3, 32> cp(n + 2);
  if (!cp.ok()) return 0;
  if (!SplineInterpolate(pts, n, method, sc, sk, ec, ek, cp.get(), nurbs->knots)) return 0;
  // Control points reach the record only after the solver succeeds, whereas the knots are handed
  // to it directly.
  Nurbs3DSetCartesian(cp.get(), nurbs);
  return 1;
}

int Nurbs3DCount(const Nurbs3D* n) { return n->count; }

void Nurbs3DLimits(const Nurbs3D* n, CurvePosition* start, CurvePosition* end) {
  KnotLimits(n->count, n->order, n->knots, start, end);
}

int Nurbs3DEval(const Nurbs3D* n, CurvePosition* pos, int order, Vec3* out) {
  if (!KnotSpanLocate(n->count, n->order, n->knots, pos)) return 0;
  assert(std::fabs(n->offset) <= gTolBase && "offset curves are not made by this system");
  if (order < 0) return 1;
  Scratch h(4L * (order + 1));
  if (!h.ok()) return 0;
  int first = pos->span - n->order + 1;
  DeBoorTable(n->ctrl + 4 * first, n->order, n->knots + first, 4, pos->t, order, h.get());
  return RationalDerivatives(h.get(), order, out);
}

void Nurbs3DUpdateBox(const Nurbs3D* n, BBox3* box) {
  if (BoxOfRational(n->ctrl, n->count, box)) BoxInflate(box, std::fabs(n->offset));
}

void Nurbs3DReverse(Nurbs3D* n, CurvePosition* start, CurvePosition* end) {
  int nk = n->count + n->order;
  // Mapping t to sigma - t keeps the knot range where it was and reverses the spacing: 0,0,1,4,4
  // has sigma 4 and becomes 0,0,3,4,4.
  double sigma = n->knots[0] + n->knots[nk - 1];
  for (int i = 0, j = n->count - 1; i < j; ++i, --j)
    for (int c = 0; c < 4; ++c) {
      double t = n->ctrl[4 * i + c];
      n->ctrl[4 * i + c] = n->ctrl[4 * j + c];
      n->ctrl[4 * j + c] = t;
    }
  // The test is <= so that the middle knot of an odd count is reflected too; a middle control
  // point needs no swap.
  for (int i = 0, j = nk - 1; i <= j; ++i, --j) {
    double a = n->knots[i], b = n->knots[j];
    n->knots[i] = sigma - b;
    n->knots[j] = sigma - a;
  }
  // Both limits are saved first because each new one comes from the opposite old one. Span s runs
  // between knots s and s + 1, which land at nk - 2 - s and the index after it.
  CurvePosition s = *start, e = *end;
  *start = {sigma - e.t, nk - 2 - e.span};
  *end = {sigma - s.t, nk - 2 - s.span};
  // The reflected spans are only right away from knots; place both limits exactly.
  KnotSpanLocate(n->count, n->order, n->knots, start);
  KnotSpanLocate(n->count, n->order, n->knots, end);
  n->offset = -n->offset;
}

void Nurbs3DTranslate(Nurbs3D* n, const Vec3* v) {
  for (int i = 0; i < n->count; ++i) {
    double* q = n->ctrl + 4 * i;
    q[0] += q[3] * v->x;
    q[1] += q[3] * v->y;
    q[2] += q[3] * v->z;
  }
}

void Nurbs3DRotate(Nurbs3D* n, const Vec3* A, const Vec3* k, double c, double s) {
  for (int i = 0; i < n->count; ++i) {
    double* q = n->ctrl + 4 * i;
    double w = q[3];
    // Y is w times the offset from A, so the rotation works on weighted values without dividing,
    // and w * A puts the centre back. The formula is a rotation only for a unit k.
    Vec3 Y = {q[0] - w * A->x, q[1] - w * A->y, q[2] - w * A->z}, kY;
    VecCross(k, &Y, &kY);
    double kk = (1 - c) * VecDot(k, &Y);
    q[0] = c * Y.x + s * kY.x + kk * k->x + w * A->x;
    q[1] = c * Y.y + s * kY.y + kk * k->y + w * A->y;
    q[2] = c * Y.z + s * kY.z + kk * k->z + w * A->z;
  }
}

int Nurbs3DProject(Nurbs3D* n, const Vec3* nrm, double d, const Vec3* v) {
  double nv = VecDot(nrm, v);
  // A direction nearly parallel to the plane is refused before any point has been changed.
  if (std::fabs(nv) <= gTolDist) return 0;
  for (int i = 0; i < n->count; ++i) {
    double* q = n->ctrl + 4 * i;
    Vec3 X = {q[0], q[1], q[2]};
    // Scaling d by the weight makes sigma the weighted shift along v. For normal and v (0,0,1), d
    // = 1, w = 2 and z = 3 (stored 6), sigma is -4, leaving 2, which is z = 1.
    double sigma = (q[3] * d - VecDot(nrm, &X)) / nv;
    q[0] += sigma * v->x;
    q[1] += sigma * v->y;
    q[2] += sigma * v->z;
  }
  return 1;
}

void Nurbs3DTransform(Nurbs3D* n, const Xform* m) {
  // Source and target are the same four doubles, so XformHomogeneous has to cope with in-place
  // use.
  for (int i = 0; i < n->count; ++i) XformHomogeneous(n->ctrl + 4 * i, m, n->ctrl + 4 * i);
}
