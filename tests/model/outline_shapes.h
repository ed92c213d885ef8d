// The tool shapes with their analytic areas: one table for the outline tests and the punch tests.
#pragma once
#include <cmath>
#include <vector>

#include "kernel/curve2d.h"
#include "kernel/curve3d.h"
#include "model_fixture.h"

// One row of input for MakeTool and the area its outline should have. Sizes are in
// ten-thousandths, so {10000} with area pi / 4 is a circle of diameter 1.
struct ShapeCase {
  const char* name;
  std::uint32_t code, kind;
  std::vector<std::int32_t> sizes;
  double area;  // analytic; < 0: not checked
};

inline const std::vector<ShapeCase>& ToolShapeCases() {
  static const std::vector<ShapeCase> cases = {
      {"round", 20300, 0, {10000}, kPi / 4},
      {"square", 20301, 1, {6000, 6000}, 0.36},
      {"oval", 20302, 2, {5000, 10000}, kPi / 16 + 0.25},
      {"hexagon", 20306, 3, {6, 10000}, 3 * 0.25 * std::sin(kPi / 3)},
      {"single flat", 20304, 4, {10000, 2000}, kPi / 4 - (0.25 * std::acos(0.6) - 0.3 * 0.4)},
      {"double D", 20305, 4, {10000, 8000}, kPi / 4 - 2 * (0.25 * std::acos(0.8) - 0.4 * 0.3)},
      {"keyed round", 20309, 4, {10000, 2000, 1000},
       kPi / 4 - 0.25 * (std::asin(0.2) - 0.2 * std::sqrt(0.96)) - (std::sqrt(0.24) - 0.4) * 0.2},
      {"radius punch", 20308, 4, {2500, 5000}, 0.25 - kPi * 0.0625 / 4},
      {"radius punch kind 6", 20308, 6, {2500, 5000}, 0.25 - kPi * 0.0625 / 4},
      {"rounded rectangle", 20311, 4, {10000, 5000, 1000}, 0.5 - (4 - kPi) * 0.01},
      {"right triangle", 20312, 4, {10000, 5000}, 0.25},
      {"apex triangle", 20313, 4, {10000, 60}, std::tan(kPi / 6)},
      {"arc slot", 20310, 4, {5000, 10000, 90}, kPi / 4 * 0.75 + kPi * 0.25 / 4},
      {"connector", 20307, 4, {10000, 5000, 500, 10}, -1},
  };
  return cases;
}

// Signed area of a closed 2-D curve by fine stepping (counterclockwise positive).
inline double SteppedArea(const Curve2D* c) {
  CurvePosition state;
  Curve2DStepBegin(c, nullptr, &state, 1);
  std::vector<Vec2> pts;
  Vec2 buf[100];
  // The bound stops a curve whose stepping never reports its end.
  for (int guard = 0; guard < 100000; ++guard) {
    int count = 0;
    const int done = Curve2DStep(c, nullptr, &state, 1e-7, 1, buf, nullptr, 100, &count);
    pts.insert(pts.end(), buf, buf + count);
    if (done) break;
  }
  double a = 0;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) a += pts[i].x * pts[i + 1].y - pts[i + 1].x * pts[i].y;
  // The loop above stops at the last point, so the side from there back to the first is added
  // here. With no points the area is 0.
  if (!pts.empty()) a += pts.back().x * pts.front().y - pts.front().x * pts.back().y;
  return a / 2;
}

// Projects onto the x-y plane and drops z, so the result is the true area only for curves parallel
// to that plane. The flat copy belongs to this function.
inline double SteppedArea(const Curve3D* c) {
  const Vec3 o = {0, 0, 0}, u = {1, 0, 0}, v = {0, 1, 0};
  Curve2D* flat = CurveTo2D(c, &o, &u, &v);
  const double a = SteppedArea(flat);
  Curve2DFree(flat);
  return a;
}
