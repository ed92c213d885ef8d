// Plane pieces of 2-D curves: lines, arcs and profile segments as they are, B-splines by samples;
// the ray crossings and distances used by the face-region tests.
#include "model/plane_curves.h"

#include <cmath>

#include "kernel/profile.h"

namespace {

constexpr int kSplineSamples = 96;

PlanePiece LinePiece(const Vec2& a, const Vec2& b) { return {0, a, b, {0, 0}, 0, 0, 0}; }

int ArcPiece(const BulgeArc2D* arc, double t0, double t1, PlanePiece* out) {
  Vec2 c;
  if (arc->pointFlag || !Arc2DCentre(arc, &c)) return 0;
  Vec2 a, b;
  Arc2DPointAtRange(arc, t0, &a, nullptr);
  Arc2DPointAtRange(arc, t1, &b, nullptr);
  const double sweep = Arc2DSweep(arc, t0, t1) * Arc2DSense(arc);
  *out = {1, a, b, c, Arc2DRadius(arc), AngleOf(a.y - c.y, a.x - c.x), sweep};
  return 1;
}

bool AngleWithin(double start, double sweep, double angle) {
  double d = angle - start;
  if (sweep < 0) d = -d;
  d = std::fmod(d, 2 * kPi);
  if (d < 0) d += 2 * kPi;
  return d <= std::fabs(sweep) + 1e-12 || d >= 2 * kPi - 1e-12;
}

}  // namespace

int ForEachPlanePiece(const Curve2D* c, const std::function<void(const PlanePiece&)>& fn) {
  if (!c || !c->record) return 0;
  switch (c->type) {
    case kCurve2DLine: {
      Vec2 a, b;
      Curve2DStartPoint(c, &a);
      Curve2DEndPoint(c, &b);
      fn(LinePiece(a, b));
      return 1;
    }
    case kCurve2DArc: {
      PlanePiece p;
      if (ArcPiece(static_cast<const BulgeArc2D*>(c->record), c->start.t, c->end.t, &p)) {
        fn(p);
      } else {
        Vec2 a, b;
        Curve2DStartPoint(c, &a);
        Curve2DEndPoint(c, &b);
        fn(LinePiece(a, b));
      }
      return 1;
    }
    case kCurve2DProfile: {
      auto* prof = static_cast<const BulgeProfile*>(c->record);
      const int first = static_cast<int>(std::floor(c->start.t + gTolBase));
      const int last = static_cast<int>(std::ceil(c->end.t - gTolBase));
      for (int k = first; k < last; ++k) {
        const BulgeVertex* v = ProfileSegmentRecord(prof, k);
        if (!v) break;
        BulgeArc2D seg;
        ProfileSegmentArc(v, &seg);
        const double t0 = k == first ? c->start.t - k : 0, t1 = k + 1 == last ? c->end.t - k : 1;
        PlanePiece p;
        if (std::fabs(seg.bulge) > gTolBase && ArcPiece(&seg, t0, t1, &p)) {
          fn(p);
        } else {
          Vec2 a, b;
          Arc2DPointAtRange(&seg, t0, &a, nullptr);
          Arc2DPointAtRange(&seg, t1, &b, nullptr);
          fn(LinePiece(a, b));
        }
      }
      return 1;
    }
    default: {
      Vec2 prev;
      CurvePosition pos = c->start;
      if (!Curve2DEval(c, &pos, 0, &prev)) return 0;
      for (int i = 1; i <= kSplineSamples; ++i) {
        pos = c->start;
        pos.t = c->start.t + (c->end.t - c->start.t) * i / kSplineSamples;
        Vec2 q;
        Curve2DEval(c, &pos, 0, &q);
        fn(LinePiece(prev, q));
        prev = q;
      }
      return 1;
    }
  }
}

