// The references and dimension values a new operation gets at once, axis by axis: from a nearby
// operation's point, its own start, the nearer stock edge or centred on the stock; brakes outside.
#pragma once
#include "document/operation_list.h"
#include "kernel/list.h"
#include "records/placement_record.h"

// Fills the start, end and third point blocks of a record whose positions, direction and rotation
// are set. A null hit list (and no marked primary) or Smart References off gives the defaults:
// the start absolute, the end from the own start in its local frame. An empty list with Smart
// References on still chooses stock edges. ownTool is the new operation's tool (it is not in the
// list yet); null looks it up by the record's id. Always 1.
int InitPlacementReferences(PlacementRecord* record, ListNode* primary, ListNode* alternate, const List* hits,
                            const ToolRecord* ownTool = nullptr);
// 1 when a primary was given or the list is missing or empty; otherwise 0 after taking the first
// hit's operation as the primary and the first later hit of another operation as the alternate.
int PickNearestOperations(const List* hits, ListNode** primary, ListNode** alternate);
// One axis chosen and stored for the start (0), the end (1) or both (-1). Always 1.
int SetPointReferences(PlacementRecord* record, int which, int axis, const OperationRecord* primary,
                       const OperationRecord* alternate, int explicitPrimary, const ToolRecord* ownTool = nullptr);
void ChooseAxisReference(PlacementRecord* record, const OperationRecord* primary, const OperationRecord* alternate,
                         int explicitPrimary, int startPoint, int axis, std::uint32_t* code, double* value,
                         const ToolRecord* ownTool = nullptr);
// Dimensions of a brake, or measured from a brake, moved to the outside bend radius without
// moving the point. Always 1.
int SetOutsideRadiusReferences(OperationRecord* op);
// The paste's per-axis step, registered as the edit link at start-up.
void RegisterAutoReferenceLinks();
