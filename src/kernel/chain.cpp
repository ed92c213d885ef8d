// The 3-D polyline chain: allocation and growth, segment access, evaluation, exact boxes, maps
// that keep arcs circular where they can, conversion to a quadratic B-spline and picking by a ray.
#include "kernel/chain.h"

#include <cmath>
#include <cstring>

#include "kernel/nurbs3d.h"
#include "kernel/pieces.h"

namespace {
// Drops the const that the piece visitors put on their argument, so the mapping methods below can
// write vertices in place. Those methods were themselves given a non-const chain.
ChainPiece* Mut(const ChainPiece* p) { return const_cast<ChainPiece*>(p); }
}  // namespace

int ChainInitVertices(ChainPiece* piece, int capacity, int count) { return PieceInitVertices(piece, capacity, count); }
PolylineChain* ChainNew(int capacity, int count) { return PieceHeadNew<PolylineChain>(capacity, count); }
ChainPiece* ChainPieceNew(ChainPiece* piece, int capacity) { return PieceNew(piece, capacity); }
void ChainFree(PolylineChain* c) { PieceHeadFree<ChainPiece>(c); }
PolylineChain* ChainCopy(const PolylineChain* src) { return PieceHeadCopy<ChainPiece>(src); }

int ChainVertexCount(const ChainPiece* p) { return p->count; }
int ChainCapacity(const ChainPiece* p) { return p->capacity; }

// On failure the piece keeps its old array and stays valid.
ChainPiece* ChainReserve(ChainPiece* p, int n) { return PieceReserve(p, n); }

// The new vertex is joined to the previous one by a straight segment. Room is reserved before
// anything is written, so a NULL result means the vertices and the count are as before.
ChainPiece* ChainPieceAppend(ChainPiece* p, const Vec3* point) {
  if (!ChainReserve(p, 1)) return nullptr;
  // The former last vertex started no segment until now, so its bulge had no meaning; left
  // uncleared, it could curve the new segment.
  if (p->count > 0) p->vertices[p->count - 1].bulge = {0, 0, 0};
  p->vertices[p->count].point = *point;
  p->vertices[p->count].bulge = {0, 0, 0};
  ++p->count;
  return p;
}

PolylineChain* ChainAppendPoint(PolylineChain* c, const Vec3* point) {
  ChainPiece* p = PieceLastWithVertex<ChainPiece>(c);
  if (!p || !ChainPieceAppend(p, point)) return nullptr;
  return c;
}

// Closes by appending a copy of the first point, with no test whether the chain already ends
// there. Vertices 0 .. 3 become 0 .. 4, and the parameter range grows from 0 .. 3 to 0 .. 4.
PolylineChain* ChainClose(PolylineChain* c) {
  // The point is held in a local, not passed as a pointer into the vertices, because growing the
  // piece may replace that array.
  Vec3 first;
  if (!ChainFirstPoint(c, &first)) return nullptr;
  return ChainAppendPoint(c, &first);
}

// Only the point moves; the bulge of the first segment is kept. A chain without vertices is left
// unchanged.
void ChainSetStart(PolylineChain* c, const Vec3* point) {
  ChainPiece* p = PieceFirstWithVertex<ChainPiece>(c);
  if (p) p->vertices[0].point = *point;
}

int ChainFirstPoint(const PolylineChain* c, Vec3* out) {
  ChainPiece* p = PieceFirstWithVertex<ChainPiece>(c);
  if (!p) return 0;
  *out = p->vertices[0].point;
  return 1;
}

int ChainVertexTotal(const PolylineChain* c) { return PieceVertexTotal<ChainPiece>(c); }
ChainVertex* ChainSegmentRecord(const PolylineChain* c, int k) { return PieceSegmentRecord<ChainPiece>(c, k); }

// Reads v[0] and v[1], so v must not be the last vertex of its piece.
void ChainSegmentArc(const ChainVertex* v, BulgeArc3D* out) { *out = {v[0].point, v[0].bulge, v[1].point, 0}; }
// With writeEnd 0 the end point is left to the next segment, which writes it as its own start.
void ChainSegmentStore(ChainVertex* v, const BulgeArc3D* arc, int writeEnd) {
  v[0].point = arc->start;
  v[0].bulge = arc->bulge;
  if (writeEnd) v[1].point = arc->end;
}

