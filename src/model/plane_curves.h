// A 2-D curve seen as a run of straight pieces and circular arcs (B-splines sampled), with the
// ray-crossing count and the boundary-distance test that point-in-region questions are built on.
#pragma once
#include <functional>

#include "kernel/curve2d.h"

struct PlanePiece {
  int arc;        // 0: straight from a to b; 1: arc about centre
  Vec2 a, b;      // start and end points
  Vec2 centre;    // arcs
  double radius;  // arcs
  double start;   // arcs: angle of a about the centre
  double sweep;   // arcs: signed, positive counterclockwise
};

// Calls fn for each piece in curve order; 0 when the curve has no usable geometry.
int ForEachPlanePiece(const Curve2D* curve, const std::function<void(const PlanePiece&)>& fn);
// Crossings of the ray from p towards +x, counted half-open (a point with y >= p.y, within the base
// tolerance, is above), so that a vertex on the ray is counted once when its neighbours lie on
// opposite sides and an edge along the ray not at all.
int RayCrossings(const PlanePiece& piece, const Vec2* p);
// The same towards +x (0), +y (1), -x (2) or -y (3).
int RayCrossingsToward(const PlanePiece& piece, const Vec2* p, int direction);
// The curve's signed area (with its closing chord), counterclockwise positive.
double SignedArea2D(const Curve2D* curve);
// Distance from p to the piece.
double PieceDistance(const PlanePiece& piece, const Vec2* p);
