// The 3-D polyline chain: allocation and growth, segment access, evaluation, exact boxes, maps
// that keep arcs circular where they can, conversion to a quadratic B-spline and picking by a ray.
#include "kernel/chain.h"

#include <cmath>
#include <cstring>

#include "kernel/alloc.h"
#include "kernel/nurbs3d.h"

namespace {
ChainPiece* Mut(const ChainPiece* p) { return const_cast<ChainPiece*>(p); }
}  // namespace

int ChainInitVertices(ChainPiece* piece, int capacity, int count) {
  piece->capacity = capacity;
  piece->count = count;
  piece->vertices = nullptr;
  if (capacity < 1) return 1;
  piece->vertices = static_cast<ChainVertex*>(AllocMemory(sizeof(ChainVertex) * capacity));
  if (!piece->vertices) {
    piece->capacity = piece->count = 0;
    return 0;
  }
  return 1;
}

PolylineChain* ChainNew(int capacity, int count) {
  PolylineChain* c = static_cast<PolylineChain*>(AllocMemory(sizeof(PolylineChain)));
  if (!c) return nullptr;
  c->pieces = nullptr;
  if (!ChainInitVertices(c, capacity, count)) {
    FreeMemory(c);
    return nullptr;
  }
  return c;
}

ChainPiece* ChainPieceNew(ChainPiece* piece, int capacity) {
  bool made = !piece;
  if (made) piece = static_cast<ChainPiece*>(AllocMemory(sizeof(ChainPiece)));
  if (!piece) return nullptr;
  if (!ChainInitVertices(piece, capacity, 0)) {
    if (made) FreeMemory(piece);
    return nullptr;
  }
  return piece;
}

namespace {
void FreePiece(void* p) {
  ChainPiece* piece = static_cast<ChainPiece*>(p);
  FreeMemory(piece->vertices);
  FreeMemory(piece);
}
bool CopyPiece(const ChainPiece* src, ChainPiece* dst) {
  if (!ChainInitVertices(dst, src->capacity, src->count)) return false;
  if (src->count > 0) std::memcpy(dst->vertices, src->vertices, sizeof(ChainVertex) * src->count);
  return true;
}
}  // namespace

void ChainFree(PolylineChain* c) {
  if (!c) return;
  ListFreeWith(c->pieces, FreePiece);
  FreeMemory(c->vertices);
  FreeMemory(c);
}

PolylineChain* ChainCopy(const PolylineChain* src) {
  PolylineChain* c = static_cast<PolylineChain*>(AllocMemory(sizeof(PolylineChain)));
  if (!c) return nullptr;
  c->pieces = nullptr;
  if (!CopyPiece(src, c)) {
    FreeMemory(c);
    return nullptr;
  }
  if (src->pieces) {
    c->pieces = ListNew();
    bool ok = c->pieces != nullptr;
    for (ListNode* n = ListHead(src->pieces); ok && n; n = NodeNext(n)) {
      ChainPiece* p = static_cast<ChainPiece*>(AllocMemory(sizeof(ChainPiece)));
      ok = p && CopyPiece(static_cast<ChainPiece*>(NodeData(n)), p);
      if (!ok) {
        FreeMemory(p);
        break;
      }
      if (!ListAppend(c->pieces, p)) {
        FreePiece(p);
        ok = false;
      }
    }
    if (!ok) {
      ChainFree(c);
      return nullptr;
    }
  }
  return c;
}

int ChainVertexCount(const ChainPiece* p) { return p->count; }
int ChainCapacity(const ChainPiece* p) { return p->capacity; }

// On failure the piece keeps its old array and stays valid.
ChainPiece* ChainReserve(ChainPiece* p, int n) {
  if (p->capacity >= p->count + n) return p;
  int cap = p->count + n + 10;
  void* a = ReallocMemory(p->vertices, sizeof(ChainVertex) * cap);
  if (!a) return nullptr;
  p->vertices = static_cast<ChainVertex*>(a);
  p->capacity = cap;
  return p;
}

ChainPiece* ChainPieceAppend(ChainPiece* p, const Vec3* point) {
  if (!ChainReserve(p, 1)) return nullptr;
  if (p->count > 0) p->vertices[p->count - 1].bulge = {0, 0, 0};
  p->vertices[p->count].point = *point;
  p->vertices[p->count].bulge = {0, 0, 0};
  ++p->count;
  return p;
}

namespace {
ChainPiece* LastPieceWithVertex(PolylineChain* c) {
  ChainPiece* last = static_cast<ChainPiece*>(ListLastData(c->pieces));
  if (last && last->count > 0) return last;
  if (c->count > 0) return c;
  return nullptr;
}
ChainPiece* FirstPieceWithVertex(const PolylineChain* c) {
  if (c->count > 0) return Mut(c);
  for (ListNode* n = ListHead(c->pieces); n; n = NodeNext(n)) {
    ChainPiece* p = static_cast<ChainPiece*>(NodeData(n));
    if (p->count > 0) return p;
  }
  return nullptr;
}
}  // namespace

