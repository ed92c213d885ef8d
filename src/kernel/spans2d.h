// Intersection of rational Bezier spans: tangent hulls and the predicates on them, scalar extrema
// and the nearest foot, span pairs by subdivision, near-straight pairs, and B-splines against lines
// and circles.
#pragma once
#include "kernel/list.h"
#include "kernel/span_query.h"

struct Nurbs2D;
struct Line2D;
struct BulgeArc2D;

// A span as the subdivision sees it: order homogeneous points (x, y, w), offset, its window on the
// curve (local u in [0, 1] maps to lo + u (hi - lo)), its knot span, class, measure, direction
// bounds and end points.
struct Span2D {
  const double* pts;
  int order;
  double d;
  double lo, hi;
  int index;
  int cls;
  double measure;
  Vec2 bounds[2];
  Vec2 start, end;
};

// A budget of recursion steps for one B-spline intersection, so that no input, however
// degenerate, can keep the subdivision busy for long; it is set again at every entry.
struct SpanWorkState {
  long left;
};
extern SpanWorkState gSpanWork;
constexpr long kSpanWorkBudget = 200000;
void SpanWorkBegin();
int SpanWorkStep();  // 0 once the budget is spent

// Tangent hulls and the tests built on them.
int TangentHull(const Vec2* start, const Vec2* end, int cls, const Vec2 bounds[2], Vec2 out[4]);
int SpansMayIntersect(const Span2D* a, const Span2D* b);
int HalvesSeparated(const Span2D* left, const Span2D* right, const Vec2* dir);
int DirectionConesMeet(const Vec2 a[2], const Vec2 b[2]);
int SpansCoincide(const double* a, int na, double da, const double* b, int nb, double db);  // 1, -1, 0
int HomPointsEqual2D(const double* p, const double* q);
int SegmentsIntersect2D(const Vec2* a0, const Vec2* a1, const Vec2* b0, const Vec2* b1);
int PointInConvexPolygon(const Vec2* points, int n, const Vec2* P);
int PointInTriangle2D(const Vec2* a, const Vec2* b, const Vec2* c, const Vec2* P);
int SameSideOfEdge(const Vec2* a, const Vec2* b, const Vec2* c, const Vec2* P);

// Scalar Bernstein functions (n pairs value, weight) and their extrema.
struct CurveExtremum {
  double t;  // in the caller's window
  int id;
  double value;
  int kind;  // +1 maximum, -1 minimum, 0 end of a flat stretch; at the range ends the sense away from it
};
int ControlValueRange(const double* pairs, int n, double* max, int* imax, double* min, int* imin);
int ScalarExtremum(const double* pairs, int n, int wantMax, double* t, double* value);
void ScalarExtrema(const double* pairs, int n, double t0, double t1, int id, List* out);
void ScalarInteriorExtrema(const double* pairs, int n, double t0, double t1, int id, List* out);
void AddCurveExtremum(List* list, double t, int id, double value, int kind);
void FreeExtremumList(List* list);
int NearestOnSpanGlobal(const double* span, int order, double d, const Vec2* P, double* t, Vec2* X, double* dist);

// Span pairs by subdivision; hits carry knot spans and curve parameters.
int IntersectNurbsNurbs2D(const Nurbs2D* a, const CurvePosition* aStart, const CurvePosition* aEnd, const Nurbs2D* b,
                          const CurvePosition* bStart, const CurvePosition* bEnd, List* hits);
int SelfIntersectNurbs2D(const Nurbs2D* c, const CurvePosition* start, const CurvePosition* end, List* hits);
int IntersectSpans2D(const double* a, int na, double da, double loA, double hiA, int spanA, const double* b, int nb,
                     double db, double loB, double hiB, int spanB, List* hits);
int SelfIntersectSpan2D(const double* s, int n, double d, double lo, double hi, int span, List* hits);
// 1 appended, 0 merged or nothing, -1 a record cancelled (two neighbouring overlaps met there).
int RecordSpanHit(List* hits, double uA, double loA, double hiA, int spanA, double uB, double loB, double hiB,
                  int spanB, const Vec2* point, double residual, int kind);
// The square root of the start-up distance tolerance 1e-11: the scale at which near-straight spans
// that the near-straight solver found nothing on are no longer halved.
constexpr double kStartUpFlatMeasure = 3.1622776601683795e-6;
// Fills the span's class, measure, bounds and end points; 0 when an end point cannot be had.
int DescribeSpan(Span2D* s, int classHint);
// Halves in one buffer of 2 order - 1 points from the counting allocator (freed by the caller).
int SplitSpanHalves(const Span2D* s, Span2D* left, Span2D* right, double** buffer);
int SplitSpanAt(const Span2D* s, double u, Span2D* left, Span2D* right, double** buffer);
int IntersectSpansRec(const Span2D* a, const Span2D* b, List* hits, int depth);
int RefineCrossing(const Span2D* a, double tolA, const Span2D* b, double tolB, double* uA, double* uB, double* residual,
                   Vec2* point);
int CrossingNewton(const Span2D* a, double uA0, double tolA, const Span2D* b, double uB0, double tolB, double* uA,
                   double* uB);

// Pairs of near-straight spans: contact of some order, overlap ends, or nothing.
int IntersectFlatSpans(const Span2D* a, const Span2D* b, List* hits, int depth);
int IntersectFlatSpansChecked(const Span2D* a, const Span2D* b, List* hits, int depth);
// The same, telling whether a contact or an overlap was found (also one merged into a record).
int IntersectFlatSpansFound(const Span2D* a, const Span2D* b, List* hits, int depth, int* found);
void MeanDirection(const Vec2 bounds[2], Vec2* out);
int SeedFlatCrossing(const Span2D* a, double tolA, const Span2D* b, double tolB, double* uA, double* uB);
int FlatCrossingNewton(const Span2D* p, double up0, double tolP, const Span2D* q, double uq0, double tolQ, double* up,
                       double* uq);
int OverlapFlatSpans(const Span2D* a, const Span2D* b, double ua[2], double ub[2], int kinds[2]);

// B-splines between their limits against a line's carrier (an overlap bounded by the line's limits
// l0 .. l1) and against an arc's full circle (arc parameters 0 .. 2, the quarter index as span).
int IntersectNurbsLine2D(const Nurbs2D* n, const CurvePosition* start, const CurvePosition* end, const Line2D* line,
                         double l0, double l1, List* hits);
int IntersectNurbsArc2D(const Nurbs2D* n, const CurvePosition* start, const CurvePosition* end, const BulgeArc2D* arc,
                        List* hits);
int AxisMonotonicity(const double* span, int order, double* ymin, double* ymax, double* u);
int CoordinateMonotonic(const double* points, int n);
int CoordinateMinMax(const double* points, int n, int sense, double* min, int* imin, double* max, int* imax);
int AxisStartGuess(const double* span, int order, double* u);
int AxisCrossingNewton(const double* span, int order, double* u);
int AxisContactNewton(const double* span, int order, double* u);
