// The 3-D bulge arc: derived geometry, constructors, closed-form and rational evaluation, boxes
// with axis extremes, reversal and complement, sub-arcs, maps and conversion to rational Bezier.
#include <cmath>
#include <cstdlib>

#include "kernel/alloc.h"
#include "kernel/arc3d.h"
#include "kernel/nurbs3d.h"

namespace {
// Represents a circular arc in space by its ends and a bulge vector, which stands at right angles
// to the chord, points to the side the arc bulges to and has length tan(sweep / 4). Constructors
// reduce tangents, centres or a third point to that vector, and evaluation, boxes and conversions
// go through Derive back to chord and weight. Parameters past 1 are read from the complement
// through MapParam. Sub-arcs, halves and transformed arcs are refitted through three points by
// Arc3DBulgeThrough. A point flag makes the arc stand for its centre, and each function that
// honours it tests it separately.
struct Derived {
  Vec3 c;     // chord
  double L;   // chord length
  double b;   // bulge
  double w;   // weight, cos(sweep / 2)
};
Derived Derive(const BulgeArc3D* a) {
  Derived d;
  VecSub(&a->end, &a->start, &d.c);
  d.L = VecLength(&d.c);
  d.b = VecLength(&a->bulge);
  d.w = (1 - d.b * d.b) / (1 + d.b * d.b);
  return d;
}
// The record and local parameter that a parameter in [0, 2] reads: the stored arc or the complement.
const BulgeArc3D* MapParam(const BulgeArc3D* arc, double t, BulgeArc3D* comp, double* local) {
  if (t <= 0) {
    *local = 0;
    return arc;
  }
  if (t <= 1) {
    *local = t;
    return arc;
  }
  if (!Arc3DComplement(arc, comp)) {  // a straight arc has no complement: stay on its ends
    *local = t >= 2 ? 0 : 1;
    return arc;
  }
  *local = t >= 2 ? 1 : t - 1;
  return comp;
}
}  // namespace

// Stores the bulge as given, without testing that it is perpendicular to the chord, and clears the
// point flag.
BulgeArc3D* Arc3DSet(const Vec3* start, const Vec3* end, const Vec3* bulge, BulgeArc3D* out) {
  *out = {*start, *bulge, *end, 0};
  return out;
}

BulgeArc3D* Arc3DFromTangent(const Vec3* start, const Vec3* T, const Vec3* end, BulgeArc3D* out) {
  Vec3 c, B;
  VecSub(end, start, &c);
  double L = VecLength(&c), tc = VecDot(T, &c);
  // The tangent meets the chord at half the sweep, and k is |T| * L * (1 + cosine) of that angle.
  double k = VecLength(T) * L + tc;
  if (!(std::fabs(k) > gTolBase * VecLength(T) * L)) return nullptr;  // tangent against the chord
  VecScale(T, L / k, &B);
  // Removes the part of T along the chord. What remains has length sine / (1 + cosine), the
  // tangent of a quarter sweep; a T at right angles to the chord gives a unit bulge, a half
  // circle.
  VecAddScaled(&B, &c, -tc / (L * k), &B);
  return Arc3DSet(start, end, &B, out);
}

BulgeArc3D* Arc3DFromCentre(const Vec3* start, const Vec3* end, const Vec3* centre, BulgeArc3D* out) {
  Vec3 h, c;
  double t = PerpendicularToLine(start, end, centre, &h);
  // The centre must be equally far from both ends, so its foot has to fall on the chord's middle.
  if (std::fabs(t - 0.5) > gTolDist) return nullptr;
  VecSub(end, start, &c);
  double L = VecLength(&c), hl = VecLength(&h);
  if (hl <= gTolDist) return nullptr;  // centre on the chord: a half circle of unknown side
  Vec3 B;
  // The minus sign turns the bulge away from the centre, so the result is the shorter arc. With a
  // chord of 8 and the centre 3 away, the factor is 8 / (3 * 10 + 18) = 1/6 and the bulge length
  // 0.5.
  VecScale(&h, -L / (hl * std::sqrt(4 * hl * hl + L * L) + 2 * hl * hl), &B);
  return Arc3DSet(start, end, &B, out);
}

