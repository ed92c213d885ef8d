// The 3-D polyline chain record behind Curve3D type 2: vertices joined by straight or circular
// segments, with growth, evaluation, boxes, maps and conversion to a quadratic B-spline.
#pragma once
#include "kernel/arc3d.h"
#include "kernel/list.h"
#include "kernel/pieces.h"

struct Nurbs3D;

struct ChainVertex {
  Vec3 point;
  Vec3 bulge;  // of the segment that starts here; zero = straight
};

// A run of vertices: segment k is vertex k's point and bulge and vertex k + 1's point, covering the
// parameters k .. k + 1. The vertex array is NULL when capacity < 1.
struct ChainPiece {
  ChainVertex* vertices;
  int count;
  int capacity;
};
// The chain head is its own first piece. Further pieces (never made by this system) follow in the
// list, their parameters offset by the (count - 1) of the pieces before them.
struct PolylineChain : ChainPiece {
  List* pieces;
};

PolylineChain* ChainNew(int capacity, int count);
int ChainInitVertices(ChainPiece* piece, int capacity, int count);
ChainPiece* ChainPieceNew(ChainPiece* piece, int capacity);
void ChainFree(PolylineChain* chain);
PolylineChain* ChainCopy(const PolylineChain* chain);
int ChainVertexCount(const ChainPiece* piece);
int ChainCapacity(const ChainPiece* piece);
ChainPiece* ChainReserve(ChainPiece* piece, int n);
ChainPiece* ChainPieceAppend(ChainPiece* piece, const Vec3* point);
PolylineChain* ChainAppendPoint(PolylineChain* chain, const Vec3* point);
PolylineChain* ChainClose(PolylineChain* chain);
void ChainSetStart(PolylineChain* chain, const Vec3* point);
int ChainFirstPoint(const PolylineChain* chain, Vec3* out);
int ChainVertexTotal(const PolylineChain* chain);
// The vertex that starts segment k over all pieces (its successor ends it); NULL when none.
ChainVertex* ChainSegmentRecord(const PolylineChain* chain, int k);
int ChainSegment(const PolylineChain* chain, int k, Vec3* start, Vec3* end, Vec3* bulge);
// A segment as an arc record (pointFlag 0), and the write-back of a mapped segment.
void ChainSegmentArc(const ChainVertex* v, BulgeArc3D* out);
void ChainSegmentStore(ChainVertex* v, const BulgeArc3D* arc, int writeEnd);
int ChainEval(const PolylineChain* chain, double t, int order, Vec3* out);
void ChainUpdateBox(const PolylineChain* chain, double t0, double t1, BBox3* box);
void ChainTranslate(PolylineChain* chain, const Vec3* offset);
void ChainRotate(PolylineChain* chain, const Vec3* point, const Vec3* dir, double c, double s);
int ChainProject(PolylineChain* chain, const Vec3* n, double d, const Vec3* direction);
int ChainTransform(PolylineChain* chain, const Xform* m);
// The quadratic B-spline of the chain, parameter kept (segment k on k .. k + 1).
int ChainNurbsCount(const PolylineChain* chain);
void ChainNurbsData(const PolylineChain* chain, double* outPoints, double* outKnots);
Nurbs3D* ChainToNurbs3D(const PolylineChain* chain);
int ChainPick(const PolylineChain* chain, double t0, double t1, const Vec3* P, const Vec3* D, double tol,
              CurvePosition* pos, double* dist);
int ChainPiecePick(const ChainPiece* piece, double t0, double t1, int offset, const Vec3* P, const Vec3* D,
                   double tol, CurvePosition* pos, double* dist);

// Visits the head and then every further piece with its parameter offset; stops when fn returns 0.
template <typename Fn>
void ChainForEachPiece(const PolylineChain* chain, Fn fn) {
  PieceForEach<ChainPiece>(chain, fn);
}
