// The one entry through which the model intersects two plane curves, the hit record it fills, and
// the helpers that merge, drop, snap and normalise hits on a list.
#pragma once
#include "kernel/curve2d.h"
#include "kernel/list.h"

struct Nurbs2D;

// Contact kinds: 1 crossing, 2 tangency, k >= 3 contact of order k, -1 touching end (coincident
// carriers meeting at one point only), -2 overlap end (an end of a stretch the curves share).
constexpr int kHitCrossing = 1;
constexpr int kHitTangent = 2;
constexpr int kHitTouchingEnd = -1;
constexpr int kHitOverlapEnd = -2;

// Hits leave IntersectCurves2D with one span convention whichever solver found them:
// line 1; arc the integer part of the full-circle parameter (0 stored arc, 1 complement, 2 at 2.0);
// profile the segment holding t within its piece (a piece's last vertex belongs to its last segment);
// NURBS the knot span holding t (knots[s] <= t < knots[s + 1], the end in the last span).
struct CurveHit {
  Vec2 point;
  double residual;  // how far apart the curves are at the hit; 0 from the closed forms
  CurvePosition posA, posB;
  int kind;
  int nearTangent;  // set when the record is made; merges keep it
};

// gTolBase for k <= 1, its square root for k = 2, its k-th root above.
double ContactTolerance(int kind);

// Appends one record per meeting point; returns the number appended. a == b gives the
// self-intersections. -1 (coincident curves that are neither two lines nor two arcs) cannot arise:
// every coincidence comes back as overlap or touching ends.
int IntersectCurves2D(Curve2D* a, Curve2D* b, List* hits);
int CurveSelfIntersect2D(Curve2D* c, List* hits);
// The dispatch by type pair, without the box prefilter and the limit filter; -1 when a line/line or
// arc/arc pair lies on one carrier.
int IntersectCurvesGeneral(Curve2D* a, Curve2D* b, List* hits);

// Hit list helpers; each works on the last n records, walking from the tail.
int AddCurveHit(List* list, const CurvePosition* a, const CurvePosition* b, const Vec2* point, double residual,
                int kind, int nearTangent);
void SwapHitSides(List* list, int n);
int DropHitsAtPosition(const CurvePosition* p, int side, List* list, int n);
void SnapHitParameters(const Curve2D* a, const Curve2D* b, List* list, int n);
void SnapCurveParameter(const Curve2D* c, double tol, double* t, int span);
void SnapNurbsParameter(const Nurbs2D* nurbs, double tol, double* t, int span);
int AddLineOverlapHits(Curve2D* a, Curve2D* b, List* hits);
int AddArcOverlapHits(Curve2D* a, Curve2D* b, List* hits);

// The span of a parameter on a curve by the convention above.
int HitSpanOf(const Curve2D* c, double t);
// Frees every record of a list of hits and the list itself (NULL-safe).
void FreeHitList(List* hits);
// Negative kinds outrank positive ones, and an overlap end outranks a touching end: the order in
// which one place is reached by several segment pairs does not change its kind.
int HitKindOutranks(int newKind, int oldKind);
