// The reference solver: every operation's points moved until each dimension holds, sweeping the list
// while it makes progress; stock dimensions that refer to operations; references kept consistent.
#pragma once
#include <cstdint>

#include "document/operation_list.h"
#include "kernel/list.h"
#include "resources/message_ids.h"

// The stock's distances of a point along a direction: order 1 from the origin corner first, 2 from
// the far corner (length, width, 0) first, 0 the nearer first (the choice is written back). 1,
// except in order 2, where it tells whether the stock dimensions along the direction are resolved.
int StockDistances(const Vec3* point, const Vec3* direction, double* first, double* second, int* order);

// 0 when every operation was resolved, 10019 when a sweep made no progress; *firstUnresolved gets
// the first unresolved enabled operation (or null). setHeights puts the points on the sheet's faces.
int ResolvePlacements(StockRecord* stock, List* operations, ListNode** firstUnresolved, int setHeights);
// 7 when all three points are resolved, else 1 when the last point looked at changed its resolved
// bits, else 0. Points outside [firstPoint, lastPoint] count as resolved. The flag is not used.
int ResolveOperationPlacement(StockRecord* stock, OperationRecord* op, PlacementRecord* record, int firstPoint,
                              int lastPoint, int flag);
// u: the axis's unit vector in frame coordinates. 1 moved, 0 not moved, -1 the reference is
// missing or not ready. The point's dimension frame must be current.
int ResolveAxis(PlacementRecord* record, OperationRecord* op, int pointIndex, const Vec3* u, int axis);
void UpdateBendShift(PlacementRecord* record, OperationRecord* op, int pointIndex, int axis);
// The six reference nodes from the ids, for one point or -1 for all; 1 when a point of the record
// differs from the same point of the operation's own record.
int ResolveReferenceNodes(PlacementRecord* record, OperationRecord* op, int pointIndex);
// value += factor x vector[axis] when the code is not zero; true then.
bool AddAxisOffset(const Vec3* vector, int axis, double factor, std::uint32_t code, double* value);
// Readiness of a reference point for a stock dimension along a world axis.
bool IsReferenceAxisResolved(const PlacementRecord* reference, std::uint32_t code, int axis);

void SetRotationFromEnds(PlacementRecord* record, const OperationRecord* op);
// Turns the rotation by the angle the end turned about the start; 1 when it changed.
int TurnWithEnd(PlacementRecord* record, const Vec3* newEnd, const Vec3* oldEnd);
int ApplyOwnStartOffset(PlacementRecord* record, int axis);

// Drops ids that name no operation and folds an alternate that stands alone into the primary.
void PurgeStaleReferences(PlacementRecord* record, int pointIndex);
// With clear 0: true at the first operation or stock dimension that refers to the node. With
// clear 1: those references are cleared (stock blocks back to their defaults). Selected operations
// are left alone: they go with it.
bool ClearReferencesTo(List* operations, ListNode* node, int clear);

bool StockDimensionRefersTo(const StockRecord* stock, const OperationRecord* op);
// For each axis whose status is 0 and whose points are known: the stock size that makes the
// dimension hold. True when the stock was resized.
bool ResolveStockDimensions(StockRecord* stock, const OperationRecord* op, std::uint32_t status[3]);
// 1 when both points of the dimension are known (their operations exist and are ready).
int GetStockDimensionReferences(const StockRecord* stock, int axis, Vec3* nearPoint, const OperationRecord** nearOp,
                                Vec3* farPoint, const OperationRecord** farOp);

// A dimension edited in place: the selected operation's point (or the stock) moves by the
// difference. 1 when it moved something.
int MoveOperationByDimension(int pointIndex, int axis, double shown, double entered, int reversed);
int MoveByDimension(int pointIndex, int axis, double delta);
int MoveStockDimension(PlacementPoint* block, int axis, double delta);  // 0 when the size would not stay positive
int MoveOperationPoint(int pointIndex, int axis, double delta);
// In the point's frame: the stock distance of the position (rectangular) or the azimuth of the
// axis (polar). 0 when the frame or the stock edges are not resolved yet.
int MeasureDimension(int axis, int pointIndex, const Vec3* position, PlacementRecord* record, int* edgeMode,
                     double* value);

// The model side of the solve: an operation's endpoints let go of their edges, and are placed
// again and attached (for operations left unresolved, so that they can still be shown).
void DetachOperationEndpoints(OperationRecord* op);
void ReattachOperationEndpoints(OperationRecord* op);
