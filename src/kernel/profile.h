// The 2-D bulge profile behind Curve2D type 2: the plane twin of the polyline chain, with the
// segment appends by which tool outlines are drawn, evaluation, exact boxes, maps and point picks.
#pragma once
#include "kernel/arc2d.h"
#include "kernel/list.h"
#include "kernel/pieces.h"

struct BulgeVertex {
  double x, y;
  double bulge;  // of the segment that starts here (sign as in BulgeArc2D)
};
struct ProfilePiece {
  BulgeVertex* vertices;  // NULL when capacity < 1
  int count;
  int capacity;
};
// The head is its own first piece; further pieces (never made by this system) follow in the list.
struct BulgeProfile : ProfilePiece {
  List* pieces;
};

BulgeProfile* ProfileNew(int capacity, int count);
int ProfileInitVertices(ProfilePiece* piece, int capacity, int count);
ProfilePiece* ProfilePieceNew(ProfilePiece* piece, int capacity);
void ProfileFree(BulgeProfile* profile);
BulgeProfile* ProfileCopy(const BulgeProfile* profile);
void ProfileFromPoints(const Vec2* points, int n, BulgeProfile* profile);
void ProfileSetStart(BulgeProfile* profile, const Vec2* point);
int ProfileFirstPoint(const BulgeProfile* profile, Vec2* out);
ProfilePiece* ProfileReserve(ProfilePiece* piece, int n);
ProfilePiece* ProfileAppendVertex(ProfilePiece* piece, const Vec2* point, double bulge);
// Every append gives NULL and leaves the piece unchanged when the segment cannot be built.
ProfilePiece* ProfileAppendSegment(ProfilePiece* piece, const BulgeArc2D* segment);
ProfilePiece* ProfileAppendStraight(ProfilePiece* piece, const Vec2* point);
ProfilePiece* ProfileAppendArcThrough(ProfilePiece* piece, const Vec2* X, const Vec2* end);
ProfilePiece* ProfileAppendTangentArc(ProfilePiece* piece, const Vec2* end);
ProfilePiece* ProfileAppendArcAboutCentre(ProfilePiece* piece, const Vec2* centre, const Vec2* end);
ProfilePiece* ProfileLastPiece(const BulgeProfile* profile);
ProfilePiece* ProfileFirstPiece(const BulgeProfile* profile);
int ProfileVertexCount(const ProfilePiece* piece);
int ProfileVertexTotal(const BulgeProfile* profile);
BulgeVertex* ProfileSegmentRecord(const BulgeProfile* profile, int k);  // start vertex of segment k
BulgeVertex* ProfileLastSegment(const BulgeProfile* profile);
void ProfileSegmentArc(const BulgeVertex* v, BulgeArc2D* out);
int ProfileEval(const BulgeProfile* profile, double t, int order, Vec2* out);
void ProfileUpdateBox(const BulgeProfile* profile, double t0, double t1, BBox2* box);
void ProfileExtendBoxLast(const BulgeProfile* profile, BBox2* box);
void ProfileTranslate(BulgeProfile* profile, const Vec2* v);
void ProfileRotate(BulgeProfile* profile, const Vec2* centre, double c, double s);
int ProfilePick(const BulgeProfile* profile, double t0, double t1, const Vec2* X, double tol, double* t,
                double* dist);

// Visits the head and then every further piece with its parameter offset; stops when fn returns 0.
template <typename Fn>
void ProfileForEachPiece(const BulgeProfile* profile, Fn fn) {
  PieceForEach<ProfilePiece>(profile, fn);
}
