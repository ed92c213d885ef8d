// The tool shapes: closed counterclockwise outlines about the tool's centre drawn from its sizes.
// Sizes no real tool has (no sides, a flat deeper than the round) give no outline at all.
#include <cmath>

#include "kernel/curve2d.h"
#include "model/tool_outline.h"

namespace {

// Scales a tool's integer sizes to inches, refuses sets that cannot close, and draws the rest
// segment by segment through Profile, which owns the curve until Close or Take hands it over. The
// builders share no state and take everything from the input. Rectangles, rounded rectangles and
// connectors use both parts of the extent, the obround and the triangles its y alone, and the arc
// slot its angle and length; the remaining shapes ignore it.
constexpr double kInch = 0.0001;
constexpr double kRoundStartTurn = 0.0213451;

// A profile drawn segment by segment; any refused segment spoils the whole outline.
class Profile {
 public:
  explicit Profile(Vec2 start) : c_(ProfileCurveStart(&start)) {}
  ~Profile() {
    if (c_) Curve2DFree(c_);
  }
  Profile& Line(Vec2 p) {
    Step(c_ && ProfileCurveStraight(c_, &p));
    return *this;
  }
  Profile& Through(Vec2 x, Vec2 end) {
    Step(c_ && ProfileCurveArcThrough(c_, &x, &end));
    return *this;
  }
  // Only an end point is given, so the bend follows from the segment before: the order of calls
  // shapes the outline.
  Profile& Tangent(Vec2 end) {
    Step(c_ && ProfileCurveTangentArc(c_, &end));
    return *this;
  }
  Profile& About(Vec2 centre, Vec2 end) {
    Step(c_ && ProfileCurveArcAboutCentre(c_, &centre, &end));
    return *this;
  }
  // Adds the last straight back to the start. An outline whose last segment already ends there
  // uses Take instead.
  Curve2D* Close() {
    Step(c_ && ProfileCurveClose(c_));
    return Take();
  }
  // Clearing c_ keeps the destructor from freeing what the caller now owns.
  Curve2D* Take() {
    Curve2D* r = c_;
    c_ = nullptr;
    return r;
  }

 private:
  // After a refusal c_ is null, so the rest of the call chain does nothing and the caller gets
  // null.
  void Step(bool ok) {
    if (!ok && c_) {
      Curve2DFree(c_);
      c_ = nullptr;
    }
  }
  Curve2D* c_;
};

// n counts from 1: sizes[0] = 25000 is Size(in, 1) = 2.5.
double Size(const ToolShapeInput* in, int n) { return in->sizes[n - 1] * kInch; }

Curve2D* Circle(const Vec2& centre, double r) {
  if (!(r > 0)) return nullptr;
  Curve2D* c = CircleCurve2D(&centre, r);
  // Turning a circle about its own centre moves only its start point.
  if (c) Curve2DRotate(c, &centre, kRoundStartTurn);
  return c;
}

Vec2 Turned(const Vec2& p, double angle) {
  Vec2 r;
  Vec2Rotate(&p, angle, &r);
  return r;
}

struct ExtentBox {
  double L, R, B, T;
};
// Covers the tool at zero and at e: a = 0.5 with e.x = -2 gives L = -2.5 and R = 0.5.
ExtentBox BoxOf(double a, double b, const Vec2& e) {
  return {std::fmin(-a, e.x - a), std::fmax(a, e.x + a), std::fmin(-b, e.y - b), std::fmax(b, e.y + b)};
}

}  // namespace

Curve2D* RoundOutline(const ToolShapeInput* in) { return Circle(in->centre, Size(in, 1) / 2); }

Curve2D* RectOutline(const ToolShapeInput* in) {
  const double a = Size(in, 1) / 2, b = Size(in, 2) / 2;
  if (a < 0 || b < 0) return nullptr;
  // A size of 0 is whole once the extent sweeps it (a brake tool given by its radius alone): only
  // an empty swept box is no outline.
  const ExtentBox x = BoxOf(a, b, in->extent);
  if (!(x.R - x.L > 0) || !(x.T - x.B > 0)) return nullptr;
  return Profile({x.L, x.B}).Line({x.R, x.B}).Line({x.R, x.T}).Line({x.L, x.T}).Close();
}

Curve2D* ObroundOutline(const ToolShapeInput* in) {
  const double a = Size(in, 1) / 2, b = Size(in, 2) / 2, h = b - a;
  const double ey = in->extent.y;
  if (!(a > 0) || h < 0) return nullptr;
  // These are the centres of the round ends. Sizes of 1 by 3 give a = 0.5 and h = 1; an extent of
  // 2 then puts them at 3 and -1, and the outline reaches 3.5 and -1.5.
  const double top = std::fmax(h, ey + h), bottom = std::fmin(-h, ey - h);
  if (!(top - bottom > 0)) return Circle(in->centre, a);
  return Profile({-a, top}).Line({-a, bottom}).Tangent({a, bottom}).Line({a, top}).Tangent({-a, top}).Take();
}

