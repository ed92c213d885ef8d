// Adding an operation: the record made for the current tool at the kept point, performed once or
// per pattern instance with a question per failure, kept or removed, recorded for undo; ClearPart.
#include "view/add_operation.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "document/auto_references.h"
#include "document/doc_header.h"
#include "document/document_links.h"
#include "document/operation_list.h"
#include "document/pattern.h"
#include "document/pattern_instances.h"
#include "document/placement.h"
#include "document/rebuild.h"
#include "document/reference_solver.h"
#include "document/selection.h"
#include "document/snap.h"
#include "document/tool_list.h"
#include "document/undo.h"
#include "kernel/alloc.h"
#include "kernel/curve3d.h"
#include "kernel/xform.h"
#include "model/brake.h"
#include "model/drill.h"
#include "model/edge_chain.h"
#include "model/endpoints.h"
#include "model/face_pick.h"
#include "model/part_model.h"
#include "model/punch.h"
#include "model/tool_outline.h"
#include "platform/cursor.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "settings/dialog_helpers.h"
#include "settings/settings_links.h"
#include "settings/store.h"
#include "view/part_view.h"
#include "view/part_view_internal.h"
#include "view/placement_feedback.h"
#include "view/view_frame_links.h"
#include "view/view_setup.h"

namespace {

constexpr double kHalfPi = 1.570796326794897;
constexpr double kDegreesPerRadian = 57.29577951308231;

int ModelPunch(const Curve3D* outline, OperationRecord* op, const Vec3* direction, SheetFacePair* pair, List* ids) {
  int changed = 0;
  return PunchThrough(outline, op, direction, pair, &changed, ids);
}
int ModelDrill(const Curve3D* outline, OperationRecord* op, SheetFacePair* pair, List* ids) {
  int changed = 0;
  return PerformDrillOperation(op, outline, pair, &changed, ids);
}

HWND Frame() { return gViewFrameLinks.frameWindow ? gViewFrameLinks.frameWindow() : nullptr; }

double WrapDegrees(double r) {
  while (r > 180.0) r -= 360.0;
  while (r <= -180.0) r += 360.0;
  return r;
}

// A failed instance asked about: OK keeps the operation.
bool AskKeep(int code) {
  return AskMessage(kWarningText, static_cast<std::uint32_t>(code < 0 ? -code : code),
                    MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) == IDOK;
}

// The first nonzero code, replaced by any later smaller one (a negated code wins).
void Combine(int code, int* result) {
  if (code != 0 && (*result == 0 || code < *result)) *result = code;
}

void ShowEndPosition(const PlacementRecord* r) {
  if (gPlacingLinks.showSelectedPosition) gPlacingLinks.showSelectedPosition();
  if (!gPlacingLinks.showCoordinates) return;
  Vec3 relative;
  VecSub(&r->endPos, &gPlacement.userOrigin, &relative);
  gPlacingLinks.showCoordinates(&relative, GetSnapMode() == 2);
}

// A brake's result names the operation it must stand before: it is moved there, and takes the
// first-brake marker when that operation had it.
ListNode* MoveBrakeBefore(ListNode* node, std::uint32_t bendId) {
  if (!gOps.firstBrake) gOps.firstBrake = node;
  if (!bendId) return node;
  ListNode* target = FindOperation(bendId);
  if (!target || target == node) return node;
  OperationRecord* op = OperationOf(node);
  const bool wasFirst = gOps.firstBrake == node;
  ListRemoveNode(OperationList, node);
  ListNode* moved = ListInsertBefore(OperationList, target, op);
  if (gOps.firstBrake == target || wasFirst) gOps.firstBrake = moved;
  return moved;
}

// Folded, a face moved by a bend: start and end back into the flat sheet; the direction and the
// rotation follow the face's plane.
void CarryBackIntoFlatSheet(PlacementRecord* r, OperationRecord* op, ToolRecord* tool, const SheetFacePair& pair) {
  const SheetFaceSlot& hit = pair.slot[0];
  Xform inverse;
  if (!XformInvert(&hit.xform, &inverse)) return;
  XformPoint(&r->startPos, &inverse, &r->startPos);
  XformPoint(&r->endPos, &inverse, &r->endPos);
  const Vec3& n = pair.slot[1].normal;
  Vec3 cross;
  VecCross(&r->direction, &n, &cross);
  if (!IsZero(VecLength(&cross))) {
    r->direction = n;
    op->direction = n;
    tool->direction = n;
  }
  // Carried back also when the tool already stood square to the face: a record in the flat sheet
  // with the flange's direction would be punched sideways by the next rebuild.
  XformVector(&r->direction, &inverse, &r->direction);
  XformVector(&op->direction, &inverse, &op->direction);
  XformVector(&tool->direction, &inverse, &tool->direction);
  Vec3 origin, x, y;
  GetSnapFrame(&origin, &x, &y);
  XformVector(&x, &inverse, &x);
  double a = VecAzimuth(&x);
  if (tool->direction.z < 0) a = -a;
  r->rotation = WrapDegrees(r->rotation - a * kDegreesPerRadian);
}

}  // namespace

