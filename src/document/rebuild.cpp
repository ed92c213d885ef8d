// The rebuild driver: the model freed and made anew from the stock, every position resolved, the
// enabled operations performed in list order, watched or paused, with a line for each failure.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "document/document_links.h"
#include "document/edit_links.h"
#include "document/fabricator.h"
#include "document/pattern.h"
#include "document/pattern_instances.h"
#include "document/placement.h"
#include "document/rebuild.h"
#include "document/rebuild_internal.h"
#include "document/reference_solver.h"
#include "document/snap.h"
#include "document/tool_list.h"
#include "kernel/curve3d.h"
#include "model/edge_chain.h"
#include "model/brake.h"
#include "model/drill.h"
#include "model/endpoints.h"
#include "model/part_model.h"
#include "model/punch.h"
#include "model/tool_outline.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "resources/message_ids.h"
#include "settings/settings_links.h"
#include "settings/display.h"
#include "settings/store.h"
#include "filehelp/trim_and_centre.h"

namespace {

// The model's machining, each call with its own zero-filled sheet face pair.
int Punch(Curve3D* outline, OperationRecord* op, const Vec3* direction) {
  SheetFacePair pair = {};
  int changed = 0;
  return PunchThrough(outline, op, direction, &pair, &changed, nullptr);
}

int Drill(Curve3D* outline, OperationRecord* op, const Vec3*) {
  SheetFacePair pair = {};
  int changed = 0;
  return PerformDrillOperation(op, outline, &pair, &changed, nullptr);
}

int Brake(ToolRecord* tool, Curve3D* outline, OperationRecord* op, double angle, std::uint32_t kFactor) {
  SheetFacePair pair = {};
  return PerformBrakeOperation(tool, outline, op, angle, kFactor, &pair, nullptr);
}

}  // namespace

RebuildMachining gRebuildMachining = {Punch, Drill, Brake};

