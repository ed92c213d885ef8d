// The walks of bulge profile intersection: every piece and segment pair (with a box test first),
// a profile against a line or an arc with its complement, and a profile's self-crossings.
#include <cmath>

#include "kernel/intersect.h"
#include "kernel/profile.h"
#include "kernel/scratch.h"
#include "kernel/solvers2d.h"

namespace {
bool SamePoint(const Vec2& a, const Vec2& b) { return IsZeroDist(a.x - b.x) && IsZeroDist(a.y - b.y); }

void SegmentOf(const ProfilePiece* p, int i, BulgeArc2D* seg, BBox2* box) {
  ProfileSegmentArc(&p->vertices[i], seg);
  if (box) Arc2DUpdateBox(seg, 0, 1, box);
}

// Segment pairs of two different pieces; overlaps on one carrier give their ends.
int IntersectProfilePieces(const ProfilePiece* pa, int baseA, const ProfilePiece* pb, int baseB, List* hits) {
  int na = pa->count - 1, nb = pb->count - 1, m = 0;
  if (na < 1 || nb < 1) return 0;
  ScratchOf<BBox2, 64> boxes(nb);
  BulgeArc2D sa, sb;
  BBox2 boxA;
  for (int j = 0; boxes.ok() && j < nb; ++j) SegmentOf(pb, j, &sb, &boxes.get()[j]);
  for (int i = 0; i < na; ++i) {
    SegmentOf(pa, i, &sa, &boxA);
    for (int j = 0; j < nb; ++j) {
      if (boxes.ok() && !Box2Overlap(&boxA, &boxes.get()[j])) continue;
      SegmentOf(pb, j, &sb, nullptr);
      HitArrays h;
      int n = IntersectBulgeSegments(&sa, &sb, &h);
      if (n < 0) n = OverlapBulgeSegments(&sa, 0, 1, &sb, 0, 1, &h);
      for (int k = 0; k < n; ++k)
        m += RecordProfileHit(baseA + i + h.ta[k], i, baseB + j + h.tb[k], j, &h.points[k], h.kinds[k], m, hits);
    }
  }
  return m;
}

// Crossings of one piece with itself: segment pairs i < j, overlaps ignored, the shared vertex of
// neighbours skipped, and for a closed piece the closing vertex too: it is no self-crossing.
int SelfIntersectPiece(const ProfilePiece* p, int base, List* hits) {
  int ns = p->count - 1, m = 0;
  if (ns < 2) return 0;
  Vec2 first = {p->vertices[0].x, p->vertices[0].y}, last = {p->vertices[ns].x, p->vertices[ns].y};
  bool closed = SamePoint(first, last);
  BulgeArc2D si, sj;
  BBox2 bi, bj;
  for (int i = 0; i < ns; ++i) {
    SegmentOf(p, i, &si, &bi);
    for (int j = i + 1; j < ns; ++j) {
      SegmentOf(p, j, &sj, &bj);
      if (!Box2Overlap(&bi, &bj)) continue;
      HitArrays h;
      int n = IntersectBulgeSegments(&si, &sj, &h);
      for (int k = 0; k < n; ++k) {
        double ta = base + i + h.ta[k], tb = base + j + h.tb[k];
        if (!(std::fabs(ta - tb) > gTolDist)) continue;
        if (closed && std::fabs(ta - base) <= gTolDist && std::fabs(tb - (base + ns)) <= gTolDist) continue;
        m += RecordProfileHit(ta, i, tb, j, &h.points[k], h.kinds[k], m, hits);
      }
    }
  }
  return m;
}
}  // namespace

int IntersectProfiles2D(const BulgeProfile* a, const BulgeProfile* b, List* hits) {
  int total = 0;
  ProfileForEachPiece(b, [&](const ProfilePiece* q, int baseQ) {
    ProfileForEachPiece(a, [&](const ProfilePiece* p, int baseP) {
      total += IntersectProfilePieces(p, baseP, q, baseQ, hits);
      return true;
    });
    return true;
  });
  return total;
}

// Each pair of different pieces once, the earlier piece first, so the first position holds the
// smaller parameter.
int SelfIntersectProfile2D(const BulgeProfile* prof, List* hits) {
  int total = 0, ip = 0;
  ProfileForEachPiece(prof, [&](const ProfilePiece* p, int baseP) {
    total += SelfIntersectPiece(p, baseP, hits);
    int iq = 0;
    ProfileForEachPiece(prof, [&](const ProfilePiece* q, int baseQ) {
      if (iq++ > ip) total += IntersectProfilePieces(p, baseP, q, baseQ, hits);
      return true;
    });
    ++ip;
    return true;
  });
  return total;
}

int IntersectProfileWithLine(const BulgeProfile* prof, const Line2D* line, double l0, double l1, List* hits) {
  int total = 0;
  ProfileForEachPiece(prof, [&](const ProfilePiece* p, int base) {
    int m = 0;
    BulgeArc2D seg;
    for (int i = 0; i + 1 < p->count; ++i) {
      SegmentOf(p, i, &seg, nullptr);
      HitArrays h;
      int n = IntersectSegmentLine(&seg, 0, 1, line, l0, l1, &h);
      for (int k = 0; k < n; ++k)
        m += RecordProfileHit(base + i + h.ta[k], i, h.tb[k], 1, &h.points[k], h.kinds[k], m, hits);
    }
    total += m;
    return true;
  });
  return total;
}

int IntersectProfileWithArc(const BulgeProfile* prof, const BulgeArc2D* arc, double a0, double a1, int withComplement,
                            List* hits) {
  BulgeArc2D comp;
  bool hasComp = withComplement && !arc->pointFlag && Arc2DComplement(arc, &comp);
  Vec2 centre;
  if (arc->pointFlag && !Arc2DCentre(arc, &centre)) Vec2Midpoint(&arc->start, &arc->end, &centre);
  int total = 0;
  ProfileForEachPiece(prof, [&](const ProfilePiece* p, int base) {
    int m = 0;
    BulgeArc2D seg;
    auto record = [&](const HitArrays& h, int n, double shift, int i) {
      for (int k = 0; k < n; ++k) {
        double tb = h.tb[k] + shift;
        m += RecordProfileHit(base + i + h.ta[k], i, tb,
                              tb < 1   ? 0
                              : tb < 2 ? 1
                                       : 2,
                              &h.points[k], h.kinds[k], m, hits);
      }
    };
    for (int i = 0; i + 1 < p->count; ++i) {
      SegmentOf(p, i, &seg, nullptr);
      HitArrays h;
      if (arc->pointFlag) {  // a point arc stands for its centre
        double t;
        Vec2 X;
        if (Arc2DNearestParam(&seg, &centre, &t, &X) && SamePoint(X, centre)) {
          h.ta[0] = t < 0 ? 0 : t > 1 ? 1 : t;
          h.tb[0] = 0;
          h.points[0] = centre;
          h.kinds[0] = kHitTouchingEnd;
          record(h, 1, 0, i);
        }
        continue;
      }
      int n = IntersectBulgeSegments(&seg, arc, &h);
      if (n < 0) {
        // The segment lies on the arc's circle: the ends of the stretch it shares with the arc.
        record(h, IntersectArcsOverlap2D(&seg, 0, 1, arc, a0, a1, &h), 0, i);
        continue;
      }
      record(h, n, 0, i);
      if (!hasComp) continue;
      int nc = IntersectBulgeSegments(&seg, &comp, &h);
      if (nc > 0) record(h, nc, 1, i);
    }
    total += m;
    return true;
  });
  return total;
}
