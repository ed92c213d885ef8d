// A dragged dimension end dropped on an operation: the selected operation's point (or the stock's
// length or width) is measured from that operation's nearest start, centre, end or bend line.
#pragma once
#include <cstdint>

#include "kernel/list.h"
#include "kernel/vec.h"
#include "platform/types.h"
#include "document/op_dialogs.h"
#include "records/placement_record.h"

// The part view's ray through the drop point, in model space, and whether the view is folded.
struct DropRay {
  Vec3 point;
  Vec3 direction;
  int folded;
};

// The point's axis (both for a polar point) takes the target: its nearest point and the offset
// that keeps the point where it is. bendKind 0, RefBendInside or RefBendOutside (a drop beyond a
// brake's tangent edge). 1 when the reference changed (one undo entry); 0, nothing recorded, else.
// With Ctrl (keys MK_CONTROL) the point keeps its reference and the new relation goes to the
// stock's dimension along the axis after the user confirms the stock change (its one entry).
int ReferenceByDrop(HWND window, ListNode* target, int pointIndex, int axis, WPARAM keys, const DropRay* ray,
                    std::uint32_t bendKind);
// The stock selected: its length (block 0) or width (block 1) dimension's far end takes the target.
int ReferenceStockDimension(HWND window, ListNode* target, int block, const DropRay* ray, std::uint32_t bendKind);

// A drop's hold: with Ctrl (keys MK_CONTROL) the point's axis is detached from its reference and
// the new relation the drop writes goes to the stock's dimension along the axis; otherwise the
// selected operation's undo entry is recorded.
struct HeldDrop {
  bool held;
  PlacementPoint kept;  // the point as it was
  DimensionMoveRecord move;
  PlacementPoint blocks[3];
};
void BeginHeldDrop(HeldDrop* d, PlacementRecord* record, int pointIndex, int axis, WPARAM keys);
// A held drop's end: the axis attached again with the stock's update and the stock change
// committed after the user confirms it (its own undo entry); the point restored whole whatever the
// answer. 1 when the stock changed.
int EndHeldDrop(HeldDrop* d, PlacementRecord* record, int pointIndex, int axis);

// What every drop does once it changed a reference: the model out of date and rebuilt (the view
// repainted when no rebuild runs), the document marked modified.
void MarkDropChanged(HWND window);

// The target's point nearest the drop position Q along the axis (with a record in the point's
// dimension frame, which must be current; without one in world coordinates): *code the kind
// (RefOpStart, RefOpCentre, RefOpEnd or RefOwnStart), *offset P[axis] minus its coordinate.
void PickReferencePoint(const PlacementRecord* record, const PlacementRecord* target, int pointIndex, int axis,
                        const Vec3* P, const Vec3* Q, std::uint32_t* code, double* offset);
