// The stretches of a curve between the points where an outline cuts it: where they start and end,
// their own curves, and their middle points that tell inside from outside.
#include "model/cut_stretch.h"

#include <algorithm>
#include <cmath>

CurvePosition PositionOn(const Curve3D* c, double t) {
  if (c->type == kCurveLine) return {t, 1};
  if (c->type == kCurveArc) return {t, t > 1 ? 1 : 0};
  return {t, static_cast<int>(t)};
}

double Period(const Curve3D* c) { return c->end.t - c->start.t; }

namespace {

// The point (order 0) or the derivative (order 1) at t, past a closed curve's end taken round.
Vec3 EvalOn(const Curve3D* c, double t, int order) {
  if (CurveIsClosed(c) && t > c->end.t) t -= Period(c);
  const CurvePosition p = PositionOn(c, t);
  Vec3 v[2] = {};
  CurveEval(c, &p, order, v);
  return v[order];
}

}  // namespace

Vec3 PointOn(const Curve3D* c, double t) { return EvalOn(c, t, 0); }
Vec3 TangentOn(const Curve3D* c, double t) { return EvalOn(c, t, 1); }

Vec3 StartOf(const Curve3D* c, const Stretch& s) { return s.at0 ? s.p0 : PointOn(c, s.t0); }
Vec3 EndOf(const Curve3D* c, const Stretch& s) { return s.at1 ? s.p1 : PointOn(c, s.t1); }

// The part of the curve from t0 to t1 as a curve of its own; arcs come back as plain arcs.
Curve3D* StretchCurve(const Curve3D* c, const Stretch& s) {
  const Vec3 a = StartOf(c, s), b = EndOf(c, s);
  if (c->type == kCurveLine) return LineCurve(&a, &b);
  if (c->type == kCurveArc) {
    const Vec3 t = TangentOn(c, s.t0);
    return ArcCurveFromTangent(&a, &t, &b);
  }
  const CurvePosition p0 = PositionOn(c, s.t0), p1 = PositionOn(c, s.t1);
  return CurveCopyLimits(c, &p0, &p1);
}

// The cuts of a curve from the crossings on it, as stretches in curve order.
std::vector<Stretch> Stretches(const Curve3D* c, std::vector<CutAt> cuts) {
  std::vector<Stretch> out;
  const bool closed = CurveIsClosed(c);
  const Vec3 s = PointOn(c, c->start.t), e = PointOn(c, c->end.t);
  std::sort(cuts.begin(), cuts.end(), [](const CutAt& a, const CutAt& b) { return a.t < b.t; });
  std::vector<CutAt> kept;
  bool at0 = false, at1 = false;
  Vec3 p0 = s, p1 = e;
  for (CutAt k : cuts) {
    // A cut given at an end (an outline corner moved onto the edge it grazes) only moves that end.
    if (!closed && std::fabs(k.t - c->start.t) <= gTolBase && !VecEqual(&k.p, &s)) {
      at0 = true;
      p0 = k.p;
      continue;
    }
    if (!closed && std::fabs(k.t - c->end.t) <= gTolBase && !VecEqual(&k.p, &e)) {
      at1 = true;
      p1 = k.p;
      continue;
    }
    if (!closed && (VecEqual(&k.p, &s) || VecEqual(&k.p, &e))) continue;
    if (closed && k.t >= c->end.t - gTolBase) k.t = c->start.t;
    bool dup = false;
    for (const CutAt& q : kept) dup |= VecEqual(&k.p, &q.p) != 0;
    if (!dup) kept.push_back(k);
  }
  std::sort(kept.begin(), kept.end(), [](const CutAt& a, const CutAt& b) { return a.t < b.t; });
  if (closed) {
    if (kept.size() < 2) return {{c->start.t, c->end.t, -1, false, false, s, e}};
    for (std::size_t i = 0; i < kept.size(); ++i) {
      const CutAt& a = kept[i];
      const CutAt& b = kept[(i + 1) % kept.size()];
      const double t1 = i + 1 < kept.size() ? b.t : b.t + Period(c);
      out.push_back({a.t, t1, -1, true, true, a.p, b.p});
    }
    return out;
  }
  Stretch run = {c->start.t, 0, -1, at0, false, p0, p0};
  for (const CutAt& k : kept) {
    run.t1 = k.t;
    run.at1 = true;
    run.p1 = k.p;
    out.push_back(run);
    run = {k.t, 0, -1, true, false, k.p, k.p};
  }
  run.t1 = c->end.t;
  run.at1 = at1;
  run.p1 = p1;
  out.push_back(run);
  return out;
}

Vec3 Middle(const Curve3D* c, const Stretch& s) { return PointOn(c, (s.t0 + s.t1) / 2); }