Curve2D* PolygonOutline(const ToolShapeInput* in) {
  // A plain count, not a length. The second size is the diameter through the corners, the first of
  // which lies on +x, so four sides make a square standing on its corner.
  const int n = in->sizes[0];
  const double r = Size(in, 2) / 2;
  if (n < 3 || n > 4096 || !(r > 0)) return nullptr;
  Profile p({r, 0});
  for (int k = 1; k < n; ++k) p.Line(Turned({r, 0}, 2 * kPi * k / n));
  return p.Close();
}

Curve2D* RadiusPunchOutline(const ToolShapeInput* in) {
  const double a = Size(in, 1), b = Size(in, 2);
  if (!(a > 0) || !(b > a)) return nullptr;
  // The arc is centred on the corner (a, -a), so it bites into the square of side b instead of
  // rounding it; (k, -k) is its middle, at distance a from that corner.
  const double k = 0.2928932188135 * a;  // 1 - 1/sqrt(2)
  return Profile({a, 0}).Line({a, b - a}).Line({a - b, b - a}).Line({a - b, -a}).Line({0, -a}).Through({k, -k}, {a, 0}).Take();
}

Curve2D* RoundFlatOutline(const ToolShapeInput* in) {
  const double d = Size(in, 1), f = Size(in, 2);
  if (!(d > 0) || !(f > 0) || !(f < d)) return nullptr;
  // Half the flat's length, by the chord rule: d = 2 and f = 0.2 put the flat at x = 0.8 with c =
  // 0.6.
  const double c = std::sqrt((d - f) * f);
  return Profile({d / 2 - f, c}).Through({-d / 2, 0}, {d / 2 - f, -c}).Close();
}

Curve2D* RoundTwoFlatsOutline(const ToolShapeInput* in) {
  const double R = Size(in, 1) / 2, w = Size(in, 2) / 2;
  if (!(w > 0) || !(w < R)) return nullptr;
  // Where the flats at x = -w and w meet the round: R = 1 and w = 0.6 give c = 0.8.
  const double c = std::sqrt(R * R - w * w);
  return Profile({-w, -c}).Through({0, -R}, {w, -c}).Line({w, c}).Through({0, R}, {-w, c}).Close();
}

Curve2D* KeyedRoundOutline(const ToolShapeInput* in) {
  const double R = Size(in, 1) / 2, w = Size(in, 2) / 2, k = Size(in, 3);
  if (!(w > 0) || !(w < R) || !(k > 0) || !(k < 2 * R)) return nullptr;
  const double c = std::sqrt(R * R - w * w);
  // The slot's floor must lie inside its mouth at x = c. With R = 1 and w = 0.6 the mouth is at
  // 0.8, so a depth of 0.1 (floor at 0.9) is refused and 0.5 is cut.
  if (!(R - k < c)) return nullptr;
  return Profile({c, w}).Through({-R, 0}, {c, -w}).Line({R - k, -w}).Line({R - k, w}).Close();
}

Curve2D* RoundedRectOutline(const ToolShapeInput* in) {
  const double a = Size(in, 1) / 2, b = Size(in, 2) / 2, r = Size(in, 3);
  if (!(a > 0) || !(b > 0) || r < 0 || r > a || r > b) return nullptr;
  const ExtentBox x = BoxOf(a, b, in->extent);
  // Corner arcs of radius 0 would have no length, so plain lines are drawn.
  if (r == 0) return Profile({x.L, x.B}).Line({x.R, x.B}).Line({x.R, x.T}).Line({x.L, x.T}).Close();
  return Profile({x.L, x.T - r})
      .Line({x.L, x.B + r})
      .Tangent({x.L + r, x.B})
      .Line({x.R - r, x.B})
      .Tangent({x.R, x.B + r})
      .Line({x.R, x.T - r})
      .Tangent({x.R - r, x.T})
      .Line({x.L + r, x.T})
      .Tangent({x.L, x.T - r})
      .Take();
}

Curve2D* RightTriangleOutline(const ToolShapeInput* in) {
  const double a = Size(in, 1) / 2, half = Size(in, 2) / 2, ey = in->extent.y;
  if (!(a > 0) || !(half > 0)) return nullptr;
  double b = half, k = 0;
  if (ey != 0) {
    // Keeps the long side's slope as the triangle grows downward. With a = half = 1 and ey = -2, k
    // is 2 and b is 3: the far corner moves from (-1, -1) to (-3, -3).
    k = -(ey / b) * a;
    b = b - ey;
  }
  return Profile({a, half}).Line({-(k + a), -b}).Line({a, -b}).Close();
}

