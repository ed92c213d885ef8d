// The pieced vertex arrays shared by the 3-D polyline chain and the 2-D bulge profile: allocation,
// copy, growth, the walk over the pieces with their parameter offsets, and segment location.
#pragma once
#include <cmath>
#include <cstring>
#include <type_traits>

#include "kernel/alloc.h"
#include "kernel/list.h"
#include "kernel/vec.h"

// A piece is a record {Vertex* vertices; int count; int capacity;}; a head derives from its piece
// type, is its own first piece and keeps the further pieces in `List* pieces`.
template <typename Piece>
using PieceVertex = std::remove_pointer_t<decltype(Piece::vertices)>;

template <typename Piece>
int PieceInitVertices(Piece* p, int capacity, int count) {
  p->capacity = capacity;
  p->count = count;
  p->vertices = nullptr;
  if (capacity < 1) return 1;
  p->vertices = static_cast<PieceVertex<Piece>*>(AllocMemory(sizeof(PieceVertex<Piece>) * capacity));
  if (!p->vertices) {
    p->capacity = p->count = 0;
    return 0;
  }
  return 1;
}

template <typename Head>
Head* PieceHeadNew(int capacity, int count) {
  Head* h = static_cast<Head*>(AllocMemory(sizeof(Head)));
  if (!h) return nullptr;
  h->pieces = nullptr;
  if (!PieceInitVertices(h, capacity, count)) {
    FreeMemory(h);
    return nullptr;
  }
  return h;
}

// Sets up `piece`, or a new one when it is NULL, with room for capacity vertices of which count are
// in use (uninitialised); NULL when the vertices cannot be had (a piece made here is then freed).
template <typename Piece>
Piece* PieceNew(Piece* piece, int capacity, int count = 0) {
  bool made = !piece;
  if (made) piece = static_cast<Piece*>(AllocMemory(sizeof(Piece)));
  if (!piece) return nullptr;
  if (!PieceInitVertices(piece, capacity, count)) {
    if (made) FreeMemory(piece);
    return nullptr;
  }
  return piece;
}

template <typename Piece>
void PieceFree(void* p) {
  Piece* piece = static_cast<Piece*>(p);
  FreeMemory(piece->vertices);
  FreeMemory(piece);
}

template <typename Piece>
bool PieceCopyVertices(const Piece* src, Piece* dst) {
  if (!PieceInitVertices(dst, src->capacity, src->count)) return false;
  if (src->count > 0) std::memcpy(dst->vertices, src->vertices, sizeof(PieceVertex<Piece>) * src->count);
  return true;
}

template <typename Piece, typename Head>
void PieceHeadFree(Head* h) {
  if (!h) return;
  ListFreeWith(h->pieces, PieceFree<Piece>);
  FreeMemory(h->vertices);
  FreeMemory(h);
}

// The whole head with every further piece; NULL, with nothing left allocated, when memory fails.
template <typename Piece, typename Head>
Head* PieceHeadCopy(const Head* src) {
  Head* h = static_cast<Head*>(AllocMemory(sizeof(Head)));
  if (!h) return nullptr;
  h->pieces = nullptr;
  if (!PieceCopyVertices<Piece>(src, h)) {
    FreeMemory(h);
    return nullptr;
  }
  if (src->pieces) {
    bool ok = (h->pieces = ListNew()) != nullptr;
    for (ListNode* n = ListHead(src->pieces); ok && n; n = NodeNext(n)) {
      Piece* q = static_cast<Piece*>(AllocMemory(sizeof(Piece)));
      ok = q && PieceCopyVertices(static_cast<Piece*>(NodeData(n)), q);
      if (!ok) {
        FreeMemory(q);
        break;
      }
      if (!ListAppend(h->pieces, q)) {
        PieceFree<Piece>(q);
        ok = false;
      }
    }
    if (!ok) {
      PieceHeadFree<Piece>(h);
      return nullptr;
    }
  }
  return h;
}

// Room for n more vertices (and ten spare); on failure the piece keeps its old array and stays valid.
template <typename Piece>
Piece* PieceReserve(Piece* p, int n) {
  if (p->capacity >= p->count + n) return p;
  int cap = p->count + n + 10;
  void* a = ReallocMemory(p->vertices, sizeof(PieceVertex<Piece>) * cap);
  if (!a) return nullptr;
  p->vertices = static_cast<PieceVertex<Piece>*>(a);
  p->capacity = cap;
  return p;
}