// Stores the circle as a half: the ends are a diameter along one plane axis and the bulge is the
// other axis.
BulgeArc3D* Arc3DCircle(const Vec3* centre, double r, Vec3* normal, BulgeArc3D* out) {
  Vec3 u, w, s, e;
  if (!PlaneAxes(normal, &u, &w)) return nullptr;
  VecAddScaled(centre, &u, r, &s);
  VecAddScaled(centre, &u, -r, &e);
  return Arc3DSet(&s, &e, &w, out);
}

void Arc3DBulgeThrough(const Vec3* P0, const Vec3* X, const Vec3* P1, Vec3* B) {
  Vec3 h, c;
  double t = PerpendicularToLine(P0, P1, X, &h);
  // A point on the chord line, or ends that give no usable foot, make the arc straight.
  if (VecIsZero(&h) || !std::isfinite(t)) {
    *B = {0, 0, 0};
    return;
  }
  VecSub(P1, P0, &c);
  double L2 = VecDot(&c, &c), h2 = VecDot(&h, &h);
  // q is negative while the arc is less than a half circle, zero at a half and positive beyond.
  // For a chord of 2 and X at height 0.5 over its middle, q = -0.75, root = 1.25 and f = 2 / 2 =
  // 1, so the bulge is 0.5. X may lie anywhere on the arc.
  double q = h2 - t * (1 - t) * L2;
  double root = std::sqrt(q * q + L2 * h2);
  // Two equal forms of L / (root - q); the second avoids cancellation when q > 0 (arcs past a half).
  double f = q <= 0 ? std::sqrt(L2) / (root - q) : (root + q) / (std::sqrt(L2) * h2);
  VecScale(&h, f, B);
}

BulgeArc3D* Arc3DThroughPoint(const Vec3* start, const Vec3* X, const Vec3* end, BulgeArc3D* out) {
  Vec3 B;
  Arc3DBulgeThrough(start, X, end, &B);
  return Arc3DSet(start, end, &B, out);
}

// Comes from AllocMemory and not from a pool, so it has to be released with FreeMemory. NULL when
// the allocation fails.
BulgeArc3D* Arc3DCopy(const BulgeArc3D* arc) {
  BulgeArc3D* a = static_cast<BulgeArc3D*>(AllocMemory(sizeof(BulgeArc3D)));
  if (a) *a = *arc;
  return a;
}

void Arc3DControlPoints(const BulgeArc3D* arc, double* out) {
  Derived d = Derive(arc);
  Vec3 s, q;
  VecAdd(&arc->start, &arc->end, &s);
  VecScale(&s, d.w, &q);
  // (1 + w) times the bulge length is the sine of half the sweep, so this moves the weighted
  // middle point sideways without dividing by w, which is 0 for a half circle.
  VecAddScaled(&q, &arc->bulge, (1 + d.w) * d.L, &q);
  const double v[12] = {arc->start.x, arc->start.y, arc->start.z, 1, q.x / 2, q.y / 2, q.z / 2, d.w,
                        arc->end.x,   arc->end.y,   arc->end.z,   1};
  for (int i = 0; i < 12; ++i) out[i] = v[i];
}

void Arc3DWeights(const BulgeArc3D* arc, double* w, double* onePlusW) {
  Derived d = Derive(arc);
  if (w) *w = d.w;
  if (onePlusW) *onePlusW = 1 + d.w;
}

