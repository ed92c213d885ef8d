// A grid over the model's edges by their boxes, so that a question about one place on a face with
// thousands of holes is answered from the edges near that place instead of every edge of the face.
#pragma once
#include <vector>

#include "kernel/xform.h"

struct ModelEdge;
struct ModelFace;

// Faces with fewer edges than this are answered from their lists.
inline constexpr int kIndexedFaceEdges = 64;

// The grid follows the edge list as NewEdge appends to it. Whatever frees edges or changes an edge's
// curve in place (a join, a bend moving it) must call this; the next question rebuilds the grid.
void InvalidateEdgeIndex();
// Live edges whose curve's box overlaps the box (of any face). 0 when the grid cannot answer (the
// box spans too much of it): the caller walks its lists then.
int QueryEdgeIndex(const BBox3* box, std::vector<ModelEdge*>* out);
// Whether the edge lies in the face's outer loop (or, unless outerOnly, its holes), by the rule that
// an edge is in face B's outer loop and in face A's loop of its loop kind.
bool EdgeBoundsFace(const ModelEdge* e, const ModelFace* f, int outerOnly);
// Every live edge of the face's loops near the box: from the grid for a large face, else its lists.
void EdgesOfFaceNear(const ModelFace* f, int outerOnly, const BBox3* box, std::vector<ModelEdge*>* out);
