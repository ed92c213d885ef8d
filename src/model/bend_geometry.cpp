// The geometry of one bend: strip planes and bend frame from the bend line, the fold map of a flat
// point and its inverse, and the bend radius and allowance of a brake tool.
#include "model/bend_geometry.h"

#include <cmath>

namespace {
constexpr std::uint32_t kOffsetBrakeCode = 20404;

double Clamp01(double f) { return f < 0 ? 0 : (f > 1 ? 1 : f); }
}  // namespace

int IsHemAngle(double angle) { return IsZero(kPi - std::fabs(angle)); }

double BendRadiusFor(std::uint32_t toolCode, std::int32_t size1, std::int32_t size3, double thickness,
                     double angle) {
  if (IsHemAngle(angle)) return thickness * 0.1;
  std::int32_t size = toolCode == kOffsetBrakeCode ? size3 : size1;
  return size * 0.0001 * 0.5;
}

double BendAllowanceFor(double kFactor, double thickness, double radius, double angle) {
  return (kFactor * thickness + radius) * angle;
}

int MakeBendStrip(const Vec3* mid, const Vec3* along, const Vec3* normal, double allowance, BendStrip* out) {
  Vec3 n, u, x;
  if (!VecNormalize(normal, &n)) return 0;
  // Only the part of the bend line in the face's plane counts; the outline was projected there.
  Vec3 d = *along;
  VecAddScaled(&d, &n, -VecDot(&d, &n), &d);
  double length = VecLength(&d);
  if (!(length > gTolDist)) return 0;
  VecScale(&d, 1 / length, &u);
  VecCross(&u, &n, &x);  // across, from the flange side to the side that stays
  if (!VecNormalize(&x, &x)) return 0;
  out->normal = n;
  out->axis = u;
  out->across = x;
  out->allowance = allowance;
  double c = VecDot(&x, mid);
  // Normals into the strip: the first plane faces -X (the first line is on the +X side).
  VecNegate(&x, &out->first.normal);
  out->first.offset = -(c + allowance / 2);
  out->second.normal = x;
  out->second.offset = c - allowance / 2;
  VecAddScaled(mid, &x, allowance / 2, &out->firstLine[0]);
  VecAddScaled(&out->firstLine[0], &u, length, &out->firstLine[1]);
  VecAddScaled(mid, &x, -allowance / 2, &out->secondLine[0]);
  VecAddScaled(&out->secondLine[0], &u, length, &out->secondLine[1]);
  return 1;
}

void MakeBendFrame(const BendStrip* strip, double radius, double thickness, double angle, BendFrame* out) {
  VecAddScaled(&strip->firstLine[0], &strip->normal, radius, &out->axisPoint);
  out->axis = strip->axis;
  VecScale(&strip->across, strip->allowance, &out->translation);
  out->angle = angle;
  out->cosAngle = std::cos(angle);
  out->sinAngle = std::sin(angle);
  out->radius = radius;
  out->secondRadius = radius + thickness;
}

double StripFraction(const StripPlane* first, const StripPlane* second, const Vec3* p) {
  double w = std::fabs(first->offset + second->offset);
  if (!(w > 0)) return 0;
  return (VecDot(&first->normal, p) - first->offset) / w;
}

int BendRegionOf(double fraction, double width, double tol) {
  double d0 = fraction * width, d1 = (fraction - 1) * width;
  if (std::fabs(d0) <= tol || std::fabs(d1) <= tol) return -1;
  if (fraction < 0) return kBendBefore;
  return fraction < 1 ? kBendStrip : kBendBeyond;
}

Vec3* MapPointIntoBend(const Vec3* p, const StripPlane* first, const StripPlane* second, const BendFrame* frame,
                       Vec3* out) {
  double f = Clamp01(StripFraction(first, second, p));
  if (f == 0) {
    *out = *p;
    return out;
  }
  Vec3 q;
  VecAddScaled(p, &frame->translation, f, &q);
  double a = f * frame->angle;
  return RotatePointAboutAxisCS(&q, &frame->axisPoint, &frame->axis, std::cos(a), std::sin(a), out);
}

Vec3* MapVectorIntoBend(const Vec3* p, const Vec3* v, const StripPlane* first, const StripPlane* second,
                        const BendFrame* frame, Vec3* out) {
  double raw = StripFraction(first, second, p);
  double f = Clamp01(raw);
  double w = std::fabs(first->offset + second->offset);
  // Outside the strip the map is rigid: the fraction does not change along v.
  double df = (raw > 0 && raw < 1 && w > 0) ? VecDot(&first->normal, v) / w : 0;
  double a = f * frame->angle;
  double c = std::cos(a), s = std::sin(a);
  Vec3 moved, turned, image, arm, swing;
  VecAddScaled(v, &frame->translation, df, &moved);
  RotateVectorAboutAxisCS(&moved, &frame->axis, c, s, &turned);
  MapPointIntoBend(p, first, second, frame, &image);
  VecSub(&image, &frame->axisPoint, &arm);
  VecCross(&frame->axis, &arm, &swing);
  return VecAddScaled(&turned, &swing, frame->angle * df, out);
}

Vec3* UnmapPointFromBend(const Vec3* q, int region, const BendStrip* strip, const BendFrame* frame, Vec3* out) {
  if (region == kBendBefore) {
    *out = *q;
    return out;
  }
  double phi = frame->angle;
  if (region == kBendStrip) {
    Vec3 arm, e0, e0xw;
    VecSub(q, &frame->axisPoint, &arm);
    VecAddScaled(&arm, &frame->axis, -VecDot(&arm, &frame->axis), &arm);
    VecNegate(&strip->normal, &e0);  // from the axis to the first line at fraction 0
    VecCross(&e0, &arm, &e0xw);
    phi = std::atan2(VecDot(&frame->axis, &e0xw), VecDot(&e0, &arm));
    if (phi < -kPi / 2) phi += 2 * kPi;  // a hem's far end sits at pi
    if (phi < 0) phi = 0;
    if (phi > frame->angle) phi = frame->angle;
  }
  double f = frame->angle > 0 ? phi / frame->angle : 0;
  Vec3 back;
  RotatePointAboutAxisCS(q, &frame->axisPoint, &frame->axis, std::cos(phi), -std::sin(phi), &back);
  return VecAddScaled(&back, &frame->translation, -f, out);
}

Xform* BendTranslationXform(const BendFrame* frame, Xform* out) { return XformTranslation(&frame->translation, out); }

Xform* BendRotationXform(const BendFrame* frame, Xform* out) {
  return XformRotation(&frame->axisPoint, &frame->axis, frame->cosAngle, frame->sinAngle, out);
}
