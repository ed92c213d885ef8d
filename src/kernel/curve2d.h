// Curve2D: the pooled 2-D curve handle (line, arc, bulge profile, B-spline) with its box and
// limits, dispatch by type, the profile builder of tool outlines, arc queries and the step dispatcher.
#pragma once
#include "kernel/arc2d.h"

struct CurveHit;  // one meeting point of two 2-D curves, owned by the intersection code

// Codes 3 and 4 are exchanged with respect to Curve3D.
enum Curve2DType {
  kCurve2DLine = 0,
  kCurve2DArc = 1,
  kCurve2DProfile = 2,
  kCurve2DArcNurbs = 3,  // B-spline converted from an arc
  kCurve2DNurbs = 4      // any other B-spline
};

struct Curve2D {
  int type;
  void* record;  // Line2D, BulgeArc2D, BulgeProfile or Nurbs2D by type
  BBox2 box;
  CurvePosition start, end;
};

Curve2D* Curve2DAlloc();
Curve2D* Curve2DNew();
void Curve2DFree(Curve2D* curve);
void Curve2DFreeGeometry(Curve2D* curve);
void CurveHitFree(CurveHit* hit);
Curve2D* Curve2DCopy(const Curve2D* curve);
Curve2D* Curve2DCopyGeometry(const Curve2D* curve, Curve2D* out);
Curve2D* Curve2DToNurbs(const Curve2D* curve);
int Curve2DEval(const Curve2D* curve, const CurvePosition* pos, int order, Vec2* out);
int Curve2DPointAt(const Curve2D* curve, const CurvePosition* pos, Vec2* out);
int Curve2DStartPoint(const Curve2D* curve, Vec2* out);
int Curve2DEndPoint(const Curve2D* curve, Vec2* out);
void Curve2DUpdateBox(Curve2D* curve);
Curve2D* Curve2DTranslate(Curve2D* curve, const Vec2* offset);
Curve2D* Curve2DRotate(Curve2D* curve, const Vec2* centre, double angle);
Curve2D* Curve2DRotateCS(Curve2D* curve, const Vec2* centre, double c, double s);
int Curve2DPick(const Curve2D* curve, const Vec2* point, double tol, CurvePosition* pos, double* dist);
int Curve2DIsClosed(const Curve2D* curve);

Curve2D* LineCurve2D(const Vec2* p0, const Vec2* p1);
Curve2D* ArcCurve2DNew();
void ArcCurve2DInit(Curve2D** curve);
Curve2D* CircleCurve2D(const Vec2* centre, double radius);
Curve2D* ProfileCurveNew(int capacity, int count);
Curve2D* ProfileCurveThroughPoints(const Vec2* points, int n);
Curve2D* ProfileCurveFromPoint(const Vec2* point, int capacity);
Curve2D* ProfileCurveStart(const Vec2* point);
// The builder: NULL, with the curve unchanged, when the curve is no profile or no segment can be built.
Curve2D* ProfileCurveStraight(Curve2D* curve, const Vec2* point);
Curve2D* ProfileCurveArcThrough(Curve2D* curve, const Vec2* through, const Vec2* end);
Curve2D* ProfileCurveArcAboutCentre(Curve2D* curve, const Vec2* centre, const Vec2* end);
Curve2D* ProfileCurveTangentArc(Curve2D* curve, const Vec2* end);
Curve2D* ProfileCurveClose(Curve2D* curve);

int Curve2DArcCentre(const Curve2D* curve, Vec2* out);
int Curve2DArcRadius(const Curve2D* curve, double* out);
int Curve2DArcSense(const Curve2D* curve, int* out);
int Curve2DArcStartAngle(const Curve2D* curve, double* out);
int Curve2DArcSweep(const Curve2D* curve, double* out);
int Curve2DArcInfo(const Curve2D* curve, Vec2* centre, double* radius, double* startAngle, double* sweep,
                   int* sense);

void Curve2DStepBegin(const Curve2D* curve, const CurvePosition* position, CurvePosition* out, int forward);
int Curve2DStep(const Curve2D* curve, const CurvePosition* stop, CurvePosition* state, double tol, int forward,
                Vec2* points, CurvePosition* params, int max, int* count);
