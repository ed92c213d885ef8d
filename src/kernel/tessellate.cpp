// Plain steppers of lines, arcs, chains and profiles (one template serves 3-D and 2-D arcs: a
// vector pair rotated per step), and the 2-D step dispatcher. Forward only: no caller steps back.
#include "kernel/tessellate.h"

#include <cmath>

#include "kernel/arc2d.h"
#include "kernel/arc3d.h"
#include "kernel/chain.h"
#include "kernel/curve2d.h"
#include "kernel/nurbs2d.h"
#include "kernel/profile.h"

namespace {
// Points flow into one caller buffer whose count and state are shared by every layer. StepArc
// splits a range at parameter 1 between an arc and its complement, StepPiece splits it at the
// vertices of a chain or profile, and both hand single arcs to StepRange, which reduces a part to
// a whole arc for StepWholeArc. A result of 0 travels straight back up through these layers, so
// the state left by the innermost stepper is the place to resume. Curve2DStep starts each batch
// with an empty count and feeds the state's parameter back in as the new start.
template <typename Buf>
bool Full(const Buf* out) {
  return *out->count >= out->max;
}

// The geometry a stepped arc needs, for each dimension.
struct Arc3Ops {
  using Arc = BulgeArc3D;
  using P = Vec3;
  using Buf = StepBuffer3D;
  static double Bulge(const Arc* a) { return VecLength(&a->bulge); }
  static double Chord(const Arc* a) { return VecDistance(&a->start, &a->end); }
  static bool Centre(const Arc* a, P* z, double* r) {
    double rr = Arc3DCentreRadius(a, z);
    *r = rr;
    return rr >= 0;
  }
  // With the bulge vector perpendicular to the chord, (1 - b²) chord + 2L bulge has length L(1 +
  // b²), so the last scaling gives exactly r. For a semicircle, b = 1, the chord term vanishes and
  // travel starts along the bulge vector.
  static P Travel(const Arc* a, double r) {  // length r along the direction of travel at the start
    double b = Bulge(a), L = Chord(a);
    Vec3 c, q;
    VecSub(&a->end, &a->start, &c);
    VecScale(&c, 1 - b * b, &q);
    VecAddScaled(&q, &a->bulge, 2 * L, &q);
    VecScale(&q, r / (L * (1 + b * b)), &q);
    return q;
  }
  static P At(const Arc* a, double t) {
    Vec3 p;
    Arc3DPointTangent(a, t, &p, nullptr);
    return p;
  }
  static void Sub(const Arc* a, double t0, double t1, Arc* out) { Arc3DSubArc(a, t0, t1, out); }
  static P Add(const P& a, const P& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  static P Sub(const P& a, const P& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  static P Lin(double s, const P& a, double t, const P& b) {
    return {s * a.x + t * b.x, s * a.y + t * b.y, s * a.z + t * b.z};
  }
};
struct Arc2Ops {
  using Arc = BulgeArc2D;
  using P = Vec2;
  using Buf = StepBuffer2D;
  // The sign is dropped because the step count needs only the size of the bend; the turning sense
  // enters through the start tangent in Travel.
  static double Bulge(const Arc* a) { return std::fabs(a->bulge); }
  static double Chord(const Arc* a) { return Vec2Distance(&a->start, &a->end); }
  static bool Centre(const Arc* a, P* z, double* r) {
    *r = Arc2DRadius(a);
    return *r >= 0 && Arc2DCentre(a, z);
  }
  static P Travel(const Arc* a, double r) {
    Vec2 t;
    Arc2DStartTangent(a, &t);
    double len = Vec2Length(&t);
    // A tangent of zero length gives a zero vector instead of a division by zero.
    return len > 0 ? Vec2{t.x * r / len, t.y * r / len} : Vec2{0, 0};
  }
  static P At(const Arc* a, double t) {
    Vec2 p;
    Arc2DPointAt(a, t, &p, nullptr);
    return p;
  }
  static void Sub(const Arc* a, double t0, double t1, Arc* out) { Arc2DSubArc(a, t0, t1, out); }
  static P Add(const P& a, const P& b) { return {a.x + b.x, a.y + b.y}; }
  static P Sub(const P& a, const P& b) { return {a.x - b.x, a.y - b.y}; }
  static P Lin(double s, const P& a, double t, const P& b) { return {s * a.x + t * b.x, s * a.y + t * b.y}; }
};

template <typename Ops>
int StepWholeArc(const typename Ops::Arc* arc, int k, double tol, typename Ops::Buf* out) {
  // The bulge is the tangent of a quarter of the sweep, so sigma is the full sweep angle: b = 1
  // gives pi.
  double b = Ops::Bulge(arc), L = Ops::Chord(arc), sigma = 4 * std::atan(b);
  double n = 1;
  if (L > gTolDist) {
    if (0.5 * tol < b * L) {
      // A step of angle phi strays from the circle by 2r sin²(phi/4), and r = L(1 + b²)/(4b), so x
      // is the sine of a quarter of the largest step that keeps within tol. x above 1 means that
      // any step would do, and asin must not see it.
      double x = std::sqrt(2 * tol * b / ((1 + b * b) * L));
      double alpha = x > 1 ? kPi / 2 : std::asin(x);
      // Steps of 2 alpha are half the largest allowed, which leaves a deviation of about tol/4.
      // With b = 1, L = 2 and tol = 0.01, x is 0.0707, sigma/(2 alpha) is 22.2 and n becomes 23.
      n = std::trunc(sigma / (2 * alpha) + 1);
    } else {
      // Shallow arcs, including b = 0, come here, where nothing is divided by the bulge or by
      // alpha; a straight arc with a positive tol gets n = 1.
      n = std::trunc(std::sqrt(sigma * (1 + b * b) * L / (2 * tol)) + 1);
    }
  }
  // Degenerate input (NaN geometry, a zero tolerance) must not become a huge or undefined count.
  if (!std::isfinite(n) || n < 1) n = 1;
  if (n > 100000) n = 100000;
  int steps = static_cast<int>(n);
  // The start is written first even if it takes the last free entry; the state then stays at the
  // start and the next batch repeats that point.
  if (!StepBufferPut(out, arc->start, k, k) || Full(out)) {
    *out->state = {double(k), k};
    return 0;
  }
  if (steps > 1) {
    typename Ops::P Z, R, Q;
    double r;
    // An arc without a centre (the one straightness rule) is stepped by evaluation instead.
    bool rotate = Ops::Centre(arc, &Z, &r);
    // R runs from the centre to the current point and Q is the same length along the travel
    // direction, so one sine and cosine pair serves all the steps.
    if (rotate) {
      R = Ops::Sub(arc->start, Z);
      Q = Ops::Travel(arc, r);
    }
    double phi = sigma / steps, c = std::cos(phi), s = std::sin(phi);
    for (int i = 1; i < steps; ++i) {
      double t = BulgeStepParam(i * phi, b);
      typename Ops::P p;
      if (rotate) {
        // Q must be turned with the old R, hence the temporary; assigning R first would spoil the
        // rotation.
        typename Ops::P R2 = Ops::Lin(c, R, s, Q);
        Q = Ops::Lin(-s, R, c, Q);
        R = R2;
        p = Ops::Add(Z, R);
      } else {
        p = Ops::At(arc, t);
      }
      StepBufferPut(out, p, k + t, k);
      if (Full(out)) {
        *out->state = {k + t, k};
        return 0;
      }
    }
  }
  // There is room here, since a full buffer has already returned. The stored end point is used
  // rather than a rotated one, so rounding gathered over the steps does not reach the joint with
  // the next segment.
  StepBufferPut(out, arc->end, k + 1, k);
  *out->state = {double(k + 1), k};
  // Filling the last entry with the end point still reports 0, with the state already at k + 1.
  return Full(out) ? 0 : 1;
}

template <typename Ops>
int StepRange(const typename Ops::Arc* arc, double ta, double tb, int k, double tol, typename Ops::Buf* out) {
  if (Full(out)) {
    *out->state = {k + ta, k};
    return 0;
  }
  if (std::fabs(ta) <= gTolDist && std::fabs(tb - 1) <= gTolDist) return StepWholeArc<Ops>(arc, k, tol, out);
  // A part: step its sub-arc as a whole arc, then map every parameter back to this arc's own.
  typename Ops::Arc sub;
  Ops::Sub(arc, ta, tb, &sub);
  sub.pointFlag = 0;
  // Entries before this index belong to earlier segments and must keep their parameters; only
  // those added by this call are mapped back.
  int first = *out->count;
  int r = StepWholeArc<Ops>(&sub, k, tol, out);
  double b = Ops::Bulge(arc);
  if (out->params)
    for (int i = first; i < *out->count; ++i)
      out->params[i] = {k + BulgeParamAtFraction(b, out->params[i].t - k, ta, tb), k};
  *out->state = {k + BulgeParamAtFraction(b, out->state->t - k, ta, tb), k};
  return r;
}

template <typename Buf, typename P>
int PointTwice(const P& p, double ta, double tb, Buf* out) {
  // The same point goes in under both parameters, so the range keeps two ends. If only one entry
  // fits, the state returns to ta and the next batch writes both again.
  if (!StepBufferPut(out, p, ta, 0) || !StepBufferPut(out, p, tb, tb > 1 ? 1 : 0)) {
    *out->state = {ta, 0};
    return 0;
  }
  *out->state = {tb, tb > 1 ? 1 : 0};
  return 1;
}

template <typename Ops, typename Complement>
int StepArc(const typename Ops::Arc* arc, double ta, double tb, double tol, typename Ops::Buf* out,
            Complement complement) {
  typename Ops::Arc comp;
  // Parameters 0 to 1 lie on the arc and 1 to 2 on its complement. A range of 0.5 to 1.5 steps the
  // arc over 0.5 to 1, then the complement over 0 to 0.5 with offset 1.
  if (tb <= 1 + gTolBase) return StepRange<Ops>(arc, ta, tb > 1 ? 1 : tb, 0, tol, out);
  // Without a complement the range is cut off at the arc's own end.
  if (!complement(arc, &comp)) return StepRange<Ops>(arc, ta < 1 ? ta : 1, 1, 0, tol, out);
  comp.pointFlag = 0;
  if (ta >= 1 - gTolBase) return StepRange<Ops>(&comp, ta - 1 > 0 ? ta - 1 : 0, tb - 1, 1, tol, out);
  // If the buffer fills exactly at parameter 1, the next call comes in with ta = 1 and goes
  // directly to the complement.
  if (!StepRange<Ops>(arc, ta, 1, 0, tol, out)) return 0;
  return StepRange<Ops>(&comp, 0, tb - 1, 1, tol, out);
}
}  // namespace

int TessellateLine(const Line3D* line, double ta, double tb, StepBuffer3D* out) {
  Vec3 a, b;
  // Within gTolBase of an end the stored point is taken as it is, so the ends carry no evaluation
  // error.
  if (std::fabs(ta) <= gTolBase) a = line->start;
  else Line3DEval(line, ta, 0, &a);
  if (std::fabs(tb - 1) <= gTolBase) b = line->end;
  else Line3DEval(line, tb, 0, &b);
  if (StepBufferPut(out, a, ta, 1) && StepBufferPut(out, b, tb, 1)) {
    *out->state = {tb, 1};
    return 1;
  }
  *out->state = {ta, 1};  // the next call starts again from the start point
  return 0;
}

int TessellateLine2D(const Line2D* line, double ta, double tb, StepBuffer2D* out) {
  Vec2 a, b;
  if (std::fabs(ta) <= gTolBase) a = line->start;
  else Line2DEval(line, ta, 0, &a);
  if (std::fabs(tb - 1) <= gTolBase) b = line->end;
  else Line2DEval(line, tb, 0, &b);
  if (StepBufferPut(out, a, ta, 1) && StepBufferPut(out, b, tb, 1)) {
    *out->state = {tb, 1};
    return 1;
  }
  *out->state = {ta, 1};
  return 0;
}

int ArcStepRange(const BulgeArc3D* arc, double ta, double tb, int k, double tol, int forward, StepBuffer3D* out) {
  // A backward request reports completion with nothing written and the state untouched.
  if (!forward) return 1;
  return StepRange<Arc3Ops>(arc, ta, tb, k, tol, out);
}
int ArcStepRange2D(const BulgeArc2D* arc, double ta, double tb, int k, double tol, int forward, StepBuffer2D* out) {
  if (!forward) return 1;
  return StepRange<Arc2Ops>(arc, ta, tb, k, tol, out);
}

int TessellateArc(const BulgeArc3D* arc, double ta, double tb, double tol, int forward, StepBuffer3D* out) {
  if (!forward) return 1;
  if (arc->pointFlag) {
    Vec3 c;
    if (!Arc3DCentre(arc, &c)) VecMidpoint(&arc->start, &arc->end, &c);
    return PointTwice(c, ta, tb, out);
  }
  return StepArc<Arc3Ops>(arc, ta, tb, tol, out, Arc3DComplement);
}

int TessellateArc2D(const BulgeArc2D* arc, double ta, double tb, double tol, int forward, StepBuffer2D* out) {
  if (!forward) return 1;
  if (arc->pointFlag) {
    Vec2 c;
    if (!Arc2DCentre(arc, &c)) Vec2Midpoint(&arc->start, &arc->end, &c);
    return PointTwice(c, ta, tb, out);
  }
  return StepArc<Arc2Ops>(arc, ta, tb, tol, out, Arc2DComplement);
}

namespace {
// One piece of a chain or profile: segments ka .. ke, each after the first starting where the one
// before ended (its start overwrites that end point).
template <typename Ops, typename Piece, typename Vertex, typename SegFn, typename PointFn>
int StepPiece(const Piece* piece, double ta, double tb, int o, double tol, typename Ops::Buf* out, SegFn seg,
              PointFn vertexPoint) {
  int count = piece->count;
  // Non-finite limits must be stopped here, before they are converted to segment indices below.
  if (count < 1 || !std::isfinite(ta) || !std::isfinite(tb)) return 1;
  if (count == 1) {
    // A lone vertex occupies just the parameter o, so it is written only when the range contains
    // o.
    if (ta > o || tb < o) return 1;
    if (!StepBufferPut(out, vertexPoint(&piece->vertices[0]), ta, o)) {
      *out->state = {ta, o};
      return 0;
    }
    *out->state = {ta, o};
    return 1;
  }
  // Vertex i of the piece has parameter o + i. The strict comparisons skip a piece that only
  // touches the range at one end, so resuming at a piece's last vertex does not write it again.
  if (!(ta < o + count - 1 && o < tb)) return 1;
  double a = ta - o > 0 ? ta - o : 0, e = tb - o < count - 1 ? tb - o : count - 1;
  int ka = static_cast<int>(a), ke = static_cast<int>(e);
  // The last vertex belongs to the segment before it. With 4 vertices and e = 3, ke drops from 3
  // to 2 and that segment runs up to its local parameter 1.
  if (ka > count - 2) ka = count - 2;
  if (ke > count - 2) ke = count - 2;
  typename Ops::Arc s;
  if (ka == ke) {
    seg(&piece->vertices[ka], &s);
    return StepRange<Ops>(&s, a - ka, e - ke, o + ka, tol, out);
  }
  seg(&piece->vertices[ka], &s);
  if (!StepRange<Ops>(&s, a - ka, 1, o + ka, tol, out)) return 0;
  for (int k = ka + 1; k <= ke; ++k) {
    double hi = k < ke ? 1 : e - ke;
    // A range ending on an inner vertex has nothing left in segment ke: with e = 2 the point was
    // already written as the end of segment 1.
    if (k == ke && hi <= gTolBase) break;
    // The previous segment returned 1, so the buffer was not full, and after stepping back at
    // least two entries are free. The rewritten start therefore cannot fill it, and the joint's
    // entry now carries the new segment's index.
    --*out->count;  // the joint is written once
    seg(&piece->vertices[k], &s);
    if (!StepRange<Ops>(&s, 0, hi, o + k, tol, out)) return 0;
  }
  return 1;
}
}  // namespace

int ChainPieceTessellate(const ChainPiece* piece, double ta, double tb, int offset, double tol, int forward,
                         StepBuffer3D* out) {
  if (!forward) return 1;
  return StepPiece<Arc3Ops, ChainPiece, ChainVertex>(piece, ta, tb, offset, tol, out, ChainSegmentArc,
                                                      [](const ChainVertex* v) { return v->point; });
}

int ProfilePieceTessellate(const ProfilePiece* piece, double ta, double tb, int offset, double tol, int forward,
                           StepBuffer2D* out) {
  if (!forward) return 1;
  return StepPiece<Arc2Ops, ProfilePiece, BulgeVertex>(piece, ta, tb, offset, tol, out, ProfileSegmentArc,
                                                        [](const BulgeVertex* v) { return Vec2{v->x, v->y}; });
}

int TessellateChain(const PolylineChain* chain, double ta, double tb, double tol, int forward, StepBuffer3D* out) {
  int r = 1;
  // Returning false ends the walk once the buffer is full, which keeps later pieces from changing
  // the state. Pieces outside the range write nothing and return 1, as does a chain with no
  // pieces.
  ChainForEachPiece(chain, [&](const ChainPiece* p, int offset) {
    r = ChainPieceTessellate(p, ta, tb, offset, tol, forward, out);
    return r != 0;
  });
  return r;
}

int TessellateProfile2D(const BulgeProfile* prof, double ta, double tb, double tol, int forward, StepBuffer2D* out) {
  int r = 1;
  ProfileForEachPiece(prof, [&](const ProfilePiece* p, int offset) {
    r = ProfilePieceTessellate(p, ta, tb, offset, tol, forward, out);
    return r != 0;
  });
  return r;
}

// Without a given position, stepping starts at the curve's start going forward and at its end
// going backward.
void Curve2DStepBegin(const Curve2D* c, const CurvePosition* position, CurvePosition* out, int forward) {
  *out = position ? *position : forward ? c->start : c->end;
}

int Curve2DStep(const Curve2D* c, const CurvePosition* stop, CurvePosition* state, double tol, int forward,
                Vec2* points, CurvePosition* params, int max, int* count) {
  *count = 0;
  // Without a stop, the target is the curve's own limit in the stepping direction.
  double target = stop ? stop->t : forward ? c->end.t : c->start.t;
  StepBuffer2D out = {points, params, max, count, state};
  int r = 1;
  switch (c->type) {
    case kCurve2DLine:
      r = TessellateLine2D(static_cast<Line2D*>(c->record), state->t, target, &out);
      state->span = 1;
      break;
    case kCurve2DArc:
      r = TessellateArc2D(static_cast<BulgeArc2D*>(c->record), state->t, target, tol, forward, &out);
      // The span is taken again from the parameter, so a batch ending at t = 1, left with span 0
      // by the first arc, resumes with span 1.
      state->span = static_cast<int>(state->t);
      break;
    case kCurve2DProfile:
      r = TessellateProfile2D(static_cast<BulgeProfile*>(c->record), state->t, target, tol, forward, &out);
      state->span = static_cast<int>(state->t);
      break;
    default: {
      // B-splines get the whole position, knot span included, instead of the bare parameter.
      CurvePosition to = stop ? *stop : forward ? c->end : c->start;
      r = TessellateNurbs2D(static_cast<Nurbs2D*>(c->record), state, &to, tol, forward, &out);
      break;
    }
  }
  // A full buffer exactly at the target leaves nothing to ask for.
  if (!r && (forward ? state->t >= target - gTolBase : state->t <= target + gTolBase)) r = 1;
  return r;
}