AddOperationMachining gAddMachining = {ModelPunch, ModelDrill, PerformBrakeOperation};
PatternProgressState gPatternProgress = {};
AddOperationState gAddOperation = {};

void AddOperationReset() {
  if (gPatternProgress.dialog && IsWindow(gPatternProgress.dialog)) DestroyWindow(gPatternProgress.dialog);
  gPatternProgress = {};
  gAddOperation = {};
  gAddMachining = {ModelPunch, ModelDrill, PerformBrakeOperation};
}

ListNode* FindOperationInList(const List* list, std::uint32_t id) {
  for (ListNode* n = ListHead(list); n; n = n->next)
    if (OperationOf(n) && OperationOf(n)->operationId == id) return n;
  return nullptr;
}

int AddOperation(HWND window, HDC dc, WPARAM keys, LPARAM point, ToolRecord* tool, PlacementRecord* placement,
                 int programmatic, int resolveReferences, int undoContinues) {
  static_cast<void>(dc);
  static_cast<void>(keys);
  static_cast<void>(point);
  PartViewState& v = gPartView;
  // 1. Busy.
  HCURSOR previous = SetCursor(v.waitCursor ? v.waitCursor : LoadCursor(nullptr, IDC_WAIT));
  gPatternProgress.cancelled = 0;
  HWND focus = GetFocus();
  SetPartViewMode(kPromptToolSize);
  List* scratch = ListNew();
  // 2. The outline for the extent, with the pattern laid out.
  CurveFree(gPlacing.currentOutline);
  gPlacing.currentOutline = nullptr;
  PatternSpec laidOut = gPattern.current;
  Curve3D* built = BuildToolOutline(tool, &v.extent, nullptr, &laidOut, !programmatic);
  if (!built) {
    FreeIdList(scratch);  // nothing of this call outlives the refusal
    SetCursor(previous);
    SetPartViewMode(kPromptPositionOperation);
    v.rotationDirection = 0;
    return 0;
  }
  // 3. Placed at the kept point; the working outline of the instances.
  Curve3D* placed = CloneCurveTranslated(built, &v.keptPoint);
  Curve3D* working = laidOut.kind < 3 ? CurveCopy(placed) : BuildToolOutline(tool, nullptr, nullptr, nullptr);
  CurveFree(built);
  // 4. The datum jump back from the operation's end.
  if (tool->size.datumInUse != 0 && window) {
    Vec3 end;
    VecAdd(&v.keptPoint, &v.extent, &end);
    WarpCursorToOperation(window, &end, tool, 0);
  }
  // 5. Name and id.
  const std::uint32_t id = TakeOperationId();
  DefaultOperationName(id, placement->name, sizeof placement->name);
  placement->operationId = id;
  // 6. Points and fields.
  placement->startPos = v.keptPoint;
  Vec3 end;
  VecAdd(&v.keptPoint, &v.extent, &end);
  VecAddScaled(&end, &tool->direction, gStock.thickness, &placement->endPos);
  SetOperationDatum(static_cast<int>(tool->size.datumInUse), placement);
  if (!programmatic) placement->direction = tool->direction;
  placement->rotation = tool->rotation;
  placement->reserved304 = 0;
  PatternSpecToPlacement(&laidOut, placement);
  std::memset(placement->reserved336 + 4, 0, 36);
  SheetFacePair pair;
  std::memset(&pair, 0, sizeof pair);
  // 7. Created and performed by machine kind.
  const std::uint32_t kind = tool->machineKind & MachineKindMask;
  OperationRecord* op = nullptr;
  ListNode* node = nullptr;
  bool kept = false;
  bool anySucceeded = false;
  int code = 0;
  if (kind == MachinePunch || kind == MachineDrill) {
    op = CreateOperation(placement, tool->machineKind, tool, OperationInsertionNode(tool->machineKind), 0);
    if (op) {
      node = ListFind(OperationList, op);
      op->flags |= OpMarkerShown;
      OpenPatternProgress(laidOut.kind, laidOut.word);
      int index = 0;
      while (NextPatternInstance(placement, &working, &index)) {
        if (gPatternProgress.dialog) UpdatePatternProgress(static_cast<unsigned>(index));
        const int r = kind == MachinePunch ? gAddMachining.punch(working, op, &tool->direction, &pair, scratch)
                                           : gAddMachining.drill(working, op, &pair, scratch);
        if (PumpPatternProgress()) {
          code = kPatternCancelled;
          kept = false;
          // The walk is left half way: its base outline comes back to be freed.
          while (NextPatternInstance(placement, &working, &index)) {
          }
          break;
        }
        if (r == 0) {
          kept = true;
          anySucceeded = true;
        } else if (AskKeep(r)) {
          kept = true;
        }
        Combine(r, &code);
      }
      ClosePatternProgress();  // also after a cancel: the frame is enabled again on every way out
    } else {
      code = kMemoryText;
    }
  } else if (kind == MachineBrake) {
    op = CreateOperation(placement, tool->machineKind, tool, nullptr, kBrakeExtraSize);
    if (op) {
      node = ListFind(OperationList, op);
      op->flags |= OpMarkerShown;
      const std::uint32_t k = placement->kFactor ? placement->kFactor : gStock.material.properties[MatKFactor];
      double angle;
      if (programmatic) {
        angle = VecDot(&tool->direction, &placement->direction) * kHalfPi;
      } else {
        angle = gPlacingLinks.brakeAngle ? gPlacingLinks.brakeAngle() : kHalfPi;
        VecScale(&tool->direction, angle / kHalfPi, &placement->direction);
      }
      code = gAddMachining.brake(tool, working, op, angle, k, &pair, scratch);
      kept = code == 0 || AskKeep(code);
      anySucceeded = code == 0;
      if (kept) node = MoveBrakeBefore(node, pair.slot[0].bendId);
    } else {
      code = kMemoryText;
    }
  } else {
    ShowErrorMessage(kMachineUnknownText);
    code = kMachineUnknownText;
  }
  // 8. The placed outline is the feedback's now.
  CurveFree(working);
  gPlacing.currentOutline = placed;
  if (v.extentLock) {
    if (v.feedbackShown) DrawPlacementFeedback(window, v.windowDc, 0, 0, tool, 1, 0);
    CurveFree(gPlacing.currentOutline);
    gPlacing.currentOutline = nullptr;
  }
  bool outOfMemory = code == kMemoryText && !op;
  if (kept && op) {
    // 10. Onto the faces the machining met; 11. folded, back into the flat sheet.
    const Vec3 d = tool->direction;
    if (pair.slot[0].used) {
      IntersectLinePlane(&placement->startPos, &pair.slot[0].normal, pair.slot[0].offset, &d, &placement->startPos);
      if (pair.slot[1].used)
        IntersectLinePlane(&placement->endPos, &pair.slot[1].normal, pair.slot[1].offset, &d, &placement->endPos);
      const int unfolded = gViewFrameLinks.unfolded ? gViewFrameLinks.unfolded() : gView.subject.unfolded;
      if (!unfolded && pair.slot[0].hasXform) CarryBackIntoFlatSheet(placement, op, tool, pair);
    }
    // 12. References.
    if (!programmatic || HasDefaultReferences(placement))
      InitPlacementReferences(placement, gOps.primaryMark, gOps.alternateMark, scratch, tool);
  }
  FreeIdList(scratch);
  scratch = nullptr;
  SetPartViewMode(kPromptPositionOperation);
  if (kept && op) {
    // 13. The record's own placement and tool.
    auto* copy = static_cast<PlacementRecord*>(AllocMemory(sizeof(PlacementRecord)));
    tool->useCount += GetPatternCount(placement);
    ToolRecord* stored = copy ? AddToolRecord(tool, 0) : nullptr;
    if (!copy || !stored) {
      FreeMemory(copy);
      // Nothing more is recorded; the record goes, and the model is made again without it.
      ShowErrorMessage(kMemoryText);
      kept = false;
      outOfMemory = true;
    } else {
      op->tool = stored;
      StampToolRecord(tool, 0);
      placement->toolId = stored->id;
      *copy = *placement;
      op->placement = copy;
      if (resolveReferences) ResolveReferenceNodes(copy, op, -1);
      // 14. Flags.
      op->flags |= OpResolved;
      copy->start.resolved = copy->end.resolved = copy->third.resolved = 7;
      if (code == 0 || anySucceeded) {
        // A pattern with a successful instance has its cuts in the model: it counts as performed,
        // so that deleting it makes the model again.
        op->flags = (op->flags | OpPerformed) & ~OpDisabled;
      } else {
        op->flags &= ~(OpPerformed | OpDisabled);
        ModelFace* face = FindFaceOfOperation(op->operationId, nullptr);
        UpdateOperationEndpoints(op, face);
        AttachOperationEndpoints(op, face, 0);
      }
      if (code != 0) AddMessageListEntry(node, code, 0);
      // 15. Brake dimensions at the outside radius.
      if (!programmatic) SetOutsideRadiusReferences(op);
      // 16. Model, picture, reports; undo and the modified mark.
      if (code >= 0) {
        UpdateMassProperties();
        RefreshPartImage(1, 1);
        if (gSettingsLinks.refreshReports) gSettingsLinks.refreshReports();
      }
      RecordUndo(node, UndoOperationAdded, undoContinues);
      if (gDocumentLinks.setDocumentSaved) gDocumentLinks.setDocumentSaved(0);
    }
  }
  // 17. An operation not kept leaves the list (it never points at the caller's placement).
  SetPartViewMode(kPromptPositionOperation);
  if (op && !kept) {
    if (op->placement == placement) op->placement = nullptr;
    if (gOps.firstBrake == node) gOps.firstBrake = nullptr;
    ListRemoveWith(OperationList, op, FreeOperation);
    RecomputeFirstBrake();
  }
  // 18. A changed model without the operation is made again.
  if (code < 0 || outOfMemory) {
    RebuildModel(0, 1, 1);
    if (focus && IsWindow(focus)) SetFocus(focus);
  }
  gAddOperation.lastCode = code;
  // 19. Back to placing.
  if (laidOut.kind == 2) SetPatternChoice(0);
  GetToolPlacementDirection(&tool->direction);
  ShowEndPosition(placement);
  SetCursor(previous);
  v.rotationDirection = 0;
  return 1;
}

