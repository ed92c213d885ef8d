// Vec2 arithmetic: plane rotations, the signed triangle area, coordinates along and across a
// segment and the side test that the 2-D curve layers use.
#include <cmath>

#include "kernel/vec.h"

Vec2* Vec2Zero(Vec2* out) { *out = {0, 0}; return out; }
Vec2* Vec2Set(double x, double y, Vec2* out) { *out = {x, y}; return out; }
Vec2* Vec2Copy(const Vec2* s, Vec2* t) { *t = *s; return t; }
int Vec2IsZero(const Vec2* v) { return IsZeroDist(v->x) && IsZeroDist(v->y); }
Vec2* Vec2Add(const Vec2* a, const Vec2* b, Vec2* out) { *out = {a->x + b->x, a->y + b->y}; return out; }
Vec2* Vec2Sub(const Vec2* a, const Vec2* b, Vec2* out) { *out = {a->x - b->x, a->y - b->y}; return out; }
Vec2* Vec2Negate(const Vec2* v, Vec2* out) { *out = {-v->x, -v->y}; return out; }
Vec2* Vec2Midpoint(const Vec2* a, const Vec2* b, Vec2* out) {
  *out = {(a->x + b->x) * 0.5, (a->y + b->y) * 0.5};
  return out;
}
Vec2* Vec2Scale(const Vec2* v, double s, Vec2* out) { *out = {v->x * s, v->y * s}; return out; }
Vec2* Vec2AddScaled(const Vec2* p, const Vec2* v, double s, Vec2* out) {
  *out = {p->x + s * v->x, p->y + s * v->y};
  return out;
}
double Vec2Dot(const Vec2* a, const Vec2* b) { return a->x * b->x + a->y * b->y; }
// Uses hypot, so squaring very large or very small components neither overflows nor vanishes.
double Vec2Length(const Vec2* v) { return std::hypot(v->x, v->y); }
double Vec2Distance(const Vec2* a, const Vec2* b) { return std::hypot(a->x - b->x, a->y - b->y); }

// Returns 0 and leaves out untouched when the L1 sum is within gTolBase; otherwise writes a vector
// of length 1.
int Vec2Normalize(const Vec2* v, Vec2* out) {
  double s = std::fabs(v->x) + std::fabs(v->y);
  if (s <= gTolBase) return 0;
  // Scaling by the L1 sum first keeps the length near 1: (3, 4) has s = 7, q = (3/7, 4/7) and len
  // = 5/7, which gives (0.6, 0.8).
  Vec2 q = {v->x / s, v->y / s};
  double len = Vec2Length(&q);
  *out = {q.x / len, q.y / len};
  return 1;
}
// The result has |x| + |y| = 1, not unit length: (3, 4) becomes (3/7, 4/7). The zero test uses the
// distance tolerance here, unlike Vec2Normalize.
int Vec2NormalizeL1(const Vec2* v, Vec2* out) {
  double s = std::fabs(v->x) + std::fabs(v->y);
  if (s <= gTolDist) return 0;
  *out = {v->x / s, v->y / s};
  return 1;
}
// Counter-clockwise turn from a to b, as cross and dot product handed to AngleOf: a = (1, 0), b =
// (0, -1) gives cross -1 and dot 0, hence 3*pi/2. The products are not divided by the lengths, so
// the snapping in AngleOf depends on the size of the inputs.
double Vec2Angle(const Vec2* a, const Vec2* b) { return AngleOf(a->x * b->y - b->x * a->y, Vec2Dot(a, b)); }
Vec2* Vec2RotateCS(const Vec2* v, double c, double s, Vec2* out) {
  *out = {v->x * c - v->y * s, v->x * s + v->y * c};
  return out;
}
Vec2* Vec2Rotate(const Vec2* v, double angle, Vec2* out) {
  return Vec2RotateCS(v, std::cos(angle), std::sin(angle), out);
}
Vec2* RotatePoint2DCS(const Vec2* p, const Vec2* centre, double c, double s, Vec2* out) {
  Vec2 d = {p->x - centre->x, p->y - centre->y}, r;
  Vec2RotateCS(&d, c, s, &r);
  *out = {centre->x + r.x, centre->y + r.y};
  return out;
}
Vec2* RotatePoint2D(const Vec2* p, const Vec2* centre, double angle, Vec2* out) {
  return RotatePoint2DCS(p, centre, std::cos(angle), std::sin(angle), out);
}
// Positive when a, b, c run counter-clockwise: (0,0), (1,0), (0,1) gives +0.5.
double TriangleArea2D(const Vec2* a, const Vec2* b, const Vec2* c) {
  return ((c->y - a->y) * (b->x - a->x) - (b->y - a->y) * (c->x - a->x)) / 2;
}
// Both results are in units of the segment's length, with across positive to the left of a to b.
// For a = (0,0), b = (2,0), p = (1,1) both are 0.5, and across times the length 2 is the true
// distance 1. The points a and b must differ, since dd divides both.
void LocalCoords2D(const Vec2* a, const Vec2* b, const Vec2* p, double* along, double* across) {
  Vec2 d = {b->x - a->x, b->y - a->y}, q = {p->x - a->x, p->y - a->y};
  double dd = Vec2Dot(&d, &d);
  if (along) *along = Vec2Dot(&q, &d) / dd;
  if (across) *across = (d.x * q.y - d.y * q.x) / dd;
}
// The parameter is 0 at a and 1 at b and is not clamped, so the foot may lie outside the segment.
double ProjectOnLine2D(const Vec2* a, const Vec2* b, const Vec2* p, Vec2* foot) {
  Vec2 d = {b->x - a->x, b->y - a->y}, q = {p->x - a->x, p->y - a->y};
  double t = Vec2Dot(&q, &d) / Vec2Dot(&d, &d);
  if (foot) *foot = {a->x + t * d.x, a->y + t * d.y};
  return t;
}
// The cross product is not divided by the direction's length: callers pass the directions they
// compare against, and the tolerance is a plain distance.
int PointSide2D(const Vec2* p, const Vec2* a, const Vec2* direction) {
  // Positive means right of the direction, the opposite sense to across in LocalCoords2D:
  // direction (1, 0) with p one unit above a gives s = -1.
  double s = (p->x - a->x) * direction->y - (p->y - a->y) * direction->x;
  if (s > gTolDist) return 1;
  if (s < -gTolDist) return -1;
  return 0;
}
