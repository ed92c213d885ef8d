// The 2-D bulge arc: derived centre, radius and complement, constructors, closed-form evaluation,
// sweeps, boxes with axis extremes and conversion to rational Bezier points.
#include <cmath>

#include "kernel/alloc.h"
#include "kernel/arc2d.h"

namespace {
// Represents a circular arc by its two ends and a signed bulge, and derives everything else from
// those on demand. Derive turns the bulge into the sine and cosine of the half sweep, and
// evaluation, tangents, control points and extremes are closed forms in these. Parameters 0 to 1
// run along the stored arc; MapParam sends those from 1 to 2 to the complement, which continues
// round the same circle back to the start. A point-flagged arc stands for its centre, so the
// range-aware evaluators and the box test the flag, while Arc2DPointAt and Arc2DEvalOrder work on
// the bare geometry.
struct Derived {
  double dx, dy, L, b, k, w;
};
// With b = tan(sweep / 4), k comes out as the sine and w as the cosine of half the sweep, with no
// trigonometric call. For b = 0.5, k = 1 / 1.25 = 0.8 and w = 1 - 0.4 = 0.6.
Derived Derive(const BulgeArc2D* a) {
  Derived d;
  d.dx = a->end.x - a->start.x;
  d.dy = a->end.y - a->start.y;
  d.L = std::hypot(d.dx, d.dy);
  d.b = a->bulge;
  d.k = 2 * d.b / (d.b * d.b + 1);
  d.w = 1 - d.b * d.k;
  return d;
}
// The record and local parameter that a parameter in [0, 2] reads.
const BulgeArc2D* MapParam(const BulgeArc2D* arc, double t, BulgeArc2D* comp, double* local) {
  if (t <= 0) {
    *local = 0;
    return arc;
  }
  if (t <= 1) {
    *local = t;
    return arc;
  }
  // A straight arc has no way round, so parameters between 1 and 2 stay on its end and 2 returns
  // to its start. Otherwise the result points at the caller's comp, which must live as long as the
  // result is used.
  if (!Arc2DComplement(arc, comp)) {
    *local = t >= 2 ? 0 : 1;
    return arc;
  }
  *local = t >= 2 ? 1 : t - 1;
  return comp;
}
}  // namespace

// A recycled slot is handed out without looking at the size, so every take from this pool has to
// ask for the same record size. Returns NULL when the allocation fails.
BulgeArc2D* Arc2DTake() { return static_cast<BulgeArc2D*>(RecyclePoolTake(&gCurvePools.arcs, sizeof(BulgeArc2D))); }
void Arc2DGive(BulgeArc2D* arc) { RecyclePoolGive(&gCurvePools.arcs, arc, nullptr); }
BulgeArc2D* Arc2DCopy(const BulgeArc2D* arc) {
  BulgeArc2D* a = Arc2DTake();
  if (a) *a = *arc;
  return a;
}

// A circle is stored as the half from c + r to c - r with bulge 1; its other half is the
// complement, reached with parameters 1 to 2.
BulgeArc2D* Arc2DCircle(const Vec2* c, double r) {
  BulgeArc2D* a = Arc2DTake();
  if (!a) return nullptr;
  // Set before the aggregate assignment below, which reads the flag back from the record.
  a->pointFlag = 0;
  if (std::fabs(r) <= gTolDist) {
    a->pointFlag = 1;
    r = 0.1 * ToleranceRatio();
  }
  *a = {{c->x + r, c->y}, 1.0, {c->x - r, c->y}, a->pointFlag};
  return a;
}

BulgeArc2D* Arc2DThrough(const Vec2* start, const Vec2* X, const Vec2* end, BulgeArc2D* out) {
  double bulge = 0;
  // A chord of no length has no arc to find (degenerate outline sizes reach this).
  if (Vec2Distance(start, end) > gTolDist) {
    double u, v;
    LocalCoords2D(start, end, X, &u, &v);
    // A point on the chord line leaves the bulge 0, a straight arc, and keeps the second form
    // below from dividing by zero.
    if (std::fabs(v) > gTolBase) {
      // u and v are measured in chord lengths, v positive to the left. For X at u = 0.5, v = -0.1,
      // q is 0.24, s is 0.26 and the bulge 0.1 / 0.5 = 0.2, which is the sagitta over half the
      // chord.
      double q = u * (1 - u) - v * v;
      double s = std::sqrt(v * v + q * q);
      bulge = q >= 0 ? -v / (s + q) : -(s - q) / v;  // one value, without cancellation
    }
  }
  *out = {*start, bulge, *end, 0};
  return out;
}

