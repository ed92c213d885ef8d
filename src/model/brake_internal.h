// The brake's work records shared by its steps (crossings, split, fold): one bend's strip and frame,
// the sheet faces it splits with their crossings, and the pieces the split makes of faces and walls.
#pragma once
#include <vector>

#include "model/bend_geometry.h"
#include "model/brake.h"
#include "model/part_model.h"

// One edge of a sheet face's loop as the walk sees it: the parameters where the strip lines cut it
// (ascending along the curve) and the region of each stretch between them.
struct BendEdgeCut {
  ModelEdge* edge;
  int reversed;  // the face sees the curve from its end to its start
  int loop;      // pass: 0 outer, 1 and up the holes
  std::vector<double> params;
  std::vector<int> regions;  // params.size() + 1 stretches, in curve order
  int FirstRegion() const { return reversed ? regions.back() : regions.front(); }
  int LastRegion() const { return reversed ? regions.front() : regions.back(); }
};

// One sheet face's pass: its crossings and the faces its regions go to.
struct BendFacePass {
  ModelFace* face;
  int level;  // 0: at the first sheet face's level; 1: one thickness below
  int sense;  // +1 when the face's normal points along the first face's, else -1
  Vec3 lines[2][2];  // the strip lines on this face's plane
  std::vector<BendEdgeCut> edges;       // every edge of the face, loop by loop
  std::vector<int> loopCrossed;         // per loop: whether a strip line crosses it
  std::vector<int> loopRegion;          // per loop that is not crossed: where it lies
  std::vector<BendCrossing> crossings;  // ends with a record without edge
  ModelFace* region[3];  // before (the face itself), the bend face, the flange piece
};

// The pieces one wall is split into by region (the wall itself keeps the part before the strip).
struct BendWallPieces {
  ModelFace* wall;
  ModelFace* piece[3];
};

// A wall's edge lying on a strip plane belongs to the region its wall reaches it from.
struct BendPlaneEdgeRegion {
  ModelFace* wall;
  Vec3 point;  // the edge's end on the first sheet face's level
  int region;
};

struct BendWork {
  OperationRecord* op;
  BendStrip strip;
  BendFrame frame;
  double thickness;
  double tol;  // a point this close to a strip plane lies on it
  std::vector<BendFacePass> passes;
  std::vector<BendWallPieces> walls;
  std::vector<BendPlaneEdgeRegion> planeEdges;
  List* flangePieces;   // the flange pieces made by the split, with what their loops split into
  List* bendPieces[2];  // the bend faces' pieces per level
  int split;            // a face has been changed
};

// Crossings of one face pass with its strip lines; 0 or a string id (nothing is changed).
int CollectBendCrossings(BendWork* work, BendFacePass* pass, List* ids);
// Both levels' crossings must meet through the walls: every cut on one level has its partner one
// thickness away on the other.
int MatchBendLevels(BendWork* work);
// The split of every pass and of the walls they cross; 0, or -3 after a failed allocation.
int SplitAtBendLines(BendWork* work);

int SetFoldTransform(ModelFace* face, const BendFrame* frame, std::uint32_t id);
int FoldPieces(List* faces, const BendFrame* frame, std::uint32_t id);
int BendZoneEdges(ModelFace* piece, const StripPlane* first, const StripPlane* second, const BendFrame* frame);
// 1 when the curve moved (0 for an edge already moved or wholly before the strip); *spline is set when
// the edge became a spline.
int MapEdgeIntoBend(ModelEdge* edge, const StripPlane* first, const StripPlane* second, const BendFrame* frame,
                    int* spline);
