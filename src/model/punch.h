// Punching and drilling through the sheet: the two sheet faces under the outline, the hole's wall
// faces, the cut of every edge the outline crosses, the new edges along it, mass kept up to date.
#pragma once
#include <cstdint>

#include "kernel/curve3d.h"
#include "kernel/list.h"
#include "model/part_model.h"
#include "resources/message_ids.h"

struct OperationRecord;

// Results are 0, a string id, or the negated id when the model had already changed.

// ids, when given, receives allocated u32 values: the ids of earlier operations whose faces the
// cut changed.
int PunchThrough(const Curve3D* outline, OperationRecord* op, const Vec3* direction, SheetFacePair* pair,
                 int* changed, List* ids);
int FindSheetFaces(const Curve3D* outline, const Vec3* direction, int unused, SheetFacePair* pair);
// One wall per outline segment, in order; 0 when one cannot be made (or a segment is no line or arc).
int AddOutlineWallFaces(const Curve3D* outline, const Vec3* thickness, const OperationRecord* op, const Xform* xform);
int ReverseFaceIndices(std::uint32_t operationId, int count);
// The outline's segments as copies; reversed (each and the list) when s > 0. 1 when reversed.
int ExplodeOutline(const Curve3D* outline, List* list, double s, int* count);
int AppendUnique(List* list, void* pointer);
// Appends id as an allocated u32 unless the list holds it already.
int AppendUniqueId(List* ids, std::uint32_t id);
// Frees a list of allocated ids.
void FreeIdList(List* ids);
