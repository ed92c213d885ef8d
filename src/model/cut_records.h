// The crossings of a punch outline with a sheet face's edges as records: their order, the reading of
// one crossing from both sides, the contacts at curve ends, and crossings that coincide on an edge.
#pragma once
#include <cstdint>
#include <vector>

#include "kernel/intersect.h"
#include "model/part_model.h"

// Record flags. On an edge record bit 1 is the classification's result and bits 2/3 say the
// crossing lies at the piece's start / end; on an outline record bit 1 repeats the edge record's
// bit 2 and bits 2/3 say it lies at the edge's start / end.
inline constexpr std::uint32_t kCutTouching = 0x1;  // even contact kind: touching or overlapping
inline constexpr std::uint32_t kCutClassified = 0x2;
inline constexpr std::uint32_t kCutAtStart = 0x4;
inline constexpr std::uint32_t kCutAtEnd = 0x8;

struct CutRecord {
  std::uint32_t ordinal;    // shared by the edge and outline records of one crossing
  std::int32_t curveIndex;  // the outline piece
  std::uint32_t flags;
  CurvePosition pos;        // edge record: on the edge; outline record: on the piece
  ModelFace* face;          // outline record: the face beyond the edge
  std::uint32_t state;      // the stretch before the crossing survives (edge) / becomes a new edge (outline)
};

// What ClassifyCutCrossing decided for one hit.
struct CutCrossing {
  int kind;  // the contact kind as read: a crossing along the edge counts as touching
  int outlineKeeps;
  int edgeKeeps;
  int error;  // 0, or 10003 when the outline runs along the edge from the material's side
};

struct CutCrossingState {
  int pending;  // the first of two touching contacts in a row was met: the second closes the run
};
extern CutCrossingState gCutCrossing;

bool CutHitLessByParam(const CutRecord& a, const CutRecord& b);
bool CutHitLessByEdgeParam(const CutRecord& a, const CutRecord& b);
bool CutHitLessByEdgePos(const CurveHit* a, const CurveHit* b);
int ClampParam(CurvePosition* pos, const Curve3D* curve);

// hits: one piece's crossings with one edge, in edge order. 0: skip them all.
int MarkCutHitsAtEnds(std::vector<CurveHit*>& hits, const Curve3D* piece, const Curve3D* edge);
// hit (with the next hit of the same pair, or null) of piece P (previous piece Q) with an edge of
// the face, beyond which lies `beyond`; n makes n x (piece tangent) point into the outline.
int ClassifyCutCrossing(const CurveHit* hit, const CurveHit* next, const Curve3D* piece, const Curve3D* previous,
                        const ModelEdge* edge, const ModelFace* beyond, const Vec3* n, CutCrossing* out);
// 1 when two crossings of one edge coincide so that the outline meets the edge at a point only.
int CutHitsCoincide(std::vector<CutRecord>& records, const Curve3D* edge);