void ClearPart() {
  if (gOps.selected) {
    ClearSelection();
    gOps.selected = nullptr;
  }
  FreeModel();
  ReleaseViewCamera();
  FreeNotes();
  CurveFree(gPlacing.currentOutline);
  gPlacing.currentOutline = nullptr;
  gPartView.feedbackShown = 0;
  SetPartViewMode(kPromptNoPart);
  ClearUndoHistory();
  FreeToolList();
  StampToolRecord(&CurrentTool, 1);
  ListFreeWith(OperationList, FreeOperation);
  OperationList = nullptr;
  gRebuild.state = RebuildIdle;
  gRebuild.resumeNode = nullptr;
  // Ids from 20000 again; the first brake, the origin, the marks and the hover named nodes of the
  // freed list.
  OperationListStateReset();
  gStock.flags &= ~StockSpecified;
  SetUserOrigin(nullptr);
  ClearOperationFilters();
  NewDocumentHeader();
  std::uint16_t revision;
  std::memcpy(&revision, gDocumentHeader.revision, sizeof revision);
  NewDocumentInfo(revision);
}

// --- The progress of a large pattern ---------------------------------------------------------

namespace {

void ShowProgressText(HWND dialog, unsigned index) {
  char text[96];
  std::snprintf(text, sizeof text, gPatternProgress.format, index, gPatternProgress.total);
  SetDlgItemText(dialog, kPatternProgressText, text);
}

}  // namespace

