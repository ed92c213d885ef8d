// The whole picture of the part: background, grid and triad, the model's edges in the colour of the
// machine that made them with each face's screen rectangle, cylinder silhouettes, marks, centroid.
#include <cmath>

#include "model/mass.h"
#include "model/part_model.h"
#include "platform/gdi.h"
#include "settings/colors.h"
#include "settings/display.h"
#include "view/render.h"
#include "view/render_internal.h"
#include "view/surface.h"
#include "view/view_setup.h"

namespace {

constexpr unsigned kDrawAllEdges = 0x1;
constexpr unsigned kErase = 0x2;

void JoinRect(RECT* into, const RECT& r, int* first) {
  if (*first) {
    *into = r;
    *first = 0;
    return;
  }
  if (r.left < into->left) into->left = r.left;
  if (r.top < into->top) into->top = r.top;
  if (r.right > into->right) into->right = r.right;
  if (r.bottom > into->bottom) into->bottom = r.bottom;
}

// The pixel rectangle DrawPartViewCurve reports, for an edge drawn through its other face.
void EdgeEndsRect(const ModelEdge* edge, RECT* out) {
  Vec3 p0, p1;
  CurvePointAt(edge->curve, &edge->curve->start, &p0);
  CurvePointAt(edge->curve, &edge->curve->end, &p1);
  POINT s, e;
  ModelToView(&p0, &s);
  ModelToView(&p1, &e);
  *out = {s.x < e.x ? s.x : e.x, s.y < e.y ? s.y : e.y, s.x > e.x ? s.x : e.x, s.y > e.y ? s.y : e.y};
}

// The face's outer loop, each edge to be drawn in its colour, the face's screen rectangle rebuilt
// from what was drawn. Drawing every edge, an edge is drawn once, through the face whose outer
// loop always holds it (face B), and only measured through face A: the pixels are the same.
void DrawFaceEdges(ModelFace* face, unsigned flags, EdgePens* pens) {
  int first = 1;
  for (ListNode* n = ListHead(face->outer); n; n = n->next) {
    auto* edge = static_cast<ModelEdge*>(n->data);
    if (!edge->curve || !(flags & kDrawAllEdges || edge->dirty) || !EdgeShown(edge)) continue;
    RECT r;
    if (flags & kDrawAllEdges && edge->faceB != face && edge->faceB && edge->faceB->active) {
      EdgeEndsRect(edge, &r);
    } else {
      pens->Use(EdgeColour(edge));
      DrawPartViewCurve(pens->dc, edge->curve, nullptr, nullptr, &r);
    }
    edge->dirty = 0;
    JoinRect(&face->screenRect, r, &first);
  }
  if (!first) InflateScreenRect(&face->screenRect, 2);
}

}  // namespace

COLORREF EdgeColour(const ModelEdge* edge) {
  const ModelFace* face = edge->faceA && (!edge->faceB || edge->faceA->faceId > edge->faceB->faceId)
                              ? edge->faceA
                              : edge->faceB;
  return GetMachineKindColour(face ? face->machineKind : 0);
}

int EdgeShown(const ModelEdge* edge) { return gDisplay.tangent || gView.subject.unfolded || !edge->tangent; }

void InflateScreenRect(RECT* r, int d) {
  r->left = SaturatePixel(static_cast<double>(r->left) - d);
  r->top = SaturatePixel(static_cast<double>(r->top) - d);
  r->right = SaturatePixel(static_cast<double>(r->right) + d);
  r->bottom = SaturatePixel(static_cast<double>(r->bottom) + d);
}

EdgePens::EdgePens(HDC d, int width) : current(nullptr), dc(d) {
  const int slots[4] = {kColorPartEdges, kColorBrakeOperations, kColorPunchOperations, kColorDrillOperations};
  for (int k = 0; k < 4; ++k) {
    colour[k] = ColorSlots[slots[k]];
    pen[k] = CreatePen(PS_SOLID, width, colour[k]);
  }
  oldPen = SelectObject(dc, pen[0]);
  current = pen[0];
  oldBkMode = GetBkMode(dc);
  oldBk = GetBkColor(dc);
  oldRop = SetROP2(dc, R2_COPYPEN);
}

EdgePens::~EdgePens() {
  SetROP2(dc, oldRop);
  SetBkColor(dc, oldBk);
  SetBkMode(dc, oldBkMode);
  SelectObject(dc, oldPen);
  for (HPEN p : pen) DeleteObject(p);
}

void EdgePens::Use(COLORREF c) {
  HPEN want = pen[0];
  for (int k = 0; k < 4; ++k)
    if (colour[k] == c) want = pen[k];
  Use(want);
}

void EdgePens::Use(HPEN p) {
  if (p != current) SelectObject(dc, p);
  current = p;
}

ModelTessellation::ModelTessellation() : cam(gView.camera), saved(cam ? cam->pixelScale : 0) {
  // Ten times the camera's chord tolerance: model edges are drawn coarser than feedback.
  if (cam) cam->pixelScale = saved * 10;
}
ModelTessellation::~ModelTessellation() {
  if (cam) cam->pixelScale = saved;
}

int DrawPartModel(HDC dc, unsigned flags, int lineWidth, int screen, int fontHeight, HFONT font) {
  if (!gView.camera || !dc || ListCount(gModel.edges) == 0) return 0;
  HDC previousDc = SetDrawDC(dc);
  gRender.lineWidth = lineWidth;
  if (flags & kErase) {
    flags |= kDrawAllEdges;
    FillDrawBackground();
    if (gDisplay.gridOn && gModel.box) DrawGrid(dc, gModel.box);
    if (gDisplay.showCoordinateFrame) DrawTriad(dc);
  }

  Vec3 viewNormal = {0, 0, 1};
  GetViewNormal(&viewNormal);
  {
    EdgePens pens(dc, lineWidth);
    ModelTessellation coarse;
    for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
      auto* face = static_cast<ModelFace*>(n->data);
      if (!face->active) continue;
      DrawFaceEdges(face, flags, &pens);
      if (face->kind == kSurfaceCylinder) DrawFaceSilhouettes(face, &viewNormal, &pens);
    }
  }

  const ViewSubject& s = gView.subject;
  if (s.viewIndex == kViewTop && s.unfolded && s.shopPatternMode) DrawShopPatternMarks(dc, fontHeight, font, screen);
  if (gDisplay.centroidMarker) {
    Vec3 centroid = {GetCentroidX(), GetCentroidY(), GetCentroidZ()};
    DrawCentroidMarker(dc, &centroid);
  }
  SetDrawDC(previousDc);
  return 1;
}
