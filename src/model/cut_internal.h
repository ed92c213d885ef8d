// The work of one sheet face's cut shared by its steps: the crossings with their agreed points, the
// plan of each edge the outline meets, and the stretches of every outline piece.
#pragma once
#include <vector>

#include "model/cut_crossings.h"
#include "model/cut_stretch.h"

struct OutlineCrossing {
  int piece;
  double tPiece, tEdge;
  Vec3 point;  // the one point both curves are cut at (a grazing crossing puts the two
               // curves' own points apart by more than the tolerance)
  ModelEdge* edge;
  bool even;   // a touching or overlapping contact
};

struct CutEdgePlan {
  ModelEdge* edge;
  std::vector<Stretch> stretches;
  bool split;  // crossings strictly inside the edge
};

// One call's view of the crossings: the road's own list (with agreed points) beside the records.
struct CutWork {
  FaceCut* cut;
  std::vector<Curve3D*> pieces;
  std::vector<Curve2D*> flat;
  BBox3 outlineBox;
  std::vector<ModelEdge*> candidates;
  std::vector<OutlineCrossing> crossings;
  std::vector<OutlineCrossing> touches;  // with edges the cut leaves whole
  std::vector<std::pair<int, ModelFace*>> alongs;  // a piece touching or running along the face beyond an edge
  std::vector<ModelFace*> adopted;                 // faces beyond that became a piece's wall
  std::vector<CutEdgePlan> plans;
  std::vector<std::vector<Stretch>> pieceStretches;
};

// Adds the face to the touched list once.
void TouchFace(std::vector<ModelFace*>* touched, ModelFace* f);
// The outline's stretches inside the face become its new edges, with their joints.
void BuildOutlineEdges(CutWork* w);
// A hole the cut reached from the outer boundary is part of that boundary now.
void MoveReachedHoles(FaceCut* cut);