// Evaluates the stored arc alone: neither the point flag nor the complement is considered, and
// either output may be NULL.
void Arc3DPointTangent(const BulgeArc3D* arc, double t, Vec3* point, Vec3* derivative) {
  Derived d = Derive(arc);
  double s = 1 - t, D = s * s + 2 * t * s * d.w + t * t;
  Vec3 LB;
  VecScale(&arc->bulge, (1 + d.w) * d.L, &LB);
  if (point) {
    Vec3 m, p;
    VecAdd(&arc->start, &arc->end, &m);
    VecScale(&m, d.w, &m);
    VecAdd(&m, &LB, &m);
    VecScale(&arc->start, s * s, &p);
    VecAddScaled(&p, &m, t * s, &p);
    VecAddScaled(&p, &arc->end, t * t, &p);
    VecScale(&p, 1 / D, point);
  }
  if (derivative) {
    Vec3 a, b, r;
    VecScale(&d.c, d.w, &a);
    VecSub(&a, &LB, &a);  // w*c - (1 + w)*L*B
    VecScale(&d.c, d.w, &b);
    VecAdd(&b, &LB, &b);  // w*c + (1 + w)*L*B
    VecScale(&a, t * t, &r);
    // The s * s term rules at t = 0, so the arc leaves its start toward the bulge; the t * t term
    // brings it back to the chord at the end.
    VecAddScaled(&r, &b, s * s, &r);
    VecAddScaled(&r, &d.c, 2 * t * s, &r);
    VecScale(&r, 1 / (D * D), derivative);
  }
}

void Arc3DDerivatives(const BulgeArc3D* arc, double t, int order, Vec3* out) {
  double Q[12], pf[12];
  Arc3DControlPoints(arc, Q);
  QuadraticPowerForm(Q, 4, pf);
  double h[4 * 8];
  double* hd = h;
  double* heap = nullptr;
  // The stack scratch covers orders 0 to 7. If the larger heap block can't be had, out is left
  // untouched.
  if (order + 1 > 8) hd = heap = static_cast<double*>(std::malloc(sizeof(double) * 4 * (order + 1)));
  if (!hd) return;
  QuadraticDerivatives(pf, t, order, hd);
  RationalDerivatives(hd, order, out);
  std::free(heap);
}

int Arc3DEvalOrder(const BulgeArc3D* arc, double t, int order, Vec3* out) {
  if (order < 0) return 1;
  if (order == 0) Arc3DPointTangent(arc, t, &out[0], nullptr);
  else if (order == 1) Arc3DPointTangent(arc, t, &out[0], &out[1]);
  else Arc3DDerivatives(arc, t, order, out);
  return 1;
}

void Arc3DEval(const BulgeArc3D* arc, double t, int order, Vec3* out) {
  if (order < 0) return;
  // The flag is tested before mapping, as a point has the same position for every t; without a
  // derivable centre the chord's middle replaces it.
  if (arc->pointFlag) {
    if (!Arc3DCentre(arc, &out[0])) VecMidpoint(&arc->start, &arc->end, &out[0]);
    for (int k = 1; k <= order; ++k) out[k] = {0, 0, 0};
    return;
  }
  BulgeArc3D comp;
  double local = 0;
  const BulgeArc3D* use = MapParam(arc, t, &comp, &local);
  Arc3DEvalOrder(use, local, order, out);
}

void Arc3DPointAt(const BulgeArc3D* arc, double t, Vec3* point, Vec3* derivative) {
  BulgeArc3D comp;
  double local = 0;
  const BulgeArc3D* use = MapParam(arc, t, &comp, &local);
  Arc3DPointTangent(use, local, point, derivative);
  if (arc->pointFlag) {
    // When no centre can be derived Arc3DCentre writes nothing, and the point evaluated above
    // remains.
    if (point) Arc3DCentre(arc, point);
    if (derivative) *derivative = {0, 0, 0};
  }
}

// The middle lies half a chord times the bulge off the chord: the sagitta is b * L / 2.
Vec3* Arc3DMidpoint(const BulgeArc3D* arc, Vec3* out) {
  Derived d = Derive(arc);
  Vec3 m;
  VecMidpoint(&arc->start, &arc->end, &m);
  return VecAddScaled(&m, &arc->bulge, d.L / 2, out);
}

