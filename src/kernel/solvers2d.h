// Closed-form intersection of lines, bulge arcs and bulge segments on their carriers (the infinite
// line, the full circle), the overlap solvers between limits, and the bulge profile solvers.
#pragma once
#include "kernel/arc2d.h"
#include "kernel/list.h"

struct BulgeProfile;
struct ProfilePiece;

// Parallel result arrays, filled from index 0: up to two results (four for an arc overlap).
struct HitArrays {
  double ta[4], tb[4];
  Vec2 points[4];
  int kinds[4];
  int nearTangent[4];
};

// Carrier solvers: lines over their infinite carriers (0 at the first point, 1 at the second), arcs
// over their full circles (0 .. 1 stored arc, 1 .. 2 complement). A point-flagged arc is its centre.
int IntersectLines2D(const Line2D* a, const Line2D* b, HitArrays* out);  // 1, 0 parallel, -1 collinear
// The limits bound only the overlap of a straight arc lying along the line.
int IntersectLineArc2D(const Line2D* line, double l0, double l1, const BulgeArc2D* arc, double a0, double a1,
                       HitArrays* out);
int IntersectArcs2D(const BulgeArc2D* a, const BulgeArc2D* b, HitArrays* out);  // -1: one circle
// Overlap and touching ends of two curves on one carrier, between the given limits, sorted by ta.
int IntersectLinesOverlap2D(const Line2D* a, double a0, double a1, const Line2D* b, double b0, double b1,
                            HitArrays* out);
int IntersectArcsOverlap2D(const BulgeArc2D* a, double a0, double a1, const BulgeArc2D* b, double b0, double b1,
                           HitArrays* out);
int SortHitArrays(HitArrays* h, int n);
int IsNewTouchingEnd(const HitArrays* h, int kind, int n);
void SwapHitArrays(HitArrays* h, int n);  // exchanges the a and b sides

// Bulge segments (start, bulge, end; parameter 0 .. 1 along the rational quadratic form).
int IntersectBulgeSegments(const BulgeArc2D* a, const BulgeArc2D* b, HitArrays* out);  // -1: one carrier
int IntersectBulgePair(const BulgeArc2D* p, const BulgeArc2D* q, double tp[2], double tq[2], Vec2 points[2],
                       int kinds[2]);
// The segment between s0 .. s1 against the line's carrier; an overlap is bounded by l0 .. l1 on the line.
int IntersectSegmentLine(const BulgeArc2D* s, double s0, double s1, const Line2D* line, double l0, double l1,
                         HitArrays* out);
int OverlapBulgeSegments(const BulgeArc2D* a, double a0, double a1, const BulgeArc2D* b, double b0, double b1,
                         HitArrays* out);

// Bulge profiles: profile parameter = piece base + segment index + segment parameter; the span of
// a profile position is the segment index within its piece.
int IntersectProfiles2D(const BulgeProfile* a, const BulgeProfile* b, List* hits);
int SelfIntersectProfile2D(const BulgeProfile* p, List* hits);
// The line's limits bound overlaps of straight segments lying along it.
int IntersectProfileWithLine(const BulgeProfile* p, const Line2D* line, double l0, double l1, List* hits);
// The arc's limits bound overlaps of segments lying on its circle.
int IntersectProfileWithArc(const BulgeProfile* p, const BulgeArc2D* arc, double a0, double a1, int withComplement,
                            List* hits);
int RecordProfileHit(double ta, int spanA, double tb, int spanB, const Vec2* point, int kind, int n, List* hits);
