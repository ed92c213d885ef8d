// Highlights over the part's picture, drawn in copy mode: the operation under the cursor dotted,
// the selected operations thick, and the hidden edges along a stock face under the cursor dotted.
#include <cmath>
#include <vector>

#include "document/operation_list.h"
#include "document/operation_marks.h"
#include "document/selection.h"
#include "model/part_model.h"
#include "platform/gdi.h"
#include "settings/colors.h"
#include "view/render.h"
#include "view/render_internal.h"
#include "view/view_setup.h"

namespace {

int HaveModelEdges() { return gView.camera && ListCount(gModel.edges) > 0; }

int EdgeOfOperation(const ModelEdge* edge, std::uint32_t id) {
  return (edge->faceA && edge->faceA->faceId == id) || (edge->faceB && edge->faceB->faceId == id);
}

// Every edge one of whose faces the operation made, as the picture shows it, with the pen chosen.
void DrawOperationEdges(EdgePens* pens, std::uint32_t id) {
  ModelTessellation coarse;
  for (ListNode* n = ListHead(gModel.edges); n; n = n->next) {
    const auto* edge = static_cast<const ModelEdge*>(n->data);
    if (!edge->curve || !EdgeOfOperation(edge, id) || !EdgeShown(edge)) continue;
    DrawPartViewCurve(pens->dc, edge->curve, nullptr, nullptr, nullptr);
  }
}

void EndPixels(const ModelEdge* edge, POINT out[2]) {
  Vec3 p0, p1;
  CurvePointAt(edge->curve, &edge->curve->start, &p0);
  CurvePointAt(edge->curve, &edge->curve->end, &p1);
  ModelToView(&p0, &out[0]);
  ModelToView(&p1, &out[1]);
}

// Puts back what a highlight of the chosen edges covered: those edges and every edge meeting one of
// them at an end (where pixels are shared), in the order and the colours of the picture, so that
// each shared pixel ends in the colour the picture left there.
template <typename Chosen>
void RedrawAsPictured(EdgePens* pens, Chosen chosen) {
  ModelTessellation coarse;
  std::vector<POINT> ends;
  for (ListNode* n = ListHead(gModel.edges); n; n = n->next) {
    const auto* edge = static_cast<const ModelEdge*>(n->data);
    if (!edge->curve || !chosen(edge) || !EdgeShown(edge)) continue;
    POINT p[2];
    EndPixels(edge, p);
    ends.insert(ends.end(), p, p + 2);
  }
  if (ends.empty()) return;
  auto meets = [&ends](const ModelEdge* edge) {
    POINT p[2];
    EndPixels(edge, p);
    for (const POINT& q : ends)
      if ((q.x == p[0].x && q.y == p[0].y) || (q.x == p[1].x && q.y == p[1].y)) return true;
    return false;
  };
  // The picture draws each edge through face B, in the order of the faces (see DrawPartModel).
  for (ListNode* f = ListHead(gModel.faces); f; f = f->next) {
    const auto* face = static_cast<const ModelFace*>(f->data);
    if (!face->active) continue;
    for (ListNode* n = ListHead(face->outer); n; n = n->next) {
      const auto* edge = static_cast<const ModelEdge*>(n->data);
      if (!edge->curve || !EdgeShown(edge)) continue;
      if (edge->faceB != face && edge->faceB && edge->faceB->active) continue;
      if (!chosen(edge) && !meets(edge)) continue;
      pens->Use(EdgeColour(edge));
      DrawPartViewCurve(pens->dc, edge->curve, nullptr, nullptr, nullptr);
    }
  }
}

// Whether a face is a plane turned exactly away from the viewer.
int FacesAway(const ModelFace* face, const Vec3* viewNormal) {
  return face && face->kind == kSurfacePlane && std::fabs(VecDot(&face->normal, viewNormal) + 1) <= gTolBase;
}

// An edge of the face's outer loop that runs along a plane turned away from the viewer: seen
// through the face, it lies on the face's outline.
bool IsBackEdge(const ModelEdge* edge, const ModelFace* face, const Vec3* viewNormal) {
  if (!edge->curve || !ListFind(face->outer, const_cast<ModelEdge*>(edge))) return false;
  return FacesAway(edge->faceA == face ? edge->faceB : edge->faceA, viewNormal);
}

// A remembered face node is used only while it is still one of the model's: a rebuild frees and
// remakes every face, and the node would then point at freed memory.
const ModelFace* LiveFace(const ListNode* node) {
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next)
    if (n == node) return static_cast<const ModelFace*>(n->data);
  return nullptr;
}

}  // namespace