int RayCrossings(const PlanePiece& p, const Vec2* q) {
  // A point within the base tolerance of the ray's line counts as on it (and so above): a boundary
  // edge lying along the ray, whose ends came through other conversions than the point, must
  // count nothing rather than straddle the line by a rounding error.
  auto above = [q](double y) { return y >= q->y - gTolBase; };
  auto segment = [&](const Vec2& a, const Vec2& b) {
    if (above(a.y) == above(b.y)) return 0;
    const double x = a.x + (q->y - a.y) * (b.x - a.x) / (b.y - a.y);
    return x > q->x ? 1 : 0;
  };
  if (!p.arc) return segment(p.a, p.b);
  // Split the arc where it turns in y (at its top and bottom), so that each part crosses the ray's
  // line at most once, on the side of the centre it lies.
  double cuts[8];
  int n = 0;
  cuts[n++] = p.start;
  const double end = p.start + p.sweep;
  const double lo = std::min(p.start, end), hi = std::max(p.start, end);
  for (double k = std::ceil((lo - kPi / 2) / kPi); kPi / 2 + k * kPi < hi && n < 7; k += 1) {
    const double a = kPi / 2 + k * kPi;
    if (a > lo) cuts[n++] = a;
  }
  cuts[n++] = end;
  if (p.sweep < 0)
    for (int i = 1, j = n - 2; i < j; ++i, --j) std::swap(cuts[i], cuts[j]);
  int count = 0;
  for (int i = 0; i + 1 < n; ++i) {
    const double a0 = cuts[i], a1 = cuts[i + 1];
    const Vec2 s = i == 0 ? p.a : Vec2{p.centre.x + p.radius * std::cos(a0), p.centre.y + p.radius * std::sin(a0)};
    const Vec2 e = i + 2 == n ? p.b : Vec2{p.centre.x + p.radius * std::cos(a1), p.centre.y + p.radius * std::sin(a1)};
    if (above(s.y) == above(e.y)) continue;
    const double h = q->y - p.centre.y;
    const double w = std::sqrt(std::max(0.0, p.radius * p.radius - h * h));
    const double x = std::cos((a0 + a1) / 2) >= 0 ? p.centre.x + w : p.centre.x - w;
    if (x > q->x) ++count;
  }
  return count;
}

double PieceDistance(const PlanePiece& p, const Vec2* q) {
  if (!p.arc) {
    Vec2 d, w;
    Vec2Sub(&p.b, &p.a, &d);
    Vec2Sub(q, &p.a, &w);
    const double len2 = Vec2Dot(&d, &d);
    double t = len2 > 0 ? Vec2Dot(&w, &d) / len2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    Vec2 f;
    Vec2AddScaled(&p.a, &d, t, &f);
    return Vec2Distance(&f, q);
  }
  const double angle = AngleOf(q->y - p.centre.y, q->x - p.centre.x);
  if (AngleWithin(p.start, p.sweep, angle)) return std::fabs(Vec2Distance(q, &p.centre) - p.radius);
  return std::min(Vec2Distance(q, &p.a), Vec2Distance(q, &p.b));
}

int RayCrossingsToward(const PlanePiece& p, const Vec2* q, int direction) {
  // Turn everything clockwise by a quarter per step, so that the ray runs towards +x.
  auto turn = [direction](Vec2 v) {
    for (int i = 0; i < direction; ++i) v = {v.y, -v.x};
    return v;
  };
  PlanePiece t = p;
  t.a = turn(p.a);
  t.b = turn(p.b);
  t.centre = turn(p.centre);
  t.start = p.start - direction * kPi / 2;
  const Vec2 r = turn(*q);
  return RayCrossings(t, &r);
}

double SignedArea2D(const Curve2D* c) {
  double area = 0;
  Vec2 first = {0, 0}, last = {0, 0};
  bool any = false;
  ForEachPlanePiece(c, [&](const PlanePiece& p) {
    if (!any) first = p.a;
    any = true;
    last = p.b;
    area += (p.a.x * p.b.y - p.b.x * p.a.y) / 2;
    if (p.arc) {
      const double phi = std::fabs(p.sweep);
      const double s = p.radius * p.radius / 2 * (phi - std::sin(phi));
      area += p.sweep > 0 ? s : -s;
    }
  });
  if (any) area += (last.x * first.y - first.x * last.y) / 2;
  return area;
}