// The angle between tangent and chord is half the sweep, so the bulge is the tangent of half that
// angle, taken as sine / (1 + cosine). With T = (1, 0) and a chord (0, 2), den is 2 and the bulge
// 2 / 2 = 1, a half circle. T need not be a unit vector.
BulgeArc2D* Arc2DTangent(const Vec2* start, const Vec2* T, const Vec2* end, BulgeArc2D* out) {
  Vec2 c = {end->x - start->x, end->y - start->y};
  if (Vec2IsZero(&c) || Vec2IsZero(T)) return nullptr;
  double tl = Vec2Length(T), L = Vec2Length(&c);
  double den = tl * L + Vec2Dot(T, &c);
  if (!(den > gTolBase * tl * L)) return nullptr;  // the tangent points back along the chord
  *out = {*start, (T->x * c.y - T->y * c.x) / den, *end, 0};
  return out;
}

BulgeArc2D* Arc2DAboutCentre(const Vec2* start, const Vec2* end, const Vec2* centre, int sense, BulgeArc2D* out) {
  Vec2 a = {start->x - centre->x, start->y - centre->y}, e = {end->x - centre->x, end->y - centre->y};
  double aa = Vec2Dot(&a, &a), ee = Vec2Dot(&e, &e);
  // Compares squared radii: both ends must lie equally far from the centre.
  if (std::fabs(aa - ee) > gTolDist) return nullptr;
  Vec2 X;
  double sum = aa + Vec2Dot(&a, &e);
  if (aa * gTolBase < sum) {
    // a + e bisects the angle at the centre and has squared length 2 * sum, so m stretches it to
    // the radius and X lands on the middle of the shorter arc.
    double m = std::sqrt(aa / (2 * sum));
    bool ccwShort = a.x * e.y - a.y * e.x > 0;
    // When the requested sense goes the long way round, the middle lies on the opposite side of
    // the centre.
    if (ccwShort != (sense == 1)) m = -m;
    X = {centre->x + m * (a.x + e.x), centre->y + m * (a.y + e.y)};
  } else if (sense == 1) {
    // With the ends nearly opposite, a + e vanishes and gives no direction; the start radius
    // turned by a quarter in the requested sense replaces it.
    X = {centre->x - a.y, centre->y + a.x};
  } else {
    X = {centre->x + a.y, centre->y - a.x};
  }
  return Arc2DThrough(start, &X, end, out);
}

int Arc2DPointAt(const BulgeArc2D* arc, double t, Vec2* point, Vec2* derivative) {
  Derived d = Derive(arc);
  // D is the rational denominator. mx and my below are twice the weighted middle control point,
  // which is why their factor is t * s and not 2 * t * s.
  double s = 1 - t, D = s * s + 2 * t * s * d.w + t * t;
  if (point) {
    double mx = d.w * (arc->start.x + arc->end.x) + d.k * d.dy;
    double my = d.w * (arc->start.y + arc->end.y) - d.k * d.dx;
    *point = {(arc->start.x * s * s + t * s * mx + arc->end.x * t * t) / D,
              (arc->start.y * s * s + t * s * my + arc->end.y * t * t) / D};
  }
  if (derivative) {
    double g = (t * t + s * s) * d.w + 2 * t * s;
    double h = (t * t - s * s) * d.k;
    *derivative = {(d.dx * g - d.dy * h) / (D * D), (d.dy * g + d.dx * h) / (D * D)};
  }
  return 1;
}

// The middle point is stored already multiplied by its weight. A half circle has weight 0 there,
// so dividing by it to get a plain point is impossible: from (1, 0) to (-1, 0) with bulge 1 it is
// (0, 1, 0).
void Arc2DControlPoints(const BulgeArc2D* arc, double* out) {
  Derived d = Derive(arc);
  const double v[9] = {arc->start.x, arc->start.y, 1,
                       (d.w * (arc->start.x + arc->end.x) + d.k * d.dy) / 2,
                       (d.w * (arc->start.y + arc->end.y) - d.k * d.dx) / 2, d.w, arc->end.x, arc->end.y, 1};
  for (int i = 0; i < 9; ++i) out[i] = v[i];
}

