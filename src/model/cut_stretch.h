// The stretches of a curve between the points where an outline cuts it: where they start and end,
// their own curves, and their middle points that tell inside from outside.
#pragma once
#include <vector>

#include "kernel/curve3d.h"

struct Stretch {
  double t0, t1;  // t1 may pass the end of a closed curve's period
  int side;       // against the region it is judged by: 1 inside, 0 on its boundary, -1 outside
  bool at0, at1;  // the ends lie at crossings: p0 and p1 hold their agreed points
  Vec3 p0, p1;
};

struct CutAt {
  double t;
  Vec3 p;
};

CurvePosition PositionOn(const Curve3D* c, double t);
double Period(const Curve3D* c);
// Past the end of a closed curve's period the parameter wraps round.
Vec3 PointOn(const Curve3D* c, double t);
Vec3 TangentOn(const Curve3D* c, double t);
Vec3 StartOf(const Curve3D* c, const Stretch& s);
Vec3 EndOf(const Curve3D* c, const Stretch& s);
// The part of the curve from t0 to t1 as a curve of its own; arcs come back as plain arcs.
Curve3D* StretchCurve(const Curve3D* c, const Stretch& s);
// The cuts of a curve from the crossings on it, as stretches in curve order.
std::vector<Stretch> Stretches(const Curve3D* c, std::vector<CutAt> cuts);
Vec3 Middle(const Curve3D* c, const Stretch& s);
