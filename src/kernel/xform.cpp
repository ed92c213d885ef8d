// Affine matrices: maps of points, vectors and homogeneous points, frames, rotations, products,
// inversion and the similarity test; plus the plane-frame maps and the small array helpers.
#include "kernel/xform.h"

#include <cmath>

#include "kernel/alloc.h"

// The twelve values are three rows of four: the linear part in columns 0 to 2, the translation in
// m[3], m[7] and m[11].
Xform* XformIdentity(Xform* out) {
  *out = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}};
  return out;
}
// Returns null when the allocation fails; the caller owns the matrix and releases it with
// XformFree.
Xform* XformNew() {
  Xform* m = static_cast<Xform*>(AllocMemory(sizeof(Xform)));
  return m ? XformIdentity(m) : nullptr;
}
void XformFree(Xform* m) { FreeMemory(m); }
Xform* XformCopy(const Xform* s, Xform* t) { *t = *s; return t; }

// The result is built in r before it is stored, so out may be p itself.
Vec3* XformPoint(const Vec3* p, const Xform* x, Vec3* out) {
  const double* m = x->m;
  Vec3 r = {m[0] * p->x + m[1] * p->y + m[2] * p->z + m[3], m[4] * p->x + m[5] * p->y + m[6] * p->z + m[7],
            m[8] * p->x + m[9] * p->y + m[10] * p->z + m[11]};
  *out = r;
  return out;
}
// Leaves the translation out, so differences of points map correctly.
Vec3* XformVector(const Vec3* v, const Xform* x, Vec3* out) {
  const double* m = x->m;
  Vec3 r = {m[0] * v->x + m[1] * v->y + m[2] * v->z, m[4] * v->x + m[5] * v->y + m[6] * v->z,
            m[8] * v->x + m[9] * v->y + m[10] * v->z};
  *out = r;
  return out;
}
double* XformHomogeneous(const double* q, const Xform* x, double* out) {
  const double* m = x->m;
  // The coordinates are already multiplied by the weight, so the translation must be too. Moving q
  // = (2, 0, 0, 2), the point x = 1, by 5 gives 2 + 2*5 = 12, and 12/2 = 6. An affine map leaves w
  // as it is.
  double w = q[3];
  double r0 = m[0] * q[0] + m[1] * q[1] + m[2] * q[2] + w * m[3];
  double r1 = m[4] * q[0] + m[5] * q[1] + m[6] * q[2] + w * m[7];
  double r2 = m[8] * q[0] + m[9] * q[1] + m[10] * q[2] + w * m[11];
  out[0] = r0;
  out[1] = r1;
  out[2] = r2;
  out[3] = w;
  return out;
}
// The axes become the columns, so local (a, b, c) maps to o + a*x + b*y + c*z with z = x cross y.
// The map is rigid only if x and y are perpendicular unit vectors, which is not checked.
Xform* XformFromFrame(const Vec3* o, const Vec3* x, const Vec3* y, Xform* out) {
  Vec3 z;
  VecCross(x, y, &z);
  *out = {{x->x, y->x, z.x, o->x, x->y, y->y, z.y, o->y, x->z, y->z, z.z, o->z}};
  return out;
}
Xform* XformTranslation(const Vec3* v, Xform* out) {
  XformIdentity(out);
  out->m[3] = v->x;
  out->m[7] = v->y;
  out->m[11] = v->z;
  return out;
}
// Takes the cosine and sine of the angle as c and s; they must satisfy c*c + s*s = 1 for a pure
// rotation. Returns null, with out untouched, when dir is too short to normalise.
Xform* XformRotation(const Vec3* point, const Vec3* dir, double c, double s, Xform* out) {
  Vec3 k;
  if (!VecNormalize(dir, &k)) return nullptr;
  double kv[3] = {k.x, k.y, k.z};
  // c*I + s*[k]x + (1 - c)*k*k^T
  double cross[3][3] = {{0, -k.z, k.y}, {k.z, 0, -k.x}, {-k.y, k.x, 0}};
  Xform r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[4 * i + j] = (i == j ? c : 0) + s * cross[i][j] + (1 - c) * kv[i] * kv[j];
  r.m[3] = r.m[7] = r.m[11] = 0;
  Vec3 rp;
  // The translation is point minus its rotated image, which keeps the axis fixed. A quarter turn
  // about z through (1, 0, 0) rotates that point to (0, 1, 0), so the translation is (1, -1, 0).
  XformVector(point, &r, &rp);
  r.m[3] = point->x - rp.x;
  r.m[7] = point->y - rp.y;
  r.m[11] = point->z - rp.z;
  *out = r;
  return out;
}
// Applies a first, then b, which is the matrix product B*A. With a moving x by 5 and b scaling by
// 2, m[3] is 2*5 + 0 = 10. Here out must be neither a nor b, because entries are written while
// both are still being read.
Xform* XformMultiplyInto(const Xform* a, const Xform* b, Xform* out) {
  const double* A = a->m;
  const double* B = b->m;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      out->m[4 * i + j] = B[4 * i] * A[j] + B[4 * i + 1] * A[4 + j] + B[4 * i + 2] * A[8 + j];
    out->m[4 * i + 3] = B[4 * i] * A[3] + B[4 * i + 1] * A[7] + B[4 * i + 2] * A[11] + B[4 * i + 3];
  }
  return out;
}
Xform* XformMultiply(const Xform* a, const Xform* b, Xform* out) {
  if (out != a && out != b) return XformMultiplyInto(a, b, out);
  Xform t;
  XformMultiplyInto(a, b, &t);
  *out = t;
  return out;
}
// Covers the linear part only; a negative value means the map mirrors.
double XformDet(const Xform* x) {
  const double* m = x->m;
  return m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
         m[2] * (m[4] * m[9] - m[5] * m[8]);
}
// The determinant test is absolute, so small uniform scales (below about 0.01 under the model's
// tolerances) count as singular.
Xform* XformInvert(const Xform* x, Xform* out) {
  const double* m = x->m;
  double det = XformDet(x);
  if (std::fabs(det) <= gTolBase) return nullptr;
  Xform r;
  double* o = r.m;
  // Each entry is a cofactor, transposed, over the determinant. Collecting them in r lets out be
  // x, and the null return above leaves out unchanged.
  o[0] = (m[5] * m[10] - m[6] * m[9]) / det;
  o[1] = (m[2] * m[9] - m[1] * m[10]) / det;
  o[2] = (m[1] * m[6] - m[2] * m[5]) / det;
  o[4] = (m[6] * m[8] - m[4] * m[10]) / det;
  o[5] = (m[0] * m[10] - m[2] * m[8]) / det;
  o[6] = (m[2] * m[4] - m[0] * m[6]) / det;
  o[8] = (m[4] * m[9] - m[5] * m[8]) / det;
  o[9] = (m[1] * m[8] - m[0] * m[9]) / det;
  o[10] = (m[0] * m[5] - m[1] * m[4]) / det;
  // The inverse translation is minus the inverted linear part times the old translation, so it has
  // to follow the nine entries above. Scale 2 with x shift 10 inverts to scale 0.5 and shift -5.
  for (int i = 0; i < 3; ++i)
    o[4 * i + 3] = -(o[4 * i] * m[3] + o[4 * i + 1] * m[7] + o[4 * i + 2] * m[11]);
  *out = r;
  return out;
}
// True when the columns have equal lengths and are mutually perpendicular, mirrored maps included.
// The tolerance grows with the squared lengths, so the answer does not depend on the overall
// scale.
int XformIsSimilarity(const Xform* x) {
  const double* m = x->m;
  Vec3 c0 = {m[0], m[4], m[8]}, c1 = {m[1], m[5], m[9]}, c2 = {m[2], m[6], m[10]};
  double l0 = VecDot(&c0, &c0), l1 = VecDot(&c1, &c1), l2 = VecDot(&c2, &c2);
  double t = gTolBase * (l0 + l1 + l2);
  return std::fabs(l0 - l1) <= t && std::fabs(l0 - l2) <= t && std::fabs(VecDot(&c0, &c1)) <= t &&
         std::fabs(VecDot(&c0, &c2)) <= t && std::fabs(VecDot(&c1, &c2)) <= t;
}

