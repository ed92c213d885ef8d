// Placing pasted operations: their outlines dragged together relative to the first one, turned
// while dragging, each added at the drop point in one undo group; and a ready record added.
#include <cmath>
#include <cstring>
#include <vector>

#include "document/auto_references.h"
#include "document/edit_links.h"
#include "document/operation_list.h"
#include "document/pattern.h"
#include "document/placement.h"
#include "document/rebuild.h"
#include "document/selection.h"
#include "document/snap.h"
#include "document/tool_list.h"
#include "kernel/curve3d.h"
#include "model/part_model.h"
#include "model/tool_outline.h"
#include "platform/cursor.h"
#include "platform/window.h"
#include "view/add_operation.h"
#include "view/part_view.h"
#include "view/part_view_internal.h"
#include "view/placement_feedback.h"
#include "view/view_setup.h"

namespace {

// Carries a group of pasted operations on the cursor and adds them where they are dropped.
// Starting a paste sets the current tool and mode aside and builds one outline per entry, relative
// to the first entry's start point. Moving the cursor draws translated copies of these outlines,
// and turning rotates the outlines themselves while the current tool's rotation counts the total
// turn. Dropping applies that same turn and offset to the records, so that the operations land
// where the outlines were. Dropping and cancelling both end by bringing back the saved tool and
// mode.
constexpr double kDegree = 0.0174532925199433;
const Vec3 kLock = {1, 1, 1};

// The result lies above -180 and up to 180: 190 becomes -170, and -180 becomes 180.
double WrapDegrees(double r) {
  while (r > 180.0) r -= 360.0;
  while (r <= -180.0) r += 360.0;
  return r;
}

// The turning axis of the drag: the snap frame's normal, so that the outlines turn as the tool's
// rotation turns its own outline.
void TurnAxis(Vec3* out) { VecNegate(&CurrentTool.direction, out); }

// The part of a vector across the tool's direction, and the part along it.
void SplitAlong(const Vec3* v, const Vec3* direction, Vec3* across, Vec3* along) {
  Vec3 unit;
  // A direction without length has no along part, so the whole vector counts as across.
  if (!VecNormalize(direction, &unit)) {
    *across = *v;
    VecZero(along);
    return;
  }
  // For v (3, 4, 5) and direction (0, 0, -2) the unit is (0, 0, -1) and the dot product -5, giving
  // along (0, 0, 5) and across (3, 4, 0).
  VecScale(&unit, VecDot(v, &unit), along);
  // Here v is read once more, so across may be the same vector as v, as PlaceSelectedOperations
  // has it, but along may not.
  VecSub(v, along, across);
}

// Inverts the copies a second time at the point and normal they were drawn with, so it has to run
// before either changes. Clearing the list keeps a later call from inverting them back onto the
// screen.
void EraseDrawnDragOutlines(HDC dc) {
  PlacementFeedbackState& s = gPlacing;
  for (ListNode* n = ListHead(s.drawnDragOutlines); n; n = n->next)
    DrawInvertedOutline(dc, static_cast<Curve3D*>(n->data), &s.drawnPoint, &s.drawnNormal);
  ListFreeWith(s.drawnDragOutlines, [](void* c) { CurveFree(static_cast<Curve3D*>(c)); });
  s.drawnDragOutlines = nullptr;
  gPartView.feedbackShown = 0;
}

void RestoreAfterPasting() {
  PlacementFeedbackState& s = gPlacing;
  BuildSelectionOutlines(nullptr, nullptr);
  ClearPasteList();
  if (!s.pasteSaved) return;
  // The outline made during the paste is freed before the saved tool overwrites its pointer.
  CurveFree(CurrentTool.outline);
  CurrentTool = s.pasteTool;
  // The outline belongs to CurrentTool again; a pointer left here would be freed a second time by
  // PlacementFeedbackReset.
  s.pasteTool.outline = nullptr;
  s.pasteSaved = 0;
  SetPartViewMode(s.pasteMode);
  gPartView.savedMode = s.pasteMode;
  ShowViewCursor(s.pasteMode == kPromptPositionOperation ? gPartView.placingCursor : gPartView.arrowCursor);
}

}  // namespace

