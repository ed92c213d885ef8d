// The 2-D line and bulge-arc type records (pooled), the bulge arithmetic shared by tessellation and
// sweep queries, homogeneous 2-D point helpers and the point curve.
#pragma once
#include "kernel/bspline.h"
#include "kernel/xform.h"

struct Line2D {
  Vec2 start;
  Vec2 end;
};

// Signed bulge b = tan(sweep / 4): positive turns counterclockwise from start to end (the arc bulges to
// the right of the chord direction), negative clockwise, 0 straight. Profile segments are copied into
// this record with pointFlag 0, never read in place.
struct BulgeArc2D {
  Vec2 start;
  double bulge;
  Vec2 end;
  int pointFlag;  // a circle of zero radius standing for its centre
};

struct PointCurve2D {
  Vec2 point;
  Vec2 startTangent;
  Vec2 endTangent;
};

Line2D* Line2DTake();
void Line2DGive(Line2D* line);
Line2D* Line2DNew(const Vec2* start, const Vec2* end);
Line2D* Line2DCopy(const Line2D* line);
void Line2DEval(const Line2D* line, double t, int order, Vec2* out);
void Line2DUpdateBox(const Line2D* line, double t0, double t1, BBox2* box);
double Line2DFoot(const Line2D* line, const Vec2* X, Vec2* foot);
void Line2DTranslate(const Line2D* line, const Vec2* offset, Line2D* out);
void Line2DRotate(const Line2D* line, const Vec2* centre, double c, double s, Line2D* out);
int Line2DPick(const Line2D* line, double t0, double t1, const Vec2* P, double tol, double* t, double* dist);

BulgeArc2D* Arc2DTake();
void Arc2DGive(BulgeArc2D* arc);
BulgeArc2D* Arc2DCopy(const BulgeArc2D* arc);
BulgeArc2D* Arc2DCircle(const Vec2* centre, double r);
BulgeArc2D* Arc2DThrough(const Vec2* start, const Vec2* X, const Vec2* end, BulgeArc2D* out);
BulgeArc2D* Arc2DTangent(const Vec2* start, const Vec2* T, const Vec2* end, BulgeArc2D* out);
BulgeArc2D* Arc2DAboutCentre(const Vec2* start, const Vec2* end, const Vec2* centre, int sense, BulgeArc2D* out);
void Arc2DEval(const BulgeArc2D* arc, double t, int order, Vec2* out);
int Arc2DEvalOrder(const BulgeArc2D* arc, double t, int order, Vec2* out);
int Arc2DPointAt(const BulgeArc2D* arc, double t, Vec2* point, Vec2* derivative);
void Arc2DPointAtRange(const BulgeArc2D* arc, double t, Vec2* point, Vec2* derivative);
void Arc2DStartTangent(const BulgeArc2D* arc, Vec2* out);
void Arc2DEndTangent(const BulgeArc2D* arc, Vec2* out);
Vec2* Arc2DBulgeVector(const BulgeArc2D* arc, Vec2* out);
void Arc2DControlPoints(const BulgeArc2D* arc, double* out);  // 3 homogeneous 3-double points
Vec2* Arc2DCentre(const BulgeArc2D* arc, Vec2* out);          // NULL when straight
double Arc2DRadius(const BulgeArc2D* arc);                    // -1 when straight
int Arc2DSense(const BulgeArc2D* arc);
double Arc2DBulge(const BulgeArc2D* arc);
double Arc2DSweep(const BulgeArc2D* arc, double t0, double t1);
BulgeArc2D* Arc2DSubArc(const BulgeArc2D* arc, double t0, double t1, BulgeArc2D* out);
BulgeArc2D* Arc2DComplement(const BulgeArc2D* arc, BulgeArc2D* out);
void Arc2DUpdateBox(const BulgeArc2D* arc, double t0, double t1, BBox2* box);
int Arc2DAxisExtremes(const BulgeArc2D* arc, int axis, double* out);
int Arc2DNearestParam(const BulgeArc2D* arc, const Vec2* X, double* t, Vec2* point);
int Arc2DPickSegment(const BulgeArc2D* arc, const Vec2* X, double tol, double* t, double* dist);
int Arc2DPick(const BulgeArc2D* arc, double t0, double t1, const Vec2* X, double tol, double* t, double* dist);
int Arc2DFootInRange(const BulgeArc2D* arc, double t0, double t1, const Vec2* X, double* t, Vec2* point);
int Arc2DToBezier(const BulgeArc2D* arc, int fullCircle, double* out);  // 3, 5 or 9; 0 point-flagged
void Arc2DTranslate(const BulgeArc2D* arc, const Vec2* offset, BulgeArc2D* out);
void Arc2DRotate(const BulgeArc2D* arc, const Vec2* centre, double c, double s, BulgeArc2D* out);

double BulgeSweep(double b);
double SubArcBulge(double b, double t0, double t1);
double BulgeStepParam(double a, double b);
double BulgeParamAtFraction(double b, double f, double t0, double t1);

void Homog2DRelative(const double* points, int n, const Vec2* p, double* out);
void Homog2DRotate(const double* points, int n, const Vec2* c, double cs, double sn, double* out);

int PointCurve2DEval(const PointCurve2D* curve, double t, int order, Vec2* out);
