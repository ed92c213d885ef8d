// The edge grid: cells of a size fitted to the model, each listing the edges whose box reaches it;
// long edges (the blank's sides) are kept apart and always tried.
#include "model/edge_index.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "model/part_model.h"

namespace {

// Answers which edges lie near a box by hashing them into cubic cells and filtering the candidates
// by their real boxes. A query first lets Sync build the grid if it is invalid and add the edges
// appended since the last question. The grid holds bare pointers to edges and to a list node, so
// InvalidateEdgeIndex must run when those are freed or a curve changes. When a query spans too
// many cells, EdgesOfFaceNear falls back to the face's own lists.
constexpr int kMaxCellsPerEdge = 64;
constexpr long kMaxCellsPerQuery = 4096;

struct EdgeIndex {
  bool valid = false;
  double cell = 1;
  Vec3 origin = {0, 0, 0};
  std::unordered_map<std::uint64_t, std::vector<ModelEdge*>> cells;
  std::vector<ModelEdge*> oversize;
  ListNode* last = nullptr;  // the last node of the edge list already in the grid
};
EdgeIndex gIndex;

// Rounds down rather than towards zero, so cells below the origin stay distinct: with cell size 1,
// -0.5 falls in cell -1, not 0. Edges added after the build may lie there.
long CellOf(double x, double o, double h) { return static_cast<long>(std::floor((x - o) / h)); }

// Packs three indices of 21 bits, each shifted by 2^20 so that -1048576 to 1048575 fit. Indices
// beyond that wrap and may share a key, which only adds candidates for the box test to drop.
std::uint64_t Key(long i, long j, long k) {
  const std::uint64_t m = (1u << 21) - 1;
  return ((static_cast<std::uint64_t>(i + (1 << 20)) & m) << 42) | ((static_cast<std::uint64_t>(j + (1 << 20)) & m) << 21) |
         (static_cast<std::uint64_t>(k + (1 << 20)) & m);
}

struct Range {
  long i0, i1, j0, j1, k0, k1;
  long Count() const { return (i1 - i0 + 1) * (j1 - j0 + 1) * (k1 - k0 + 1); }
};
Range RangeOf(const BBox3* b, double tol) {
  const double h = gIndex.cell;
  const Vec3& o = gIndex.origin;
  return {CellOf(b->min.x - tol, o.x, h), CellOf(b->max.x + tol, o.x, h), CellOf(b->min.y - tol, o.y, h),
          CellOf(b->max.y + tol, o.y, h), CellOf(b->min.z - tol, o.z, h), CellOf(b->max.z + tol, o.z, h)};
}

void Add(ModelEdge* e) {
  if (!e->curve) return;
  const Range r = RangeOf(&e->curve->box, gTolDist);
  // An edge 100 cells long and one cell wide exceeds the limit of 64 and goes to the oversize
  // list, which keeps insertion cheap.
  if (r.Count() > kMaxCellsPerEdge || r.Count() <= 0) {
    gIndex.oversize.push_back(e);
    return;
  }
  for (long i = r.i0; i <= r.i1; ++i)
    for (long j = r.j0; j <= r.j1; ++j)
      for (long k = r.k0; k <= r.k1; ++k) gIndex.cells[Key(i, j, k)].push_back(e);
}

void Build() {
  gIndex.cells.clear();
  gIndex.oversize.clear();
  gIndex.last = nullptr;
  BBox3 all = {};
  bool any = false;
  for (ListNode* n = ListHead(gModel.edges); n; n = n->next) {
    auto* e = static_cast<ModelEdge*>(n->data);
    if (!e->curve) continue;
    if (!any) all = e->curve->box;
    else BoxUnion(&all, &e->curve->box);
    any = true;
  }
  if (gModel.box) {
    if (!any) all = *gModel.box;
    else BoxUnion(&all, gModel.box);
  }
  Vec3 d;
  VecSub(&all.max, &all.min, &d);
  // A diagonal of 2560 gives cells of 10. The lower bound keeps the division in CellOf valid when
  // the model is empty or has no extent.
  gIndex.cell = std::max(VecLength(&d) / 256, 1e-3);
  gIndex.origin = all.min;
  gIndex.valid = true;
}

void Sync() {
  if (!gIndex.valid) Build();
  // Resumes after the last node taken in, so edges must be appended at the tail; one inserted
  // earlier would be missed until a rebuild.
  for (ListNode* n = gIndex.last ? gIndex.last->next : ListHead(gModel.edges); n; n = n->next) {
    Add(static_cast<ModelEdge*>(n->data));
    gIndex.last = n;
  }
}

}  // namespace

void InvalidateEdgeIndex() {
  gIndex.valid = false;
  gIndex.last = nullptr;
  gIndex.cells.clear();
  gIndex.oversize.clear();
}

int QueryEdgeIndex(const BBox3* box, std::vector<ModelEdge*>* out) {
  if (!gModel.edges) return 0;
  Sync();
  const Range r = RangeOf(box, gTolDist);
  // A range of 16 by 16 by 16 cells, 4096, is still answered; 17 each way, 4913, is refused before
  // anything is appended.
  if (r.Count() > kMaxCellsPerQuery || r.Count() <= 0) return 0;
  const std::size_t first = out->size();
  for (long i = r.i0; i <= r.i1; ++i)
    for (long j = r.j0; j <= r.j1; ++j)
      for (long k = r.k0; k <= r.k1; ++k) {
        auto it = gIndex.cells.find(Key(i, j, k));
        if (it != gIndex.cells.end()) out->insert(out->end(), it->second.begin(), it->second.end());
      }
  out->insert(out->end(), gIndex.oversize.begin(), gIndex.oversize.end());
  // An edge is listed in each cell it reaches, so duplicates are brought together by address and
  // removed. The results are therefore not in edge list order, and entries already in out stay
  // untouched.
  std::sort(out->begin() + first, out->end());
  out->erase(std::unique(out->begin() + first, out->end()), out->end());
  out->erase(std::remove_if(out->begin() + first, out->end(),
                            [box](const ModelEdge* e) { return !e->curve || !BoxOverlapTol(&e->curve->box, box, gTolDist); }),
             out->end());
  return 1;
}

bool EdgeBoundsFace(const ModelEdge* e, const ModelFace* f, int outerOnly) {
  // An edge with nonzero loopKind whose face A is f passes only when outerOnly is 0.
  return e->faceB == f || (e->faceA == f && (e->loopKind == 0 || !outerOnly));
}

void EdgesOfFaceNear(const ModelFace* f, int outerOnly, const BBox3* box, std::vector<ModelEdge*>* out) {
  const int size = ListCount(f->outer) + (outerOnly ? 0 : ListCount(f->inner));
  // A face with exactly 64 edges is still walked.
  if (size > kIndexedFaceEdges) {
    std::vector<ModelEdge*> near;
    if (QueryEdgeIndex(box, &near)) {
      for (ModelEdge* e : near)
        if (EdgeBoundsFace(e, f, outerOnly)) out->push_back(e);
      return;
    }
  }
  for (int outer = 1; outer >= 0; --outer) {
    if (!outer && outerOnly) break;
    for (ListNode* n = ListHead(outer ? f->outer : f->inner); n; n = n->next) {
      auto* e = static_cast<ModelEdge*>(n->data);
      if (e->curve && BoxOverlapTol(&e->curve->box, box, gTolDist)) out->push_back(e);
    }
  }
}
