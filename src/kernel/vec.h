// The kernel's bottom layer: the three process-wide tolerances with their zero tests, the angle of a
// direction, the value types Vec3 and Vec2, constructions on lines and planes, and rotations about axes.
#pragma once

// Tolerances. All compared as |value| <= tolerance. The model calls SetTolerance(1e-6) each time it
// creates its empty model; the start-up values are 1e-11, 1e-12, 1e-14.
struct ToleranceState {
  double dist;  // lengths and coordinates: zero vectors, equal points, parallel planes, box overlap
  double base;  // dimensionless: normalisation sums, ratios, determinants, weights, parameters
  double fine;  // Newton convergence in the extremum searches
};
extern ToleranceState gTolerance;
// The names every caller uses; they are the fields of gTolerance.
extern double& gTolDist;
extern double& gTolBase;
extern double& gTolFine;

void ToleranceReset();  // back to the start-up values (tests)
void SetTolerance(double v);
double ToleranceRatio();
int IsZeroDist(double x);
int IsZero(double x);
double AngleOf(double y, double x);  // in [-gTolBase, 2*pi)

constexpr double kPi = 3.14159265358979323846;

struct Vec3 {
  double x, y, z;
};
struct Vec2 {
  double x, y;
};

// Vec3. Outputs may be one of the inputs unless stated.
Vec3* VecZero(Vec3* out);
Vec3* VecSet(double x, double y, double z, Vec3* out);
Vec3* VecCopy(const Vec3* source, Vec3* target);
int VecIsZero(const Vec3* v);
int VecEqual(const Vec3* a, const Vec3* b);
double VecDot(const Vec3* a, const Vec3* b);
// The coordinate along axis 0 (x), 1 (y) or 2 (z); any other axis reads z.
double VecComponent(const Vec3* v, int axis);
double* VecComponentPtr(Vec3* v, int axis);
double VecLength(const Vec3* v);
double VecNormL1(const Vec3* v);
double VecDistance(const Vec3* a, const Vec3* b);
double VecDistanceL1(const Vec3* a, const Vec3* b);
Vec3* VecAdd(const Vec3* a, const Vec3* b, Vec3* out);
Vec3* VecSub(const Vec3* a, const Vec3* b, Vec3* out);
Vec3* VecNegate(const Vec3* v, Vec3* out);
Vec3* VecMidpoint(const Vec3* a, const Vec3* b, Vec3* out);
Vec3* VecScale(const Vec3* v, double s, Vec3* out);
Vec3* VecAddScaled(const Vec3* p, const Vec3* v, double s, Vec3* out);
Vec3* VecCross(const Vec3* a, const Vec3* b, Vec3* out);  // out may alias an input here too
int VecNormalize(const Vec3* v, Vec3* out);
int VecParallel(const Vec3* a, const Vec3* b);
double VecSinAngle(const Vec3* a, const Vec3* b);
double VecCosAngle(const Vec3* a, const Vec3* b);
double VecAngle(const Vec3* a, const Vec3* b);
double VecPolarAngle(const Vec3* v);
double VecAzimuth(const Vec3* v);
void VecToSpherical(const Vec3* v, double* length, double* azimuth, double* polar);
Vec3* VecFromSpherical(double length, double azimuth, double polar, Vec3* out);
int OrthoEqualLength(const Vec3* a, const Vec3* b);

// Lines and planes (a plane is the points x with n.x = d).
double ProjectOnLine(const Vec3* a, const Vec3* b, const Vec3* p, Vec3* foot);
double PerpendicularToLine(const Vec3* a, const Vec3* b, const Vec3* p, Vec3* out);
Vec3* ProjectOnPlane(const Vec3* p, const Vec3* n, double d, Vec3* out);
int IntersectLinePlane(const Vec3* p, const Vec3* n, double d, const Vec3* direction, Vec3* out);
int IntersectLinePlane0(const Vec3* p, const Vec3* n, const Vec3* direction, Vec3* out);
Vec3* Reflect(const Vec3* v, const Vec3* n, Vec3* out);
int PlaneAxes(Vec3* n, Vec3* u, Vec3* w);  // normalises n in place
int PlaneFrame(Vec3* n, double d, Vec3* origin, Vec3* u, Vec3* w);

// Rotations, right-hand rule about the axis direction.
Vec3* RotatePointAboutAxis(const Vec3* p, const Vec3* a, const Vec3* dir, double angle, Vec3* out);
Vec3* RotatePointAboutAxisCS(const Vec3* p, const Vec3* a, const Vec3* dir, double c, double s,
                             Vec3* out);
Vec3* RotateVectorAboutAxis(const Vec3* v, const Vec3* dir, double angle, Vec3* out);
Vec3* RotateVectorAboutAxisCS(const Vec3* v, const Vec3* dir, double c, double s, Vec3* out);

// Vec2.
Vec2* Vec2Zero(Vec2* out);
Vec2* Vec2Set(double x, double y, Vec2* out);
Vec2* Vec2Copy(const Vec2* source, Vec2* target);
int Vec2IsZero(const Vec2* v);
Vec2* Vec2Add(const Vec2* a, const Vec2* b, Vec2* out);
Vec2* Vec2Sub(const Vec2* a, const Vec2* b, Vec2* out);
Vec2* Vec2Negate(const Vec2* v, Vec2* out);
Vec2* Vec2Midpoint(const Vec2* a, const Vec2* b, Vec2* out);
Vec2* Vec2Scale(const Vec2* v, double s, Vec2* out);
Vec2* Vec2AddScaled(const Vec2* p, const Vec2* v, double s, Vec2* out);
double Vec2Dot(const Vec2* a, const Vec2* b);
double Vec2Length(const Vec2* v);
double Vec2Distance(const Vec2* a, const Vec2* b);
int Vec2Normalize(const Vec2* v, Vec2* out);
int Vec2NormalizeL1(const Vec2* v, Vec2* out);
double Vec2Angle(const Vec2* a, const Vec2* b);
Vec2* Vec2Rotate(const Vec2* v, double angle, Vec2* out);
Vec2* Vec2RotateCS(const Vec2* v, double c, double s, Vec2* out);
Vec2* RotatePoint2D(const Vec2* p, const Vec2* centre, double angle, Vec2* out);
Vec2* RotatePoint2DCS(const Vec2* p, const Vec2* centre, double c, double s, Vec2* out);
double TriangleArea2D(const Vec2* a, const Vec2* b, const Vec2* c);
void LocalCoords2D(const Vec2* a, const Vec2* b, const Vec2* p, double* along, double* across);
double ProjectOnLine2D(const Vec2* a, const Vec2* b, const Vec2* p, Vec2* foot);
int PointSide2D(const Vec2* p, const Vec2* a, const Vec2* direction);
