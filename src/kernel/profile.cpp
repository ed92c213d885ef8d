// The 2-D bulge profile: allocation and growth, the segment appends (a failed arc appends nothing
// and reports failure), evaluation, exact and incremental boxes, maps and the point pick.
#include "kernel/profile.h"

#include <cmath>
#include <cstring>

#include "kernel/alloc.h"

namespace {
ProfilePiece* Mut(const ProfilePiece* p) { return const_cast<ProfilePiece*>(p); }
void FreePiece(void* p) {
  ProfilePiece* piece = static_cast<ProfilePiece*>(p);
  FreeMemory(piece->vertices);
  FreeMemory(piece);
}
bool CopyPiece(const ProfilePiece* src, ProfilePiece* dst) {
  if (!ProfileInitVertices(dst, src->capacity, src->count)) return false;
  if (src->count > 0) std::memcpy(dst->vertices, src->vertices, sizeof(BulgeVertex) * src->count);
  return true;
}
}  // namespace

int ProfileInitVertices(ProfilePiece* p, int capacity, int count) {
  p->capacity = capacity;
  p->count = count;
  p->vertices = nullptr;
  if (capacity < 1) return 1;
  p->vertices = static_cast<BulgeVertex*>(AllocMemory(sizeof(BulgeVertex) * capacity));
  if (!p->vertices) {
    p->capacity = p->count = 0;
    return 0;
  }
  return 1;
}

BulgeProfile* ProfileNew(int capacity, int count) {
  BulgeProfile* p = static_cast<BulgeProfile*>(AllocMemory(sizeof(BulgeProfile)));
  if (!p) return nullptr;
  p->pieces = nullptr;
  if (!ProfileInitVertices(p, capacity, count)) {
    FreeMemory(p);
    return nullptr;
  }
  return p;
}

ProfilePiece* ProfilePieceNew(ProfilePiece* piece, int capacity) {
  bool made = !piece;
  if (made) piece = static_cast<ProfilePiece*>(AllocMemory(sizeof(ProfilePiece)));
  if (!piece) return nullptr;
  if (!ProfileInitVertices(piece, capacity, 0)) {
    if (made) FreeMemory(piece);
    return nullptr;
  }
  return piece;
}

void ProfileFree(BulgeProfile* p) {
  if (!p) return;
  ListFreeWith(p->pieces, FreePiece);
  FreeMemory(p->vertices);
  FreeMemory(p);
}

BulgeProfile* ProfileCopy(const BulgeProfile* src) {
  BulgeProfile* p = static_cast<BulgeProfile*>(AllocMemory(sizeof(BulgeProfile)));
  if (!p) return nullptr;
  p->pieces = nullptr;
  if (!CopyPiece(src, p)) {
    FreeMemory(p);
    return nullptr;
  }
  if (src->pieces) {
    bool ok = (p->pieces = ListNew()) != nullptr;
    for (ListNode* n = ListHead(src->pieces); ok && n; n = NodeNext(n)) {
      ProfilePiece* q = static_cast<ProfilePiece*>(AllocMemory(sizeof(ProfilePiece)));
      ok = q && CopyPiece(static_cast<ProfilePiece*>(NodeData(n)), q);
      if (!ok) {
        FreeMemory(q);
        break;
      }
      if (!ListAppend(p->pieces, q)) {
        FreePiece(q);
        ok = false;
      }
    }
    if (!ok) {
      ProfileFree(p);
      return nullptr;
    }
  }
  return p;
}

void ProfileFromPoints(const Vec2* pts, int n, BulgeProfile* p) {
  for (int i = 0; i < n && i < p->capacity; ++i) p->vertices[i] = {pts[i].x, pts[i].y, 0};
}

ProfilePiece* ProfileFirstPiece(const BulgeProfile* p) {
  if (p->count > 0) return Mut(p);
  return static_cast<ProfilePiece*>(ListFirstData(p->pieces));
}
ProfilePiece* ProfileLastPiece(const BulgeProfile* p) {
  ProfilePiece* last = static_cast<ProfilePiece*>(ListLastData(p->pieces));
  if (last && last->count > 0) return last;
  return p->count > 0 ? Mut(p) : nullptr;
}

void ProfileSetStart(BulgeProfile* p, const Vec2* point) {
  ProfilePiece* f = ProfileFirstPiece(p);
  if (f && f->count > 0) {
    f->vertices[0].x = point->x;
    f->vertices[0].y = point->y;
  }
}
int ProfileFirstPoint(const BulgeProfile* p, Vec2* out) {
  const ProfilePiece* f = p->count > 0 ? p : nullptr;
  for (ListNode* n = ListHead(p->pieces); !f && n; n = NodeNext(n))
    if (static_cast<ProfilePiece*>(NodeData(n))->count > 0) f = static_cast<ProfilePiece*>(NodeData(n));
  if (!f) return 0;
  *out = {f->vertices[0].x, f->vertices[0].y};
  return 1;
}

ProfilePiece* ProfileReserve(ProfilePiece* p, int n) {
  if (p->capacity >= p->count + n) return p;
  int cap = p->count + n + 10;
  void* a = ReallocMemory(p->vertices, sizeof(BulgeVertex) * cap);
  if (!a) return nullptr;
  p->vertices = static_cast<BulgeVertex*>(a);
  p->capacity = cap;
  return p;
}

ProfilePiece* ProfileAppendVertex(ProfilePiece* p, const Vec2* point, double bulge) {
  if (p->count < 1 || !ProfileReserve(p, 1)) return nullptr;
  p->vertices[p->count - 1].bulge = bulge;
  p->vertices[p->count] = {point->x, point->y, 0};
  ++p->count;
  return p;
}

