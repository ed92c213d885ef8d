// Drill-press operations: a drill cuts its outline through the sheet like a punch; a tap finds the
// round hole made earlier at its position, checks its diameter against the thread, and cuts there.
#pragma once
#include "kernel/curve3d.h"
#include "kernel/list.h"
#include "resources/message_ids.h"

struct OperationRecord;
struct SheetFacePair;
struct ToolRecord;

int PerformDrillOperation(OperationRecord* op, const Curve3D* outline, SheetFacePair* pair, int* changed, List* ids);
// The first round-hole instance in list order at the point (the tap instance's own position; null:
// the tap's placement start), judged against the thread; its operation's node when it fits.
ListNode* FindTapHole(const ToolRecord* tool, const OperationRecord* tap, const List* operations, int* code,
                      const Vec3* at = nullptr);