namespace {

constexpr double kHalfPi = 1.570796326794897;

void Pane(int pane, const char* text) {
  if (gDocumentLinks.setStatusPane) gDocumentLinks.setStatusPane(pane, text);
}

void RefreshImage(int rectangles) {
  if (gDocumentLinks.refreshPartImage) gDocumentLinks.refreshPartImage(1, rectangles);
}

HWND PartView() { return gDocumentLinks.partViewWindow ? gDocumentLinks.partViewWindow() : nullptr; }

void SetSnapFromDirection(const Vec3* direction) {
  Vec3 normal;
  VecNegate(direction, &normal);
  const Vec3 lock = {1, 1, 1};
  SetSnapFrame(&gPlacement.userOrigin, &normal, 0.0, &lock);
}

bool StillListed(const ListNode* node) {
  for (ListNode* n = ListHead(OperationList); n; n = n->next)
    if (n == node) return true;
  return false;
}

// What a rebuild keeps for itself while it runs and gives back at its end.
struct Saved {
  int patternChoice;
  PatternSpec pattern;
  int gridOn;
  ToolRecord tool;  // the tool bar's current tool, with its outline
};

// The lines of operations that this rebuild disabled: they stay when it starts over.
struct DisabledLine {
  std::uint32_t operationId;
  int message;
};

// Step 3: the model made anew with every position resolved, the blank and the endpoints.
bool PrepareModel(int solverFlag, const std::vector<DisabledLine>& disabled) {
  ClearMessageList();
  for (const DisabledLine& d : disabled) AddMessageListEntry(GetOperationNode(d.operationId), d.message, 0);
  const std::uint32_t outOfDate = gStock.flags & StockModelOutOfDate;
  FreeModel();
  if (!CreateModelLists()) return false;
  RecomputeFirstBrake();
  ListNode* first = nullptr;
  if (ResolvePlacements(&gStock, OperationList, &first, solverFlag) == kCircularReference) {
    if (gStock.dims[StockDimLength].resolved != 7) AddMessageListEntry(nullptr, kCircularStockDimension, 100);
    if (gStock.dims[StockDimWidth].resolved != 7) AddMessageListEntry(nullptr, kCircularStockDimension, 200);
    for (ListNode* n = ListHead(OperationList); n; n = n->next) {
      const OperationRecord* op = OperationOf(n);
      if ((op->flags & (OpResolved | OpDisabled)) || !op->placement) continue;
      const int code = static_cast<int>(100 * op->placement->start.resolved + op->placement->end.resolved);
      AddMessageListEntry(n, kCircularReference, code);
    }
  }
  if (!CreateStockBlank(gStock.length, gStock.width, gStock.thickness, 0.0)) return false;
  for (ListNode* n = ListHead(OperationList); n; n = n->next) {
    OperationRecord* op = OperationOf(n);
    if (!op->placement) continue;
    const bool up = op->tool ? op->tool->direction.z >= 0.0 : op->direction.z >= 0.0;
    ModelFace* face = FindFace(up ? StockFaceBottom : StockFaceTop, -1);
    UpdateOperationEndpoints(op, face);
    if (op->flags & OpResolved) {
      UpdateOperationEndpoints(op, nullptr);
      AttachOperationEndpoints(op, nullptr, 0);
    } else {
      AttachOperationEndpoints(op, face, 0);
    }
  }
  gStock.flags = (gStock.flags & ~StockModelOutOfDate) | outOfDate;
  return true;
}

// Step 5.1 to 5.3: the working tool and the outline of one operation. The tool is copied anew
// whenever the current tool is not this operation's, also when something else changed it.
Curve3D* PrepareOutline(OperationRecord* op, const ToolRecord** previous) {
  PlacementRecord* r = op->placement;
  if (op->tool != *previous || CurrentTool.id != op->tool->id || CurrentTool.toolCode != op->tool->toolCode) {
    CurveFree(CurrentTool.outline);
    CurrentTool = *op->tool;
    CurrentTool.outline = CurrentTool.outline2 = nullptr;
    SetSnapFromDirection(&CurrentTool.direction);
    CurrentTool.outline = BuildToolOutline(&CurrentTool, nullptr, nullptr, nullptr);
    *previous = op->tool;
  }
  CurrentTool.direction = op->direction;
  SetSnapFromDirection(&CurrentTool.direction);
  CurrentTool.rotation = r->rotation;
  Vec3 extent, along;
  VecSub(&r->endPos, &r->startPos, &extent);
  VecScale(&CurrentTool.direction, VecDot(&extent, &CurrentTool.direction), &along);
  VecSub(&extent, &along, &extent);
  Vec3 datum;
  GetDatumPoint(r, &CurrentTool.size, &CurrentTool.direction, &datum);
  AdjustToolUseCount(&CurrentTool, -GetPatternCount(r));
  SetPatternFromOperation(r);
  PatternSpec laidOut = gPattern.current;
  Curve3D* moved = BuildToolOutline(&CurrentTool, &extent, &r->startPos, &laidOut);
  Curve3D* outline = moved;
  if (laidOut.kind >= 3) {
    CurveFree(moved);
    outline = BuildToolOutline(&CurrentTool, nullptr, nullptr, nullptr);
  }
  if (moved || laidOut.kind >= 3) PatternSpecToPlacement(&laidOut, r);
  AdjustToolUseCount(&CurrentTool, GetPatternCount(r));
  op->tool->useCount = CurrentTool.useCount;
  Vec3 unit;
  if (VecNormalize(&r->direction, &unit)) op->direction = unit;
  return outline;
}

// The smallest non-zero result wins: a negated id (the model was changed) over a positive one.
void Combine(int code, int* result, bool* succeeded) {
  if (code == 0)
    *succeeded = true;
  else if (*result == 0 || code < *result)
    *result = code;
}

// Step 5.4 and 5.5: the operation performed, once or per pattern instance.
int Perform(OperationRecord* op, Curve3D** outline, bool* succeeded) {
  const PlacementRecord* r = op->placement;
  char text[64], format[32];
  if (!LoadString(nullptr, kPerformingText, format, sizeof format)) std::strcpy(format, "Performing %-15s ");
  char name[sizeof r->name + 1];
  std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof r->name), r->name);
  std::snprintf(text, sizeof text, format, name);
  Pane(0, text);
  if (gRebuild.dialog) SetWindowText(gRebuild.dialog, text);
  Pane(3, "");
  int result = 0;
  *succeeded = false;
  const std::uint32_t kind = CurrentTool.machineKind & MachineKindMask;
  if (kind == MachineBrake) {
    LoadString(nullptr, kBendingText, text, sizeof text);
    Pane(2, text);
    const std::uint32_t k = r->kFactor ? r->kFactor : gStock.material.properties[MatKFactor];
    const double angle = VecLength(&r->direction) * kHalfPi;  // the direction's length is the angle over 90 degrees
    const int code = gRebuildMachining.brake ? gRebuildMachining.brake(&CurrentTool, *outline, op, angle, k) : 0;
    Combine(code, &result, succeeded);
  } else if (kind == MachinePunch || kind == MachineDrill) {
    LoadString(nullptr, kind == MachinePunch ? kPunchingText : kDrillingText, text, sizeof text);
    Pane(2, text);
    const int count = GetPatternCount(r);
    int index = 0;
    while (NextPatternInstance(r, outline, &index)) {
      if (index >= 2) {
        std::snprintf(text, sizeof text, "%4u of %4u", static_cast<unsigned>(index), static_cast<unsigned>(count));
        Pane(3, text);
      }
      auto* machine = kind == MachinePunch ? gRebuildMachining.punch : gRebuildMachining.drill;
      Combine(machine ? machine(*outline, op, &CurrentTool.direction) : 0, &result, succeeded);
    }
  } else {
    *succeeded = true;  // nothing to do for another kind
  }
  return result;
}

