// Screen rectangles for picking: of the faces an operation made, projected from their boxes, for
// every operation and for the stock after a render whose view changed.
#include <unordered_map>

#include "document/operation_list.h"
#include "document/operation_marks.h"
#include "model/part_model.h"
#include "platform/window.h"
#include "view/render.h"
#include "view/render_internal.h"
#include "view/view_setup.h"

namespace {

// Ids below this stand for the whole part (the stock's faces are 1 to 6).
constexpr std::uint32_t kWholePartBelow = 100;

void JoinBox(BBox3* into, const BBox3* b, int* first) {
  if (*first) {
    *into = *b;
    *first = 0;
    return;
  }
  BoxUnion(into, b);
}

// The box's eight corners on the screen: their pixel bounds grown by 2 and clipped to the client
// (whose left and top are 0).
void BoxScreenRect(const BBox3* box, RECT* out) {
  RECT r = {0, 0, 0, 0};
  for (int k = 0; k < 8; ++k) {
    Vec3 c = {k & 1 ? box->max.x : box->min.x, k & 2 ? box->max.y : box->min.y, k & 4 ? box->max.z : box->min.z};
    POINT p = {0, 0};
    ModelToView(&c, &p);
    if (k == 0 || p.x < r.left) r.left = p.x;
    if (k == 0 || p.y < r.top) r.top = p.y;
    if (k == 0 || p.x > r.right) r.right = p.x;
    if (k == 0 || p.y > r.bottom) r.bottom = p.y;
  }
  InflateScreenRect(&r, 2);
  RECT client;
  if (gView.window && GetClientRect(gView.window, &client)) {
    if (r.left < 1) r.left = 0;
    if (r.top < 1) r.top = 0;
    if (r.right > client.right) r.right = client.right;
    if (r.bottom > client.bottom) r.bottom = client.bottom;
  }
  *out = r;
}

int FacesBox(std::uint32_t id, BBox3* out) {
  int first = 1;
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
    const auto* face = static_cast<const ModelFace*>(n->data);
    if (!face->active || !face->box || (id >= kWholePartBelow && face->faceId != id)) continue;
    JoinBox(out, face->box, &first);
  }
  return !first;
}

}  // namespace

int GetOperationScreenRect(std::uint32_t id, RECT* out) {
  BBox3 box;
  if (!gView.camera || !out || !FacesBox(id, &box)) return 0;
  BoxScreenRect(&box, out);
  return 1;
}

void RecomputeOperationRects() {
  if (!gView.rectsStale) return;
  if (!gView.camera) return;
  // One walk over the faces gathers every operation's box; asking face by face for each of a
  // thousand operations would walk the faces a thousand times.
  std::unordered_map<std::uint32_t, BBox3> boxes;
  BBox3 whole;
  int haveWhole = FacesBox(0, &whole);
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
    const auto* face = static_cast<const ModelFace*>(n->data);
    if (!face->active || !face->box || face->faceId < kWholePartBelow) continue;
    auto [it, added] = boxes.try_emplace(face->faceId, *face->box);
    if (!added) {
      int first = 0;
      JoinBox(&it->second, face->box, &first);
    }
  }
  for (ListNode* n = ListHead(OperationList); n; n = n->next) {
    OperationRecord* op = OperationOf(n);
    const BBox3* box = nullptr;
    if (op->operationId < kWholePartBelow) {
      box = haveWhole ? &whole : nullptr;
    } else if (auto it = boxes.find(op->operationId); it != boxes.end()) {
      box = &it->second;
    }
    if (box) {
      BoxScreenRect(box, &op->markerRect);
      op->flags |= OpMarkerShown;
    } else {
      op->flags &= ~OpMarkerShown;
    }
  }
  if (haveWhole)
    BoxScreenRect(&whole, &gMarkers.stockRect);
  else
    gMarkers.stockRect = RECT{0, 0, 0, 0};
  gView.rectsStale = 0;
}
