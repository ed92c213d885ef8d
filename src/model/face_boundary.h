// The prepared 2-D boundary of one plane face (its frame, and which loops count), with the region
// tests the punch and the loop code ask: point in region, box inside box, curve touches face.
#pragma once
#include "kernel/curve2d.h"
#include "kernel/xform.h"

struct ModelFace;
struct Curve3D;

struct FaceBoundaryState {
  const ModelFace* face;  // null when none is prepared
  int outerOnly;
  Vec3 origin, u, v;      // the plane frame
  Vec2 outside;           // a point outside the face, in the frame
  int handed;             // 1 when u x v is the face's normal, -1 when it is the other way
};
extern FaceBoundaryState gFaceBoundary;

// 0 unless the face is a plane with a box. One boundary is prepared at a time.
int PrepareFaceBoundary2D(const ModelFace* face, int outerOnly);
int FreeFaceBoundary2D();
// 1 when p lies inside the closed region or on its boundary.
int PointInRegion2D(const Curve2D* region, const Vec2* p);
int BoxInsideBox(const BBox3* outer, const BBox3* inner);
// 1 when the curve meets the prepared boundary or starts inside it.
int CurveTouchesFace(const Curve3D* curve);
// 1 when the point (in space, on the face's plane) lies inside the prepared boundary or on it.
int PointInPreparedFace(const Vec3* p);
// 1 inside, 0 on the boundary (within the distance tolerance), -1 outside.
int PointSideOfPreparedFace(const Vec3* p);
int PointSideOfRegion2D(const Curve2D* region, const Vec2* p);