int ChainSegment(const PolylineChain* c, int k, Vec3* start, Vec3* end, Vec3* bulge) {
  ChainVertex* v = ChainSegmentRecord(c, k);
  if (!v) return 0;
  if (start) *start = v[0].point;
  if (bulge) *bulge = v[0].bulge;
  if (end) *end = v[1].point;
  return 1;
}

// Fills order + 1 entries. A piece of one vertex gives that point and zero derivatives. A segment
// covers a parameter length of 1, so derivatives by the local u are also derivatives by t.
int ChainEval(const PolylineChain* c, double t, int order, Vec3* out) {
  return PieceEvalAt<ChainPiece>(
      c, t,
      [&](const ChainPiece* p) {
        out[0] = p->vertices[0].point;
        for (int i = 1; i <= order; ++i) out[i] = {0, 0, 0};
      },
      [&](const ChainPiece* p, int k, double u) {
        BulgeArc3D seg;
        ChainSegmentArc(&p->vertices[k], &seg);
        Arc3DEvalOrder(&seg, u, order, out);
      });
}

// The first box found replaces the contents of *box and later ones are merged into it, so the
// caller need not initialise it. If the range visits nothing, *box keeps its old value.
void ChainUpdateBox(const PolylineChain* c, double t0, double t1, BBox3* box) {
  bool first = true;
  auto add = [&](const BBox3& b) {
    if (first) *box = b;
    else BoxUnion(box, &b);
    first = false;
  };
  PieceForEachInRange<ChainPiece>(
      c, t0, t1,
      [&](const ChainPiece* p) {
        BBox3 pb;
        BoxInit(&pb, &p->vertices[0].point);
        add(pb);
      },
      [&](const ChainPiece* p, int k, double lo, double hi) {
        BulgeArc3D seg;
        BBox3 sb;
        ChainSegmentArc(&p->vertices[k], &seg);
        Arc3DUpdateBox(&seg, 0, lo, hi, &sb);
        add(sb);
      });
}

// Bulges are vectors relative to their segment, so a translation leaves them alone.
void ChainTranslate(PolylineChain* c, const Vec3* offset) {
  ChainForEachPiece(c, [&](const ChainPiece* p, int) {
    for (int i = 0; i < p->count; ++i) VecAdd(&p->vertices[i].point, offset, &Mut(p)->vertices[i].point);
    return true;
  });
}

void ChainRotate(PolylineChain* c, const Vec3* point, const Vec3* dir, double cs, double sn) {
  ChainForEachPiece(c, [&](const ChainPiece* p, int) {
    ChainVertex* v = Mut(p)->vertices;
    for (int i = 0; i < p->count; ++i) {
      RotatePointAboutAxisCS(&v[i].point, point, dir, cs, sn, &v[i].point);
      // A bulge is a direction and turns about the axis direction only, without the axis point.
      // The last vertex is skipped because it starts no segment.
      if (i < p->count - 1) RotateVectorAboutAxisCS(&v[i].bulge, dir, cs, sn, &v[i].bulge);
    }
    return true;
  });
}

// Each arc segment must lie in a plane parallel to the target (whatever the direction), as for a
// single arc; each bulge vector keeps its length.
int ChainProject(PolylineChain* c, const Vec3* n, double d, const Vec3* direction) {
  // The visitors report failure through this flag, and returning false also ends the visit. After
  // a result of 0 the chain may be partly projected.
  int ok = 1;
  ChainForEachPiece(c, [&](const ChainPiece* p, int) {
    ChainVertex* v = Mut(p)->vertices;
    // The arcs of the piece are tested before its first vertex is written, because the loop below
    // overwrites the points this test needs.
    for (int k = 0; k + 1 < p->count; ++k) {
      BulgeArc3D seg;
      ChainSegmentArc(&v[k], &seg);
      if (!Arc3DProjectable(&seg, n)) {
        ok = 0;
        return false;
      }
    }
    for (int i = 0; i < p->count; ++i) {
      Vec3 q;
      if (!IntersectLinePlane(&v[i].point, n, d, direction, &q)) {
        ok = 0;
        return false;
      }
      v[i].point = q;
      if (i == p->count - 1) break;
      // An oblique direction can stretch the projected bulge, so only its direction is taken from
      // the projection. A bulge of length 0.5 that projects to length 0.7 is normalised and scaled
      // back to 0.5.
      double b = VecLength(&v[i].bulge);
      if (b <= 0) continue;
      Vec3 B, u;
      if (!IntersectLinePlane0(&v[i].bulge, n, direction, &B) || !VecNormalize(&B, &u)) {
        ok = 0;
        return false;
      }
      VecScale(&u, b, &v[i].bulge);
    }
    return true;
  });
  return ok;
}

