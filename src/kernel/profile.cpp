// The 2-D bulge profile: allocation and growth, the segment appends (a failed arc appends nothing
// and reports failure), evaluation, exact and incremental boxes, maps and the point pick.
#include "kernel/profile.h"

#include "kernel/pieces.h"

namespace {
// Lets walks and lookups that take a const profile hand back writable pieces. The cast is only
// valid because the pieces themselves are not const objects.
ProfilePiece* Mut(const ProfilePiece* p) { return const_cast<ProfilePiece*>(p); }
}  // namespace

int ProfileInitVertices(ProfilePiece* p, int capacity, int count) { return PieceInitVertices(p, capacity, count); }
BulgeProfile* ProfileNew(int capacity, int count) { return PieceHeadNew<BulgeProfile>(capacity, count); }
ProfilePiece* ProfilePieceNew(ProfilePiece* piece, int capacity) { return PieceNew(piece, capacity); }
void ProfileFree(BulgeProfile* p) { PieceHeadFree<ProfilePiece>(p); }
BulgeProfile* ProfileCopy(const BulgeProfile* src) { return PieceHeadCopy<ProfilePiece>(src); }

// Writes vertices but leaves count alone, so the caller must already have set it. Points beyond
// the capacity are dropped: with capacity 4 and n = 6 the last two are not stored. Zero bulges
// make each segment straight.
void ProfileFromPoints(const Vec2* pts, int n, BulgeProfile* p) {
  for (int i = 0; i < n && i < p->capacity; ++i) p->vertices[i] = {pts[i].x, pts[i].y, 0};
}

// The head counts as first only when it holds vertices. The piece taken from the list is not
// checked for vertices here, so users must test its count, as ProfileSetStart does.
ProfilePiece* ProfileFirstPiece(const BulgeProfile* p) {
  if (p->count > 0) return Mut(p);
  return static_cast<ProfilePiece*>(ListFirstData(p->pieces));
}
ProfilePiece* ProfileLastPiece(const BulgeProfile* p) { return PieceLastWithVertex<ProfilePiece>(p); }

// Moves the start point but keeps its bulge, so a curved first segment keeps its bulge over a
// changed chord.
void ProfileSetStart(BulgeProfile* p, const Vec2* point) {
  ProfilePiece* f = ProfileFirstPiece(p);
  if (f && f->count > 0) {
    f->vertices[0].x = point->x;
    f->vertices[0].y = point->y;
  }
}
int ProfileFirstPoint(const BulgeProfile* p, Vec2* out) {
  const ProfilePiece* f = PieceFirstWithVertex<ProfilePiece>(p);
  // On failure *out is left unwritten, so the return value must be tested first.
  if (!f) return 0;
  *out = {f->vertices[0].x, f->vertices[0].y};
  return 1;
}

ProfilePiece* ProfileReserve(ProfilePiece* p, int n) { return PieceReserve(p, n); }

ProfilePiece* ProfileAppendVertex(ProfilePiece* p, const Vec2* point, double bulge) {
  // The room is reserved before anything is written, so a failed growth leaves the old last bulge
  // as it was. A piece without vertices is refused because there is no start to draw from.
  if (p->count < 1 || !ProfileReserve(p, 1)) return nullptr;
  // A bulge is stored at the start of its segment, so it goes to the old last vertex. Appending
  // with bulge 0.5 to two vertices sets vertices[1].bulge to 0.5 and adds vertices[2] with bulge
  // 0, which the next append overwrites.
  p->vertices[p->count - 1].bulge = bulge;
  p->vertices[p->count] = {point->x, point->y, 0};
  ++p->count;
  return p;
}

ProfilePiece* ProfileAppendSegment(ProfilePiece* p, const BulgeArc2D* seg) {
  if (!seg) return nullptr;  // no segment could be built: report it, append nothing
  // Only the end and the bulge are used. The segment must therefore have been built from the
  // current last vertex, or the stored shape will differ from the one computed.
  return ProfileAppendVertex(p, &seg->end, seg->bulge);
}
ProfilePiece* ProfileAppendStraight(ProfilePiece* p, const Vec2* point) { return ProfileAppendVertex(p, point, 0); }