PolylineChain* ChainAppendPoint(PolylineChain* c, const Vec3* point) {
  ChainPiece* p = LastPieceWithVertex(c);
  if (!p || !ChainPieceAppend(p, point)) return nullptr;
  return c;
}

PolylineChain* ChainClose(PolylineChain* c) {
  Vec3 first;
  if (!ChainFirstPoint(c, &first)) return nullptr;
  return ChainAppendPoint(c, &first);
}

void ChainSetStart(PolylineChain* c, const Vec3* point) {
  ChainPiece* p = FirstPieceWithVertex(c);
  if (p) p->vertices[0].point = *point;
}

int ChainFirstPoint(const PolylineChain* c, Vec3* out) {
  ChainPiece* p = FirstPieceWithVertex(c);
  if (!p) return 0;
  *out = p->vertices[0].point;
  return 1;
}

int ChainVertexTotal(const PolylineChain* c) {
  int total = 1;
  ChainForEachPiece(c, [&](const ChainPiece* p, int) {
    total += p->count - 1;
    return true;
  });
  return total;
}

ChainVertex* ChainSegmentRecord(const PolylineChain* c, int k) {
  if (k < 0) return nullptr;
  ChainVertex* found = nullptr;
  ChainForEachPiece(c, [&](const ChainPiece* p, int) {
    if (p->count < 1) return true;
    if (k < p->count - 1) {
      found = &p->vertices[k];
      return false;
    }
    k -= p->count - 1;
    return true;
  });
  return found;
}

void ChainSegmentArc(const ChainVertex* v, BulgeArc3D* out) { *out = {v[0].point, v[0].bulge, v[1].point, 0}; }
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

int ChainEval(const PolylineChain* c, double t, int order, Vec3* out) {
  if (!std::isfinite(t)) return 0;  // no segment index for it
  int result = 1;
  if (t < 0) {
    t = 0;
    result = 0;
  }
  bool done = false;
  ChainForEachPiece(c, [&](const ChainPiece* p, int offset) {
    if (p->count < 1) return true;
    double lt = t - offset;
    if (p->count == 1) {
      out[0] = p->vertices[0].point;
      for (int i = 1; i <= order; ++i) out[i] = {0, 0, 0};
      done = true;
      return false;
    }
    int k = static_cast<int>(lt - gTolBase);
    if (lt - gTolBase < 0) {
      k = 0;
      lt = 0;
    }
    if (k >= p->count - 1) return true;
    BulgeArc3D seg;
    ChainSegmentArc(&p->vertices[k], &seg);
    Arc3DEvalOrder(&seg, lt - k, order, out);
    done = true;
    return false;
  });
  return done ? result : 0;
}

void ChainUpdateBox(const PolylineChain* c, double t0, double t1, BBox3* box) {
  bool first = true;
  auto add = [&](const BBox3& b) {
    if (first) *box = b;
    else BoxUnion(box, &b);
    first = false;
  };
  ChainForEachPiece(c, [&](const ChainPiece* p, int offset) {
    if (p->count < 1) return true;
    double a = t0 - offset, b = t1 - offset;
    if (b < 0 || a > p->count - 1) return true;
    if (p->count == 1) {
      BBox3 pb;
      BoxInit(&pb, &p->vertices[0].point);
      add(pb);
      return true;
    }
    int last = p->count - 2;
    if (a < 0) a = 0;
    if (b > p->count - 1) b = p->count - 1;
    int ka = static_cast<int>(a), kb = static_cast<int>(b);
    if (ka > last) ka = last;
    if (kb > last) kb = last;
    BulgeArc3D seg;
    BBox3 sb;
    ChainSegmentArc(&p->vertices[ka], &seg);
    Arc3DUpdateBox(&seg, 0, a - ka, ka == kb ? b - ka : 1, &sb);
    add(sb);
    for (int k = ka + 1; k <= last && ka != kb; ++k) {
      double lo = a - k > 0 ? a - k : 0, hi = b - k < 1 ? b - k : 1;
      if (a - k > 1 || b - k < 0) continue;
      ChainSegmentArc(&p->vertices[k], &seg);
      Arc3DUpdateBox(&seg, 0, lo, hi, &sb);
      add(sb);
    }
    return true;
  });
}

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
      if (i < p->count - 1) RotateVectorAboutAxisCS(&v[i].bulge, dir, cs, sn, &v[i].bulge);
    }
    return true;
  });
}

// Each arc segment must lie in a plane parallel to the target (whatever the direction), as for a
// single arc; each bulge vector keeps its length.
int ChainProject(PolylineChain* c, const Vec3* n, double d, const Vec3* direction) {
  int ok = 1;
  ChainForEachPiece(c, [&](const ChainPiece* p, int) {
    ChainVertex* v = Mut(p)->vertices;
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
bool SplitSegment(const Vec3* bulge) { return VecLength(bulge) > 1 - gTolBase; }
}  // namespace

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
      knots[nk++] = seg;
      knots[nk++] = seg;
      if (n == 5) {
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