void DrawOperationHighlight(HDC dc, ListNode* node) {
  if (!dc || !HaveModelEdges() || node == kStockNode || (!node && !gRender.highlightId)) return;
  EdgePens pens(dc, gRender.lineWidth);
  if (node) {
    const OperationRecord* op = OperationOf(node);
    if (!op) return;
    ShowOperationStatus(node);
    gRender.highlightId = op->operationId;
    gRender.highlightSelected = IsNodeSelected(node);
    gRender.highlightColour = GetMachineKindColour(op->machineKind);
    HPEN dotted = CreatePen(PS_DOT, gRender.lineWidth, gRender.highlightColour);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, ColorSlots[kColorPartBackground]);
    pens.Use(dotted);
    DrawOperationEdges(&pens, gRender.highlightId);
    pens.Use(pens.pen[0]);
    DeleteObject(dotted);
    return;
  }
  // Taken away: a selected operation goes back to the selection colour; any other as the picture
  // drew it (an edge a later operation shares has that one's colour), so the picture is as it was.
  const std::uint32_t id = gRender.highlightId;
  if (gRender.highlightSelected) {
    HPEN solid = CreatePen(PS_SOLID, gRender.lineWidth, ColorSlots[kColorSelectedOperation]);
    pens.Use(solid);
    DrawOperationEdges(&pens, id);
    pens.Use(pens.pen[0]);
    DeleteObject(solid);
  } else {
    RedrawAsPictured(&pens, [id](const ModelEdge* e) { return EdgeOfOperation(e, id) != 0; });
  }
  gRender.highlightId = 0;
  gRender.highlightSelected = 0;
}

void DrawOperationSelection(HDC dc, const OperationRecord* op, int machineColours) {
  if (!dc || !op || !HaveModelEdges()) return;
  COLORREF colour = machineColours ? GetMachineKindColour(op->machineKind) : ColorSlots[kColorSelectedOperation];
  EdgePens pens(dc, gRender.lineWidth);
  HPEN thick = CreatePen(PS_SOLID, gRender.lineWidth + 3, colour);
  pens.Use(thick);
  DrawOperationEdges(&pens, op->operationId);
  pens.Use(pens.pen[0]);
  DeleteObject(thick);
}

void DrawSelectionHighlight(HDC dc, ListNode* first, int machineColours) {
  for (ListNode* n = first; n; n = n->next) DrawOperationSelection(dc, OperationOf(n), machineColours);
}

void DrawFaceHighlight(HDC dc, ListNode* face) {
  if (face == gRender.highlightFace) return;
  if (!dc || !HaveModelEdges()) return;
  Vec3 viewNormal;
  if (!GetViewNormal(&viewNormal)) return;
  EdgePens pens(dc, gRender.lineWidth);
  if (face) {
    const auto* f = static_cast<const ModelFace*>(face->data);
    HPEN dotted = CreatePen(PS_DOT, 1, ColorSlots[kColorPartBackground]);
    // The gaps of the dots keep the edge below them, so the face's outline looks dotted.
    SetBkMode(dc, TRANSPARENT);
    pens.Use(dotted);
    ModelTessellation coarse;
    for (ListNode* n = ListHead(f->outer); n; n = n->next) {
      const auto* edge = static_cast<const ModelEdge*>(n->data);
      if (IsBackEdge(edge, f, &viewNormal) && EdgeShown(edge))
        DrawPartViewCurve(dc, edge->curve, nullptr, nullptr, nullptr);
    }
    pens.Use(pens.pen[0]);
    DeleteObject(dotted);
  } else if (const ModelFace* previous = LiveFace(gRender.highlightFace)) {
    RedrawAsPictured(&pens, [&](const ModelEdge* e) { return IsBackEdge(e, previous, &viewNormal); });
  }
  gRender.highlightFace = face;
}