int Arc2DEvalOrder(const BulgeArc2D* arc, double t, int order, Vec2* out) {
  if (order < 0) return 1;
  if (order <= 1) return Arc2DPointAt(arc, t, &out[0], order == 1 ? &out[1] : nullptr);
  double Q[9], pf[9], h[3 * 8];
  Arc2DControlPoints(arc, Q);
  QuadraticPowerForm(Q, 3, pf);
  int top = order < 7 ? order : 7;  // the scratch holds derivatives up to the seventh
  QuadraticDerivatives2D(pf, t, top, h);
  RationalDerivatives2D(h, top, out);
  // Entries above the seventh are filled with zeros and not computed; out needs room for order + 1
  // vectors.
  for (int i = top + 1; i <= order; ++i) out[i] = {0, 0};
  return 1;
}

void Arc2DEval(const BulgeArc2D* arc, double t, int order, Vec2* out) {
  if (order < 0) return;
  // Tested before the parameter is mapped, because a point has the same position for every t and
  // no derivatives.
  if (arc->pointFlag) {
    if (!Arc2DCentre(arc, &out[0])) Vec2Midpoint(&arc->start, &arc->end, &out[0]);
    for (int i = 1; i <= order; ++i) out[i] = {0, 0};
    return;
  }
  BulgeArc2D comp;
  double local = 0;
  const BulgeArc2D* use = MapParam(arc, t, &comp, &local);
  Arc2DEvalOrder(use, local, order, out);
}

void Arc2DPointAtRange(const BulgeArc2D* arc, double t, Vec2* point, Vec2* derivative) {
  BulgeArc2D comp;
  double local = 0;
  const BulgeArc2D* use = MapParam(arc, t, &comp, &local);
  Arc2DPointAt(use, local, point, derivative);
  if (arc->pointFlag) {
    if (point && !Arc2DCentre(arc, point)) Vec2Midpoint(&arc->start, &arc->end, point);
    if (derivative) *derivative = {0, 0};
  }
}

// The chord turned back by half the sweep, and in Arc2DEndTangent turned forward by it. Both keep
// the chord's length and equal the derivatives at 0 and 1; they are not unit vectors.
void Arc2DStartTangent(const BulgeArc2D* arc, Vec2* out) {
  Derived d = Derive(arc);
  *out = {d.w * d.dx + d.k * d.dy, d.w * d.dy - d.k * d.dx};
}
void Arc2DEndTangent(const BulgeArc2D* arc, Vec2* out) {
  Derived d = Derive(arc);
  *out = {d.w * d.dx - d.k * d.dy, d.w * d.dy + d.k * d.dx};
}
// Points to the right of the chord for a positive bulge, with length |b|, the form in which the
// 3-D arc stores its bulge.
Vec2* Arc2DBulgeVector(const BulgeArc2D* arc, Vec2* out) {
  Derived d = Derive(arc);
  if (d.L <= gTolDist) {
    *out = {0, 0};
    return out;
  }
  *out = {d.b * d.dy / d.L, -d.b * d.dx / d.L};
  return out;
}

Vec2* Arc2DCentre(const BulgeArc2D* arc, Vec2* out) {
  Derived d = Derive(arc);
  if (!(std::fabs(4 * d.b) > gTolBase)) return nullptr;
  // Steps from the chord's middle to its left by m chord lengths. For b = 0.5 and a chord of 4, m
  // = 0.75 / 2 = 0.375 and the step is 1.5; the radius is 2.5. Beyond a half circle m turns
  // negative and the centre changes side.
  double m = (1 - d.b * d.b) / (4 * d.b);
  *out = {(arc->start.x + arc->end.x) / 2 - m * d.dy, (arc->start.y + arc->end.y) / 2 + m * d.dx};
  return out;
}
double Arc2DRadius(const BulgeArc2D* arc) {
  Derived d = Derive(arc);
  if (!(std::fabs(4 * d.b) > gTolBase)) return -1;
  return d.L * (1 + d.b * d.b) / (4 * std::fabs(d.b));
}
int Arc2DSense(const BulgeArc2D* arc) { return arc->bulge > 0 ? 1 : -1; }
double Arc2DBulge(const BulgeArc2D* arc) { return arc->bulge; }

