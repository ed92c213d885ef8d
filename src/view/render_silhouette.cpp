// The outline of a cylindrical face as the viewer sees it: the two lines along the axis at the
// radius across the line of sight, drawn between the points where they meet the face's edges.
#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/curve3d.h"
#include "model/face_pick.h"
#include "model/part_model.h"
#include "view/render.h"
#include "view/render_internal.h"
#include "view/view_setup.h"

namespace {

// Every point where the edge's curve meets the line, one walk of the model's silhouette search.
void EdgeHits(const ModelEdge* edge, const Vec3* point, const Vec3* axis, double tol, std::vector<Vec3>* hits) {
  if (!edge->curve) return;
  for (;;) {
    CurvePosition pos = {};
    const int r = NextSilhouetteHit(edge->curve, point, axis, tol, &pos);
    if (r == 0) return;
    Vec3 p;
    CurvePointAt(edge->curve, &pos, &p);
    if (std::none_of(hits->begin(), hits->end(), [&p](const Vec3& q) { return VecEqual(&p, &q) != 0; }))
      hits->push_back(p);
    if (r != 2) return;  // only 2 says the walk goes on along this curve
  }
}

}  // namespace

void DrawCylinderSilhouette(const ModelFace* face, const Vec3* point) {
  if (!gView.camera || !face) return;
  const double tol = std::fabs(face->offset) * 0.05;
  std::vector<Vec3> hits;
  for (const List* loop : {face->outer, face->inner})
    for (ListNode* n = ListHead(loop); n; n = n->next)
      EdgeHits(static_cast<ModelEdge*>(n->data), point, &face->normal, tol, &hits);
  const Vec3 axis = face->normal;
  std::sort(hits.begin(), hits.end(),
            [&axis](const Vec3& a, const Vec3& b) { return VecDot(&a, &axis) < VecDot(&b, &axis); });
  for (std::size_t k = 0; k + 1 < hits.size(); k += 2) {
    Curve3D* line = LineCurve(&hits[k], &hits[k + 1]);
    if (!line) return;
    ViewCameraDrawCurve(line, nullptr, nullptr, gView.camera);
    CurveFree(line);
  }
}

// A cylinder's two outline lines as the viewer sees it: the axis offset by the radius across the
// line of sight, both ways, in its own machine's colour.
void DrawFaceSilhouettes(const ModelFace* face, const Vec3* viewNormal, EdgePens* pens) {
  Vec3 n;
  VecCross(&face->normal, viewNormal, &n);
  if (!VecNormalize(&n, &n)) return;
  VecScale(&n, std::fabs(face->offset), &n);
  pens->Use(GetMachineKindColour(face->machineKind));
  Vec3 p;
  DrawCylinderSilhouette(face, VecAdd(&face->axisPoint, &n, &p));
  DrawCylinderSilhouette(face, VecSub(&face->axisPoint, &n, &p));
}