void Restore(Saved* saved) {
  CurveFree(CurrentTool.outline);
  CurrentTool = saved->tool;
  if (saved->tool.outline) {
    char name[sizeof CurrentTool.size.name + 1];
    Pane(3, FieldText(name, CurrentTool.size.name, sizeof CurrentTool.size.name));
    RebuildCurrentToolOutline();
  } else {
    Pane(3, "");
    Vec3 direction;
    GetToolPlacementDirection(&direction);
    SetSnapFromDirection(&direction);
  }
  gDisplay.gridOn = saved->gridOn;
  gPattern.current = saved->pattern;
  if (gRebuildLinks.setPatternChoice && saved->patternChoice >= 0) gRebuildLinks.setPatternChoice(saved->patternChoice);
}

// A model or blank that cannot be made ends the rebuild at once, and everything it took is given back.
int Abandon(Saved* saved) {
  Restore(saved);
  if (gRebuild.dialog) CloseRebuildDialog(RebuildIdle);
  gRebuild.state = RebuildIdle;
  gRebuild.resumeNode = nullptr;
  SetWatchingRebuild(0);
  return 0;
}

}  // namespace

int RebuildModel(int solverFlag, int noWatching, int force) {
  const bool watching = IsWatchingRebuild() && !noWatching;
  if (gRebuild.dialog) return 0;
  if (!gRebuild.autoRebuild && !force) return 0;
  if (force) gStock.flags |= StockModelOutOfDate;

  Saved saved = {gRebuildLinks.patternChoice ? gRebuildLinks.patternChoice() : -1, gPattern.current, gDisplay.gridOn,
                 CurrentTool};
  if (gRebuildLinks.setPatternChoice) gRebuildLinks.setPatternChoice(0);
  SetPatternChoice(0);
  CurrentTool.outline = nullptr;  // the saved copy keeps it
  if (gRebuild.state == RebuildIdle || gRebuild.state == RebuildPaused) gRebuild.resumeNode = nullptr;
  if (gRebuild.state == RebuildIdle) gRebuild.state = RebuildRunning;
  // A cancelled rebuild goes on only over the list it stopped in.
  if (gRebuild.state == RebuildCancelled && gRebuild.resumeNode && !StillListed(gRebuild.resumeNode)) {
    gRebuild.state = RebuildRunning;
    gRebuild.resumeNode = nullptr;
  }
  if (ListCount(OperationList) > 0 && !gRebuild.dialog) gRebuild.dialog = OpenRebuildDialog();
  gRebuild.linesAdded = 0;

  std::vector<DisabledLine> disabled;
  HWND view = PartView();
  for (bool restart = true; restart;) {
    restart = false;
    if (gRebuild.state == RebuildCancelled) {
      gRebuild.state = RebuildRunning;  // goes on over the model as the cancel left it
    } else {
      gRebuild.resumeNode = nullptr;
      if (!PrepareModel(solverFlag, disabled)) return Abandon(&saved);
    }
    if (gRebuildLinks.setMarkersStale) gRebuildLinks.setMarkersStale(0);
    if (watching) {
      gDisplay.gridOn = 0;
      if (view) SetTimer(view, kRebuildTimerId, static_cast<UINT>(GetAnimationDelay()), nullptr);
      RefreshImage(0);
    }
    const ToolRecord* previous = nullptr;
    ListNode* node = gRebuild.resumeNode ? gRebuild.resumeNode : ListHead(OperationList);
    gRebuild.resumeNode = nullptr;
    for (; node; node = node->next) {
      OperationRecord* op = OperationOf(node);
      if ((op->flags & OpDisabled) || !(op->flags & OpResolved) || !op->tool || !op->placement ||
          IsMachineFiltered(op->tool->machineKind))
        continue;
      Curve3D* outline = PrepareOutline(op, &previous);
      bool succeeded = false;
      const int result = Perform(op, &outline, &succeeded);
      CurveFree(outline);
      if (result != 0 && !succeeded) {
        AddMessageListEntry(node, result, 0);
        if (result < 0) {
          // The model was changed before the failure: without this operation, from the start.
          op->flags |= OpDisabled;
          op->placement->flags |= PlacementDisabled;
          disabled.push_back({op->operationId, result});
          ShowErrorMessage(kMessageCorrupted);
          restart = true;
          break;
        }
      } else if (succeeded && watching && gRebuild.state != RebuildPaused) {
        // The mass totals are summed when a picture (its centroid marker) shows them: here, when
        // paused, and once at the end, not after every operation of a sheet of thousands.
        UpdateMassProperties();
        RefreshImage(0);
        if (!GetWatchBrakesOnly() || (CurrentTool.machineKind & MachineKindMask) == MachineBrake) WaitForRebuildTick();
      }
      if (!node->next) break;
      if (gRebuild.state == RebuildSingleStep) gRebuild.state = RebuildPaused;  // the step's one operation is done
      if (gRebuild.state != RebuildPaused) PumpRebuildMessages();
      if (gRebuild.state == RebuildPaused && !(op->flags & OpDisabled)) {
        UpdateMassProperties();
        RefreshImage(0);
        WaitWhilePaused();
      }
      if (gRebuild.state == RebuildCancelled) {
        gRebuild.resumeNode = node->next;  // the next rebuild goes on after the last one performed
        break;
      }
    }
    CurveFree(CurrentTool.outline);
    CurrentTool.outline = nullptr;
  }
  UpdateMassProperties();
  if (view && watching) KillTimer(view, kRebuildTimerId);
  if (gRebuild.state != RebuildCancelled) gRebuild.state = RebuildRunning;

  // Step 6: the end.
  if (gRebuild.state == RebuildCancelled)
    gStock.flags |= StockModelOutOfDate;
  else
    gStock.flags &= ~StockModelOutOfDate;
  if (ListCount(OperationList) > 0) MessageBeep(0);
  Restore(&saved);
  if (gRebuild.linesAdded == 0) HideMessageList();
  if (gRebuild.dialog && gRebuild.state == RebuildRunning) SendMessage(gRebuild.dialog, WM_COMMAND, IDOK, 0);
  if (gRebuildLinks.setMarkersStale) gRebuildLinks.setMarkersStale(1);
  RefreshImage(1);
  const std::uint32_t machine = gRebuildLinks.currentMachineKind ? gRebuildLinks.currentMachineKind() : 0;
  if (machine) {
    FabricatorMachine m;
    if (GetFabMachine(machine, &m)) {
      char name[33];
      Pane(2, FieldText(name, m.name, sizeof m.name));
    }
    LoadFabTools(machine);
  }
  if (gSettingsLinks.refreshReports) gSettingsLinks.refreshReports();
  if (view && GetActiveWindow() == view) SetFocus(view);
  SetWatchingRebuild(0);
  return 1;
}
