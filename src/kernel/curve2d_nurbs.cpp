// Any 2-D curve as a B-spline with the same parameters (lines, arcs, profiles; B-splines trimmed to
// their limits), the limits' spans always located in the new knot vector.
#include <cstring>

#include "kernel/curve2d.h"
#include "kernel/nurbs2d.h"
#include "kernel/profile.h"

namespace {
// Near a half circle the middle control point of a single rational quadratic runs off to infinity,
// its weight being cos 90° = 0, so bulges from about 1 in size are built from two quadratics.
bool Split(double bulge) { return bulge > 1 - gTolBase || bulge < -(1 - gTolBase); }

// The quadratic B-spline of a profile, segment k on k .. k + 1 (the 2-D twin of the chain's).
Nurbs2D* ProfileNurbs(const BulgeProfile* prof) {
  // The first pass only counts: m segments, h of them split. A plain segment adds two control
  // points and a split one four, plus one to begin with. For two segments with the second split
  // that is 2 * 3 + 1 = 7 points and 10 knots: 0 0 0 1 1 1.5 1.5 2 2 2.
  int m = 0, h = 0;
  ProfileForEachPiece(prof, [&](const ProfilePiece* p, int) {
    for (int k = 0; k + 1 < p->count; ++k) {
      ++m;
      if (Split(p->vertices[k].bulge)) ++h;
    }
    return true;
  });
  if (m == 0) return nullptr;
  Nurbs2D* n = Nurbs2DNew(2 * (m + h) + 1, 3);
  if (!n) return nullptr;
  int written = 0, seg = 0, nk = 0;
  n->knots[nk++] = 0;
  ProfileForEachPiece(prof, [&](const ProfilePiece* p, int) {
    for (int k = 0; k + 1 < p->count; ++k, ++seg) {
      BulgeArc2D a;
      ProfileSegmentArc(&p->vertices[k], &a);
      double q[9], half[15];
      Arc2DToBezier(&a, 0, Split(a.bulge) ? half : q);
      int cnt = Split(a.bulge) ? 5 : 3;
      int at = written == 0 ? 0 : written - 1;  // consecutive segments share their joint
      std::memcpy(n->ctrl + 3 * at, cnt == 5 ? half : q, sizeof(double) * 3 * cnt);
      written = at + cnt;
      // Double inner knots let the curve have a corner at a vertex, and with the leading 0 they
      // make the triple knot that clamps the start.
      n->knots[nk++] = seg;
      n->knots[nk++] = seg;
      if (cnt == 5) {
        n->knots[nk++] = seg + 0.5;
        n->knots[nk++] = seg + 0.5;
      }
    }
    return true;
  });
  for (int i = 0; i < 3; ++i) n->knots[nk++] = seg;
  return n;
}
}  // namespace

Curve2D* Curve2DToNurbs(const Curve2D* c) {
  if (!c || !c->record) return nullptr;
  Nurbs2D* n = nullptr;
  int type = kCurve2DNurbs;
  bool copyBox = false;
  switch (c->type) {
    case kCurve2DArcNurbs:
    case kCurve2DNurbs: {
      const Nurbs2D* src = static_cast<const Nurbs2D*>(c->record);
      // An untrimmed B-spline keeps its type code in the copy, while a trimmed one becomes
      // kCurve2DNurbs even if it came from an arc.
      if (!Nurbs2DIsTrimmed(src, &c->start, &c->end)) return Curve2DCopy(c);
      n = Nurbs2DTrim(src, &c->start, &c->end);
      break;
    }
    case kCurve2DLine: {
      const Line2D* l = static_cast<const Line2D*>(c->record);
      if ((n = Nurbs2DNew(2, 2))) {
        const double pts[6] = {l->start.x, l->start.y, 1, l->end.x, l->end.y, 1}, knots[4] = {0, 0, 1, 1};
        std::memcpy(n->ctrl, pts, sizeof pts);
        std::memcpy(n->knots, knots, sizeof knots);
      }
      // The box of the line respects its limits, whereas Nurbs2DUpdateBox is given none.
      copyBox = true;
      break;
    }
    case kCurve2DArc: {
      const BulgeArc2D* a = static_cast<const BulgeArc2D*>(c->record);
      double pts[27];
      // Arc parameters from 1 to 2 run over the rest of the circle, so an end past 1 needs all of
      // it converted.
      int cnt = Arc2DToBezier(a, c->end.t >= 1 + gTolBase, pts);
      if (cnt == 0) return nullptr;  // a point-flagged arc has no circle to convert
      if ((n = Nurbs2DNew(cnt, 3))) {
        std::memcpy(n->ctrl, pts, sizeof(double) * 3 * cnt);
        ArcKnotVector(cnt, n->knots);
      }
      type = kCurve2DArcNurbs;
      break;
    }
    case kCurve2DProfile: n = ProfileNurbs(static_cast<const BulgeProfile*>(c->record)); break;
    default: return nullptr;
  }
  if (!n) return nullptr;
  Curve2D* r = Curve2DNew();
  if (!r) {
    Nurbs2DFree(n);
    return nullptr;
  }
  r->type = type;
  r->record = n;
  r->start = c->start;
  r->end = c->end;
  // The parameters carry over unchanged, but the copied spans count in the source's own terms and
  // must be found again among the new knots.
  KnotSpanLocate(n->count, n->order, n->knots, &r->start);
  KnotSpanLocate(n->count, n->order, n->knots, &r->end);
  if (copyBox) r->box = c->box;
  else Nurbs2DUpdateBox(n, &r->box);
  return r;
}
