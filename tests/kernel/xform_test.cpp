// Matrices (products with aliasing, inversion, similarity), box overlap rules, boxes of circles
// and rational polygons, plane-frame maps and the binomial table.
#include <random>

#include "kernel/xform.h"
#include "kernel_fixture.h"

using XformTest = KernelTest;

namespace {
// The 12 entries are three rows of four: m[4 * i + j] with j below 3 is the linear part and m[3],
// m[7] and m[11] the translation. Filling them all at random gives a map with no symmetry that
// could hide a wrong order of factors.
Xform RandomAffine(std::mt19937& rng) {
  std::uniform_real_distribution<double> u(-2, 2);
  Xform m;
  for (double& v : m.m) v = u(rng);
  return m;
}
bool SameXform(const Xform& a, const Xform& b, double tol) {
  for (int i = 0; i < 12; ++i)
    if (std::fabs(a.m[i] - b.m[i]) > tol) return false;
  return true;
}
}  // namespace

TEST_F(XformTest, MultiplyOrderAndAliasing) {
  std::mt19937 rng(3);
  Xform a = RandomAffine(rng), b = RandomAffine(rng), c, aa = a, bb = b;
  XformMultiplyInto(&a, &b, &c);
  // The result goes over the first operand here and over the second in the next line. A product
  // written straight into its destination would read entries it had already replaced, and the
  // exact comparison with c would fail.
  XformMultiply(&aa, &b, &aa);
  XformMultiply(&a, &bb, &bb);
  EXPECT_TRUE(SameXform(c, aa, 0));
  EXPECT_TRUE(SameXform(c, bb, 0));
  // "a then b": mapping by the product equals mapping by a, then by b.
  Vec3 p = {0.3, -1.2, 2.5}, q1, q2;
  XformPoint(&p, &c, &q1);
  XformPoint(&p, &a, &q2);
  XformPoint(&q2, &b, &q2);
  EXPECT_TRUE(Near3(q1, q2, 1e-13));
  // This is p times its weight 2, so dividing the mapped coordinates by the unchanged weight must
  // give the mapped p.
  double hp[4] = {0.6, -2.4, 5.0, 2.0}, ho[4];
  XformHomogeneous(hp, &a, ho);
  XformPoint(&p, &a, &q2);
  EXPECT_EQ(ho[3], 2.0);
  EXPECT_TRUE(Near3({ho[0] / 2, ho[1] / 2, ho[2] / 2}, q2, 1e-14));
  Xform* heap = XformNew();
  ASSERT_NE(heap, nullptr);
  Xform id;
  EXPECT_TRUE(SameXform(*heap, *XformIdentity(&id), 0));
  XformFree(heap);
}

TEST_F(XformTest, InvertRules) {
  ModelTolerances();
  Vec3 pt = {1, 2, 3}, axis = {1, 1, 0}, t = {5, -1, 2};
  Xform r, tr, m, inv, prod, id;
  XformRotation(&pt, &axis, std::cos(0.7), std::sin(0.7), &r);
  XformTranslation(&t, &tr);
  XformMultiply(&r, &tr, &m);
  ASSERT_TRUE(XformInvert(&m, &inv));
  XformMultiply(&m, &inv, &prod);
  EXPECT_TRUE(SameXform(prod, *XformIdentity(&id), 1e-14));
  // A rotation's inverse linear part is its transpose.
  XformInvert(&r, &inv);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(inv.m[4 * i + j], r.m[4 * j + i], 1e-15);

  Xform singular;
  XformIdentity(&singular);
  singular.m[1] = singular.m[5] = singular.m[9] = 0;  // zero column
  // A failed inversion returns null and must leave its destination alone, so prod is saved before
  // it is passed as the output.
  Xform untouched = prod;
  EXPECT_EQ(XformInvert(&singular, &prod), nullptr);
  EXPECT_TRUE(SameXform(prod, untouched, 0));

  // The determinant test is absolute: a uniform scale of 0.01 still inverts, 0.0099 does not.
  Xform s;
  XformIdentity(&s);
  // The determinant is the cube of the scale: about 1e-6 here and 9.7e-7 for 0.0099, so the limit
  // lies between them.
  s.m[0] = s.m[5] = s.m[10] = 0.01;
  EXPECT_NE(XformInvert(&s, &inv), nullptr);
  s.m[0] = s.m[5] = s.m[10] = 0.0099;
  EXPECT_EQ(XformInvert(&s, &inv), nullptr);
}

