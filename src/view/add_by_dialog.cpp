// Construct/Add Operation...: the Modify Operation dialog, titled Add Operation, runs on a
// temporary operation at the scratch placement; confirmed, the operation is added where it says.
#include <cstring>

#include "document/auto_references.h"
#include "document/op_dialogs.h"
#include "document/operation_list.h"
#include "document/pattern.h"
#include "document/placement.h"
#include "document/rebuild.h"
#include "document/tool_list.h"
#include "platform/msgbox.h"
#include "view/add_operation.h"
#include "view/part_view.h"
#include "view/part_view_internal.h"
#include "view/placement_feedback.h"

namespace {

// The scratch placement as the dialog first shows it: the next id and its name, the current
// datum, the start on the sheet's top at the origin, the tool's direction and rotation, the
// current pattern, references from the marked primary and alternate. Nothing of an earlier add
// is carried over.
void PrepareScratch(PlacementRecord* r) {
  std::memset(r, 0, sizeof *r);
  const std::uint32_t id = gOps.nextOperationId;
  DefaultOperationName(id, r->name, sizeof r->name);
  r->operationId = id;
  SetOperationDatum(static_cast<int>(CurrentTool.size.datumInUse), r);
  r->startPos = {0, 0, gStock.thickness};
  r->endPos = {0, 0, 0};
  r->direction = CurrentTool.direction;
  r->rotation = CurrentTool.rotation;
  CopyPatternToOperation(r);
  InitPlacementReferences(r, gOps.primaryMark, gOps.alternateMark, nullptr, &CurrentTool);
}

// The temporary record leaves the list; the scratch placement it points at is not its own, so it
// is never freed with it. No list state may keep naming the node.
void RemoveTemporary(OperationRecord* op, ListNode* node) {
  op->placement = nullptr;
  if (gOps.selected == node) gOps.selected = nullptr;
  if (gOps.hover == node) gOps.hover = nullptr;
  ListRemoveWith(OperationList, op, FreeOperation);
}

}  // namespace

int AddOperationByDialog(HWND window) {
  if (RefuseWhileRebuilding()) return 0;
  if ((CurrentTool.machineKind & MachineKindMask) == 0 || CurrentTool.toolCode == 0) {
    MessageBeep(MB_ICONASTERISK);  // no tool chosen: nothing to add
    return 0;
  }
  PartViewState& v = gPartView;
  PlacementRecord* r = &gPlacing.scratch;
  PrepareScratch(r);
  const bool brake = (CurrentTool.machineKind & MachineKindMask) == MachineBrake;
  OperationRecord* op = CreateOperation(r, CurrentTool.machineKind, &CurrentTool, nullptr, brake ? kBrakeExtraSize : 0);
  if (!op) return 0;
  ListNode* node = ListFind(OperationList, op);
  op->flags |= OpDisabled;  // not performed while the dialog runs
  gPlacing.busy = 1;
  v.busy = 1;
  SetOperationBeingAdded(node);
  const int answer = Modify_Op(node);
  SetOperationBeingAdded(nullptr);
  RemoveTemporary(op, node);
  CurrentTool.rotation = r->rotation;
  KeepRecordPlace(r, &CurrentTool);
  if (answer == 1) AddOperation(window, v.windowDc, 0, 0, &CurrentTool, r, 1, 1, 0);
  v.extentLock = 0;
  v.extent = {0, 0, 0};
  RedrawPlacementFeedback();
  gPlacing.busy = 0;
  v.busy = 0;
  return 1;
}
