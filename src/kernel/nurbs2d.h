// The planar rational B-spline behind Curve2D types 3 and 4, and the conversions that tie 2-D and
// 3-D curves together through a plane frame (origin and orthogonal axes of equal length).
#pragma once
#include "kernel/arc2d.h"
#include "kernel/arc3d.h"

struct Nurbs3D;
struct PolylineChain;
struct ChainPiece;
struct BulgeProfile;
struct ProfilePiece;

struct Nurbs2D {
  double* ctrl;    // count homogeneous points (w*x, w*y, w)
  double* knots;   // count + order
  void* extra;     // 20-byte extra records, copied verbatim; nothing creates them
  double offset;   // always 0 in this system (carried and copied only)
  int count;
  int order;
  int extraCount;  // -1: none
};
constexpr int kNurbs2DExtraSize = 20;

Nurbs2D* Nurbs2DNew(int count, int order);
Nurbs2D* Nurbs2DCopy(const Nurbs2D* nurbs);
void Nurbs2DFree(Nurbs2D* nurbs);
int Nurbs2DCount(const Nurbs2D* nurbs);
int Nurbs2DOrder(const Nurbs2D* nurbs);
double Nurbs2DOffset(const Nurbs2D* nurbs);
void Nurbs2DSetOffset(Nurbs2D* nurbs, double d);
void Nurbs2DLimits(const Nurbs2D* nurbs, CurvePosition* start, CurvePosition* end);
int Nurbs2DIsTrimmed(const Nurbs2D* nurbs, const CurvePosition* start, const CurvePosition* end);
Nurbs2D* Nurbs2DTrim(const Nurbs2D* nurbs, const CurvePosition* start, const CurvePosition* end);
int Nurbs2DEval(const Nurbs2D* nurbs, CurvePosition* pos, int order, Vec2* out);
void Nurbs2DUpdateBox(const Nurbs2D* nurbs, BBox2* box);
void Nurbs2DTranslate(Nurbs2D* nurbs, const Vec2* v);
void Nurbs2DRotate(Nurbs2D* nurbs, const Vec2* centre, double c, double s);
int Nurbs2DPick(const Nurbs2D* nurbs, const CurvePosition* start, const CurvePosition* end, const Vec2* X,
                double tol, CurvePosition* pos, double* dist);

// Frame conversions. A NULL out makes a new record (2-D records from their pools).
Line2D* Line3DTo2D(const Line3D* line, const Vec3* origin, const Vec3* u, const Vec3* v, Line2D* out);
Line3D* Line2DTo3D(const Line2D* line, const Vec3* origin, const Vec3* u, const Vec3* v, Line3D* out);
BulgeArc2D* Arc3DTo2D(const BulgeArc3D* arc, const Vec3* origin, const Vec3* u, const Vec3* v, BulgeArc2D* out);
BulgeArc3D* Arc2DTo3D(const BulgeArc2D* arc, const Vec3* origin, const Vec3* u, const Vec3* v, BulgeArc3D* out);
BulgeArc2D* ProjectArcToSegment(const BulgeArc3D* seg, const Vec3* origin, const Vec3* u, const Vec3* v,
                                BulgeArc2D* out);
BulgeArc3D* EmbedSegmentInPlane(const BulgeArc2D* seg, const Vec3* origin, const Vec3* u, const Vec3* v,
                                BulgeArc3D* out);
BulgeProfile* ChainTo2D(const PolylineChain* chain, const Vec3* origin, const Vec3* u, const Vec3* v,
                        BulgeProfile* out);
PolylineChain* ProfileTo3D(const BulgeProfile* profile, const Vec3* origin, const Vec3* u, const Vec3* v,
                           PolylineChain* out);
ProfilePiece* ProjectChainToProfile(const ChainPiece* piece, const Vec3* origin, const Vec3* u, const Vec3* v,
                                    ProfilePiece* out);
ChainPiece* EmbedProfileInPlane(const ProfilePiece* piece, const Vec3* origin, const Vec3* u, const Vec3* v,
                                ChainPiece* out);
Nurbs2D* Nurbs3DTo2D(const Nurbs3D* nurbs, const Vec3* origin, const Vec3* u, const Vec3* v);
Nurbs3D* Nurbs2DTo3D(const Nurbs2D* nurbs, const Vec3* origin, const Vec3* u, const Vec3* v);