int OpenPatternProgress(unsigned kind, std::uint32_t patternWord) {
  const unsigned total = (patternWord & 0x3FFFu) * ((patternWord >> 16) & 0x3FFFu);
  if (kind < 3 || total < kProgressThreshold) return 0;
  gPatternProgress.total = total;
  gPatternProgress.cancelled = 0;
  HWND frame = Frame();
  gPatternProgress.dialog = CreateDialogParam(GetModuleHandle(nullptr), "CANCEL", frame, PatternProgressMsgProc,
                                              static_cast<LPARAM>(total));
  if (!gPatternProgress.dialog) return 0;
  ShowWindow(gPatternProgress.dialog, SW_SHOW);
  // While the dialog pumps, nothing else of the frame may act on the list being walked.
  if (frame) {
    EnableWindow(frame, FALSE);
    gPatternProgress.disabledFrame = frame;
  }
  return 1;
}

void UpdatePatternProgress(unsigned index) {
  if (gPatternProgress.dialog) SendMessage(gPatternProgress.dialog, WM_COMMAND, kProgressUpdateCommand, index);
}

int PumpPatternProgress() {
  if (!gPatternProgress.dialog) return 0;
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (IsDialogMessage(gPatternProgress.dialog, &msg)) break;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    if (!gPatternProgress.dialog) break;
  }
  return gPatternProgress.cancelled;
}