// A map that is not a similarity would turn circular arcs into ellipses, so it is refused for a
// piece with a non-zero bulge; straight pieces accept it.
int ChainTransform(PolylineChain* c, const Xform* m) {
  int similar = XformIsSimilarity(m);
  int ok = 1;
  ChainForEachPiece(c, [&](const ChainPiece* p, int) {
    ChainVertex* v = Mut(p)->vertices;
    if (!similar) {
      for (int k = 0; k + 1 < p->count; ++k) {
        if (!VecIsZero(&v[k].bulge)) {
          ok = 0;
          return false;
        }
      }
    }
    // A lone vertex has no segment, so the loop below would never map it.
    if (p->count == 1) XformPoint(&v[0].point, m, &v[0].point);
    // Ascending: each segment writes its start and bulge, the last also its end, so every vertex is
    // mapped once and each bulge is rebuilt from the mapped start, middle and end.
    for (int k = 0; k + 1 < p->count; ++k) {
      BulgeArc3D seg;
      ChainSegmentArc(&v[k], &seg);
      int last = k == p->count - 2;
      Arc3DTransform(&seg, m, last);
      ChainSegmentStore(&v[k], &seg, last);
    }
    return true;
  });
  return ok;
}

namespace {
// With the usual bulge, the tangent of a quarter of the sweep, the middle weight of a quadratic
// arc is (1 - b*b) / (1 + b*b). It falls to 0 at the half circle, b = 1, so such arcs are cut in
// two to keep the weights positive.
bool SplitSegment(const Vec3* bulge) { return VecLength(bulge) > 1 - gTolBase; }
}  // namespace

// A segment adds two control points to the shared first one, a split segment four. Three segments,
// one of them split, need 2 * (3 + 1) + 1 = 9. ChainNurbsData must apply the same split test,
// since its buffers are sized from this count.
int ChainNurbsCount(const PolylineChain* c) {
  int m = 0, h = 0;
  ChainForEachPiece(c, [&](const ChainPiece* p, int) {
    for (int k = 0; k + 1 < p->count; ++k) {
      ++m;
      if (SplitSegment(&p->vertices[k].bulge)) ++h;
    }
    return true;
  });
  return 2 * (m + h) + 1;
}

// Needs room for 4 * count doubles in pts and count + 3 in knots. Two segments with the second
// split give 7 points and the 10 knots 0 0 0 1 1 1.5 1.5 2 2 2.
void ChainNurbsData(const PolylineChain* c, double* pts, double* knots) {
  int written = 0, seg = 0, nk = 0;
  knots[nk++] = 0;
  ChainForEachPiece(c, [&](const ChainPiece* p, int) {
    for (int k = 0; k + 1 < p->count; ++k, ++seg) {
      BulgeArc3D a;
      ChainSegmentArc(&p->vertices[k], &a);
      double q[12], split[20];
      Arc3DControlPoints(&a, q);
      const double* src = q;
      int n = 3;
      if (SplitSegment(&a.bulge)) {
        BezierSplitHalf(q, 3, 4, split);
        src = split;
        n = 5;
      }
      // Consecutive segments share their joint: the first point overwrites the previous last one.
      int at = written == 0 ? 0 : written - 1;
      std::memcpy(pts + 4 * at, src, sizeof(double) * 4 * n);
      written = at + n;
      // A double knot makes the quadratic pass through the joint, so neighbouring segments stay
      // separate Bezier pieces. At segment 0 the pair completes the triple start knot.
      knots[nk++] = seg;
      knots[nk++] = seg;
      if (n == 5) {
        // The halves meet at the middle of the segment's unit range, which keeps the chain's own
        // parameter valid on the B-spline.
        knots[nk++] = seg + 0.5;
        knots[nk++] = seg + 0.5;
      }
    }
    return true;
  });
  knots[nk++] = seg;
  knots[nk++] = seg;
  knots[nk++] = seg;
}

Nurbs3D* ChainToNurbs3D(const PolylineChain* c) {
  int count = ChainNurbsCount(c);
  if (count < 3) return nullptr;  // a chain of one vertex has no segment to convert
  Nurbs3D* n = Nurbs3DNew(count, 3);
  if (!n) return nullptr;
  ChainNurbsData(c, n->ctrl, n->knots);
  return n;
}
