// The model's small questions for the part view and the dimensions: the stock face under the cursor,
// the operation beyond a tangent edge, an operation's faces, a face's neighbours, silhouettes, corners.
#pragma once
#include <cstdint>

#include "kernel/curve3d.h"
#include "kernel/list.h"
#include "platform/types.h"

struct ModelFace;
struct OperationRecord;

struct PickState {
  ListNode* hoverFace;     // the stock face node HitTestStockFace last highlighted
  CurvePosition lastStep;  // the silhouette walk's last position; t -1 when no walk is under way
  Vec3 lastPoint;          // the last silhouette point of the walk
};
extern PickState gPick;
void PickStateReset();  // no hover face, no walk (tests)

// The first face of the stock (id below 20000) whose screen rectangle holds the point (packed
// device coordinates, signed) and, with a direction, whose normal is parallel to it; with highlight
// the hover face and its highlight follow the result.
ListNode* HitTestStockFace(HWND window, LPARAM point, const Vec3* direction, int highlight);
// The operation beyond the face's tangent edge nearest the point on screen; side 0x100 when that
// operation's face has a positive offset or radius, 0x200 otherwise, 0 without a tangent edge.
ListNode* PickTangentOperation(const ModelFace* face, LPARAM point, int unused, std::uint16_t* side);
ModelFace* FindFaceOfOperation(std::uint32_t id, const ModelFace* after);
// The face of the operation whose box has a corner nearest the point (carried onto the face first).
ModelFace* NearestFaceOfOperation(std::uint32_t id, const Vec3* point);
// A wall's two bendable faces (face A of its outer edges): 1 when both were found.
int GetBendableNeighbours(const ModelFace* face, ModelFace** first, ModelFace** second);
// A bend face's two tangent neighbours, told apart by their side of it: 1 when both were found.
int GetTangentNeighbours(const ModelFace* face, ModelFace** first, ModelFace** second);
// One call per point of the curve on the line through p along d: 0 none, 1 found (the walk ends),
// 2 found and more may follow (call again), -1 a spline touching the line, -2 a line along it.
int NextSilhouetteHit(const Curve3D* curve, const Vec3* p, const Vec3* d, double tol, CurvePosition* pos);
// 1 when a lies strictly nearer to ref than b.
int CompareDistanceToPoint(const Vec3* a, const Vec3* b, const Vec3* ref);
// The point's distances along d from the stock's origin corner and from its far corner (length,
// width, 0), in the order asked (0: the nearer corner first, and the order chosen is reported). 0 when
// the far corner is used and the stock's dimensions along d are not resolved.
int StockDistances(int unused, const Vec3* point, const Vec3* d, double* first, double* second, int* order);
// The operation's marker rectangle from the view, when a view is there to give it.
void RecomputeOperationRect(OperationRecord* op);
