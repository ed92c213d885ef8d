// Highlights over the part's picture, drawn in copy mode: the operation under the cursor dotted,
// the selected operations thick, and the hidden edges along a stock face under the cursor dotted.
#include <cmath>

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

// Every edge one of whose faces the operation made, as the picture shows it; with perEdge set each
// in the colour the picture gave it, else with the pen already chosen.
void DrawOperationEdges(EdgePens* pens, std::uint32_t id, int perEdge) {
  ModelTessellation coarse;
  for (ListNode* n = ListHead(gModel.edges); n; n = n->next) {
    const auto* edge = static_cast<const ModelEdge*>(n->data);
    if (!edge->curve || !EdgeOfOperation(edge, id) || !EdgeShown(edge)) continue;
    if (perEdge) pens->Use(EdgeColour(edge));
    DrawPartViewCurve(pens->dc, edge->curve, nullptr, nullptr, nullptr);
  }
}

// Whether a face is a plane turned exactly away from the viewer.
int FacesAway(const ModelFace* face, const Vec3* viewNormal) {
  return face && face->kind == kSurfacePlane && std::fabs(VecDot(&face->normal, viewNormal) + 1) <= gTolBase;
}

// The edges of the face's outer loop that run along a plane turned away from the viewer (seen
// through the face, they lie on the face's outline): dotted, or with pen null in their colour.
void DrawFaceBackEdges(EdgePens* pens, const ModelFace* face, HPEN pen) {
  Vec3 viewNormal;
  if (!GetViewNormal(&viewNormal)) return;
  ModelTessellation coarse;
  for (ListNode* n = ListHead(face->outer); n; n = n->next) {
    const auto* edge = static_cast<const ModelEdge*>(n->data);
    if (!edge->curve) continue;
    const ModelFace* other = edge->faceA == face ? edge->faceB : edge->faceA;
    if (!FacesAway(other, &viewNormal)) continue;
    if (pen)
      pens->Use(pen);
    else
      pens->Use(EdgeColour(edge));
    DrawPartViewCurve(pens->dc, edge->curve, nullptr, nullptr, nullptr);
  }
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
    DrawOperationEdges(&pens, gRender.highlightId, 0);
    pens.Use(pens.pen[0]);
    DeleteObject(dotted);
    return;
  }
  // Taken away: a selected operation goes back to the selection colour; any other gets each edge
  // in the colour the picture drew it in (an edge a later operation shares has that one's), so
  // the picture is as it was.
  if (gRender.highlightSelected) {
    HPEN solid = CreatePen(PS_SOLID, gRender.lineWidth, ColorSlots[kColorSelectedOperation]);
    pens.Use(solid);
    DrawOperationEdges(&pens, gRender.highlightId, 0);
    pens.Use(pens.pen[0]);
    DeleteObject(solid);
  } else {
    DrawOperationEdges(&pens, gRender.highlightId, 1);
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
  DrawOperationEdges(&pens, op->operationId, 0);
  pens.Use(pens.pen[0]);
  DeleteObject(thick);
}

void DrawSelectionHighlight(HDC dc, ListNode* first, int machineColours) {
  for (ListNode* n = first; n; n = n->next) DrawOperationSelection(dc, OperationOf(n), machineColours);
}

void DrawFaceHighlight(HDC dc, ListNode* face) {
  if (face == gRender.highlightFace) return;
  if (!dc || !HaveModelEdges()) return;
  EdgePens pens(dc, gRender.lineWidth);
  if (face) {
    HPEN dotted = CreatePen(PS_DOT, 1, ColorSlots[kColorPartBackground]);
    // The gaps of the dots keep the edge below them, so the face's outline looks dotted.
    SetBkMode(dc, TRANSPARENT);
    DrawFaceBackEdges(&pens, static_cast<const ModelFace*>(face->data), dotted);
    pens.Use(pens.pen[0]);
    DeleteObject(dotted);
  } else if (const ModelFace* previous = LiveFace(gRender.highlightFace)) {
    DrawFaceBackEdges(&pens, previous, nullptr);
  }
  gRender.highlightFace = face;
}