double Arc2DSweep(const BulgeArc2D* arc, double t0, double t1) {
  double b = arc->bulge;
  if (std::fabs(t0) <= gTolBase && std::fabs(t1 - 1) <= gTolBase) return std::fabs(BulgeSweep(b));
  if (std::fabs(t0) <= gTolBase && std::fabs(t1 - 2) <= gTolBase) return 2 * kPi;
  if (t1 > 1) {
    if (!(std::fabs(4 * b) > gTolBase)) return std::fabs(BulgeSweep(SubArcBulge(b, t0 < 1 ? t0 : 1, 1)));
    if (t0 >= 1) return std::fabs(BulgeSweep(SubArcBulge(1 / b, t0 - 1, t1 - 1)));
    // b and 1 / b have the same sign, so the signed sweeps of the two parts add up before the
    // absolute value is taken.
    return std::fabs(BulgeSweep(SubArcBulge(b, t0, 1)) + BulgeSweep(SubArcBulge(1 / b, 0, t1 - 1)));
  }
  return std::fabs(BulgeSweep(SubArcBulge(b, t0, t1)));
}

// Reads both points before writing, so out may be arc itself. The parameters are not mapped to the
// complement.
BulgeArc2D* Arc2DSubArc(const BulgeArc2D* arc, double t0, double t1, BulgeArc2D* out) {
  Vec2 a, e;
  Arc2DPointAt(arc, t0, &a, nullptr);
  Arc2DPointAt(arc, t1, &e, nullptr);
  *out = {a, SubArcBulge(arc->bulge, t0, t1), e, arc->pointFlag};
  return out;
}

BulgeArc2D* Arc2DComplement(const BulgeArc2D* arc, BulgeArc2D* out) {
  // The rest of the circle sweeps 2 pi less the arc's sweep, and its quarter has the reciprocal
  // tangent: bulge 0.5 becomes 2, with the ends swapped and the sense kept.
  if (!(std::fabs(4 * arc->bulge) > gTolBase)) return nullptr;
  *out = {arc->end, 1 / arc->bulge, arc->start, arc->pointFlag};
  return out;
}

// Finds where one component of the derivative vanishes. e0, e1 and e2 are its numerator's
// Bernstein coefficients, so no division by D is needed. out needs room for two roots.
int Arc2DAxisExtremes(const BulgeArc2D* arc, int axis, double* out) {
  Derived d = Derive(arc);
  if (d.L <= gTolDist) return 0;
  double e0, e1, e2;
  if (axis == 0) {
    e0 = d.dx * d.w + d.dy * d.k;
    e1 = d.dx;
    e2 = d.dx * d.w - d.dy * d.k;
  } else {
    e0 = d.dy * d.w - d.dx * d.k;
    e1 = d.dy;
    e2 = d.dy * d.w + d.dx * d.k;
  }
  double roots[2];
  int mult[2];
  int n = SolveBernsteinQuadratic(e0, e1, e2, roots, mult), m = 0;
  for (int i = 0; i < n; ++i)
    if (roots[i] >= -gTolBase && roots[i] <= 1 + gTolBase) out[m++] = roots[i];
  return m;
}

void Arc2DUpdateBox(const BulgeArc2D* arc, double t0, double t1, BBox2* box) {
  Vec2 p, q, c;
  if (arc->pointFlag && Arc2DCentre(arc, &c)) {
    Box2Init(box, &c);
    return;
  }
  Arc2DPointAtRange(arc, t0, &p, nullptr);
  Arc2DPointAtRange(arc, t1, &q, nullptr);
  Box2Init(box, &p);
  Box2Extend(box, &q);
  // The ends alone miss what bulges beyond them. For the half circle from (1, 0) to (-1, 0) the y
  // coefficients are 2, 0, -2, the root is 0.5 and the point (0, 1) raises the box.
  if (t1 <= 1 + gTolBase) {
    for (int axis = 0; axis < 2; ++axis) {
      double ts[2];
      int n = Arc2DAxisExtremes(arc, axis, ts);
      for (int i = 0; i < n; ++i) {
        if (ts[i] < t0 - gTolBase || ts[i] > t1 + gTolBase) continue;
        Arc2DPointAt(arc, ts[i], &p, nullptr);
        Box2Extend(box, &p);
      }
    }
    return;
  }
  // A range past 1 takes the box of the whole circle, which may be larger than the range needs; a
  // straight arc keeps the box of its two points.
  double r = Arc2DRadius(arc);
  if (r >= 0 && Arc2DCentre(arc, &c)) Box2AboutCentre(box, &c, 2 * r, 2 * r);
}