double Arc3DCentreRadius(const BulgeArc3D* arc, Vec3* centre) {
  Derived d = Derive(arc);
  double b2 = d.b * d.b, L2 = d.L * d.L;
  // Written so that a chord of zero length also counts as straight. The test is on the squared
  // bulge, while Arc3DComplement tests four times the bulge, so a very flat arc can have a
  // complement but no centre.
  if (!(b2 * L2 > gTolBase * L2)) return -1;
  if (centre) {
    Vec3 m;
    VecMidpoint(&arc->start, &arc->end, &m);
    // For L = 8 and b = 0.5 the centre lies 8 * 3 / 4 * 0.5 = 3 from the chord, on the side away
    // from the bulge, and the radius is 8 * 1.25 / 2 = 5. Past a half circle the factor changes
    // sign and the centre moves to the bulge side.
    VecAddScaled(&m, &arc->bulge, -d.L * (1 / b2 - 1) / 4, centre);
  }
  return d.L * (1 + b2) / (4 * d.b);
}
double Arc3DRadius(const BulgeArc3D* arc) { return Arc3DCentreRadius(arc, nullptr); }
Vec3* Arc3DCentre(const BulgeArc3D* arc, Vec3* out) { return Arc3DCentreRadius(arc, out) < 0 ? nullptr : out; }
int Arc3DIsStraight(const BulgeArc3D* arc) { return Arc3DCentreRadius(arc, nullptr) < 0; }
Vec3* Arc3DNormal(const BulgeArc3D* arc, Vec3* out) {
  Vec3 c, n;
  VecSub(&arc->end, &arc->start, &c);
  // This order of the factors makes the arc turn counterclockwise about the normal from start to
  // end. A straight arc gives a zero product and NULL.
  VecCross(&arc->bulge, &c, &n);
  return VecNormalize(&n, out) ? out : nullptr;
}
double Arc3DBulge(const BulgeArc3D* arc) { return VecLength(&arc->bulge); }
double Arc3DSagitta(const BulgeArc3D* arc) { return Derive(arc).b * Derive(arc).L / 2; }

int Arc3DAxisExtremes(const BulgeArc3D* arc, int axis, double* out) {
  Derived d = Derive(arc);
  // A chord shorter than the distance tolerance has no extremes to find. (The squared length must
  // not be compared with a distance: short arcs would lose the extremes their boxes need.)
  if (d.L <= gTolDist) return 0;
  double ck = axis == 0 ? d.c.x : axis == 1 ? d.c.y : d.c.z;
  double Bk = axis == 0 ? arc->bulge.x : axis == 1 ? arc->bulge.y : arc->bulge.z;
  double lb = (1 + d.w) * d.L * Bk;
  double roots[2];
  int mult[2];
  // The three values are the Bernstein coefficients of the derivative's numerator along this axis,
  // so its roots are where the arc turns back on that axis.
  int n = SolveBernsteinQuadratic(d.w * ck + lb, ck, d.w * ck - lb, roots, mult);
  int m = 0;
  for (int i = 0; i < n; ++i)
    if (roots[i] >= -gTolBase && roots[i] <= 1 + gTolBase) out[m++] = roots[i];
  return m;
}

void Arc3DUpdateBox(const BulgeArc3D* arc, int pastOne, double t0, double t1, BBox3* box) {
  Vec3 p, q;
  if (arc->pointFlag) {  // the box of the point it stands for
    Vec3 c;
    if (Arc3DCentre(arc, &c)) {
      BoxInit(box, &c);
      return;
    }
  }
  // The caller says through pastOne that the range leaves the stored arc; the whole circle is then
  // bounded, whatever t0 and t1 are.
  if (pastOne) {
    Vec3 centre, n;
    double r = Arc3DCentreRadius(arc, &centre);
    if (r >= 0 && Arc3DNormal(arc, &n)) {
      BoxOfCircle(box, &centre, r, &n);
      return;
    }
  }
  Arc3DPointAt(arc, t0, &p, nullptr);
  Arc3DPointAt(arc, t1, &q, nullptr);
  BoxInit(box, &p);
  BoxExtend(box, &q);
  if (pastOne) return;  // no circle to bound: the end points are all there is
  // The two ends miss any bulge beyond them, so the extremes of each axis that fall in the range
  // are added.
  for (int axis = 0; axis < 3; ++axis) {
    double ts[2];
    int n = Arc3DAxisExtremes(arc, axis, ts);
    for (int i = 0; i < n; ++i) {
      if (ts[i] < t0 - gTolBase || ts[i] > t1 + gTolBase) continue;
      Arc3DPointTangent(arc, ts[i], &p, nullptr);
      BoxExtend(box, &p);
    }
  }
}

