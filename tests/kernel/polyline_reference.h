// A brute-force reference for intersection tests: both curves densely sampled into polylines and
// every pair of polyline segments crossed, with the crossing angle and the curve parameters.
#pragma once
#include <cmath>
#include <vector>

#include "kernel/curve2d.h"

namespace ix {

struct RefCrossing {
  Vec2 point;
  double ta, tb;
  double sine;  // |sin| of the angle between the two polylines there
};

struct Polyline {
  std::vector<Vec2> p;
  std::vector<double> t;
};

// Samples per unit of parameter (a profile segment, a knot interval of length 1, half an arc).
inline Polyline SampleCurve(const Curve2D* c, int perUnit) {
  Polyline out;
  double t0 = c->start.t, t1 = c->end.t;
  int n = static_cast<int>(std::ceil((t1 - t0) * perUnit));
  if (n < 1) n = 1;
  CurvePosition pos = c->start;
  for (int i = 0; i <= n; ++i) {
    pos.t = i == n ? t1 : t0 + (t1 - t0) * i / n;
    Vec2 p;
    if (!Curve2DPointAt(c, &pos, &p)) continue;
    out.p.push_back(p);
    out.t.push_back(pos.t);
  }
  return out;
}

inline std::vector<RefCrossing> ReferenceCrossings(const Polyline& A, const Polyline& B) {
  const int chunk = 16;
  struct Box {
    double x0, y0, x1, y1;
  };
  auto boxes = [&](const Polyline& P) {
    std::vector<Box> v;
    for (size_t s = 0; s + 1 < P.p.size(); s += chunk) {
      Box b = {P.p[s].x, P.p[s].y, P.p[s].x, P.p[s].y};
      for (size_t i = s; i <= s + chunk && i < P.p.size(); ++i) {
        b.x0 = std::fmin(b.x0, P.p[i].x);
        b.y0 = std::fmin(b.y0, P.p[i].y);
        b.x1 = std::fmax(b.x1, P.p[i].x);
        b.y1 = std::fmax(b.y1, P.p[i].y);
      }
      v.push_back(b);
    }
    return v;
  };
  std::vector<Box> ba = boxes(A), bb = boxes(B);
  std::vector<RefCrossing> out;
  size_t lastA = A.p.size() - 2, lastB = B.p.size() - 2;
  for (size_t ca = 0; ca < ba.size(); ++ca) {
    for (size_t cb = 0; cb < bb.size(); ++cb) {
      const Box &x = ba[ca], &y = bb[cb];
      if (x.x1 < y.x0 || y.x1 < x.x0 || x.y1 < y.y0 || y.y1 < x.y0) continue;
      for (size_t i = ca * chunk; i < (ca + 1) * chunk && i + 1 < A.p.size(); ++i) {
        for (size_t j = cb * chunk; j < (cb + 1) * chunk && j + 1 < B.p.size(); ++j) {
          Vec2 da = {A.p[i + 1].x - A.p[i].x, A.p[i + 1].y - A.p[i].y};
          Vec2 db = {B.p[j + 1].x - B.p[j].x, B.p[j + 1].y - B.p[j].y};
          Vec2 w = {B.p[j].x - A.p[i].x, B.p[j].y - A.p[i].y};
          double det = da.x * db.y - da.y * db.x;
          if (det == 0) continue;
          double s = (w.x * db.y - w.y * db.x) / det, u = (w.x * da.y - w.y * da.x) / det;
          // Half-open pieces, so that a crossing at a sample point is counted once.
          if (s < 0 || u < 0 || s > 1 || u > 1 || (s == 1 && i != lastA) || (u == 1 && j != lastB)) continue;
          RefCrossing r;
          r.point = {A.p[i].x + s * da.x, A.p[i].y + s * da.y};
          r.ta = A.t[i] + s * (A.t[i + 1] - A.t[i]);
          r.tb = B.t[j] + u * (B.t[j + 1] - B.t[j]);
          r.sine = std::fabs(det) / (std::hypot(da.x, da.y) * std::hypot(db.x, db.y));
          out.push_back(r);
        }
      }
    }
  }
  return out;
}

}  // namespace ix
