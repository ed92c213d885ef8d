// Type-record conversions between space and the 2-D coordinates of a plane frame: lines, arc
// segments (the bulge sign from the arc's normal against u x v), chains and profiles, B-splines.
#include <cmath>

#include "kernel/alloc.h"
#include "kernel/chain.h"
#include "kernel/nurbs2d.h"
#include "kernel/nurbs3d.h"
#include "kernel/profile.h"

// The result is built in a local and stored last, so `out` stays untouched when the frame is
// refused or no record can be taken. The axes must be perpendicular and of equal length.
Line2D* Line3DTo2D(const Line3D* line, const Vec3* o, const Vec3* u, const Vec3* v, Line2D* out) {
  if (!OrthoEqualLength(u, v)) return nullptr;
  Line2D r;
  PointToPlane2D(&line->start, o, u, v, &r.start);
  PointToPlane2D(&line->end, o, u, v, &r.end);
  if (!out && !(out = Line2DTake())) return nullptr;  // 2-D records belong to their pools
  *out = r;
  return out;
}

Line3D* Line2DTo3D(const Line2D* line, const Vec3* o, const Vec3* u, const Vec3* v, Line3D* out) {
  if (!OrthoEqualLength(u, v)) return nullptr;
  Line3D r;
  PointFromPlane2D(&line->start, o, u, v, &r.start);
  PointFromPlane2D(&line->end, o, u, v, &r.end);
  // The record is allocated only when the caller gave none; a supplied `out` is reused.
  if (!out && !(out = static_cast<Line3D*>(AllocMemory(sizeof(Line3D))))) return nullptr;
  *out = r;
  return out;
}

// `out` is required here, and its pointFlag must be set beforehand because the value is read and
// kept. The wrappers that may create a record set it first.
BulgeArc2D* ProjectArcToSegment(const BulgeArc3D* seg, const Vec3* o, const Vec3* u, const Vec3* v, BulgeArc2D* out) {
  if (!OrthoEqualLength(u, v)) return nullptr;
  BulgeArc2D r = {{0, 0}, Arc3DBulge(seg), {0, 0}, out->pointFlag};
  PointToPlane2D(&seg->start, o, u, v, &r.start);
  PointToPlane2D(&seg->end, o, u, v, &r.end);
  // A nearly zero bulge is a straight segment whose normal carries no useful direction, so its
  // sign is left alone.
  if (std::fabs(r.bulge) > gTolDist) {
    Vec3 n, m;
    VecCross(u, v, &n);
    // The 2-D sign tells the turning direction seen from u x v. A bulge of 0.5 whose arc normal is
    // (0, 0, -1), in a frame with normal (0, 0, 1), gives a dot product of -1 and is stored as
    // -0.5.
    if (Arc3DNormal(seg, &m) && VecDot(&m, &n) < 0) r.bulge = -r.bulge;  // clockwise seen from n
  }
  *out = r;
  return out;
}

// Inverse of ProjectArcToSegment: the signed number becomes a vector in the plane. Here too `out`
// must exist with its pointFlag already set.
BulgeArc3D* EmbedSegmentInPlane(const BulgeArc2D* seg, const Vec3* o, const Vec3* u, const Vec3* v, BulgeArc3D* out) {
  if (!OrthoEqualLength(u, v)) return nullptr;
  BulgeArc3D r = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, out->pointFlag};
  PointFromPlane2D(&seg->start, o, u, v, &r.start);
  PointFromPlane2D(&seg->end, o, u, v, &r.end);
  Vec2 b2;
  Arc2DBulgeVector(seg, &b2);
  VectorFromPlane2D(&b2, u, v, &r.bulge);
  // Axes of equal but not unit length scale the vector; the bulge is a pure number.
  double len = VecLength(&r.bulge);
  // The vector's direction already carries the sign, so only the magnitude is restored. With bulge
  // -0.5 and a mapped vector of length 1, the factor is 0.5 / 1. A zero vector stays zero and
  // avoids the division.
  if (len > 0) VecScale(&r.bulge, std::fabs(seg->bulge) / len, &r.bulge);
  *out = r;
  return out;
}