// With u and v as perpendicular unit vectors this drops the offset along the normal, and
// PointFromPlane2D restores points that lie in the plane.
Vec2* PointToPlane2D(const Vec3* p, const Vec3* origin, const Vec3* u, const Vec3* v, Vec2* out) {
  Vec3 d;
  VecSub(p, origin, &d);
  *out = {VecDot(&d, u), VecDot(&d, v)};
  return out;
}
Vec2* VectorToPlane2D(const Vec3* w, const Vec3* u, const Vec3* v, Vec2* out) {
  *out = {VecDot(w, u), VecDot(w, v)};
  return out;
}
Vec3* PointFromPlane2D(const Vec2* ab, const Vec3* o, const Vec3* u, const Vec3* v, Vec3* out) {
  *out = {o->x + ab->x * u->x + ab->y * v->x, o->y + ab->x * u->y + ab->y * v->y,
          o->z + ab->x * u->z + ab->y * v->z};
  return out;
}
Vec3* VectorFromPlane2D(const Vec2* ab, const Vec3* u, const Vec3* v, Vec3* out) {
  *out = {ab->x * u->x + ab->y * v->x, ab->x * u->y + ab->y * v->y, ab->x * u->z + ab->y * v->z};
  return out;
}

// Fills the lower triangle of an n by n table, row i holding the binomials of i; entries right of
// the diagonal are not written.
void BinomialTable(int n, double* t) {
  for (int i = 0; i < n; ++i) {
    double* row = t + i * n;
    row[0] = row[i] = 1;
    if (i < 2) continue;
    const double* prev = row - n;
    // Symmetry fills both ends at once: row 4 takes 1 + 3 = 4 for columns 1 and 3, then 3 + 3 = 6
    // for column 2.
    for (int j = 1, k = i - 1; j <= k; ++j, --k) row[j] = row[k] = prev[j - 1] + prev[j];
  }
}
// Copies front to back, so overlapping ranges work only when t does not start inside s beyond its
// first element.
double* CopyDoubles(const double* s, int n, double* t) {
  for (int i = 0; i < n; ++i) t[i] = s[i];
  return t;
}
