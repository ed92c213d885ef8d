// Resumable chordal tessellation of curve type records into caller buffers, plain and (in 3-D)
// refined only near a view box. Protocol shared by every stepper:
// - ta is where to start (the state's parameter), tb where to stop; every caller steps forward;
// - points (and params, optional) hold max entries; *count is the number already in the buffer;
// - result 1: tb reached; 0: the buffer filled first, and *state holds the last written parameter,
//   so the next batch starts with the point this one ended with;
// - the first call writes the start point; chains drop the joint between segments; a range split at
//   an arc's parameter 1 writes that point twice; B-spline spans after the first write no start.
#pragma once
#include "kernel/bspline.h"

struct Line3D;
struct BulgeArc3D;
struct PolylineChain;
struct ChainPiece;
struct Nurbs3D;
struct Line2D;
struct BulgeArc2D;
struct BulgeProfile;
struct ProfilePiece;
struct Nurbs2D;

struct StepBuffer3D {
  Vec3* points;
  CurvePosition* params;  // optional
  int max;
  int* count;
  CurvePosition* state;
};
struct StepBuffer2D {
  Vec2* points;
  CurvePosition* params;
  int max;
  int* count;
  CurvePosition* state;
};

// Writes a point and its parameter (t, span) into either buffer; false, writing nothing, when full.
template <typename Buf, typename P>
bool StepBufferPut(Buf* out, const P& p, double t, int span) {
  if (*out->count >= out->max) return false;
  out->points[*out->count] = p;
  if (out->params) out->params[*out->count] = {t, span};
  ++*out->count;
  return true;
}

int TessellateLine(const Line3D* line, double ta, double tb, StepBuffer3D* out);
int TessellateLine2D(const Line2D* line, double ta, double tb, StepBuffer2D* out);
int TessellateArc(const BulgeArc3D* arc, double ta, double tb, double tol, int forward, StepBuffer3D* out);
int TessellateArc2D(const BulgeArc2D* arc, double ta, double tb, double tol, int forward, StepBuffer2D* out);
int ArcStepRange(const BulgeArc3D* arc, double ta, double tb, int spanOffset, double tol, int forward,
                 StepBuffer3D* out);
int ArcStepRange2D(const BulgeArc2D* arc, double ta, double tb, int spanOffset, double tol, int forward,
                   StepBuffer2D* out);
int TessellateChain(const PolylineChain* chain, double ta, double tb, double tol, int forward, StepBuffer3D* out);
int TessellateProfile2D(const BulgeProfile* profile, double ta, double tb, double tol, int forward,
                        StepBuffer2D* out);
int ChainPieceTessellate(const ChainPiece* piece, double ta, double tb, int offset, double tol, int forward,
                         StepBuffer3D* out);
int ProfilePieceTessellate(const ProfilePiece* piece, double ta, double tb, int offset, double tol, int forward,
                           StepBuffer2D* out);
int TessellateNurbs(const Nurbs3D* nurbs, const CurvePosition* from, const CurvePosition* to, double tol,
                    int forward, StepBuffer3D* out);
int TessellateNurbs2D(const Nurbs2D* nurbs, const CurvePosition* from, const CurvePosition* to, double tol,
                      int forward, StepBuffer2D* out);

// Box variants: the box is centre +- h on every axis.
int TessellateLineInBox(const Line3D* line, double ta, double tb, const Vec3* centre, double h, StepBuffer3D* out);
int TessellateArcInBox(const BulgeArc3D* arc, double ta, double tb, double tol, const Vec3* centre, double h,
                       StepBuffer3D* out);
int ArcBoxRange(const BulgeArc3D* arc, double ta, double tb, int spanOffset, double tol, const Vec3* centre,
                double h, StepBuffer3D* out);
int TessellateChainInBox(const PolylineChain* chain, double ta, double tb, double tol, const Vec3* centre,
                         double h, StepBuffer3D* out);
int TessellateNurbsInBox(const Nurbs3D* nurbs, const CurvePosition* from, const CurvePosition* to, double tol,
                         const Vec3* centre, double h, StepBuffer3D* out);