int DrawDragFeedback(HWND window, HDC dc, WPARAM keys, LPARAM point, ToolRecord* tool, int erase, int force) {
  static_cast<void>(keys);
  PartViewState& v = gPartView;
  PlacementFeedbackState& s = gPlacing;
  Vec3 p = v.keptPoint, normal = {0, 0, 1};
  if (FeedbackPoint(point, tool, erase, &p, &normal) && CursorOverPartView(window)) {
    SetSnapFrame(&gPlacement.userOrigin, &normal, 0.0, &kLock);
    SnapPoint(&p);
    if (!FeedbackPixelMoved(&p, &s.lastDragPixel, &s.dragPixelKnown, force)) return v.feedbackShown;
    EraseDrawnDragOutlines(dc);
    v.keptPoint = p;
    s.drawnPoint = p;
    s.drawnNormal = normal;
    s.drawnDragOutlines = ListNew();
    for (ListNode* n = ListHead(s.dragOutlines); n; n = n->next) {
      // The copies start from the untouched relative outlines, so moves do not add up. An outline
      // that cannot be copied is left out and the rest still show.
      Curve3D* copy = CloneCurveTranslated(static_cast<Curve3D*>(n->data), &p);
      if (!copy) continue;
      ListAppend(s.drawnDragOutlines, copy);
      DrawInvertedOutline(dc, copy, &s.drawnPoint, &s.drawnNormal);
    }
    v.feedbackShown = 1;
    return 1;
  }
  EraseDrawnDragOutlines(dc);
  s.dragPixelKnown = 0;
  return 0;
}

void BuildSelectionOutlines(ToolRecord* tool, PlacementRecord* placement) {
  PlacementFeedbackState& s = gPlacing;
  // Null arguments empty the list, and an empty list makes the next entry the reference for the
  // whole group. A new group therefore starts with such a call.
  if (!tool || !placement) {
    ListFreeWith(s.dragOutlines, [](void* c) { CurveFree(static_cast<Curve3D*>(c)); });
    s.dragOutlines = nullptr;
    return;
  }
  if (!s.dragOutlines) {
    s.dragOutlines = ListNew();
    s.firstStart = placement->startPos;
  }
  Vec3 normal, extent, along, extentAcross, translation;
  VecNegate(&tool->direction, &normal);
  SetSnapFrame(&gPlacement.userOrigin, &normal, 0.0, &kLock);
  VecSub(&placement->endPos, &placement->startPos, &extent);
  SplitAlong(&extent, &tool->direction, &extentAcross, &along);
  // With the first start at (10, 10, 0), an entry starting at (30, 15, 0) is built at (20, 5, 0).
  // The part along the tool's direction is dropped.
  VecSub(&placement->startPos, &s.firstStart, &translation);
  Vec3 translationAcross;
  SplitAlong(&translation, &tool->direction, &translationAcross, &along);
  if (Curve3D* outline = BuildToolOutline(tool, &extentAcross, &translationAcross, nullptr))
    ListAppend(s.dragOutlines, outline);
}

void RebuildSelectionOutlines() {
  BuildSelectionOutlines(nullptr, nullptr);
  int index = 0;
  ToolRecord* tool = nullptr;
  PlacementRecord* placement = nullptr;
  while (NextPasteEntry(&index, &tool, &placement)) BuildSelectionOutlines(tool, placement);
}

// The outlines are relative to the first start point, so turning them about the origin turns the
// group rigidly around it. Copies already on the screen stay as they are until the next draw.
void RotateSelectionOutlines(ToolRecord* tool, double angle) {
  tool->rotation = WrapDegrees(tool->rotation + angle);
  Vec3 axis;
  TurnAxis(&axis);
  const Vec3 origin = {0, 0, 0};
  for (ListNode* n = ListHead(gPlacing.dragOutlines); n; n = n->next)
    CurveRotate(static_cast<Curve3D*>(n->data), &origin, &axis, angle * kDegree);
}

