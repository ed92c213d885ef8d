// The 3-D line and bulge-arc type records: geometry derived from the stored points and bulge
// vector, constructors, evaluation, boxes, reversal, maps, conversion to rational Bezier and ray picks.
#pragma once
#include "kernel/bspline.h"
#include "kernel/xform.h"

struct Line3D {
  Vec3 start;  // parameter 0
  Vec3 end;    // parameter 1
};

// An arc from start to end; bulge is perpendicular to the chord, points from the chord's middle to the
// arc's middle, and has length tan(sweep / 4). The arc turns counterclockwise about bulge x chord.
// Parameters 0..1 run on the stored arc, 1..2 on its complement. Chain segments are copied into this
// record (with pointFlag 0) rather than read in place, so the flag never overlaps vertex data.
struct BulgeArc3D {
  Vec3 start;
  Vec3 bulge;
  Vec3 end;
  int pointFlag;  // 1: stands for the single point at its centre
};

struct Nurbs3D;

Line3D* Line3DNew(const Vec3* start, const Vec3* end);
Line3D* Line3DCopy(const Line3D* line);
void Line3DEval(const Line3D* line, double t, int order, Vec3* out);
void Line3DUpdateBox(const Line3D* line, double t0, double t1, BBox3* box);
void Line3DReverse(const Line3D* line, Line3D* out);
void Line3DTranslate(const Line3D* line, const Vec3* offset, Line3D* out);
void Line3DRotate(const Line3D* line, const Vec3* point, const Vec3* dir, double c, double s, Line3D* out);
int Line3DProject(const Line3D* line, const Vec3* n, double d, const Vec3* direction, Line3D* out);
void Line3DTransform(const Line3D* line, const Xform* m, Line3D* out);
int Line3DPick(const Line3D* line, double t0, double t1, const Vec3* P, const Vec3* D, double tol,
               CurvePosition* pos, double* dist);

// Constructors fill the caller's record (pointFlag cleared).
BulgeArc3D* Arc3DSet(const Vec3* start, const Vec3* end, const Vec3* bulge, BulgeArc3D* out);
BulgeArc3D* Arc3DFromTangent(const Vec3* start, const Vec3* tangent, const Vec3* end, BulgeArc3D* out);
BulgeArc3D* Arc3DFromCentre(const Vec3* start, const Vec3* end, const Vec3* centre, BulgeArc3D* out);
BulgeArc3D* Arc3DCircle(const Vec3* centre, double r, Vec3* normal, BulgeArc3D* out);
BulgeArc3D* Arc3DThroughPoint(const Vec3* start, const Vec3* X, const Vec3* end, BulgeArc3D* out);
void Arc3DBulgeThrough(const Vec3* start, const Vec3* X, const Vec3* end, Vec3* bulge);

BulgeArc3D* Arc3DCopy(const BulgeArc3D* arc);
void Arc3DEval(const BulgeArc3D* arc, double t, int order, Vec3* out);
int Arc3DEvalOrder(const BulgeArc3D* arc, double t, int order, Vec3* out);
void Arc3DPointTangent(const BulgeArc3D* arc, double t, Vec3* point, Vec3* derivative);
void Arc3DDerivatives(const BulgeArc3D* arc, double t, int order, Vec3* out);
void Arc3DPointAt(const BulgeArc3D* arc, double t, Vec3* point, Vec3* derivative);
void Arc3DControlPoints(const BulgeArc3D* arc, double* out);  // 3 homogeneous 4-double points
void Arc3DWeights(const BulgeArc3D* arc, double* w, double* onePlusW);
Vec3* Arc3DMidpoint(const BulgeArc3D* arc, Vec3* out);
double Arc3DCentreRadius(const BulgeArc3D* arc, Vec3* centre);  // -1 and no centre when straight
double Arc3DRadius(const BulgeArc3D* arc);
Vec3* Arc3DCentre(const BulgeArc3D* arc, Vec3* out);
Vec3* Arc3DNormal(const BulgeArc3D* arc, Vec3* out);
double Arc3DBulge(const BulgeArc3D* arc);
double Arc3DSagitta(const BulgeArc3D* arc);
// The one straightness predicate of arcs: no centre exists. Picks and tessellation use it.
int Arc3DIsStraight(const BulgeArc3D* arc);
void Arc3DUpdateBox(const BulgeArc3D* arc, int pastOne, double t0, double t1, BBox3* box);
int Arc3DAxisExtremes(const BulgeArc3D* arc, int axis, double* out);
void Arc3DReverse(const BulgeArc3D* arc, BulgeArc3D* out);
BulgeArc3D* Arc3DComplement(const BulgeArc3D* arc, BulgeArc3D* out);  // NULL for a straight arc
BulgeArc3D* Arc3DReverseBeyondOne(const BulgeArc3D* arc, BulgeArc3D* out);  // NULL for a straight arc
BulgeArc3D* Arc3DSubArc(const BulgeArc3D* arc, double ta, double tb, BulgeArc3D* out);
void Arc3DSplitHalves(const BulgeArc3D* arc, BulgeArc3D* first, BulgeArc3D* second);
void Arc3DTranslate(BulgeArc3D* arc, const Vec3* offset);
void Arc3DRotate(BulgeArc3D* arc, const Vec3* point, const Vec3* dir, double c, double s);
int Arc3DProjectable(const BulgeArc3D* arc, const Vec3* n);
int Arc3DProject(BulgeArc3D* arc, const Vec3* n, double d, const Vec3* direction);
int Arc3DTransform(BulgeArc3D* arc, const Xform* m, int writeEnd);
int Arc3DToBezier(const BulgeArc3D* arc, int fullCircle, double* out);  // 3, 5 or 9 points
Nurbs3D* Arc3DToNurbs(const BulgeArc3D* arc, int fullCircle);
int Arc3DPick(const BulgeArc3D* arc, double t0, double t1, const Vec3* P, const Vec3* D, double tol,
              CurvePosition* pos, double* dist);
int Arc3DPickRange(const BulgeArc3D* arc, double ta, double tb, const Vec3* P, const Vec3* D, double tol,
                   CurvePosition* pos, double* dist);
int Arc3DNearestParam(const BulgeArc3D* arc, const Vec3* X, CurvePosition* pos, Vec3* point);