void Arc3DReverse(const BulgeArc3D* arc, BulgeArc3D* out) {
  // The bulge vector is kept, since it names a side in space and not a turning sense; only the
  // ends change places. The local copy lets out be arc.
  BulgeArc3D r = {arc->end, arc->bulge, arc->start, arc->pointFlag};
  *out = r;
}

BulgeArc3D* Arc3DComplement(const BulgeArc3D* arc, BulgeArc3D* out) {
  double b = VecLength(&arc->bulge);
  if (!(4 * b > gTolBase)) return nullptr;  // a straight segment has no rest of a circle
  BulgeArc3D r = {arc->end, {0, 0, 0}, arc->start, arc->pointFlag};
  // Flips the side and inverts the length, because the rest of the circle has the reciprocal
  // tangent: a bulge of length 0.5 becomes 2 on the other side of the chord.
  VecScale(&arc->bulge, -1 / (b * b), &r.bulge);
  *out = r;
  return out;
}

// The same remaining part of the circle as Arc3DComplement gives, but run from the arc's start to
// its end.
BulgeArc3D* Arc3DReverseBeyondOne(const BulgeArc3D* arc, BulgeArc3D* out) {
  double b = VecLength(&arc->bulge);
  if (!(4 * b > gTolBase)) return nullptr;
  BulgeArc3D r = {arc->start, {0, 0, 0}, arc->end, arc->pointFlag};
  VecScale(&arc->bulge, -1 / (b * b), &r.bulge);
  *out = r;
  return out;
}

BulgeArc3D* Arc3DSubArc(const BulgeArc3D* arc, double ta, double tb, BulgeArc3D* out) {
  BulgeArc3D geom = *arc;
  // With the flag set, all three evaluations would return the centre and the refit would collapse;
  // the flag is put back at the end.
  geom.pointFlag = 0;
  Vec3 a, m, b;
  Arc3DPointAt(&geom, ta, &a, nullptr);
  // The mean parameter need not halve the angle; the refit only needs a point of the arc between
  // the ends. The parameters may go up to 2.
  Arc3DPointAt(&geom, (ta + tb) / 2, &m, nullptr);
  Arc3DPointAt(&geom, tb, &b, nullptr);
  // Read before the refit, which clears the flag in out and may overwrite arc when both are the
  // same record.
  int flag = arc->pointFlag;
  Arc3DThroughPoint(&a, &m, &b, out);
  out->pointFlag = flag;
  return out;
}

void Arc3DSplitHalves(const BulgeArc3D* arc, BulgeArc3D* first, BulgeArc3D* second) {
  Vec3 x1, x2, x3;
  Arc3DPointTangent(arc, 0.25, &x1, nullptr);
  Arc3DPointTangent(arc, 0.5, &x2, nullptr);
  Arc3DPointTangent(arc, 0.75, &x3, nullptr);
  // Copied because first may be arc itself, and writing it would lose the end that the second half
  // needs. Both halves come out with the point flag cleared.
  Vec3 s = arc->start, e = arc->end;
  Arc3DThroughPoint(&s, &x1, &x2, first);
  Arc3DThroughPoint(&x2, &x3, &e, second);
}

// The bulge stays as it is, being a direction with a length relative to the chord and not a
// position.
void Arc3DTranslate(BulgeArc3D* arc, const Vec3* offset) {
  VecAdd(&arc->start, offset, &arc->start);
  VecAdd(&arc->end, offset, &arc->end);
}
void Arc3DRotate(BulgeArc3D* arc, const Vec3* point, const Vec3* dir, double c, double s) {
  RotatePointAboutAxisCS(&arc->start, point, dir, c, s, &arc->start);
  RotatePointAboutAxisCS(&arc->end, point, dir, c, s, &arc->end);
  // Turned as a vector, so the axis point plays no part.
  RotateVectorAboutAxisCS(&arc->bulge, dir, c, s, &arc->bulge);
}

