// What the model calls in the document above it: the operation list's lookup and bookkeeping, the
// tool list's stamp, the current pattern and its instances, the snap frame and the stock's state.
#pragma once
#include <cstdint>

#include "kernel/list.h"
#include "kernel/vec.h"
#include "records/operation_record.h"
#include "records/pattern_layout.h"

// The operation list (document/operation_list.h). Lookup through the index by id, without the
// lower bound of FindOperation.
ListNode* GetOperationNode(std::uint32_t id);
// Changing the id of an operation in the list goes through here, so the index learns of it.
void SetOperationId(OperationRecord* op, std::uint32_t id);
void ClearEndpointDirtyFlags();
void FlagOperationMerged(std::uint32_t id);
int AdjustToolUseCount(ToolRecord* tool, int delta);

// The tool list (document/tool_list.h).
// A new id (the calendar time with its 16-bit halves swapped, never one already in use) and use
// count 0; with freeOutline the outline is freed and its slot cleared.
void StampToolRecord(ToolRecord* tool, int freeOutline);

// The current pattern and its instances (document/pattern.h).
std::uint32_t PackPatternWord(unsigned uMode, unsigned uCount, unsigned vMode, unsigned vCount);
unsigned PatternUCount(std::uint32_t word);
unsigned PatternUMode(std::uint32_t word);
unsigned PatternVCount(std::uint32_t word);
unsigned PatternVMode(std::uint32_t word);
unsigned GetPatternKind();
void SetPatternFromOperation(const PlacementRecord* placement);
int GetPatternCount(const PlacementRecord* placement);
// Lays the current pattern out for the tool and the extent (lengths along U and V), which a grid's
// counts and spacings may change. A new grid (1 x 1) asks for its counts in the PATTERN dialog when
// the caller is interactive (the user placing an operation); for any other caller (a file, a
// rebuild) it is a single. 0 when the user cancelled the PATTERN dialog, else 1.
int ApplyPattern(PatternSpec* out, Vec2* extent, const ToolRecord* tool, int interactive);
// Size in ten-thousandths; an overlap of 0 takes the environment's "Nibble" percentage.
double NibblePitch(std::int32_t size, int overlap);
// Hits of a step along a length: whole steps + 1, and one more for a remainder that is not zero
// (within the distance tolerance); 1 when the step is not a positive number. At most kPatternMaxCount.
unsigned HitCountAlong(double length, double step);
// Steps through the instances: the caller sets *n = 0 and *rotation to the placement's rotation
// and calls until the result is 0.
int GetPatternInstance(const PlacementRecord* placement, const ToolRecord* tool, Vec3* point, double* rotation,
                       int* n, int* orientation);

// The snap frame (document/snap.h).
// Two unit axes spanning the plane perpendicular to the normal (normalised on entry).
void PlaneAxesFromNormal(const Vec3* normal, Vec3* u, Vec3* v);
void GetSnapFrame(Vec3* origin, Vec3* x, Vec3* y);

// The stock's references (document/placement.h).
bool AreStockDimensionsResolved(const Vec3* direction);