int Arc2DToBezier(const BulgeArc2D* arc, int fullCircle, double* out) {
  if (arc->pointFlag) return 0;
  double q[9];
  Arc2DControlPoints(arc, q);
  if (fullCircle) {
    BulgeArc2D comp;
    if (!Arc2DComplement(arc, &comp)) return 0;
    double c[9];
    BezierSplitHalf(q, 3, 3, out);
    Arc2DControlPoints(&comp, c);
    // Offset 12 is the fifth point of three doubles: the complement starts where the arc ends, so
    // the halves share it and 5 + 5 points become 9.
    BezierSplitHalf(c, 3, 3, out + 12);
    return 9;
  }
  // From a half circle on, the middle weight is zero or negative; halving the arc makes the
  // weights positive again.
  if (std::fabs(arc->bulge) > 1 - gTolBase) {
    BezierSplitHalf(q, 3, 3, out);
    return 5;
  }
  for (int i = 0; i < 9; ++i) out[i] = q[i];
  return 3;
}

void Arc2DTranslate(const BulgeArc2D* arc, const Vec2* o, BulgeArc2D* out) {
  *out = {{arc->start.x + o->x, arc->start.y + o->y}, arc->bulge, {arc->end.x + o->x, arc->end.y + o->y},
          arc->pointFlag};
}
void Arc2DRotate(const BulgeArc2D* arc, const Vec2* centre, double c, double s, BulgeArc2D* out) {
  // The copy carries bulge and flag, which a rotation leaves alone, and lets out be arc.
  BulgeArc2D r = *arc;
  RotatePoint2DCS(&arc->start, centre, c, s, &r.start);
  RotatePoint2DCS(&arc->end, centre, c, s, &r.end);
  *out = r;
}

double BulgeSweep(double b) { return 4 * std::atan(b); }
// A point at t lies 2 * atan(b * (2t - 1)) from the arc's middle, and this is the tangent of a
// quarter of the difference between two such angles. For b = 1 and 0 to 0.5 it gives 1 / (sqrt(2)
// + 1) = 0.414, a quarter circle.
double SubArcBulge(double b, double t0, double t1) {
  double u0 = 2 * t0 - 1, u1 = 2 * t1 - 1, b2 = b * b;
  return b * (u1 - u0) / (std::sqrt((u0 * u0 * b2 + 1) * (u1 * u1 * b2 + 1)) + u0 * u1 * b2 + 1);
}
// The parameter reached after turning by angle a from the start; a has the sign of b, and b must
// not be 0. For b = 1 and a = pi / 2 the result is 0.5.
double BulgeStepParam(double a, double b) {
  double s = std::sin(a / 2), c = std::cos(a / 2);
  return 0.5 * s * (1 + b * b) / (b * (c + b * s));
}
// f = 0, 0.5 and 1 give t0, the exact middle of the angle and t1; other fractions divide the angle
// only approximately. For b = 1 between 0 and 0.5, f = 0.5 gives 0.293, not 0.25.
double BulgeParamAtFraction(double b, double f, double t0, double t1) {
  double u0 = 2 * t0 - 1, u1 = 2 * t1 - 1;
  double w0 = (1 - f) / std::sqrt(1 + b * b * u0 * u0), w1 = f / std::sqrt(1 + b * b * u1 * u1);
  return (t0 * w0 + t1 * w1) / (w0 + w1);
}

void Homog2DRelative(const double* pts, int n, const Vec2* p, double* out) {
  for (int i = 0; i < n; ++i) {
    double w = pts[3 * i + 2];
    // Coordinates carry their weight, so the shift has to be multiplied by it; a point of weight 0
    // is a direction and does not move.
    out[3 * i] = pts[3 * i] - w * p->x;
    out[3 * i + 1] = pts[3 * i + 1] - w * p->y;
    out[3 * i + 2] = w;
  }
}
void Homog2DRotate(const double* pts, int n, const Vec2* c, double cs, double sn, double* out) {
  for (int i = 0; i < n; ++i) {
    double w = pts[3 * i + 2];
    double x = pts[3 * i] - w * c->x, y = pts[3 * i + 1] - w * c->y;
    out[3 * i] = cs * x - sn * y + w * c->x;
    out[3 * i + 1] = sn * x + cs * y + w * c->y;
    out[3 * i + 2] = w;
  }
}

int PointCurve2DEval(const PointCurve2D* pc, double t, int order, Vec2* out) {
  if (order < 0) return 1;
  out[0] = pc->point;
  for (int i = 2; i <= order; ++i) out[i] = {0, 0};
  if (order < 1) return 1;
  // Tangents are known at the two ends only. Elsewhere the result is 0 and out[1] stays unwritten,
  // though the position is already set.
  if (std::fabs(t) <= gTolBase) out[1] = pc->startTangent;
  else if (std::fabs(t - 1) <= gTolBase) out[1] = pc->endTangent;
  else return 0;
  return 1;
}