// An arc stays circular here when its plane is parallel to the target, that is when chord and
// bulge are both perpendicular to n. A straight arc passes for any n.
int Arc3DProjectable(const BulgeArc3D* arc, const Vec3* n) {
  if (VecIsZero(&arc->bulge)) return 1;
  Vec3 c;
  VecSub(&arc->end, &arc->start, &c);
  if (std::fabs(VecDot(n, &c)) > gTolDist) return 0;
  return std::fabs(VecDot(n, &arc->bulge)) <= gTolBase;
}

int Arc3DProject(BulgeArc3D* arc, const Vec3* n, double d, const Vec3* direction) {
  if (!Arc3DProjectable(arc, n)) return 0;
  double b = VecLength(&arc->bulge);
  Vec3 p;
  if (!IntersectLinePlane(&arc->start, n, d, direction, &p)) return 0;
  // The arc is changed in place step by step, so a 0 returned from here on leaves it partly moved.
  arc->start = p;
  if (!IntersectLinePlane(&arc->end, n, d, direction, &p)) return 0;
  arc->end = p;
  if (b > 0) {
    Vec3 B, u;
    if (!IntersectLinePlane0(&arc->bulge, n, direction, &B)) return 0;
    if (!VecNormalize(&B, &u)) return 0;
    // Only the direction comes from the projection; the old length is restored, which keeps the
    // sweep.
    VecScale(&u, b, &arc->bulge);
  }
  return 1;
}

int Arc3DTransform(BulgeArc3D* arc, const Xform* m, int writeEnd) {
  Vec3 p0, p1, x, mid;
  XformPoint(&arc->start, m, &p0);
  XformPoint(&arc->end, m, &p1);
  // The middle must be taken before the start is overwritten, since it is derived from the stored
  // ends. Refitting through the three mapped points gives a circular arc whatever the map does to
  // the bulge.
  XformPoint(Arc3DMidpoint(arc, &mid), m, &x);
  Arc3DBulgeThrough(&p0, &x, &p1, &arc->bulge);
  arc->start = p0;
  // With writeEnd 0 the bulge still belongs to the mapped end, which the caller then has to supply
  // itself.
  if (writeEnd) arc->end = p1;
  return 1;
}

int Arc3DToBezier(const BulgeArc3D* arc, int fullCircle, double* out) {
  double q[12];
  int count;
  Arc3DControlPoints(arc, q);
  if (fullCircle) {
    BezierSplitHalf(q, 3, 4, out);
    BulgeArc3D comp;
    // A straight arc can't be closed to a circle; by now out already holds the first half.
    if (!Arc3DComplement(arc, &comp)) return 0;
    double c[12];
    Arc3DControlPoints(&comp, c);
    BezierSplitHalf(c, 3, 4, out + 16);  // its first point overwrites the fifth, which it equals
    count = 9;
  } else if (VecLength(&arc->bulge) > 1 - gTolBase) {
    BezierSplitHalf(q, 3, 4, out);
    count = 5;
  } else {
    for (int i = 0; i < 12; ++i) out[i] = q[i];
    count = 3;
  }
  // A point-flagged arc becomes the point it stands for, not its stand-in circle.
  Vec3 centre;
  if (arc->pointFlag && Arc3DCentre(arc, &centre)) {
    for (int i = 0; i < count; ++i) {
      // Weights are kept and multiplied in, so each control point still divides out to the centre.
      double w = out[4 * i + 3];
      out[4 * i] = w * centre.x;
      out[4 * i + 1] = w * centre.y;
      out[4 * i + 2] = w * centre.z;
    }
  }
  return count;
}

Nurbs3D* Arc3DToNurbs(const BulgeArc3D* arc, int fullCircle) {
  // Room for the largest case, 9 points of 4 doubles.
  double pts[36];
  int count = Arc3DToBezier(arc, fullCircle, pts);
  // Zero comes only from a full circle asked of a straight arc. The caller owns the curve
  // returned, which has order 3.
  if (count == 0) return nullptr;
  Nurbs3D* n = Nurbs3DNew(count, 3);
  if (!n) return nullptr;
  for (int i = 0; i < 4 * count; ++i) n->ctrl[i] = pts[i];
  ArcKnotVector(count, n->knots);
  return n;
}