namespace {
Vec2 LastVertex(const ProfilePiece* p) { return {p->vertices[p->count - 1].x, p->vertices[p->count - 1].y}; }
}  // namespace

ProfilePiece* ProfileAppendArcThrough(ProfilePiece* p, const Vec2* X, const Vec2* end) {
  // This test must come before LastVertex, which reads at count - 1.
  if (p->count < 1) return nullptr;
  Vec2 s = LastVertex(p);
  BulgeArc2D a;
  return ProfileAppendSegment(p, Arc2DThrough(&s, X, end, &a));
}

ProfilePiece* ProfileAppendTangentArc(ProfilePiece* p, const Vec2* end) {
  if (p->count < 2) return nullptr;  // needs a previous segment to be tangent to
  BulgeArc2D last, a;
  // The last segment starts at the vertex before the last. Its end tangent becomes the start
  // direction of the new arc, so the two join without a corner.
  ProfileSegmentArc(&p->vertices[p->count - 2], &last);
  Vec2 T, s = LastVertex(p);
  Arc2DEndTangent(&last, &T);
  return ProfileAppendSegment(p, Arc2DTangent(&s, &T, end, &a));
}

ProfilePiece* ProfileAppendArcAboutCentre(ProfilePiece* p, const Vec2* centre, const Vec2* end) {
  if (p->count < 1) return nullptr;
  Vec2 s = LastVertex(p);
  BulgeArc2D a;
  return ProfileAppendSegment(p, Arc2DAboutCentre(&s, end, centre, 1, &a));
}

int ProfileVertexCount(const ProfilePiece* p) { return p->count; }
int ProfileVertexTotal(const BulgeProfile* prof) { return PieceVertexTotal<ProfilePiece>(prof); }
BulgeVertex* ProfileSegmentRecord(const BulgeProfile* prof, int k) { return PieceSegmentRecord<ProfilePiece>(prof, k); }

// A segment needs two vertices, so the result is the last vertex but one of its piece, and v[1] is
// valid for ProfileSegmentArc. The head is used when the last listed piece has no segment.
BulgeVertex* ProfileLastSegment(const BulgeProfile* prof) {
  const ProfilePiece* last = static_cast<ProfilePiece*>(ListLastData(prof->pieces));
  if (last && last->count > 1) return &last->vertices[last->count - 2];
  if (prof->count > 1) return &prof->vertices[prof->count - 2];
  return nullptr;
}

// Reads v[0] and v[1], so v must never be the last vertex of a piece. The point flag is cleared
// even when both ends coincide.
void ProfileSegmentArc(const BulgeVertex* v, BulgeArc2D* out) {
  *out = {{v[0].x, v[0].y}, v[0].bulge, {v[1].x, v[1].y}, 0};
}

// out needs order + 1 entries: the point, then the derivatives. The first callback treats the
// piece as a fixed point, with every derivative zero.
int ProfileEval(const BulgeProfile* prof, double t, int order, Vec2* out) {
  return PieceEvalAt<ProfilePiece>(
      prof, t,
      [&](const ProfilePiece* p) {
        out[0] = {p->vertices[0].x, p->vertices[0].y};
        for (int i = 1; i <= order; ++i) out[i] = {0, 0};
      },
      [&](const ProfilePiece* p, int k, double u) {
        BulgeArc2D seg;
        ProfileSegmentArc(&p->vertices[k], &seg);
        Arc2DEvalOrder(&seg, u, order, out);
      });
}

