// The geometry of one bend on the kernel alone: the strip and the bend frame made from the brake's
// bend line, the map of a flat point into the folded bend and back, and the radius and allowance.
#pragma once
#include <cstdint>

#include "kernel/vec.h"
#include "kernel/xform.h"

// A plane normal . p = offset. The two strip planes' normals point into the strip, so that both
// signed distances are positive inside it and their offsets add up to minus the allowance.
struct StripPlane {
  Vec3 normal;
  double offset;
};

// The bend as the fold sees it: a point at strip fraction f (0 on the first strip line, 1 on the
// second) is moved by f x translation and turned about the axis by f x angle.
struct BendFrame {
  Vec3 axisPoint;    // the first strip line lifted by the radius along the first sheet face's normal
  Vec3 axis;         // unit, along the bend line
  Vec3 translation;  // allowance x across: carries the second strip line onto the first
  double cosAngle, sinAngle;
  double angle;         // radians, 0 < angle <= pi
  double radius;        // inside radius: the first sheet face's bend
  double secondRadius;  // the second sheet face's bend, one thickness further from the axis
};

// The strip between the two bend lines on the first sheet face's plane. Across points from the
// flange side (beyond the second line) to the side that stays (before the first line).
struct BendStrip {
  StripPlane first, second;
  Vec3 across;      // unit X = axis x normal
  Vec3 normal;      // unit normal of the first sheet face; the flange turns towards it
  Vec3 axis;        // unit U along the bend line
  double allowance;
  Vec3 firstLine[2];   // the strip lines on the first sheet face's plane, along the axis
  Vec3 secondLine[2];
};

// Where a point lies with respect to the strip.
enum BendRegion : int { kBendBefore = 0, kBendStrip = 1, kBendBeyond = 2 };

// The inside radius of a bend: size 1 (size 3 for the offset brake) in ten-thousandths, halved; a
// hem (|angle| = pi) takes a tenth of the thickness whatever the tool.
double BendRadiusFor(std::uint32_t toolCode, std::int32_t size1, std::int32_t size3, double thickness,
                     double angle);
// A = (K T + r) theta, K the ANSI factor (the neutral fibre's depth over the thickness).
double BendAllowanceFor(double kFactor, double thickness, double radius, double angle);
int IsHemAngle(double angle);

// The strip about the bend line through mid (a point of the first side's middle) along `along`
// on the first sheet face (normal n), one allowance wide. 0 when the line has no length or lies
// along the normal.
int MakeBendStrip(const Vec3* mid, const Vec3* along, const Vec3* normal, double allowance, BendStrip* out);
void MakeBendFrame(const BendStrip* strip, double radius, double thickness, double angle, BendFrame* out);

// Strip fraction of p: 0 on the first line, 1 on the second, negative before, above 1 beyond.
double StripFraction(const StripPlane* first, const StripPlane* second, const Vec3* p);
// The region of a fraction; a fraction within tol (in length, scaled by the strip's width) of a
// line counts as on it and gives -1.
int BendRegionOf(double fraction, double width, double tol);

// The fold map of the whole sheet: points before the strip stay, points in it go onto the bend's
// cylinders, points beyond turn with the flange (the fraction is clamped to 0..1).
Vec3* MapPointIntoBend(const Vec3* p, const StripPlane* first, const StripPlane* second, const BendFrame* frame,
                       Vec3* out);
// The map's derivative at p applied to v (a tangent of a curve through p).
Vec3* MapVectorIntoBend(const Vec3* p, const Vec3* v, const StripPlane* first, const StripPlane* second,
                        const BendFrame* frame, Vec3* out);
// The inverse for a folded point known to lie in the region given: beyond by the flange's rigid
// inverse, in the strip by its angle about the axis (clamped to 0..angle), before unchanged.
Vec3* UnmapPointFromBend(const Vec3* q, int region, const BendStrip* strip, const BendFrame* frame, Vec3* out);

// The flange's motion as transforms: translation, then rotation about the axis by the whole angle.
Xform* BendTranslationXform(const BendFrame* frame, Xform* out);
Xform* BendRotationXform(const BendFrame* frame, Xform* out);
