// The 3-D rational B-spline record behind Curve3D types 3 and 4: life cycle, limits, evaluation,
// box of the control polygon, reversal and the maps, all on weighted control points.
#pragma once
#include "kernel/bspline.h"
#include "kernel/xform.h"

struct Nurbs3D {
  double* ctrl;   // count homogeneous points (w*x, w*y, w*z, w)
  double* knots;  // count + order, non-decreasing
  double offset;  // offset-curve distance; always 0 in this system (kept, copied and negated only)
  Vec3 normal;    // plane normal of the offset; (0, 0, 1) when created
  int count;
  int order;
};

Nurbs3D* Nurbs3DNew(int count, int order);
Nurbs3D* Nurbs3DCopy(const Nurbs3D* nurbs);
void Nurbs3DFree(Nurbs3D* nurbs);
void Nurbs3DSetCartesian(const Vec3* points, Nurbs3D* nurbs);
int Nurbs3DInterpolate(const Vec3* points, int n, int method, const Vec3* startCond, int startKind,
                       const Vec3* endCond, int endKind, Nurbs3D* nurbs);
int Nurbs3DCount(const Nurbs3D* nurbs);
void Nurbs3DLimits(const Nurbs3D* nurbs, CurvePosition* start, CurvePosition* end);
int Nurbs3DEval(const Nurbs3D* nurbs, CurvePosition* pos, int order, Vec3* out);
void Nurbs3DUpdateBox(const Nurbs3D* nurbs, BBox3* box);
void Nurbs3DReverse(Nurbs3D* nurbs, CurvePosition* start, CurvePosition* end);
void Nurbs3DTranslate(Nurbs3D* nurbs, const Vec3* v);
void Nurbs3DRotate(Nurbs3D* nurbs, const Vec3* point, const Vec3* unitDir, double c, double s);
int Nurbs3DProject(Nurbs3D* nurbs, const Vec3* n, double d, const Vec3* direction);
void Nurbs3DTransform(Nurbs3D* nurbs, const Xform* m);
int Nurbs3DPick(const Nurbs3D* nurbs, const CurvePosition* start, const CurvePosition* end, const Vec3* P,
                const Vec3* D, double tol, CurvePosition* pos, double* dist);
int SpanCylinderHit(const double* points, int n, double offset, const Vec3* normal, const Vec3* P, const Vec3* D,
                    double radius, double ta, double tb, CurvePosition* pos, double* dist);
