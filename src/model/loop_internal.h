// Helpers shared by the loop, cut and punch code of the model, not part of its interface.
#pragma once
#include "model/part_model.h"

// FindLoopNeighbour with the ends seen from the given face (null: the face whose list it is).
ListNode* FindLoopNeighbourOf(const List* list, const ModelFace* face, const Vec3* start, const Vec3* end, int* flag);
// The face's box grows by the curve's box (made from it when the face has none).
int GrowBoxByCurve(ModelFace* face, const Curve3D* curve);
// The tracing state of JoinChainEdge and SetCornerFlags.
struct LoopTraceState {
  ModelEdge* first;
  ModelEdge* last;
  ModelEdge* previous;   // corner pass
  Vec3 previousPoint, previousD1, previousD2;
  // Open loops that SplitFaceIntoLoops dropped from a sheet face, or that shared edges with faces
  // still in the part: a cut that leaves one has broken a boundary (the punch then fails as having
  // changed the model, and the part is rebuilt).
  int openSheetLoops;
};
extern LoopTraceState gLoopTrace;
