// The pooled 2-D line record, and point picks and feet on 2-D lines and arcs: the nearest
// parameter on an arc's circle, picks between limits and the foot within a range.
#include <cmath>

#include "kernel/alloc.h"
#include "kernel/arc2d.h"

// Keeps the pooled line record with its evaluation and maps, and finds the parameters of lines and
// arcs nearest to a point. For arcs, Arc2DNearestParam solves for the foot on the stored arc, and
// Arc2DPickSegment adds a distance limit. Arc2DPick and Arc2DFootInRange run the same search on
// the complement when the range goes past 1, adding 1 to what they find there. The functions that
// return an int give 0 when nothing qualifies, and their outputs count only when it is 1.
Line2D* Line2DTake() { return static_cast<Line2D*>(RecyclePoolTake(&gCurvePools.lines, sizeof(Line2D))); }
void Line2DGive(Line2D* line) { RecyclePoolGive(&gCurvePools.lines, line, nullptr); }
Line2D* Line2DNew(const Vec2* start, const Vec2* end) {
  Line2D* l = Line2DTake();
  if (l) *l = {*start, *end};
  return l;
}
Line2D* Line2DCopy(const Line2D* line) { return Line2DNew(&line->start, &line->end); }

// t is not clamped, so values outside 0 to 1 continue the line. The first derivative is the whole
// chord vector, and higher ones are zero.
void Line2DEval(const Line2D* line, double t, int order, Vec2* out) {
  if (order < 0) return;
  Vec2 d = {line->end.x - line->start.x, line->end.y - line->start.y};
  out[0] = {line->start.x + t * d.x, line->start.y + t * d.y};
  if (order >= 1) out[1] = d;
  for (int i = 2; i <= order; ++i) out[i] = {0, 0};
}
void Line2DUpdateBox(const Line2D* line, double t0, double t1, BBox2* box) {
  Vec2 a, b;
  Line2DEval(line, t0, 0, &a);
  Line2DEval(line, t1, 0, &b);
  Box2Init(box, &a);
  Box2Extend(box, &b);
}
// The foot may lie beyond either end, as t is not clamped. For a line from (0, 0) to (4, 0) and X
// = (1, 3), t = 4 / 16 = 0.25; a line of no length gives 0.
double Line2DFoot(const Line2D* line, const Vec2* X, Vec2* foot) {
  Vec2 d = {line->end.x - line->start.x, line->end.y - line->start.y};
  double t = Vec2IsZero(&d) ? 0 : ((X->x - line->start.x) * d.x + (X->y - line->start.y) * d.y) / Vec2Dot(&d, &d);
  if (foot) *foot = {line->start.x + t * d.x, line->start.y + t * d.y};
  return t;
}
void Line2DTranslate(const Line2D* line, const Vec2* o, Line2D* out) {
  *out = {{line->start.x + o->x, line->start.y + o->y}, {line->end.x + o->x, line->end.y + o->y}};
}
void Line2DRotate(const Line2D* line, const Vec2* centre, double c, double s, Line2D* out) {
  // Built aside so that out may be the line itself.
  Line2D r;
  RotatePoint2DCS(&line->start, centre, c, s, &r.start);
  RotatePoint2DCS(&line->end, centre, c, s, &r.end);
  *out = r;
}

// Measured along the line's main axis, so that the parameter test needs no division by a length.
int Line2DPick(const Line2D* line, double t0, double t1, const Vec2* P, double tol, double* t, double* dist) {
  Vec2 d = {line->end.x - line->start.x, line->end.y - line->start.y};
  Vec2 q = {P->x - line->start.x, P->y - line->start.y};
  bool xMain = std::fabs(d.x) > std::fabs(d.y);
  double dm = xMain ? d.x : d.y;
  if (std::fabs(dm) <= gTolDist) {  // a line of no length is its start point
    double e = Vec2Length(&q);
    if (e > tol) return 0;
    if (t) *t = (t0 + t1) / 2;
    if (dist) *dist = e;
    return 1;
  }
  // w is the tolerance turned into a parameter. On a line of length 10 along x with tol 0.5 it is
  // 0.05, so u = 1.04 still passes a range ending at 1 and is returned unclamped.
  double u = (xMain ? q.x : q.y) / dm, w = tol / std::fabs(dm);
  if (u < t0 - w || u > t1 + w) return 0;
  if (t) *t = u;
  // The offset is taken across the main axis, not at right angles to the line, so on a slanted
  // line it can exceed the true distance, by up to a factor of sqrt(2).
  double e = std::fabs((xMain ? q.y : q.x) - u * (xMain ? d.y : d.x));
  if (e > tol) return 0;
  if (dist) *dist = e;
  return 1;
}

