// Questions about one rational Bezier span that the B-spline steppers and picks ask and the curve
// intersection builds on: polygon class and measure, scalar Bernstein minima, the foot of a point.
#pragma once
#include "kernel/bspline.h"

// Polygons of homogeneous 2-D points (x, y, w).
int IsNonRational2D(const double* points, int n);
double ChordDeviation2D(const Vec2* points, int n);  // -1 when first and last coincide
// Class: +1 / -1 one-way turning through less than 180 degrees, 0 straight or wavy, +2 / -2 through 180
// degrees or more; bounds are the extreme edge directions. *cls is a hint on entry (+-1 for halves).
void ClassifyControlPolygon(const double* points, int n, int* cls, Vec2 bounds[2]);
double SpanMeasure(const Vec2* start, const Vec2* end, const int* cls, const Vec2 bounds[2]);
double ClassifyAndMeasureSpan(const double* points, int n, const Vec2* start, const Vec2* end, int* cls);

// Scalar Bernstein functions: n pairs (value, weight), f = sum v B / sum w B over [0, 1].
int MinControlValue(const double* pairs, int n, double* value, int* index);
int MaxControlValue(const double* pairs, int n, double* value, int* index);
int NewtonExtremum(const double* pairs, int n, double t0, double* t, double* value);
int FirstPointBelow(const double* pairs, int n, double level, double lo, double hi, double* t, double* value);

// The foot of P on a 2-D span within tol, searching the left half first; t in [lo, hi].
int NearestOnSpan2D(const double* span, int order, double d, const Vec2* P, double tol, double lo, double hi,
                    double* t, double* dist);
int FootNewton(const double* span, int order, const Vec2* P, double* u);
int FootStartGuess(const double* span, int order, const Vec2* P, double* u);
int InTangentWindow(const Vec2* start, const Vec2* end, const Vec2 bounds[2], const Vec2* P, double tol);
int InDirectionWedge(const Vec2 bounds[2], const Vec2* v, double tol);
