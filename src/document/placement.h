// What acts on one placement record: reference codes per axis, the dimension frame of a point,
// measuring, the local frame, datum changes, swapping ends, the origin operation and the user origin.
#pragma once
#include <cstddef>
#include <cstdint>

#include "document/operation_list.h"
#include "records/placement_record.h"
#include "kernel/xform.h"
// What the model calls of this module is declared in the model's narrow interface.
#include "model/from_document.h"

enum : int { PointStart = 0, PointEnd = 1, PointThird = 2 };

// The resolved position of the start or end point (any index but PointEnd reads the start).
Vec3* PlacementPosition(PlacementRecord* record, int pointIndex);
const Vec3* PlacementPosition(const PlacementRecord* record, int pointIndex);

struct PlacementState {
  // The current dimension frame, rebuilt by GetDimensionFrame.
  Vec3 frameOrigin, frameX, frameY;
  Xform frameToWorld, worldToFrame;
  Vec3 userOrigin;      // the world origin by default; also the snap frame's origin
  char originName[10];  // string 998, at most 9 characters
};
extern PlacementState gPlacement;
void PlacementStateReset();  // world frame and origin, origin name "ORIGIN" (tests)

// The origin name, loaded from the string table at frame creation.
void LoadOriginName();
const char* OriginName();

// Accessors of a point (axis 0 X, 1 Y, 2 Z).
PlacementPoint* PlacementPointOf(PlacementRecord* record, int pointIndex);
const PlacementPoint* PlacementPointOf(const PlacementRecord* record, int pointIndex);
std::uint16_t GetAxisRefCode(int axis, const PlacementPoint* point);
void SetAxisRefCode(int axis, PlacementPoint* point, std::uint32_t code);
int IsAxisResolved(int axis, const PlacementPoint* point);
void MarkAxisResolved(int axis, PlacementPoint* point);
bool IsPointResolvedAlong(const Vec3* direction, const PlacementPoint* point);
bool PointBlocksEqual(const PlacementPoint* a, const PlacementPoint* b);
// which: 0 primary, 0x80 alternate. *id gets the id, or 0 when no such operation exists.
ListNode* FindReferenceNode(const PlacementPoint* point, std::uint32_t which, std::uint32_t* id);
bool ReferenceNodesDiffer(const ListNode* primaryNode, const ListNode* alternateNode, const OperationRecord* op,
                          int pointIndex);
// Selector 0 asks for axis Y, 1 for axis X.
std::uint32_t GetPointReferenceId(const PlacementPoint* point, int axisSelector);
bool HasDefaultReferences(const PlacementRecord* record);

// The dimension frame of a point; *reference (may be null) gets the record the frame hangs on.
// 0 when the frame is not known yet (a local frame whose reference is not resolved).
int GetDimensionFrame(PlacementRecord* record, int pointIndex, const PlacementRecord** reference);
void AxisDirectionInFrame(int axis, Vec3* out);
void MeasurePointAxis(const PlacementRecord* record, int pointIndex, int axis, const Vec3* position,
                      const Vec3* axisDirection, double* offset, double* bendShift);
void SetLocalFrame(PlacementRecord* record, int pointIndex);
void ClearLocalFrame(PlacementRecord* record, int pointIndex);
void SetLocalFrameIfClear(PlacementRecord* record, int pointIndex);
void ClearLocalFrameIfSet(PlacementRecord* record, int pointIndex);
int RemeasureAxis(OperationRecord* op, int pointIndex, int axis);
int SetPlacementDatum(OperationRecord* op, int datum);
void SwapStartEnd(PlacementRecord* record);
void ReverseOperation(PlacementRecord* record);
void SwapPointReferences(PlacementRecord* record);
int SetOriginOperation(OperationRecord* op, PlacementRecord* record, ListNode* node);
int SetUserOrigin(const Vec3* position);  // null: the world origin; 1 when it changed
void ResetStockReferences(StockRecord* stock, int block);  // block 0, 1, 2, or -1 for all
int UpdateBendAllowanceIfBrake(PlacementRecord* record, OperationRecord* op, const StockRecord* stock,
                               const ToolRecord* tool);

// "QX%5d" (string 1024) of the id: the name a new operation gets.
void DefaultOperationName(std::uint32_t id, char* name, std::size_t size);

// A rotation in degrees reduced into (-180, 180], for quarter-turn tests.
double ReduceRotation(double degrees);
// The relative rotation a start point keeps in local-frame mode, in the stored range.
double RelativeRotation(const PlacementRecord* record, const PlacementRecord* reference);

// Reference points and bend offsets of other operations, shared with the solver.
void GetOperationReferencePoint(const PlacementRecord* reference, std::uint32_t code, Vec3* out);
void BendOffsetVector(const PlacementRecord* record, const OperationRecord* op, std::uint32_t bendBits, int axis,
                      double sign, Vec3* out);
int GetBendReferencePoint(const PlacementRecord* reference, const OperationRecord* referenceOp, std::uint32_t kind,
                          int axis, double sign, Vec3* out);
void ClearOperationReference(PlacementRecord* record, int pointIndex, std::uint32_t id);