Curve2D* ApexTriangleOutline(const ToolShapeInput* in) {
  double h = Size(in, 1);
  const double theta = in->sizes[1] * kPi / 180;
  if (!(h > 0) || !(theta > 0) || !(theta < kPi)) return nullptr;
  double w = std::tan(theta / 2) * h;
  // The radius of the circle through the three corners, which puts that circle's centre at zero:
  // 60 degrees and h = 1.5 give an apex at 1 and a base at -0.5. Taken before h grows, so a
  // downward extent moves only the base.
  const double y0 = w / std::sin(theta);
  if (in->extent.y != 0) {
    h = std::fmax(h, h - in->extent.y);
    w = std::tan(theta / 2) * h;
  }
  return Profile({0, y0}).Line({-w, y0 - h}).Line({w, y0 - h}).Close();
}

Curve2D* ConnectorOutline(const ToolShapeInput* in) {
  const double a = Size(in, 1) / 2, b = Size(in, 2) / 2, r = Size(in, 3);
  const double theta = in->sizes[3] * kPi / 180;
  if (!(a > 0) || !(b > 0) || r < 0 || !(r < b) || !(theta >= 0) || !(theta < kPi / 2)) return nullptr;
  const ExtentBox x = BoxOf(a, b, in->extent);
  // The flank's fall between its two corner arcs, and how far it leans inward over that fall.
  const double drop = 2 * (b - r), lean = drop * std::tan(theta);
  const double s = std::sin(theta), c = std::cos(theta);
  // The left half; the right half mirrors it about the box's middle.
  const Vec2 p1 = {x.L + r, x.T};
  // The end of the top arc, where its radius stands square to the leaning flank; p3 and p4 do the
  // same at the bottom.
  const Vec2 p2 = {x.L + r - r * c, x.T - r - r * s};
  const Vec2 p3 = {p2.x + lean, p2.y - drop};
  const Vec2 p4 = {p3.x + r * c, p3.y + r * s - r};
  const double mid = (x.L + x.R) / 2;
  auto mirror = [mid](const Vec2& p) { return Vec2{2 * mid - p.x, p.y}; };
  // Flanks that cross leave no bottom edge: sizes 4 by 2 with r = 0 at 60 degrees lean in about
  // 3.46 each, past the middle.
  if (!(mirror(p4).x - p4.x > 0)) return nullptr;
  if (r == 0)
    return Profile(mirror(p1)).Line(p1).Line(p3).Line(mirror(p3)).Close();
  return Profile(mirror(p1))
      .Line(p1)
      .Tangent(p2)
      .Line(p3)
      .Tangent(p4)
      .Line(mirror(p4))
      .Tangent(mirror(p3))
      .Line(mirror(p2))
      .Tangent(mirror(p1))
      .Take();
}

Curve2D* ArcSlotOutline(const ToolShapeInput* in) {
  const double w = Size(in, 2), n = Size(in, 1);
  // Half of an angle given in whole degrees, in radians: 90 gives about 0.785.
  const double s = in->sizes[2] * 0.00872664625997165;
  if (!(w > 0) || !(n >= 0) || !(n < w)) return nullptr;
  const Vec2 P = {-w, 0};
  const double g = Vec2Angle(&in->extent, &P);
  double G;
  Vec2 start, end;
  // The branches choose which side of P the long arm G takes, the half-angle s lying on the other,
  // so the slot spans G + s in each case.
  if (!Vec2IsZero(&in->extent) && in->datumInUse == 2) {
    G = std::fmod(2 * kPi - g - s, 2 * kPi) + s;
    start = Turned(P, -s);
    end = Turned(P, G);
  } else if (Vec2Length(&in->extent) <= w) {
    G = g + s;
    start = Turned(P, -G);
    end = Turned(P, s);
  } else {
    G = (2 * kPi - g) + s;
    start = Turned(P, -s);
    end = Turned(P, G);
  }
  Curve2D* out;
  // The round ends must fit in the gap left on the middle circle. With n = 1 and w = 2 their
  // radius is 0.5, so the gap must exceed about 0.667 radians; a smaller one gives a full circle
  // of radius w.
  if ((w - n) * 0.5 < (2 * kPi - G - s) * (n + w) * 0.25) {
    const double q = n / w;
    Profile p(start);
    p.Through(P, end).Tangent({end.x * q, end.y * q}).Tangent({start.x * q, start.y * q}).Tangent(start);
    out = p.Take();
  } else {
    out = Circle(in->centre, w);
  }
  if (out) {
    // Brings the slot's middle line at P to zero: n = 1 and w = 2 move (-1.5, 0) there.
    const Vec2 shift = {(n + w) / 2, 0};
    Curve2DTranslate(out, &shift);
  }
  return out;
}
