// Loop mass in the flat sheet: each arc gives its exact circular segment beside its chord, the chords
// form a polygon measured by its signed area, and the loop is extruded by the thickness.
#include "model/mass.h"

#include <cmath>

#include "records/document_records.h"
#include "kernel/alloc.h"
#include "kernel/curve3d.h"
#include "model/part_model.h"
#include "model/plane_curves.h"

MassState gMass = {{}, 0, {0, 0, 0}, 0, 0.05};

void MassStateReset() { gMass = {{}, 0, {0, 0, 0}, 0, 0.05}; }

namespace {

struct LoopSums {
  double area;   // signed, counterclockwise positive
  Vec2 moment;   // first moment of area, same sign
};

void AddPiece(const PlanePiece& p, LoopSums* s) {
  const double cross = p.a.x * p.b.y - p.b.x * p.a.y;
  s->area += cross / 2;
  s->moment.x += (p.a.x + p.b.x) * cross / 6;
  s->moment.y += (p.a.y + p.b.y) * cross / 6;
  if (!p.arc) return;
  // The circular segment between the arc and its chord, on the side the arc turns to.
  const double phi = std::fabs(p.sweep), alpha = phi / 2, r = p.radius;
  const double S = r * r / 2 * (phi - 2 * std::sin(alpha) * std::cos(alpha));
  if (!(S > 0)) return;
  const double dist = 2.0 / 3.0 * r * r * r * std::pow(std::sin(alpha), 3) / S;
  const double bis = p.start + p.sweep / 2;
  const double signedS = p.sweep > 0 ? S : -S;
  s->area += signedS;
  s->moment.x += signedS * (p.centre.x + dist * std::cos(bis));
  s->moment.y += signedS * (p.centre.y + dist * std::sin(bis));
}

// The loop's volume and first moment through the thickness, in the flat sheet's frame.
int LoopMass(const ModelFace* face, const List* chain, FaceMassProps* out, bool turning = false) {
  if (!face || !chain) return 0;
  Vec3 origin = {0, 0, 0}, u = {1, 0, 0}, v = {0, 1, 0};
  if (face->xform) {
    Vec3 o, x, y;
    XformPoint(&origin, face->xform, &o);
    XformVector(&u, face->xform, &x);
    XformVector(&v, face->xform, &y);
    origin = o;
    u = x;
    v = y;
  }
  LoopSums sums = {0, {0, 0}};
  for (ListNode* n = ListHead(chain); n; n = n->next) {
    Curve2D* c = CurveTo2D(static_cast<const Curve3D*>(n->data), &origin, &u, &v);
    if (!c) continue;
    ForEachPlanePiece(c, [&](const PlanePiece& p) { AddPiece(p, &sums); });
    Curve2DFree(c);
  }
  // The enclosed area whichever way the loop runs; with the turning kept, counterclockwise about
  // the face's normal counts positive and clockwise negative.
  Vec3 frameNormal;
  VecCross(&u, &v, &frameNormal);
  const bool flip = turning ? VecDot(&frameNormal, &face->normal) < 0 : sums.area < 0;
  if (flip) {
    sums.area = -sums.area;
    sums.moment.x = -sums.moment.x;
    sums.moment.y = -sums.moment.y;
  }
  const double T = gStock.thickness;
  out->volume = sums.area * T;
  out->moment = {sums.moment.x * T, sums.moment.y * T, sums.area * T * T * 0.5};
  return 1;
}

int ApplyLoop(ModelFace* face, const List* chain, double sign, int orientation) {
  if (!face || !chain || !face->mass) return 0;
  FaceMassProps m;
  if (!LoopMass(face, chain, &m, orientation == kLoopTurning)) return 0;
  face->mass->volume += sign * m.volume;
  VecAddScaled(&face->mass->moment, &m.moment, sign, &face->mass->moment);
  return 1;
}

}  // namespace

FaceMassProps* NewFaceMassProps() {
  auto* m = static_cast<FaceMassProps*>(AllocMemory(sizeof(FaceMassProps)));
  if (m) *m = {0, {0, 0, 0}};
  return m;
}