// Turns an offset in the snap frame's axes into a model vector; the frame's origin plays no part,
// since this is not a point.
void SnapOffsetToModel(const Vec2* ab, Vec3* out) {
  Vec3 origin, x, y;
  GetSnapFrame(&origin, &x, &y);
  VecScale(&x, ab->x, out);
  VecAddScaled(out, &y, ab->y, out);
}

int BeginPlacingSelection() {
  PlacementFeedbackState& s = gPlacing;
  if (CountPasteOperations() == 0) return 0;
  // This must precede the mode change, as the erase works only in the placing mode.
  ErasePlacementFeedback();  // the tool's outline gives way to the pasted ones
  // A paste begun during another one keeps the first save, so that ending it returns to the tool
  // from before both.
  if (!s.pasteSaved) {
    s.pasteTool = CurrentTool;
    CurrentTool.outline = nullptr;  // the saved copy keeps it
    s.pasteMode = PartViewMode();
    s.pasteSaved = 1;
  }
  BuildSelectionOutlines(nullptr, nullptr);
  int index = 0;
  ToolRecord* tool = nullptr;
  PlacementRecord* placement = nullptr;
  ToolRecord* first = nullptr;
  while (const std::uint32_t newId = NextPasteEntry(&index, &tool, &placement)) {
    placement->operationId = newId;
    // The outline is built from the tool's rotation, so the entry's own rotation is set first.
    tool->rotation = placement->rotation;
    BuildSelectionOutlines(tool, placement);
    if (!first) first = tool;
  }
  CurveFree(CurrentTool.outline);
  CurrentTool = *first;
  // The copied pointers belong to the paste entry's tool; keeping them would give the curves two
  // owners.
  CurrentTool.outline = CurrentTool.outline2 = nullptr;
  // From here on this rotation counts the turn of the whole group, not that of a single tool.
  CurrentTool.rotation = 0;
  CurrentTool.machineKind = 0;
  GetToolPlacementDirection(&CurrentTool.direction);
  SetPartViewMode(kPromptPlacePaste);
  ShowViewCursor(gPartView.placingCursor);
  ShowPrompt();
  HWND view = gPartView.window;
  if (view && CursorOverPartView(view))
    DrawDragFeedback(view, gPartView.windowDc, CurrentMouseKeys(), CursorClientPoint(view), &CurrentTool, 0, 1);
  return 1;
}

void CancelPlacingSelection(HWND window) {
  static_cast<void>(window);
  EraseDrawnDragOutlines(gPartView.windowDc);
  RestoreAfterPasting();
}

void EndPlacingForToolBar() {
  // Cancelling comes first because it may bring the placing mode back, and only then does the
  // erase below take effect.
  if (PartViewMode() == kPromptPlacePaste) CancelPlacingSelection(gPartView.window);
  ErasePlacementFeedback();
}

