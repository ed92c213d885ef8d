// The brake: a bend along a bend line with its radius and allowance, the sheet split at the two strip
// lines and the pieces folded (or only given their ids when the part is shown unfolded); hems included.
#pragma once
#include <cstdint>

#include "kernel/list.h"
#include "kernel/vec.h"
#include "resources/message_ids.h"

struct Curve3D;
struct ModelEdge;
struct ModelFace;
struct OperationRecord;
struct PlacementRecord;
struct SheetFacePair;
struct ToolRecord;

// Results are 0, a string id, or the negated id when the model had already changed.

inline constexpr std::uint32_t kOffsetBrakeTool = 20404;
// More hole crossings than this in one run along a strip line are refused.
inline constexpr int kMaxRunOpenings = 20;

// One sheet face under the bend line and the face one thickness below it; the first face's normal
// points along the bend direction.
struct BrakeSurfacePair {
  ModelFace* first;
  ModelFace* second;
};

// One crossing of a sheet face's loop with a strip line. The fields after `secondRunStart` are the
// split walk's own.
struct BendCrossing {
  std::uint32_t zero;
  ModelEdge* edge;         // the edge crossed (at a vertex: the edge arriving there)
  std::uint32_t flags;     // bit 0 on the first strip line; bit 1 on the second
  double firstEdgeParam;   // the edge's parameter at the crossing with the first line; -1 when none
  double secondEdgeParam;
  double firstLineParam;   // length along the first line from its start
  double secondLineParam;
  std::uint32_t rising;    // the line enters the sheet here, going along the bend
  std::uint32_t loopStart; // 1 for the first record of a loop
  std::uint32_t several;   // the edge crosses the first line more than once, or the second at least twice
  Curve3D* firstLink;      // the strip line from the previous crossing on the first line to this one
  BendCrossing* firstRunStart;  // the loop-start record of the loop this run of the first line is in
  std::uint32_t inner;     // the edge is a hole edge
  Curve3D* secondLink;
  BendCrossing* secondRunStart;
  // The walk's own fields.
  Vec3 point;              // where, on the face
  int loop;                // the loop's pass: 0 the outer loop, 1 and up the holes
  int from, to;            // the regions the loop runs from and into (BendRegion), seen from the face
  ModelEdge* nextEdge;     // at a vertex: the edge leaving it; null when the crossing cuts the edge
  int wallCut;             // the wall needs a new edge through the thickness here (first level only)
};

// With |c| = 1 by the first-line parameter (records without flag bit 0 last), with |c| = 2 by the
// second (without bit 1 last); ascending for c > 0. Negative, zero or positive as for qsort.
int CompareBendCrossings(const BendCrossing* a, const BendCrossing* b, int c);
// Pairs the records along each strip line into runs: each pair's second record gets the link line from
// the first's point to its own. 0, or 10100 with every link line freed.
int LinkBendCrossings(BendCrossing* array, int count, int forward);
void FreeBendLinks(BendCrossing* array, int count);

// tail: the operation's extra data (radius, allowance, thickness). 1.
int ComputeBendAllowance(const PlacementRecord* placement, double* tail, double thickness,
                         std::uint32_t defaultKFactor, const ToolRecord* tool);
// ids, when given, receives allocated u32 values: operations whose faces the bend line met.
int PerformBrakeOperation(ToolRecord* tool, const Curve3D* outline, OperationRecord* op, double angle,
                          std::uint32_t kFactor, SheetFacePair* pair, List* ids);
int BendSheet(OperationRecord* op, const Curve3D* outline, double angle, double radius, double thickness,
              double allowance, std::uint32_t toolCode, SheetFacePair* pair, List* ids);
// pairs receives allocated BrakeSurfacePair records (FreeBrakeSurfacePairs frees them).
int FindBrakeSurface(const Curve3D* outline, const Vec3* direction, double thickness, List* pairs);
void FreeBrakeSurfacePairs(List* pairs);

// Whether the part is shown unfolded: then a bend only splits the sheet and stamps the flange with
// its id. Read through the view's link; folded when no view is registered.
int BrakeUnfolded();