BulgeArc2D* Arc3DTo2D(const BulgeArc3D* arc, const Vec3* o, const Vec3* u, const Vec3* v, BulgeArc2D* out) {
  bool made = !out;
  if (made && !(out = Arc2DTake())) return nullptr;
  // Must precede the projection, which takes the flag from `out`.
  out->pointFlag = arc->pointFlag;
  if (!ProjectArcToSegment(arc, o, u, v, out)) {
    // Only a record taken here goes back to the pool; the caller's own record stays with the
    // caller.
    if (made) Arc2DGive(out);
    return nullptr;
  }
  return out;
}

BulgeArc3D* Arc2DTo3D(const BulgeArc2D* arc, const Vec3* o, const Vec3* u, const Vec3* v, BulgeArc3D* out) {
  bool made = !out;
  if (made && !(out = static_cast<BulgeArc3D*>(AllocMemory(sizeof(BulgeArc3D))))) return nullptr;
  out->pointFlag = arc->pointFlag;
  if (!EmbedSegmentInPlane(arc, o, u, v, out)) {
    // Space arcs come from general memory, not from a pool, so the record made here is released
    // the same way.
    if (made) FreeMemory(out);
    return nullptr;
  }
  return out;
}

// `out`, when given, is an unfilled piece head: its vertex array is made here.
ProfilePiece* ProjectChainToProfile(const ChainPiece* piece, const Vec3* o, const Vec3* u, const Vec3* v,
                                    ProfilePiece* out) {
  // Checked before the vertex array is made. This also settles the frame for the loop, which is
  // why the result of each ProjectArcToSegment call is not tested.
  if (!OrthoEqualLength(u, v)) return nullptr;
  if (!(out = PieceNew(out, piece->count, piece->count))) return nullptr;
  for (int i = 0; i < piece->count; ++i) {
    Vec2 p;
    PointToPlane2D(&piece->vertices[i].point, o, u, v, &p);
    // The bulge starts at 0 and is replaced only where a segment begins, so the last vertex keeps
    // 0.
    out->vertices[i] = {p.x, p.y, 0};
    if (i + 1 < piece->count) {
      BulgeArc3D seg;
      BulgeArc2D s2 = {{0, 0}, 0, {0, 0}, 0};
      ChainSegmentArc(&piece->vertices[i], &seg);
      ProjectArcToSegment(&seg, o, u, v, &s2);
      out->vertices[i].bulge = s2.bulge;
    }
  }
  return out;
}

ChainPiece* EmbedProfileInPlane(const ProfilePiece* piece, const Vec3* o, const Vec3* u, const Vec3* v,
                                ChainPiece* out) {
  // As in ProjectChainToProfile, one check up front covers the frame for the segment conversions
  // in the loop.
  if (!OrthoEqualLength(u, v)) return nullptr;
  if (!(out = PieceNew(out, piece->count, piece->count))) return nullptr;
  for (int i = 0; i < piece->count; ++i) {
    Vec2 p = {piece->vertices[i].x, piece->vertices[i].y};
    PointFromPlane2D(&p, o, u, v, &out->vertices[i].point);
    out->vertices[i].bulge = {0, 0, 0};
    if (i + 1 < piece->count) {
      BulgeArc2D seg;
      // Initialised in full because EmbedSegmentInPlane reads the pointFlag of its output.
      BulgeArc3D s3 = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0};
      ProfileSegmentArc(&piece->vertices[i], &seg);
      EmbedSegmentInPlane(&seg, o, u, v, &s3);
      out->vertices[i].bulge = s3.bulge;
    }
  }
  return out;
}

namespace {
// Maps every piece of a chain or profile into a new head (or `out`, which keeps its vertex array
// and gets a fresh piece list) by map(piece, target or NULL for a new piece). NULL when a piece
// cannot be mapped or memory fails; a head made here is then freed.
template <typename DstPiece, typename SrcPiece, typename Src, typename Dst, typename NewFn, typename FreeFn,
          typename MapFn>
Dst* MapPieces(const Src* src, Dst* out, NewFn make, FreeFn release, MapFn map) {
  // Remembers who owns the head, since on failure only a head made here may be released.
  bool made = !out;
  if (made && !(out = make())) return nullptr;
  out->pieces = nullptr;
  // A head is its own first piece, so it is mapped straight into `out`; the pieces in the list are
  // mapped into new ones.
  bool ok = map(static_cast<const SrcPiece*>(src), out) != nullptr;
  for (ListNode* n = ListHead(src->pieces); ok && n; n = NodeNext(n)) {
    // The list is created at the first further piece, so a chain of one piece ends with a NULL
    // list.
    if (!out->pieces) ok = (out->pieces = ListNew()) != nullptr;
    DstPiece* p = ok ? map(static_cast<SrcPiece*>(NodeData(n)), nullptr) : nullptr;
    ok = p && ListAppend(out->pieces, p);
    // The list holds the piece only after a successful append. Until then it is reachable only
    // through p and must be freed here.
    if (!ok && p) PieceFree<DstPiece>(p);
  }
  if (!ok) {
    if (made) release(out);
    return nullptr;
  }
  return out;
}
}  // namespace