int SetFaceMassFromLoop(ModelFace* face, const List* chain) {
  if (!face || !chain) return 0;
  if (face->box) {
    Vec3 d;
    gMass.chordTolerance = VecLength(VecSub(&face->box->max, &face->box->min, &d)) / 800;
  }
  if (!face->mass) {
    if (!(face->mass = NewFaceMassProps())) return 0;
    face->massOwned = 1;
  }
  return LoopMass(face, chain, face->mass);
}

int AddLoopMassProps(ModelFace* face, const List* chain, int orientation) {
  return ApplyLoop(face, chain, 1, orientation);
}

int SubtractLoopMassProps(ModelFace* face, const List* chain, int orientation) {
  return ApplyLoop(face, chain, -1, orientation);
}

int SetBendMassProps(ModelFace* face, double angle, double allowance, double planeOffset, const Vec3* planeNormal) {
  if (!face || face->kind != kSurfaceCylinder || !face->mass || !(face->mass->volume > 0) || allowance == 0) return 0;
  const double T = gStock.thickness;
  Vec3 c;
  VecScale(&face->mass->moment, 1 / face->mass->volume, &c);
  if (face->xform) XformPoint(&c, face->xform, &c);
  const double fraction = (VecDot(&c, planeNormal) - planeOffset) / allowance;
  Vec3 onPlane, foot, axisEnd, dir;
  ProjectOnPlane(&c, planeNormal, planeOffset, &onPlane);
  VecAdd(&face->axisPoint, &face->normal, &axisEnd);
  ProjectOnLine(&face->axisPoint, &axisEnd, &onPlane, &foot);
  const double r = VecDistance(&onPlane, &foot) - T / 2;
  VecSub(&onPlane, &foot, &dir);
  if (!VecNormalize(&dir, &dir)) return 0;
  // The centroid of the annular sector lies at rho from the axis on the turned direction.
  const double rho = 2.0 / 3.0 * std::sin(angle / 2) * ((T + r) * r * 3 + T * T) * T / ((2 * r + T) * T * angle / 2);
  Vec3 turned, centroid;
  RotateVectorAboutAxis(&dir, &face->normal, fraction * angle, &turned);
  VecAddScaled(&foot, &turned, rho, &centroid);
  if (face->xform) {
    Xform inv;
    if (XformInvert(face->xform, &inv)) XformPoint(&centroid, &inv, &centroid);
  }
  VecScale(&centroid, face->mass->volume, &face->mass->moment);
  return 1;
}

int SumMassProps(const List* faces) {
  gMass.totals = {};
  for (ListNode* n = ListHead(faces); n; n = n->next) {
    auto* f = static_cast<const ModelFace*>(n->data);
    if (!f->mass) continue;
    Vec3 m = f->mass->moment;
    if (f->xform && f->mass->volume != 0) {
      Vec3 c;
      VecScale(&m, 1 / f->mass->volume, &c);
      XformPoint(&c, f->xform, &c);
      VecScale(&c, f->mass->volume, &m);
    }
    gMass.totals.volume += f->mass->volume;
    VecAdd(&gMass.totals.moment, &m, &gMass.totals.moment);
  }
  gMass.volume = gMass.totals.volume;
  if (gMass.volume != 0) VecScale(&gMass.totals.moment, 1 / gMass.volume, &gMass.centroid);
  gMass.weight = gStock.material.properties[MatDensity] / 10000.0 * gMass.volume;
  // The reports read the part's mass and centroid from the stock record.
  gStock.mass = gMass.weight;
  gStock.centroid = gMass.centroid;
  return 1;
}

double GetPartVolume() { return gMass.totals.volume; }

namespace {
double CentroidComponent(double moment, double kept) {
  return gMass.totals.volume != 0 ? moment / gMass.totals.volume : kept;
}
}  // namespace

double GetCentroidX() { return CentroidComponent(gMass.totals.moment.x, gMass.centroid.x); }
double GetCentroidY() { return CentroidComponent(gMass.totals.moment.y, gMass.centroid.y); }
double GetCentroidZ() { return CentroidComponent(gMass.totals.moment.z, gMass.centroid.z); }
