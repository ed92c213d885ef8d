// Axis-aligned boxes in 3-D and 2-D: growth, union, overlap with tolerance, the box of a circle
// and of rational control polygons.
#include <cmath>

#include "kernel/alloc.h"
#include "kernel/xform.h"

// Keeps axis-aligned boxes as a min and a max corner and grows them from points, other boxes or
// control polygons. A box is seeded from one point and then extended, because the growth step
// needs min no greater than max on entry. Most functions write into the caller's box; one on the
// heap is null when allocation fails and goes back through BoxFree. The rational builders return
// null when a weight is too small to divide by, so callers must test the result before using the
// box.
BBox3* BoxNew(const Vec3* min, const Vec3* max) {
  BBox3* b = static_cast<BBox3*>(AllocMemory(sizeof(BBox3)));
  if (!b) return nullptr;
  // A missing corner is zeroed rather than left as stray heap bytes.
  b->min = min ? *min : Vec3{0, 0, 0};
  b->max = max ? *max : Vec3{0, 0, 0};
  return b;
}
void BoxFree(BBox3* box) { FreeMemory(box); }
void BoxInit(BBox3* box, const Vec3* p) { box->min = box->max = *p; }

namespace {
// A value below lo is not tested against hi, so an inverted start such as lo = 1e9, hi = -1e9
// would take 5 into lo alone. A NaN fails both tests and changes nothing.
void Grow(double v, double& lo, double& hi) {
  if (v < lo) lo = v;
  else if (v > hi) hi = v;
}
}  // namespace

BBox3* BoxExtend(BBox3* b, const Vec3* p) {
  Grow(p->x, b->min.x, b->max.x);
  Grow(p->y, b->min.y, b->max.y);
  Grow(p->z, b->min.z, b->max.z);
  return b;
}
BBox3* BoxUnion(BBox3* b, const BBox3* o) {
  b->min = {std::fmin(b->min.x, o->min.x), std::fmin(b->min.y, o->min.y), std::fmin(b->min.z, o->min.z)};
  b->max = {std::fmax(b->max.x, o->max.x), std::fmax(b->max.y, o->max.y), std::fmax(b->max.z, o->max.z)};
  return b;
}
void BoxCopy(const BBox3* s, BBox3* t) { *t = *s; }
// A negative d shrinks the box and can invert it: 0..2 with d = -1.5 becomes 1.5..0.5.
BBox3* BoxInflate(BBox3* b, double d) {
  b->min = {b->min.x - d, b->min.y - d, b->min.z - d};
  b->max = {b->max.x + d, b->max.y + d, b->max.z + d};
  return b;
}
double BoxSizeL1(const BBox3* b) {
  if (!b) return 0;
  return std::fabs(b->max.x - b->min.x) + std::fabs(b->max.y - b->min.y) + std::fabs(b->max.z - b->min.z);
}
// Boxes overlap unless a gap wider than tol separates them on some axis, so touching faces count
// even at tol 0.
int BoxOverlapTol(const BBox3* a, const BBox3* b, double tol) {
  return b->min.x - tol <= a->max.x && a->min.x - tol <= b->max.x && b->min.y - tol <= a->max.y &&
         a->min.y - tol <= b->max.y && b->min.z - tol <= a->max.z && a->min.z - tol <= b->max.z;
}
int BoxOverlap(const BBox3* a, const BBox3* b) { return BoxOverlapTol(a, b, gTolDist); }

// The square circumscribing the circle in its own plane; PlaneAxes normalises the caller's normal.
BBox3* BoxOfCircle(BBox3* box, const Vec3* centre, double r, Vec3* normal) {
  Vec3 u, w, p;
  PlaneAxes(normal, &u, &w);
  const double su[4] = {1, 1, -1, -1}, sw[4] = {1, -1, 1, -1};
  for (int i = 0; i < 4; ++i) {
    VecAddScaled(centre, &u, su[i] * r, &p);
    VecAddScaled(&p, &w, sw[i] * r, &p);
    if (i == 0) BoxInit(box, &p);
    else BoxExtend(box, &p);
  }
  return box;
}

BBox3* BoxOfRational(const double* pts, int n, BBox3* box) {
  if (n < 1) return nullptr;
  // Testing the end weights first rejects a bad end before box is written; a bad inner weight can
  // leave it partly grown.
  if (pts[3] <= gTolBase || pts[4 * (n - 1) + 3] <= gTolBase) return nullptr;
  for (int i = 0; i < n; ++i) {
    const double* q = pts + 4 * i;
    if (q[3] <= gTolBase) return nullptr;
    Vec3 p = {q[0] / q[3], q[1] / q[3], q[2] / q[3]};
    if (i == 0) BoxInit(box, &p);
    else BoxExtend(box, &p);
  }
  return box;
}

void Box2Init(BBox2* box, const Vec2* p) { box->min = box->max = *p; }
BBox2* Box2Extend(BBox2* b, const Vec2* p) {
  Grow(p->x, b->min.x, b->max.x);
  Grow(p->y, b->min.y, b->max.y);
  return b;
}
void Box2Copy(const BBox2* s, BBox2* t) { *t = *s; }
BBox2* Box2Inflate(BBox2* b, double d) {
  b->min = {b->min.x - d, b->min.y - d};
  b->max = {b->max.x + d, b->max.y + d};
  return b;
}
BBox2* Box2AboutCentre(BBox2* b, const Vec2* centre, double width, double height) {
  Vec2 c = centre ? *centre : Vec2{0, 0};
  double hw = std::fabs(width) / 2, hh = std::fabs(height) / 2;
  b->min = {c.x - hw, c.y - hh};
  b->max = {c.x + hw, c.y + hh};
  return b;
}
// With n = 0 the box is returned untouched, so it must already hold something meaningful.
BBox2* Box2OfPoints(const Vec2* pts, int n, BBox2* box) {
  for (int i = 0; i < n; ++i) {
    if (i == 0) Box2Init(box, &pts[0]);
    else Box2Extend(box, &pts[i]);
  }
  return box;
}
BBox2* Box2OfRational(const double* pts, int n, BBox2* box) {
  if (n < 1) return nullptr;
  for (int i = 0; i < n; ++i) {
    const double* q = pts + 3 * i;
    if (q[2] <= gTolBase) return nullptr;
    Vec2 p = {q[0] / q[2], q[1] / q[2]};
    if (i == 0) Box2Init(box, &p);
    else Box2Extend(box, &p);
  }
  return box;
}
double Box2SizeL1(const BBox2* b) {
  if (!b) return 0;
  return std::fabs(b->max.x - b->min.x) + std::fabs(b->max.y - b->min.y);
}
int Box2OverlapWithin(const BBox2* a, const BBox2* b, double tol) {
  return b->min.x - tol <= a->max.x && a->min.x - tol <= b->max.x && b->min.y - tol <= a->max.y &&
         a->min.y - tol <= b->max.y;
}
int Box2Overlap(const BBox2* a, const BBox2* b) { return Box2OverlapWithin(a, b, gTolDist); }
// Unlike BoxOverlapTol, this adds gTolDist on top of tol; Box2OverlapWithin takes the tolerance
// exactly.
int Box2OverlapTol(const BBox2* a, const BBox2* b, double tol) { return Box2OverlapWithin(a, b, tol + gTolDist); }