void ProfileUpdateBox(const BulgeProfile* prof, double t0, double t1, BBox2* box) {
  bool first = true;
  auto add = [&](const BBox2& b) {
    // The first box is copied and later ones extend it, so the caller need not initialise *box. If
    // the walk visits nothing, *box keeps its old content.
    if (first) *box = b;
    else {
      Box2Extend(box, &b.min);
      Box2Extend(box, &b.max);
    }
    first = false;
  };
  PieceForEachInRange<ProfilePiece>(
      prof, t0, t1,
      [&](const ProfilePiece* p) {
        Vec2 v = {p->vertices[0].x, p->vertices[0].y};
        BBox2 pb;
        Box2Init(&pb, &v);
        add(pb);
      },
      [&](const ProfilePiece* p, int k, double lo, double hi) {
        BulgeArc2D seg;
        BBox2 sb;
        ProfileSegmentArc(&p->vertices[k], &seg);
        Arc2DUpdateBox(&seg, lo, hi, &sb);
        add(sb);
      });
}

// Adds only the last segment, so the box must already cover everything before it, including that
// segment's start.
void ProfileExtendBoxLast(const BulgeProfile* prof, BBox2* box) {
  BulgeVertex* v = ProfileLastSegment(prof);
  if (!v) return;
  BulgeArc2D seg;
  ProfileSegmentArc(v, &seg);
  Box2Extend(box, &seg.end);
  // The ends alone miss the belly of an arc: a half circle from (-1, 0) to (1, 0) would give a
  // flat box, while its extreme along y lies at distance 1.
  for (int axis = 0; axis < 2; ++axis) {
    double ts[2];
    int n = Arc2DAxisExtremes(&seg, axis, ts);
    for (int i = 0; i < n; ++i) {
      Vec2 p;
      Arc2DPointAt(&seg, ts[i], &p, nullptr);
      Box2Extend(box, &p);
    }
  }
}

// Bulges stay as they are, since a shift changes neither the shape nor the turning sense of a
// segment.
void ProfileTranslate(BulgeProfile* prof, const Vec2* v) {
  ProfileForEachPiece(prof, [&](const ProfilePiece* p, int) {
    for (int i = 0; i < p->count; ++i) {
      Mut(p)->vertices[i].x += v->x;
      Mut(p)->vertices[i].y += v->y;
    }
    return true;
  });
}

void ProfileRotate(BulgeProfile* prof, const Vec2* centre, double c, double s) {
  ProfileForEachPiece(prof, [&](const ProfilePiece* p, int) {
    for (int i = 0; i < p->count; ++i) {
      BulgeVertex& bv = Mut(p)->vertices[i];
      Vec2 q = {bv.x, bv.y};
      // The point is rotated in a copy because a vertex also carries its bulge. That bulge remains
      // right only while c and s describe a pure rotation.
      RotatePoint2DCS(&q, centre, c, s, &q);
      bv.x = q.x;
      bv.y = q.y;
    }
    return true;
  });
}

// Without dist, the first segment hit in range is enough. With dist, the nearest hit within a
// piece is sought, and the walk ends at the first piece whose best lies within tol. A result of 0
// may still leave *t and *dist written.
int ProfilePick(const BulgeProfile* prof, double t0, double t1, const Vec2* X, double tol, double* t,
                double* dist) {
  int result = 0;
  ProfileForEachPiece(prof, [&](const ProfilePiece* p, int offset) {
    bool have = false;
    double bestT = 0, bestD = 0;
    for (int k = 0; k + 1 < p->count; ++k) {
      BulgeArc2D seg;
      ProfileSegmentArc(&p->vertices[k], &seg);
      double lt, ld;
      if (!Arc2DPickSegment(&seg, X, tol, &lt, &ld)) continue;
      // Each segment spans one unit of parameter: offset 3, segment 2 and local 0.25 give 5.25.
      // The range test needs this global value and admits hits a tolerance beyond either limit.
      double u = offset + k + lt;
      if (u < t0 - gTolBase || u > t1 + gTolBase) continue;
      if (!dist) {
        *t = u;
        result = 1;
        return false;
      }
      // The strict comparison keeps the earlier segment on equal distances, as can happen at a
      // shared vertex.
      if (!have || ld < bestD) {
        have = true;
        bestT = u;
        bestD = ld;
      }
    }
    if (!have) return true;
    *t = bestT;
    *dist = bestD;
    // The segment test bounds an L1 distance, so the best hit may still lie beyond tol.
    result = bestD <= tol;
    return !result;
  });
  return result;
}
