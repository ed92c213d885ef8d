// The crossings of a sheet face's loops with the two strip lines: each edge cut into stretches by
// region, vertices checked, the crossings along each line checked for pairing and linked into runs.
#include <algorithm>
#include <cmath>

#include "kernel/curve2d.h"
#include "kernel/intersect.h"
#include "model/brake_internal.h"
#include "model/punch.h"

namespace {

int EdgeSeenReversed(const ModelEdge* e, const ModelFace* f) { return (f == e->faceB) == (e->flags == 1); }

double Fraction(const BendWork* w, const Vec3* p) { return StripFraction(&w->strip.first, &w->strip.second, p); }

// Signed distance in length from the first strip line (0) towards the second (the allowance).
double Across(const BendWork* w, const Vec3* p) { return Fraction(w, p) * w->strip.allowance; }

int RegionAt(const BendWork* w, const Vec3* p) { return BendRegionOf(Fraction(w, p), w->strip.allowance, w->tol); }

// Appends the face's loops from one of its lists, each in loop order. 0 when a loop does not close.
int AppendLoops(BendFacePass* pass, const List* list, int* loop) {
  std::vector<ModelEdge*> pool;
  for (ListNode* n = ListHead(list); n; n = n->next) {
    auto* e = static_cast<ModelEdge*>(n->data);
    if (e->curve) pool.push_back(e);
  }
  std::vector<char> used(pool.size(), 0);
  for (std::size_t first = 0; first < pool.size(); ++first) {
    if (used[first]) continue;
    Vec3 loopStart, end, s, t;
    std::size_t cur = first;
    used[cur] = 1;
    EdgeEndsForFace(pool[cur], pass->face, &loopStart, &end);
    pass->edges.push_back({pool[cur], EdgeSeenReversed(pool[cur], pass->face), *loop, {}, {}});
    bool closed = VecEqual(&end, &loopStart) && CurveIsClosed(pool[cur]->curve);
    while (!closed) {
      std::size_t next = pool.size();
      // The lists are kept in loop order: the next edge is usually the following one.
      if (cur + 1 < pool.size() && !used[cur + 1]) {
        EdgeEndsForFace(pool[cur + 1], pass->face, &s, &t);
        if (VecEqual(&s, &end)) next = cur + 1;
      }
      for (std::size_t k = 0; next == pool.size() && k < pool.size(); ++k) {
        if (used[k]) continue;
        EdgeEndsForFace(pool[k], pass->face, &s, &t);
        if (VecEqual(&s, &end)) next = k;
      }
      if (next == pool.size()) return 0;
      cur = next;
      used[cur] = 1;
      EdgeEndsForFace(pool[cur], pass->face, &s, &end);
      pass->edges.push_back({pool[cur], EdgeSeenReversed(pool[cur], pass->face), *loop, {}, {}});
      closed = VecEqual(&end, &loopStart);
    }
    ++*loop;
  }
  return 1;
}

struct EdgeHit {
  double t;
  int line;  // 1 or 2
  Vec3 point;
};

// The strip lines' cuts of one edge and the region of each stretch between them.
int CutEdge(const BendWork* w, const Vec3* origin, const Vec3* u, const Vec3* v,
            Curve2D* lines2[2], BendEdgeCut* cut, std::vector<EdgeHit>* hitsOut) {
  const Curve3D* c = cut->edge->curve;
  // The box first: an edge wholly on one side of both lines needs no intersection.
  double lo = 1e300, hi = -1e300;
  for (int k = 0; k < 8; ++k) {
    Vec3 corner = {(k & 1) ? c->box.max.x : c->box.min.x, (k & 2) ? c->box.max.y : c->box.min.y,
                   (k & 4) ? c->box.max.z : c->box.min.z};
    double d = Across(w, &corner);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  const double A = w->strip.allowance, tol = w->tol;
  std::vector<EdgeHit> hits;
  if (!(hi < -tol || (lo > tol && hi < A - tol) || lo > A + tol)) {
    Curve2D* c2 = CurveTo2D(c, origin, u, v);
    if (!c2) return kMemoryText;
    Vec3 s, e;
    CurveStartPoint(c, &s);
    CurveEndPoint(c, &e);
    for (int j = 0; j < 2; ++j) {
      List* list = ListNew();
      if (!list) {
        Curve2DFree(c2);
        return kMemoryText;
      }
      IntersectCurves2D(c2, lines2[j], list);
      for (ListNode* n = ListHead(list); n; n = n->next) {
        auto* h = static_cast<CurveHit*>(n->data);
        Vec3 p;
        CurvePosition pos = h->posA;
        CurvePointAt(c, &pos, &p);
        // At an end of the edge the vertex decides, with the neighbour's stretch.
        if (VecEqual(&p, &s) || VecEqual(&p, &e)) continue;
        if (h->kind < 1 || (h->kind & 1) == 0 || cut->edge->tangent) {
          FreeHitList(list);
          Curve2DFree(c2);
          return kBrakeClearanceText;
        }
        hits.push_back({pos.t, j + 1, p});
      }
      FreeHitList(list);
    }
    Curve2DFree(c2);
  }
  // Along the edge, as its curve runs.
  std::sort(hits.begin(), hits.end(), [](const EdgeHit& a, const EdgeHit& b) { return a.t < b.t; });
  for (std::size_t k = 1; k < hits.size(); ++k)
    if (std::fabs(hits[k].t - hits[k - 1].t) <= gTolBase) return kBrakeClearanceText;
  double from = c->start.t;
  for (std::size_t k = 0; k <= hits.size(); ++k) {
    double to = k < hits.size() ? hits[k].t : c->end.t;
    CurvePosition mid = {(from + to) / 2, 0};
    Vec3 p;
    CurvePointAt(c, &mid, &p);
    int region = RegionAt(w, &p);
    if (region < 0) return kBrakeClearanceText;  // a stretch along a strip line
    if (k > 0) {
      int prev = cut->regions.back(), line = hits[k - 1].line;
      if (std::abs(region - prev) != 1 || std::max(region, prev) != line) return kBrakeClearanceText;
    }
    cut->regions.push_back(region);
    if (k < hits.size()) cut->params.push_back(hits[k].t);
    from = to;
  }
  *hitsOut = std::move(hits);
  return 0;
}

double LineParam(const BendFacePass* pass, int line, const Vec3* p) {
  Vec3 d, a;
  VecSub(&pass->lines[line - 1][1], &pass->lines[line - 1][0], &d);
  VecNormalize(&d, &a);
  VecSub(p, &pass->lines[line - 1][0], &d);
  return VecDot(&d, &a);
}

double LineLength(const BendFacePass* pass, int line) {
  return VecDistance(&pass->lines[line - 1][0], &pass->lines[line - 1][1]);
}

BendCrossing MakeCrossing(const BendFacePass* pass, ModelEdge* edge, int line, double t, const Vec3* p, int from, int to,
                          int loop) {
  BendCrossing r = {};
  r.edge = edge;
  r.flags = line == 1 ? 1u : 2u;
  r.firstEdgeParam = line == 1 ? t : -1;
  r.secondEdgeParam = line == 2 ? t : -1;
  r.firstLineParam = line == 1 ? LineParam(pass, 1, p) : -1;
  r.secondLineParam = line == 2 ? LineParam(pass, 2, p) : -1;
  r.rising = (to - from) == pass->sense;
  r.inner = loop > 0;
  r.point = *p;
  r.loop = loop;
  r.from = from;
  r.to = to;
  return r;
}

double LineParamOf(const BendCrossing* r, int line) { return line == 1 ? r->firstLineParam : r->secondLineParam; }

std::vector<BendCrossing*> SortedAlong(BendCrossing* array, int count, int c) {
  std::vector<BendCrossing*> out;
  const std::uint32_t bit = std::abs(c) == 1 ? 1u : 2u;
  for (int k = 0; k < count; ++k)
    if (array[k].flags & bit) out.push_back(&array[k]);
  std::stable_sort(out.begin(), out.end(),
                   [c](const BendCrossing* a, const BendCrossing* b) { return CompareBendCrossings(a, b, c) < 0; });
  return out;
}

// Along each line the crossings alternate entering and leaving the sheet, the first entering and the
// last leaving on the outer loop. A hole met the wrong way on the first line is the tool's sense.
int CheckPairing(BendCrossing* array, int count) {
  for (int line = 1; line <= 2; ++line) {
    std::vector<BendCrossing*> along = SortedAlong(array, count, line);
    const std::size_t n = along.size();
    if (n < 2 || (n & 1)) return kBrakeClearanceText;
    if (along.front()->loop != 0 || along.back()->loop != 0 || !along.front()->rising || along.back()->rising)
      return kBrakeClearanceText;
    for (std::size_t k = 0; k < n; ++k) {
      if (k > 0 && std::fabs(LineParamOf(along[k], line) - LineParamOf(along[k - 1], line)) <= gTolDist)
        return kBrakeClearanceText;
      if (along[k]->rising != ((k & 1) == 0))
        return along[k]->loop > 0 && line == 1 ? kBrakeRotateText : kBrakeClearanceText;
    }
  }
  return 0;
}

}  // namespace

int CompareBendCrossings(const BendCrossing* a, const BendCrossing* b, int c) {
  const int line = std::abs(c);
  const std::uint32_t bit = line == 1 ? 1u : 2u;
  const bool ha = a->flags & bit, hb = b->flags & bit;
  if (ha != hb) return ha ? -1 : 1;  // without the line's bit last, whichever the sense
  if (!ha) return 0;
  const double pa = LineParamOf(a, line), pb = LineParamOf(b, line);
  if (pa == pb) return 0;
  return ((pa < pb) == (c > 0)) ? -1 : 1;
}

int LinkBendCrossings(BendCrossing* array, int count, int forward) {
  for (int line = 2; line >= 1; --line) {
    std::vector<BendCrossing*> along = SortedAlong(array, count, forward ? line : -line);
    int openings = 0;
    BendCrossing* loopStart = nullptr;
    for (std::size_t k = 0; k < along.size(); ++k) {
      BendCrossing* r = along[k];
      if (r->loop == 0) openings = 0;
      else if (++openings > kMaxRunOpenings) {
        FreeBendLinks(array, count);
        return kBrakeOpeningsText;
      }
      if (r->loop > 0) {
        // A hole's run starts at the record that starts the hole's loop.
        loopStart = r;
        while (loopStart > array && !loopStart->loopStart) --loopStart;
      } else {
        loopStart = array;
      }
      if (!(k & 1)) continue;
      Curve3D* link = LineCurve(&along[k - 1]->point, &r->point);
      if (!link) {
        FreeBendLinks(array, count);
        return kMemoryText;
      }
      if (line == 1) {
        r->firstLink = link;
        r->firstRunStart = loopStart;
      } else {
        r->secondLink = link;
        r->secondRunStart = loopStart;
      }
    }
  }
  return 0;
}

void FreeBendLinks(BendCrossing* array, int count) {
  for (int k = 0; k < count; ++k) {
    CurveFree(array[k].firstLink);
    CurveFree(array[k].secondLink);
    array[k].firstLink = array[k].secondLink = nullptr;
  }
}

int CollectBendCrossings(BendWork* w, BendFacePass* pass, List* ids) {
  ModelFace* f = pass->face;
  pass->edges.clear();
  pass->crossings.clear();
  int loops = 0;
  if (!AppendLoops(pass, f->outer, &loops) || loops != 1) return kBrakeClearanceText;
  if (!AppendLoops(pass, f->inner, &loops)) return kBrakeClearanceText;
  Vec3 n = f->normal, origin, u, v;
  if (!PlaneFrame(&n, f->offset, &origin, &u, &v)) return kBrakeClearanceText;
  Curve2D* lines2[2] = {nullptr, nullptr};
  int error = 0;
  for (int j = 0; j < 2 && !error; ++j) {
    Curve3D* l = LineCurve(&pass->lines[j][0], &pass->lines[j][1]);
    if (!l || !(lines2[j] = CurveTo2D(l, &origin, &u, &v))) error = kMemoryText;
    CurveFree(l);
  }
  std::vector<std::vector<EdgeHit>> hits(pass->edges.size());
  for (std::size_t k = 0; k < pass->edges.size() && !error; ++k)
    error = CutEdge(w, &origin, &u, &v, lines2, &pass->edges[k], &hits[k]);
  for (Curve2D* l : lines2)
    if (l) Curve2DFree(l);
  if (error) return error;

  pass->loopCrossed.assign(loops, 0);
  pass->loopRegion.assign(loops, -1);
  // Loop by loop, in loop order: the cuts inside edges, then the vertex where the edge ends.
  std::size_t first = 0;
  while (first < pass->edges.size()) {
    const int loop = pass->edges[first].loop;
    std::size_t last = first;
    while (last + 1 < pass->edges.size() && pass->edges[last + 1].loop == loop) ++last;
    const std::size_t startRecord = pass->crossings.size();
    for (std::size_t k = first; k <= last; ++k) {
      BendEdgeCut& cut = pass->edges[k];
      const std::vector<EdgeHit>& h = hits[k];
      int line1 = 0, line2 = 0;
      for (const EdgeHit& e : h) (e.line == 1 ? line1 : line2)++;
      const std::size_t before = pass->crossings.size();
      for (std::size_t i = 0; i < h.size(); ++i) {
        const std::size_t q = cut.reversed ? h.size() - 1 - i : i;
        const int from = cut.reversed ? cut.regions[q + 1] : cut.regions[q];
        const int to = cut.reversed ? cut.regions[q] : cut.regions[q + 1];
        BendCrossing r = MakeCrossing(pass, cut.edge, h[q].line, h[q].t, &h[q].point, from, to, loop);
        r.wallCut = 1;
        pass->crossings.push_back(r);
      }
      for (std::size_t i = before; i < pass->crossings.size(); ++i) pass->crossings[i].several = line1 > 1 || line2 >= 2;
      // The vertex between this edge and the next one of the loop.
      BendEdgeCut& next = pass->edges[k == last ? first : k + 1];
      const int a = cut.LastRegion(), b = next.FirstRegion();
      Vec3 vtx;
      EdgeEndsForFace(cut.edge, f, nullptr, &vtx);
      const double d = Across(w, &vtx);
      const int onLine = std::fabs(d) <= w->tol ? 1 : (std::fabs(d - w->strip.allowance) <= w->tol ? 2 : 0);
      if (a == b) {
        if (onLine) return kBrakeClearanceText;  // the loop touches a strip line at a corner
        continue;
      }
      const int line = std::max(a, b);
      if (std::abs(a - b) != 1 || onLine != line || cut.edge->tangent || next.edge->tangent) return kBrakeClearanceText;
      const double along = LineParam(pass, line, &vtx);
      if (along < -w->tol || along > LineLength(pass, line) + w->tol) return kBrakeClearanceText;
      BendCrossing r = MakeCrossing(pass, cut.edge, line, -1, &vtx, a, b, loop);
      r.nextEdge = next.edge;
      pass->crossings.push_back(r);
    }
    if (pass->crossings.size() > startRecord) {
      pass->crossings[startRecord].loopStart = 1;
      pass->loopCrossed[loop] = 1;
    } else {
      // Not crossed: the whole loop lies in one region.
      int region = pass->edges[first].regions.front();
      for (std::size_t k = first; k <= last; ++k)
        for (int r : pass->edges[k].regions)
          if (r != region) return kBrakeClearanceText;
      pass->loopRegion[loop] = region;
    }
    first = last + 1;
  }
  if (!pass->loopCrossed[0]) return kBrakeClearanceText;
  const int count = static_cast<int>(pass->crossings.size());
  if (int e = CheckPairing(pass->crossings.data(), count)) return e;
  // The operations whose faces the bend line first and last meets.
  for (int line = 1; line <= 2; ++line) {
    std::vector<BendCrossing*> along = SortedAlong(pass->crossings.data(), count, line);
    for (BendCrossing* r : {along.front(), along.back()}) {
      const std::uint32_t id = EdgeOtherFace(r->edge, f)->faceId;
      if (ids && id >= kFirstOperationFaceId) AppendUniqueId(ids, id);
    }
  }
  pass->crossings.push_back(BendCrossing{});  // the array ends at a record without edge
  return 0;
}

int MatchBendLevels(BendWork* w) {
  Vec3 down;
  VecScale(&w->strip.normal, -w->thickness, &down);
  std::vector<BendCrossing*> lower;
  int upper = 0;
  for (BendFacePass& p : w->passes)
    for (BendCrossing& r : p.crossings)
      if (r.edge) {
        if (p.level == 1) lower.push_back(&r);
        else ++upper;
      }
  if (upper != static_cast<int>(lower.size())) return kBrakeClearanceText;
  std::vector<char> taken(lower.size(), 0);
  for (BendFacePass& p : w->passes) {
    if (p.level != 0) continue;
    for (BendCrossing& r : p.crossings) {
      if (!r.edge) continue;
      Vec3 below;
      VecAdd(&r.point, &down, &below);
      std::size_t k = 0;
      for (; k < lower.size(); ++k)
        if (!taken[k] && lower[k]->flags == r.flags && VecEqual(&lower[k]->point, &below)) break;
      if (k == lower.size()) return kBrakeClearanceText;
      taken[k] = 1;
      BendCrossing* q = lower[k];
      ModelFace* wall = EdgeOtherFace(r.edge, p.face);
      if ((q->nextEdge != nullptr) != (r.nextEdge != nullptr)) return kBrakeClearanceText;
      if (!r.nextEdge) {
        if (wall != q->edge->faceA && wall != q->edge->faceB) return kBrakeClearanceText;
        continue;
      }
      // At a vertex the two walls meet along an edge through the thickness, unless the vertex is a
      // closed rim's seam: then the one wall needs that edge.
      ModelFace* nextWall = EdgeOtherFace(r.nextEdge, p.face);
      bool found = false;
      for (ListNode* n = ListHead(wall->outer); n && !found; n = n->next) {
        auto* e = static_cast<ModelEdge*>(n->data);
        Vec3 s, t;
        if (!e->curve || e->curve->type != kCurveLine) continue;
        CurveStartPoint(e->curve, &s);
        CurveEndPoint(e->curve, &t);
        found = (VecEqual(&s, &r.point) && VecEqual(&t, &below)) || (VecEqual(&t, &r.point) && VecEqual(&s, &below));
      }
      if (found) {
        w->planeEdges.push_back({wall, r.point, r.from});
        w->planeEdges.push_back({nextWall, r.point, r.to});
      } else if (wall == nextWall) {
        r.wallCut = 1;
      } else {
        return kBrakeClearanceText;
      }
    }
  }
  return 0;
}
