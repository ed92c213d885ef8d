// The cut of one sheet face by a punch outline: crossings of the outline's pieces with the face's
// edges, the stretches kept on both sides, the new edges and the joints along the thickness.
#pragma once
#include <cstdint>
#include <vector>

#include "kernel/curve2d.h"
#include "model/cut_records.h"
#include "model/part_model.h"

struct OperationRecord;

// A crossing on the first sheet face: where, beyond which face, on which outline piece.
struct FirstFacePoint {
  Vec3 point;
  const ModelFace* other;
  int piece;
};

// One call's work for one sheet face. The arrays grow with the outline and the face: tool sizes
// come from outside and no count is bounded.
struct FaceCut {
  ModelFace* face;
  const std::vector<Curve3D*>* pieces;  // on the face's plane, in the face's loop sense
  std::vector<ModelFace*>* walls;       // wall of piece k; a wall an earlier face adopts is replaced
  const Curve2D* region;                // the outline in the frame, for inside tests
  Vec3 origin, u, v;                    // the 2-D frame
  Vec3 normal;                          // the side normal n of S = n x Tp (into the outline)
  const Vec3* thickness;                // given on the first sheet face: joints along it are made
  std::vector<FirstFacePoint>* firstFacePoints;  // filled on the first face, read on
  Vec3 across;                          // the second face, moved across the sheet by this)
  std::uint32_t operationId;
  int massSide;                         // the removed area goes into the edge chain
  // Results.
  int changed;                 // an existing edge was cut or removed
  int outerCut;                // an edge of the face's outer loop was cut or removed
  int made;                    // new edges were made
  std::vector<ModelFace*>* touched;
  List* ids;                   // earlier operations whose faces were cut
};

// 0, or 10003 / 10021 before anything was changed on the face.
int CutSheetFace(FaceCut* cut);

// One end of a stretch of a curve: its parameter and the point both sheet faces agree on.
struct CutEnd {
  double t;
  Vec3 point;
};
// Makes the stretch of T's curve from `from` to `to` (null: the curve's own end; both null: all of
// it) on T's faces, the wall (or, without one, T's face B) standing for face B. State 1: the stretch
// becomes an edge and, cutting against the thickness vector t, a joint along t at its end joins
// T's face B and the wall; state 0: an edge stretch (piece -1) goes into the chain of massFace, and
// with a `to` a joint joins the wall and T's face B there (from == to: the joint alone). The state
// is inverted. 1 when an edge was made.
int MakeCutEdge(const ModelEdge* T, ModelFace* wall, int piece, const CutEnd* from, const CutEnd* to, const Vec3* t,
                int* state, ModelEdge** newEdge, const ModelFace* massFace);
int MakeCutEdgeSimple(ModelFace* a, ModelFace* b, const Vec3* p, const Vec3* v, std::uint32_t flags);