// Visits the head and then every further piece with its parameter offset (the (count - 1) of the
// pieces before it); stops when fn returns 0.
template <typename Piece, typename Head, typename Fn>
void PieceForEach(const Head* h, Fn fn) {
  int offset = 0;
  if (!fn(static_cast<const Piece*>(h), offset)) return;
  if (h->count > 0) offset += h->count - 1;
  for (ListNode* n = ListHead(h->pieces); n; n = NodeNext(n)) {
    const Piece* p = static_cast<const Piece*>(NodeData(n));
    if (!fn(p, offset)) return;
    if (p->count > 0) offset += p->count - 1;
  }
}

template <typename Piece, typename Head>
Piece* PieceFirstWithVertex(const Head* h) {
  if (h->count > 0) return const_cast<Head*>(h);
  for (ListNode* n = ListHead(h->pieces); n; n = NodeNext(n)) {
    Piece* p = static_cast<Piece*>(NodeData(n));
    if (p->count > 0) return p;
  }
  return nullptr;
}

// The last listed piece when it has a vertex, else the head when it has one.
template <typename Piece, typename Head>
Piece* PieceLastWithVertex(const Head* h) {
  Piece* last = static_cast<Piece*>(ListLastData(h->pieces));
  if (last && last->count > 0) return last;
  return h->count > 0 ? const_cast<Head*>(h) : nullptr;
}

template <typename Piece, typename Head>
int PieceVertexTotal(const Head* h) {
  int total = 1;
  PieceForEach<Piece>(h, [&](const Piece* p, int) {
    total += p->count - 1;
    return true;
  });
  return total;
}

// The vertex that starts segment k over all pieces (its successor ends it); NULL when none.
template <typename Piece, typename Head>
PieceVertex<Piece>* PieceSegmentRecord(const Head* h, int k) {
  if (k < 0) return nullptr;
  PieceVertex<Piece>* found = nullptr;
  PieceForEach<Piece>(h, [&](const Piece* p, int) {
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

// Finds the segment that holds parameter t and calls seg(piece, k, local) on it, or point(piece) on
// a piece of one vertex reached first. Gives 1 when found, 0 when t is not finite or beyond the
// end, and also 0 (after evaluating at 0) when t is negative.
template <typename Piece, typename Head, typename PointFn, typename SegFn>
int PieceEvalAt(const Head* h, double t, PointFn point, SegFn seg) {
  if (!std::isfinite(t)) return 0;  // no segment index for it
  int result = 1;
  if (t < 0) {
    t = 0;
    result = 0;
  }
  bool done = false;
  PieceForEach<Piece>(h, [&](const Piece* p, int offset) {
    if (p->count < 1) return true;
    double lt = t - offset;
    if (p->count == 1) {
      point(p);
      done = true;
      return false;
    }
    int k = static_cast<int>(lt - gTolBase);
    if (lt - gTolBase < 0) {
      k = 0;
      lt = 0;
    }
    if (k >= p->count - 1) return true;
    seg(p, k, lt - k);
    done = true;
    return false;
  });
  return done ? result : 0;
}

// Calls point(piece) for each single-vertex piece within t0 .. t1 and seg(piece, k, lo, hi) for each
// segment part the range covers, lo .. hi local to the segment.
template <typename Piece, typename Head, typename PointFn, typename SegFn>
void PieceForEachInRange(const Head* h, double t0, double t1, PointFn point, SegFn seg) {
  PieceForEach<Piece>(h, [&](const Piece* p, int offset) {
    if (p->count < 1) return true;
    double a = t0 - offset, b = t1 - offset;
    if (b < 0 || a > p->count - 1) return true;
    if (p->count == 1) {
      point(p);
      return true;
    }
    int last = p->count - 2;
    if (a < 0) a = 0;
    if (b > p->count - 1) b = p->count - 1;
    int ka = static_cast<int>(a), kb = static_cast<int>(b);
    if (ka > last) ka = last;
    if (kb > last) kb = last;
    seg(p, ka, a - ka, ka == kb ? b - ka : 1);
    for (int k = ka + 1; k <= last && ka != kb; ++k) {
      if (a - k > 1 || b - k < 0) continue;
      seg(p, k, a - k > 0 ? a - k : 0, b - k < 1 ? b - k : 1);
    }
    return true;
  });
}
