// Curve3D: the one 3-D curve handle (line, arc, chain, B-spline) with its box and limits, the
// dispatch of evaluation and maps by type, constructors, queries, limits, reversal and ray picks.
#pragma once
#include "kernel/arc3d.h"
#include "kernel/list.h"

struct Curve2D;
struct PolylineChain;

enum Curve3DType { kCurveLine = 0, kCurveArc = 1, kCurveChain = 2, kCurveNurbs = 3, kCurveConverted = 4 };

struct Curve3D {
  int type;      // 0 line, 1 arc, 2 chain, 3 B-spline made as such, 4 B-spline converted from an arc/chain
  void* record;  // Line3D, BulgeArc3D, PolylineChain or Nurbs3D by type
  BBox3 box;     // between the limits; a B-spline's is its control polygon's
  CurvePosition start, end;
};

Curve3D* CurveNew();
void CurveFree(Curve3D* curve);
Curve3D* CurveCopy(const Curve3D* curve);
Curve3D* CurveCopyGeometry(const Curve3D* curve, Curve3D* out);

int CurveEval(const Curve3D* curve, const CurvePosition* pos, int order, Vec3* out);  // order 0..2 and up
int CurvePointAt(const Curve3D* curve, const CurvePosition* pos, Vec3* out);
int CurveTangentAt(const Curve3D* curve, const CurvePosition* pos, Vec3* out);
int CurvePointTangentAt(const Curve3D* curve, const CurvePosition* pos, Vec3* point, Vec3* derivative);
int CurveStartPoint(const Curve3D* curve, Vec3* out);
int CurveStartTangent(const Curve3D* curve, Vec3* out);
int CurveStartPointTangent(const Curve3D* curve, Vec3* point, Vec3* derivative);
int CurveEndPoint(const Curve3D* curve, Vec3* out);
int CurveEndTangent(const Curve3D* curve, Vec3* out);
int CurveEndPointTangent(const Curve3D* curve, Vec3* point, Vec3* derivative);
void CurveUpdateBox(Curve3D* curve);

// In-place maps: the curve, or NULL with the curve as it was.
Curve3D* CurveTranslate(Curve3D* curve, const Vec3* offset);
Curve3D* CurveRotate(Curve3D* curve, const Vec3* point, const Vec3* dir, double angle);
Curve3D* CurveRotateCS(Curve3D* curve, const Vec3* point, const Vec3* dir, double c, double s);
Curve3D* CurveProject(Curve3D* curve, const Vec3* n, double d, const Vec3* direction);
Curve3D* CurveOrthoProject(Curve3D* curve, const Vec3* n, double d);
Curve3D* CurveTransformGeneral(Curve3D* curve, const Xform* m);
Curve3D* CurveTranslatedCopy(const Curve3D* curve, const Vec3* offset);
Curve3D* CurveProjectedCopy(const Curve3D* curve, const Vec3* n, double d, const Vec3* direction);
Curve3D* CurveOrthoProjectedCopy(const Curve3D* curve, const Vec3* n, double d);

Curve2D* CurveTo2D(const Curve3D* curve, const Vec3* origin, const Vec3* u, const Vec3* v);
Curve3D* CurveFrom2D(const Curve2D* curve, const Vec3* origin, const Vec3* u, const Vec3* v);
int CurveType3DTo2D(int code);
int CurveType2DTo3D(int code);

Curve3D* LineCurve(const Vec3* p0, const Vec3* p1);
Curve3D* LineCurveDir(const Vec3* p, const Vec3* direction);
Curve3D* ArcCurveAlloc();
void ArcCurveInit(Curve3D* curve);
Curve3D* ArcCurveFromBulge(const Vec3* start, const Vec3* end, const Vec3* bulge);
Curve3D* ArcCurveFromTangent(const Vec3* start, const Vec3* tangent, const Vec3* end);
Curve3D* ArcCurveFromCentre(const Vec3* start, const Vec3* end, const Vec3* centre);
Curve3D* CircleCurve(const Vec3* centre, double radius, Vec3* normal);
Curve3D* ChainCurveNew(int capacity, int count);
Curve3D* ChainCurveFromPoint(const Vec3* point, int capacity);
Curve3D* ChainCurveStart(const Vec3* point);
Curve3D* ChainCurveAddPoint(Curve3D* curve, const Vec3* point);
Curve3D* ChainCurveClose(Curve3D* curve);
Curve3D* ChainSegmentCurve(const Curve3D* curve, int k);
List* ExplodeChainCurve(const Curve3D* curve, List* list);
int CurveAttachNurbs(Curve3D* curve, int count, int order);
void CurveInitNurbsLimits(Curve3D* curve);
// Knot method of the interpolating spline: chord length, the one the brake's mapped edges use.
constexpr int kSplineChordLength = 3;
Curve3D* SplineCurveThrough(const Vec3* points, int n, int method, const Vec3* startTangent, int startKind,
                            const Vec3* endTangent, int endKind);
// Sets both limits' spans to the knot spans holding their parameters (every B-spline routine indexes
// control points by them). Called whenever a curve becomes or is built as a B-spline.
void CurveLocateNurbsSpans(Curve3D* curve);

int CurveIsClosed(const Curve3D* curve);
int CurveArcCentre(const Curve3D* curve, Vec3* out);
int CurveArcNormal(const Curve3D* curve, Vec3* out);
int CurveArcRadius(const Curve3D* curve, double* out);
int CurveArcSweep(const Curve3D* curve, double* out);
int CurveArcInfo(const Curve3D* curve, Vec3* centre, double* radius, Vec3* normal, double* sweep);

// Limits, reversal and picks.
Curve3D* CurveSetStart(Curve3D* curve, const CurvePosition* pos);
Curve3D* CurveSetEnd(Curve3D* curve, const CurvePosition* pos);
Curve3D* CurveCopyFromPosition(const Curve3D* curve, const CurvePosition* pos);
Curve3D* CurveCopyLimits(const Curve3D* curve, const CurvePosition* start, const CurvePosition* end);
Curve3D* CurveReverse(Curve3D* curve);  // NULL for a chain, which is exploded before reversal
int CurvePick(const Curve3D* curve, const Vec3* P, const Vec3* D, double tol, CurvePosition* pos, double* dist);