BulgeProfile* ChainTo2D(const PolylineChain* chain, const Vec3* o, const Vec3* u, const Vec3* v, BulgeProfile* out) {
  if (!OrthoEqualLength(u, v)) return nullptr;
  return MapPieces<ProfilePiece, ChainPiece>(
      chain, out, [] { return ProfileNew(0, 0); }, ProfileFree,
      [&](const ChainPiece* p, ProfilePiece* to) { return ProjectChainToProfile(p, o, u, v, to); });
}

// The new head starts with capacity 0 and so without a vertex array; EmbedProfileInPlane makes one
// that fits the piece.
PolylineChain* ProfileTo3D(const BulgeProfile* prof, const Vec3* o, const Vec3* u, const Vec3* v, PolylineChain* out) {
  if (!OrthoEqualLength(u, v)) return nullptr;
  return MapPieces<ChainPiece, ProfilePiece>(
      prof, out, [] { return ChainNew(0, 0); }, ChainFree,
      [&](const ProfilePiece* p, ChainPiece* to) { return EmbedProfileInPlane(p, o, u, v, to); });
}

Nurbs2D* Nurbs3DTo2D(const Nurbs3D* n, const Vec3* o, const Vec3* u, const Vec3* v) {
  if (!OrthoEqualLength(u, v)) return nullptr;
  Nurbs2D* r = Nurbs2DNew(n->count, n->order);
  if (!r) return nullptr;
  for (int i = 0; i < n->count + n->order; ++i) r->knots[i] = n->knots[i];
  for (int i = 0; i < n->count; ++i) {
    const double* q = n->ctrl + 4 * i;
    // Coordinates are stored multiplied by the weight, so the origin is too before it is
    // subtracted. Point (4, 2, 0) with weight 0.5 is stored as (2, 1, 0, 0.5); with origin (1, 0,
    // 0) and the x and y axes it becomes (1.5, 1, 0.5), which is the plane point (3, 2).
    Vec3 X = {q[0] - q[3] * o->x, q[1] - q[3] * o->y, q[2] - q[3] * o->z};
    r->ctrl[3 * i] = VecDot(&X, u);
    r->ctrl[3 * i + 1] = VecDot(&X, v);
    r->ctrl[3 * i + 2] = q[3];
  }
  r->offset = n->offset;
  return r;
}

Nurbs3D* Nurbs2DTo3D(const Nurbs2D* n, const Vec3* o, const Vec3* u, const Vec3* v) {
  if (!OrthoEqualLength(u, v)) return nullptr;
  Nurbs3D* r = Nurbs3DNew(n->count, n->order);
  if (!r) return nullptr;
  for (int i = 0; i < n->count + n->order; ++i) r->knots[i] = n->knots[i];
  for (int i = 0; i < n->count; ++i) {
    const double* q = n->ctrl + 3 * i;
    double w = q[2];
    // q[0] and q[1] already contain the weight, so only the origin is multiplied by w. Plane
    // values (1.5, 1, 0.5) with origin (1, 0, 0) and the x and y axes give back (2, 1, 0, 0.5).
    r->ctrl[4 * i] = w * o->x + q[0] * u->x + q[1] * v->x;
    r->ctrl[4 * i + 1] = w * o->y + q[0] * u->y + q[1] * v->y;
    r->ctrl[4 * i + 2] = w * o->z + q[0] * u->z + q[1] * v->z;
    r->ctrl[4 * i + 3] = w;
  }
  r->offset = n->offset;
  // A 2-D curve stores no plane, so the normal that belongs to the offset is taken from the frame.
  VecCross(u, v, &r->normal);
  return r;
}