void ClosePatternProgress() {
  if (gPatternProgress.dialog && IsWindow(gPatternProgress.dialog)) DestroyWindow(gPatternProgress.dialog);
  gPatternProgress.dialog = nullptr;
  if (gPatternProgress.disabledFrame) EnableWindow(gPatternProgress.disabledFrame, TRUE);
  gPatternProgress.disabledFrame = nullptr;
}

LRESULT PatternProgressMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    CenterOverFrame(dialog, 0);
    gPatternProgress.cancelled = 0;
    if (!GetDlgItemText(dialog, kPatternProgressText, gPatternProgress.format, sizeof gPatternProgress.format))
      std::strcpy(gPatternProgress.format, "%4u of %4u");
    gPatternProgress.total = static_cast<unsigned>(lParam);
    ShowProgressText(dialog, 1);
    if (HMENU menu = GetSystemMenu(dialog, FALSE)) EnableMenuItem(menu, SC_CLOSE, MF_GRAYED);
    return TRUE;
  }
  if (message == WM_COMMAND) {
    if (LOWORD(wParam) == kProgressUpdateCommand && HIWORD(wParam) == 0 && lParam != 0 &&
        static_cast<unsigned long>(lParam) <= gPatternProgress.total) {
      ShowProgressText(dialog, static_cast<unsigned>(lParam));
      return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
      gPatternProgress.cancelled = 1;
      ClosePatternProgress();
      return TRUE;
    }
  }
  return FALSE;
}