ProfilePiece* ProfileAppendSegment(ProfilePiece* p, const BulgeArc2D* seg) {
  if (!seg) return nullptr;  // no segment could be built: report it, append nothing
  return ProfileAppendVertex(p, &seg->end, seg->bulge);
}
ProfilePiece* ProfileAppendStraight(ProfilePiece* p, const Vec2* point) { return ProfileAppendVertex(p, point, 0); }

namespace {
Vec2 LastVertex(const ProfilePiece* p) { return {p->vertices[p->count - 1].x, p->vertices[p->count - 1].y}; }
}  // namespace

ProfilePiece* ProfileAppendArcThrough(ProfilePiece* p, const Vec2* X, const Vec2* end) {
  if (p->count < 1) return nullptr;
  Vec2 s = LastVertex(p);
  BulgeArc2D a;
  return ProfileAppendSegment(p, Arc2DThrough(&s, X, end, &a));
}

ProfilePiece* ProfileAppendTangentArc(ProfilePiece* p, const Vec2* end) {
  if (p->count < 2) return nullptr;  // needs a previous segment to be tangent to
  BulgeArc2D last, a;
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
int ProfileVertexTotal(const BulgeProfile* prof) {
  int total = 1;
  ProfileForEachPiece(prof, [&](const ProfilePiece* p, int) {
    total += p->count - 1;
    return true;
  });
  return total;
}

BulgeVertex* ProfileSegmentRecord(const BulgeProfile* prof, int k) {
  if (k < 0) return nullptr;
  BulgeVertex* found = nullptr;
  ProfileForEachPiece(prof, [&](const ProfilePiece* p, int) {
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

BulgeVertex* ProfileLastSegment(const BulgeProfile* prof) {
  const ProfilePiece* last = static_cast<ProfilePiece*>(ListLastData(prof->pieces));
  if (last && last->count > 1) return &last->vertices[last->count - 2];
  if (prof->count > 1) return &prof->vertices[prof->count - 2];
  return nullptr;
}

void ProfileSegmentArc(const BulgeVertex* v, BulgeArc2D* out) {
  *out = {{v[0].x, v[0].y}, v[0].bulge, {v[1].x, v[1].y}, 0};
}

int ProfileEval(const BulgeProfile* prof, double t, int order, Vec2* out) {
  if (!std::isfinite(t)) return 0;  // no segment index for it
  int result = 1;
  if (t < 0) {
    t = 0;
    result = 0;
  }
  bool done = false;
  ProfileForEachPiece(prof, [&](const ProfilePiece* p, int offset) {
    if (p->count < 1) return true;
    double lt = t - offset;
    if (p->count == 1) {
      out[0] = {p->vertices[0].x, p->vertices[0].y};
      for (int i = 1; i <= order; ++i) out[i] = {0, 0};
      done = true;
      return false;
    }
    int k = static_cast<int>(lt - gTolBase);
    if (lt - gTolBase < 0) {
      k = 0;
      lt = 0;
    }
    if (k >= p->count - 1) return true;
    BulgeArc2D seg;
    ProfileSegmentArc(&p->vertices[k], &seg);
    Arc2DEvalOrder(&seg, lt - k, order, out);
    done = true;
    return false;
  });
  return done ? result : 0;
}

void ProfileUpdateBox(const BulgeProfile* prof, double t0, double t1, BBox2* box) {
  bool first = true;
  auto add = [&](const BBox2& b) {
    if (first) *box = b;
    else {
      Box2Extend(box, &b.min);
      Box2Extend(box, &b.max);
    }
    first = false;
  };
  ProfileForEachPiece(prof, [&](const ProfilePiece* p, int offset) {
    if (p->count < 1) return true;
    double a = t0 - offset, b = t1 - offset;
    if (b < 0 || a > p->count - 1) return true;
    if (p->count == 1) {
      Vec2 v = {p->vertices[0].x, p->vertices[0].y};
      BBox2 pb;
      Box2Init(&pb, &v);
      add(pb);
      return true;
    }
    int last = p->count - 2;
    if (a < 0) a = 0;
    if (b > p->count - 1) b = p->count - 1;
    int ka = static_cast<int>(a), kb = static_cast<int>(b);
    if (ka > last) ka = last;
    if (kb > last) kb = last;
    BulgeArc2D seg;
    BBox2 sb;
    ProfileSegmentArc(&p->vertices[ka], &seg);
    Arc2DUpdateBox(&seg, a - ka, ka == kb ? b - ka : 1, &sb);
    add(sb);
    for (int k = ka + 1; k <= last && ka != kb; ++k) {
      if (a - k > 1 || b - k < 0) continue;
      ProfileSegmentArc(&p->vertices[k], &seg);
      Arc2DUpdateBox(&seg, a - k > 0 ? a - k : 0, b - k < 1 ? b - k : 1, &sb);
      add(sb);
    }
    return true;
  });
}

void ProfileExtendBoxLast(const BulgeProfile* prof, BBox2* box) {
  BulgeVertex* v = ProfileLastSegment(prof);
  if (!v) return;
  BulgeArc2D seg;
  ProfileSegmentArc(v, &seg);
  Box2Extend(box, &seg.end);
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
      RotatePoint2DCS(&q, centre, c, s, &q);
      bv.x = q.x;
      bv.y = q.y;
    }
    return true;
  });
}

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
      double u = offset + k + lt;
      if (u < t0 - gTolBase || u > t1 + gTolBase) continue;
      if (!dist) {
        *t = u;
        result = 1;
        return false;
      }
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