TEST_F(XformTest, SimilarityTable) {
  Vec3 o = {0, 0, 0}, axis = {0.3, -1, 2};
  Xform rot;
  XformRotation(&o, &axis, std::cos(1.1), std::sin(1.1), &rot);
  Xform scaled = rot;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) scaled.m[4 * i + j] *= 2.5;
  Xform reflect;
  XformIdentity(&reflect);
  // A mirror keeps all angles and length ratios, so it passes although its determinant is -1; a
  // caller that cares about handedness must check that separately.
  reflect.m[0] = -1;
  Xform nonuniform;
  XformIdentity(&nonuniform);
  nonuniform.m[5] = 2;
  Xform shear;
  XformIdentity(&shear);
  // One off-diagonal entry tilts one axis against another, so right angles are lost.
  shear.m[1] = 0.5;
  EXPECT_TRUE(XformIsSimilarity(&rot));
  EXPECT_TRUE(XformIsSimilarity(&scaled));
  EXPECT_TRUE(XformIsSimilarity(&reflect));
  EXPECT_FALSE(XformIsSimilarity(&nonuniform));
  EXPECT_FALSE(XformIsSimilarity(&shear));
}

TEST_F(XformTest, BoxOverlapRules) {
  ModelTolerances();
  BBox3 a = {{0, 0, 0}, {1, 1, 1}}, touching = {{1, 0, 0}, {2, 1, 1}};
  BBox3 apart = {{1 + 2 * gTolDist, 0, 0}, {2, 1, 1}};
  EXPECT_TRUE(BoxOverlap(&a, &touching));
  EXPECT_FALSE(BoxOverlap(&a, &apart));
  // 3-D takes the tolerance as given; 2-D adds gTolDist to it.
  double tol = 0.01;
  // The gap lies halfway between tol and tol + gTolDist, so the two rules must disagree on it.
  // Box2OverlapWithin is the 2-D form without the addition.
  double gap = tol + 0.5 * gTolDist;
  BBox3 b3 = {{1 + gap, 0, 0}, {2, 1, 1}};
  BBox2 a2 = {{0, 0}, {1, 1}}, b2 = {{1 + gap, 0}, {2, 1}};
  EXPECT_FALSE(BoxOverlapTol(&a, &b3, tol));
  EXPECT_TRUE(Box2OverlapTol(&a2, &b2, tol));
  EXPECT_FALSE(Box2OverlapWithin(&a2, &b2, tol));
  BBox2 t2 = {{1, 1}, {3, 3}};
  EXPECT_TRUE(Box2Overlap(&a2, &t2));
}