// The foot lies on the line through the centre and X, which leaves a quadratic for t. A straight
// arc has w = 1 and k = 0, so s = u, root = 0.5, n = 1 and t = u, the ordinary foot on the chord.
// On a 0 result t may be outside the arc or not written.
int Arc2DNearestParam(const BulgeArc2D* arc, const Vec2* X, double* t, Vec2* point) {
  if (Vec2Distance(&arc->start, &arc->end) <= gTolDist) {
    *t = 0;
    if (point) *point = arc->start;
    return 1;
  }
  double b = arc->bulge, k = 2 * b / (b * b + 1), w = 1 - b * k;
  double u, v;
  LocalCoords2D(&arc->start, &arc->end, X, &u, &v);
  double s = w * u - k * v, delta = u - 0.5;
  double disc = delta * delta + (s - 2 * delta * w) * s;
  if (disc < -gTolBase) return 0;
  double root = disc <= gTolBase ? 0 : std::sqrt(disc);
  double n = root - delta + s;
  double tt;
  if (std::fabs(n) > gTolBase) {
    tt = s / n;
  } else {
    Vec2 c;
    bool atCentre = Arc2DCentre(arc, &c) && IsZeroDist(X->x - c.x) && IsZeroDist(X->y - c.y);
    // Here the parameter has no finite value, because the foot is opposite the arc's middle, or X
    // is the centre and every point is equally near.
    if (std::fabs(s) > gTolBase || atCentre) {
      *t = 0.5;
      return 0;
    }
    // The limit of s / n when both vanish: X is on the start radius beyond the centre and the foot
    // is opposite the start. A half circle has w = 0 and gives 1, its end.
    tt = 1 / (1 - w);
  }
  *t = tt;
  if (!(tt >= -gTolBase && tt <= 1 + gTolBase)) return 0;
  if (point) Arc2DPointAt(arc, tt, point, nullptr);
  return 1;
}

int Arc2DPickSegment(const BulgeArc2D* arc, const Vec2* X, double tol, double* t, double* dist) {
  Vec2 Y;
  double tt;
  if (!Arc2DNearestParam(arc, X, &tt, &Y)) return 0;
  // The limit applies to the sum of the coordinate offsets, which is stricter than the distance:
  // (0.6, 0.6) fails a tol of 1 though it is 0.85 away. The value reported is the true distance.
  if (std::fabs(Y.x - X->x) + std::fabs(Y.y - X->y) > tol) return 0;
  *t = tt;
  if (dist) *dist = Vec2Distance(&Y, X);
  return 1;
}

int Arc2DPick(const BulgeArc2D* arc, double t0, double t1, const Vec2* X, double tol, double* t, double* dist) {
  if (arc->pointFlag) {
    *t = 0.5;
    Vec2 c;
    if (!Arc2DCentre(arc, &c)) return 0;
    if (std::fabs(c.x - X->x) + std::fabs(c.y - X->y) > tol) return 0;
    if (dist) *dist = Vec2Distance(&c, X);
    return 1;
  }
  double tt, dd;
  if (Arc2DPickSegment(arc, X, tol, &tt, &dd) && tt >= t0 - gTolBase && tt <= t1 + gTolBase) {
    *t = tt;
    if (dist) *dist = dd;
    return 1;
  }
  BulgeArc2D comp;
  // The stored arc has priority; the complement is tried only when the range really extends past
  // 1.
  if (t1 > 1 + gTolBase && Arc2DComplement(arc, &comp) && Arc2DPickSegment(&comp, X, tol, &tt, &dd)) {
    tt += 1;
    if (tt >= t0 - gTolBase && tt <= t1 + gTolBase) {
      *t = tt;
      if (dist) *dist = dd;
      return 1;
    }
  }
  return 0;
}

int Arc2DFootInRange(const BulgeArc2D* arc, double t0, double t1, const Vec2* X, double* t, Vec2* point) {
  bool haveA = false, haveB = false;
  double ta = 0, tb = 0;
  Vec2 pa, pb;
  if (t1 > 1) {
    if (t0 < 1 && Arc2DNearestParam(arc, X, &ta, &pa)) haveA = ta >= t0 - gTolBase && ta <= t1 + gTolBase;
    BulgeArc2D comp;
    double tc;
    // The complement's end is the arc's own start, parameter 0 again, so a foot there is not taken
    // as parameter 2.
    if (Arc2DComplement(arc, &comp) && Arc2DNearestParam(&comp, X, &tc, &pb) && tc <= 1 - gTolBase) {
      tb = tc + 1;
      haveB = tb >= t0 - gTolBase && tb <= t1 + gTolBase;
    }
    if (haveA && haveB) {
      // On a tie the stored arc wins.
      if (Vec2Distance(&pb, X) < Vec2Distance(&pa, X)) haveA = false;
      else haveB = false;
    }
  } else if (Arc2DNearestParam(arc, X, &ta, &pa)) {
    haveA = ta >= t0 - gTolBase && ta <= t1 + gTolBase;
  }
  if (haveA || haveB) {
    *t = haveA ? ta : tb;
    if (point) *point = haveA ? pa : pb;
    return 1;
  }
  Vec2 c;
  if (Arc2DCentre(arc, &c) && IsZeroDist(X->x - c.x) && IsZeroDist(X->y - c.y)) {
    *t = (t0 + t1) / 2;
    if (point) Arc2DPointAtRange(arc, *t, point, nullptr);
    return 1;
  }
  return 0;
}