void PlaceSelectedOperations(HWND window, HDC dc, WPARAM keys, LPARAM point) {
  if (RefuseWhileRebuilding()) return;
  // Brings the kept point up to date with the click; the outlines are then erased before the
  // operations are added.
  DrawDragFeedback(window, dc, keys, point, &CurrentTool, 0, 0);
  EraseDrawnDragOutlines(dc);
  PartViewState& v = gPartView;
  // Copied before the loop, since adding a record overwrites the view's kept point.
  const Vec3 drop = v.keptPoint;
  const double turn = CurrentTool.rotation;
  Vec3 axis;
  TurnAxis(&axis);
  const int count = CountPasteOperations();
  std::uint32_t largest = 0;
  int index = 0;
  ToolRecord* entryTool = nullptr;
  PlacementRecord* entry = nullptr;
  std::vector<std::uint32_t> placed;
  while (const std::uint32_t newId = NextPasteEntry(&index, &entryTool, &entry)) {
    PlacementRecord r = *entry;
    ToolRecord tool = *entryTool;
    tool.outline = tool.outline2 = nullptr;
    Vec3 unit;
    if (VecNormalize(&entry->direction, &unit)) tool.direction = unit;
    // Worked from the other side, the entry turns the other way.
    const bool flipped = VecDot(&tool.direction, &CurrentTool.direction) < 0;
    Vec3 offset, across, along, extent, extentAlong;
    VecSub(&entry->startPos, &gPlacing.firstStart, &offset);
    SplitAlong(&offset, &CurrentTool.direction, &across, &along);
    // The entry's offset from the first start turns with the group: (5, 0, 0) at a turn of 180
    // becomes (-5, 0, 0).
    RotateVectorAboutAxis(&across, &axis, turn * kDegree, &across);
    VecSub(&entry->endPos, &entry->startPos, &extent);
    // Only the across part of the extent is turned; the part along the tool's direction is added
    // back unchanged to the end point.
    SplitAlong(&extent, &tool.direction, &extent, &extentAlong);
    RotateVectorAboutAxis(&extent, &axis, turn * kDegree, &extent);
    // An entry at 30 with a turn of 90 ends at 120, or at -60 when flipped.
    r.rotation = WrapDegrees(entry->rotation + (flipped ? -turn : turn));
    tool.rotation = r.rotation;
    r.operationId = newId;
    VecAdd(&drop, &across, &r.startPos);
    VecAdd(&r.startPos, &extent, &r.endPos);
    VecAdd(&r.endPos, &extentAlong, &r.endPos);
    AddOperationFromRecord(window, &tool, &r, keys, point, index < count);
    // Adding does not report failure, so only operations found in the list afterwards are selected
    // and remapped.
    if (FindOperation(newId)) placed.push_back(newId);
    if (newId > largest) largest = newId;
  }
  // Adding a record sets the counter to that record's id, so it is raised past the largest one to
  // keep later ids from repeating.
  if (largest >= gOps.nextOperationId) gOps.nextOperationId = largest + 1;
  // References among the pasted operations name the new copies.
  ClearSelection();
  // A separate pass, because a reference may name a copy that was added later than the operation
  // holding it.
  for (std::uint32_t id : placed) {
    ListNode* node = FindOperation(id);
    OperationRecord* op = OperationOf(node);
    if (!op || !op->placement) continue;
    RemapPastedReferences(op, op->placement);
    SelectOperation(node);
  }
  gOps.selected = placed.empty() ? nullptr : FindOperation(placed.front());
  RestoreAfterPasting();
  if (!placed.empty()) RefreshPartImage(1, 1);
}

// The record says where it goes: its start is the kept point, its extent across the tool's
// direction the extent.
void KeepRecordPlace(const PlacementRecord* placement, const ToolRecord* tool) {
  PartViewState& v = gPartView;
  v.keptPoint = placement->startPos;
  Vec3 extent, along;
  VecSub(&placement->endPos, &placement->startPos, &extent);
  SplitAlong(&extent, &tool->direction, &v.extent, &along);
}

// The result 1 says only that both arguments were given, not that an operation was created.
int AddOperationFromRecord(HWND window, ToolRecord* tool, PlacementRecord* placement, WPARAM keys, LPARAM point,
                           int undoContinues) {
  static_cast<void>(keys);
  static_cast<void>(point);
  if (!tool || !placement) return 0;
  PartViewState& v = gPartView;
  const int mode = PartViewMode();
  gPlacing.busy = 1;
  v.busy = 1;
  gPlacing.scratch = *placement;
  SetPatternFromOperation(placement);
  // The operation is to be added under the id already given to the record, which callers look up
  // afterwards.
  gOps.nextOperationId = placement->operationId;
  KeepRecordPlace(placement, tool);
  AddOperation(window, v.windowDc, 0, 0, tool, &gPlacing.scratch, 1, 0, undoContinues);
  // Clears the record's extent so that it does not carry over into the next placement.
  v.extent = {0, 0, 0};
  gPlacing.busy = 0;
  v.busy = 0;
  SetPartViewMode(mode);
  return 1;
}

void RegisterPlacingLinks() {
  gEditLinks.beginPlacingSelection = BeginPlacingSelection;
  RegisterAutoReferenceLinks();
}