TEST_F(XformTest, BoxConstruction) {
  BBox3* b = BoxNew(nullptr, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(Near3(b->min, {0, 0, 0}, 0));
  EXPECT_TRUE(Near3(b->max, {0, 0, 0}, 0));
  Vec3 p = {3, -1, 2};
  // The null corners made a box at the origin and not an empty one, so the origin stays inside:
  // min keeps x = 0 although the point has x = 3.
  BoxExtend(b, &p);
  EXPECT_TRUE(Near3(b->max, {3, 0, 2}, 0));
  EXPECT_TRUE(Near3(b->min, {0, -1, 0}, 0));
  EXPECT_EQ(BoxSizeL1(b), 6);
  EXPECT_EQ(BoxSizeL1(nullptr), 0);
  BoxInflate(b, 1);
  // Inflating moves both sides of each axis, so the extents 3, 1 and 2 become 5, 3 and 4, which
  // sum to 12.
  EXPECT_EQ(BoxSizeL1(b), 12);
  BoxFree(b);

  BBox3 c;
  Vec3 centre = {1, 2, 3}, n = {0, 0, 5};
  // A circle has no extent along its normal, so with n along z the box is flat at z = 3. The call
  // also normalises n in place.
  BoxOfCircle(&c, &centre, 2, &n);
  EXPECT_TRUE(Near3(c.min, {-1, 0, 3}, 1e-15));
  EXPECT_TRUE(Near3(c.max, {3, 4, 3}, 1e-15));
  EXPECT_TRUE(Near3(n, {0, 0, 1}, 0));

  // Each point is four numbers with the weight last and already multiplied in: (2, 4, 0, 2) stands
  // for (1, 2, 0). Without the division the largest y would be 4, not 2.
  double pts[12] = {0, 0, 0, 1, 2, 4, 0, 2, 3, -3, 3, 1};
  BBox3 r;
  ASSERT_NE(BoxOfRational(pts, 3, &r), nullptr);
  EXPECT_TRUE(Near3(r.min, {0, -3, 0}, 0));
  EXPECT_TRUE(Near3(r.max, {3, 2, 3}, 0));
  for (double w : {0.0, -1.0}) {
    double bad[12] = {0, 0, 0, 1, 1, 1, 1, w, 2, 2, 2, 1};
    EXPECT_EQ(BoxOfRational(bad, 3, &r), nullptr);
  }
  double p2[9] = {0, 0, 1, 4, 2, 2, 1, 1, 1};
  BBox2 b2;
  ASSERT_NE(Box2OfRational(p2, 3, &b2), nullptr);
  EXPECT_TRUE(Near2(b2.max, {2, 1}, 0));
  // Index 5 is the weight of the second point; a zero weight has no finite point, so the box is
  // refused.
  p2[5] = 0;
  EXPECT_EQ(Box2OfRational(p2, 3, &b2), nullptr);
  BBox2 m1, m2;
  Vec2 cc = {1, 1};
  // Width and height may be negative: only their sizes count, and half of 4 and 2 on each side of
  // (1, 1) gives (-1, 0) to (3, 2).
  Box2AboutCentre(&m1, &cc, -4, 2);
  Box2AboutCentre(&m2, &cc, 4, -2);
  EXPECT_TRUE(Near2(m1.min, m2.min, 0));
  EXPECT_TRUE(Near2(m1.min, {-1, 0}, 0));
  EXPECT_TRUE(Near2(m1.max, {3, 2}, 0));
}

TEST_F(XformTest, PlaneFrameMapsRoundTrip) {
  Vec3 n = {0.48, 0.6, 0.64}, o, u, v;
  PlaneFrame(&n, 3, &o, &u, &v);
  Vec2 ab = {1.5, -2.25}, back;
  Vec3 p;
  PointFromPlane2D(&ab, &o, &u, &v, &p);
  // n already has unit length, so the offset 3 is the plane's distance from the origin, and each
  // point mapped from the plane must have that dot product with n.
  EXPECT_NEAR(VecDot(&p, &n), 3, 1e-14);
  PointToPlane2D(&p, &o, &u, &v, &back);
  EXPECT_TRUE(Near2(back, ab, 1e-14));
  Vec3 w;
  // Vectors take no origin, since they have a direction but no place.
  VectorFromPlane2D(&ab, &u, &v, &w);
  VectorToPlane2D(&w, &u, &v, &back);
  EXPECT_TRUE(Near2(back, ab, 1e-14));
  Xform f;
  XformFromFrame(&o, &u, &v, &f);
  Vec3 local = {ab.x, ab.y, 0}, mapped;
  XformPoint(&local, &f, &mapped);
  EXPECT_TRUE(Near3(mapped, p, 1e-14));
}

TEST_F(XformTest, BinomialTable) {
  double t[25];
  // -7 is no binomial coefficient, so an entry that still holds it was never written.
  for (double& x : t) x = -7;
  BinomialTable(5, t);
  const double last[5] = {1, 4, 6, 4, 1};
  // Rows are n entries long, so row 4 starts at 4 * 5 = 20. In the same way t[11] is row 2, column
  // 1, which is 2.
  for (int j = 0; j < 5; ++j) EXPECT_EQ(t[20 + j], last[j]);
  EXPECT_EQ(t[0], 1);
  EXPECT_EQ(t[1], -7) << "entries above the diagonal are not written";
  EXPECT_EQ(t[11], 2);
  EXPECT_EQ(t[12], 1);
  double u[4] = {-7, -7, -7, -7};
  // A size of zero writes nothing at all.
  BinomialTable(0, u);
  EXPECT_EQ(u[0], -7);
  double src[3] = {1, 2, 3}, dst[3] = {0, 0, 0};
  CopyDoubles(src, 3, dst);
  EXPECT_EQ(dst[2], 3);
}
