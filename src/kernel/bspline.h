// The numerical core under the NURBS curves: knot spans, Bezier extraction, de Boor and Bezier
// evaluation with derivatives, rational and offset derivatives, interpolation, flatness and roots.
#pragma once
#include "kernel/vec.h"

// A position on a curve: the parameter and its span (arc half, vertex segment or knot span).
struct CurvePosition {
  double t;
  int span;
};

// Control points are homogeneous: dim doubles each (4 in 3-D: w*x, w*y, w*z, w; 3 in 2-D).
// A span window is the k control points and 2k knots around one knot span [knots[k-1], knots[k]].

// Knots and B-spline spans.
int KnotSpanLocate(int count, int order, const double* knots, CurvePosition* pos);
// The first and last parameters of a B-spline with their spans; either output may be NULL.
void KnotLimits(int count, int order, const double* knots, CurvePosition* start, CurvePosition* end);
void InsertKnotInWindow(const double* points, int k, const double* knots, int dim, double t, double* out);
void SpanToBezier(const double* points, int k, const double* knots, int dim, double* out);
void DeBoorTable(const double* points, int k, const double* knots, int dim, double t, int nder, double* out);
void SpanDerivatives(const double* points, int k, const double* knots, int dim, double t, int nder, double* out);
// Bezier points of the knot span `span` of a whole B-spline (window copied and clamped); out holds
// order * dim doubles.
void NurbsSpanBezier(const double* ctrl, int order, const double* knots, int dim, int span, double* out);
// Copies the window from start->span to end->span and clamps it at start->t and end->t; the result
// has `count` control points (end span - start span + order) and count + order knots.
int NurbsTrim(const double* points, int k, const double* knots, int dim, const CurvePosition* start,
              const CurvePosition* end, int count, double* outPoints, double* outKnots);
void ArcKnotVector(int count, double* knots);  // 3, 5 or 9 control points of a converted arc

// Cubic interpolation through n points: n + 2 control points (Vec3 here, weight added by callers).
int SplineInterpolate(const Vec3* points, int n, int method, const Vec3* startCond, int startKind,
                      const Vec3* endCond, int endKind, Vec3* outPoints, double* outKnots);
int InterpolationKnots(const Vec3* points, int n, int method, double* knots);
int InterpolationStartTangent(const Vec3* points, int n, const double* knots, const Vec3* cond, int kind,
                              Vec3* out);
int InterpolationEndTangent(const Vec3* points, int n, const double* knots, const Vec3* cond, int kind,
                            Vec3* out);
int ThreePointDerivative(const Vec3* p0, const Vec3* p1, const Vec3* p2, double t0, double t1, double t2,
                         Vec3* out);
Vec3* ProjectOntoDirection(const Vec3* a, const Vec3* b, const Vec3* d, Vec3* out);
int CubicInterpolationSolve(const Vec3* points, int n, const double* knots, const Vec3* startTangent,
                            const Vec3* endTangent, Vec3* out);
int SolveTridiagonal(const double* diag, const double* lower, const double* upper, const double* rhs, int n,
                     int columns, double* out);

// Bezier polygons of n points of dim components.
void BezierDerivatives(const double* points, int n, int dim, double t, int nder, double* out);
void BezierSplitHalf(const double* points, int n, int dim, double* out);  // 2n - 1 points
void BezierSplit(const double* points, int n, int dim, double t, double* out);
void BezierLeftPart(const double* points, int n, int dim, double t, double* out);
void BezierRightPart(const double* points, int n, int dim, double t, double* out);
// Bernstein coefficients (n + m - 1 pairs: dot product, weight product) of the product of two
// homogeneous polynomial curves.
void BernsteinDotProduct(const double* a, int n, const double* b, int m, double* out);
void BernsteinDotProduct2D(const double* a, int n, const double* b, int m, double* out);
double RationalPolygonFlatness(const double* points, int n);  // 4-double points; -1 on a weight <= tol
double PolygonFlatness(const Vec3* points, int n);

// Derivatives: arrays of order + 1 entries, the value first.
int RationalDerivatives(const double* homog, int order, Vec3* out);
int RationalDerivatives2D(const double* homog, int order, Vec2* out);
// The power-form coefficients c0, c1, c2 of a quadratic Bezier of three dim-double points.
void QuadraticPowerForm(const double* bezier, int dim, double* coeffs);
void QuadraticDerivatives(const double* coeffs, double t, int order, double* out);    // c0, c1, c2 of 4
void QuadraticDerivatives2D(const double* coeffs, double t, int order, double* out);  // c0, c1, c2 of 3

// Spans: Bezier points with an offset distance d (and in 3-D the offset plane normal). No curve of the
// system is ever offset: the distance is carried and copied, and the evaluators assert it is 0.
int EvalSpan3D(const double* points, int n, double d, const Vec3* normal, double t, int order, Vec3* out);
int EvalSpan2D(const double* points, int n, double d, double t, int order, Vec2* out);
int SpanPoint3D(const double* points, int n, double d, const Vec3* normal, double t, Vec3* out);
int SpanPoint2D(const double* points, int n, double d, double t, Vec2* out);
int SpanStartPoint3D(const double* points, int n, double d, const Vec3* normal, Vec3* out);
int SpanEndPoint3D(const double* points, int n, double d, const Vec3* normal, Vec3* out);
int SpanStartPoint2D(const double* points, int n, double d, Vec2* out);
int SpanEndPoint2D(const double* points, int n, double d, Vec2* out);
int SpanStartTangent3D(const double* points, int n, double d, const Vec3* normal, Vec3* out);
int SpanEndTangent3D(const double* points, int n, double d, const Vec3* normal, Vec3* out);
int SpanStartDirection2D(const double* points, int n, Vec2* out);
int SpanEndDirection2D(const double* points, int n, Vec2* out);
int SpanStartPointTangent3D(const double* points, int n, double d, const Vec3* normal, Vec3* p, Vec3* t);
int SpanEndPointTangent3D(const double* points, int n, double d, const Vec3* normal, Vec3* p, Vec3* t);
int SpanStartPointDirection2D(const double* points, int n, double d, Vec2* p, Vec2* t);
int SpanEndPointDirection2D(const double* points, int n, double d, Vec2* p, Vec2* t);
int SpanStartNormal3D(const double* points, int n, double d, const Vec3* normal, Vec3* out);
int SpanEndNormal3D(const double* points, int n, double d, const Vec3* normal, Vec3* out);

// Root solvers: the number of roots, -1 when every coefficient vanishes; a multiplicity per root.
int SolveLinear(double a, double b, double* root, int* multiplicity);
int SolveQuadratic(double a, double b, double c, double roots[2], int multiplicities[2]);
int SolveBernsteinQuadratic(double b0, double b1, double b2, double roots[2], int multiplicities[2]);
int RatioStationaryPoints(double p2, double p1, double p0, double q2, double q1, double q0, double roots[2],
                          int multiplicities[2]);
int MinQuadraticRatio(double p2, double p1, double p0, double q2, double q1, double q0, double* t);
