// The 3x4 affine matrix Xform, the boxes BBox3 and BBox2 that curves carry and intersections
// prefilter with, the maps between space and a plane frame, and the binomial table.
#pragma once
#include "kernel/vec.h"

// Row r is m[4r..4r+3]: the linear part then the translation. A point p maps to M*p + t.
struct Xform {
  double m[12];
};
struct BBox3 {
  Vec3 min, max;
};
struct BBox2 {
  Vec2 min, max;
};

Xform* XformNew();  // identity; NULL when out of memory
void XformFree(Xform* m);
Xform* XformIdentity(Xform* out);
Xform* XformCopy(const Xform* source, Xform* target);
Vec3* XformPoint(const Vec3* p, const Xform* m, Vec3* out);
Vec3* XformVector(const Vec3* v, const Xform* m, Vec3* out);
double* XformHomogeneous(const double* q, const Xform* m, double* out);  // q = (x, y, z, w)
Xform* XformFromFrame(const Vec3* origin, const Vec3* x, const Vec3* y, Xform* out);
Xform* XformTranslation(const Vec3* v, Xform* out);
Xform* XformRotation(const Vec3* point, const Vec3* dir, double c, double s, Xform* out);
Xform* XformMultiply(const Xform* a, const Xform* b, Xform* out);  // a first, then b; out may alias
Xform* XformMultiplyInto(const Xform* a, const Xform* b, Xform* out);
double XformDet(const Xform* m);
Xform* XformInvert(const Xform* m, Xform* out);
int XformIsSimilarity(const Xform* m);

BBox3* BoxNew(const Vec3* min, const Vec3* max);  // a NULL corner is zeroed
void BoxFree(BBox3* box);
void BoxInit(BBox3* box, const Vec3* p);
BBox3* BoxExtend(BBox3* box, const Vec3* p);
BBox3* BoxUnion(BBox3* box, const BBox3* other);
void BoxCopy(const BBox3* source, BBox3* target);
BBox3* BoxInflate(BBox3* box, double d);
double BoxSizeL1(const BBox3* box);
int BoxOverlapTol(const BBox3* a, const BBox3* b, double tol);
int BoxOverlap(const BBox3* a, const BBox3* b);
BBox3* BoxOfCircle(BBox3* box, const Vec3* centre, double radius, Vec3* normal);
BBox3* BoxOfRational(const double* points, int n, BBox3* box);

void Box2Init(BBox2* box, const Vec2* p);
BBox2* Box2Extend(BBox2* box, const Vec2* p);
void Box2Copy(const BBox2* source, BBox2* target);
BBox2* Box2Inflate(BBox2* box, double d);
BBox2* Box2AboutCentre(BBox2* box, const Vec2* centre, double width, double height);
BBox2* Box2OfPoints(const Vec2* points, int n, BBox2* box);
BBox2* Box2OfRational(const double* points, int n, BBox2* box);
double Box2SizeL1(const BBox2* box);
int Box2OverlapWithin(const BBox2* a, const BBox2* b, double tol);
int Box2Overlap(const BBox2* a, const BBox2* b);
int Box2OverlapTol(const BBox2* a, const BBox2* b, double tol);  // tol + gTolDist

// Plane frames: origin and unit axes u, v; (a, b) stands for origin + a*u + b*v.
Vec2* PointToPlane2D(const Vec3* p, const Vec3* origin, const Vec3* u, const Vec3* v, Vec2* out);
Vec2* VectorToPlane2D(const Vec3* w, const Vec3* u, const Vec3* v, Vec2* out);
Vec3* PointFromPlane2D(const Vec2* ab, const Vec3* origin, const Vec3* u, const Vec3* v, Vec3* out);
Vec3* VectorFromPlane2D(const Vec2* ab, const Vec3* u, const Vec3* v, Vec3* out);

void BinomialTable(int n, double* table);  // n x n, row i holds binom(i, 0..i)
double* CopyDoubles(const double* source, int n, double* target);
