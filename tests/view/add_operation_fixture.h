// Fixture of the adding tests: the part view fixture in placing mode with the round punch as the
// current tool, scripted mouse moves that also move the logical cursor, and a probe that wraps
// the model's punching to watch the pattern progress dialog and the frame.
#pragma once
#include <cmath>

#include "document/rebuild.h"
#include "document/placement.h"
#include "document/undo.h"
#include "model/face_pick.h"
#include "model/mass.h"
#include "part_view_fixture.h"
#include "platform/dialog.h"
#include "view/add_operation.h"
#include "view/placement_feedback.h"

struct PunchProbe {
  int calls = 0;
  int cancelAt = 0;         // the call after which Cancel is pressed in the progress dialog; 0: never
  int failFirst = 0;        // the first calls that fail with "on an edge" without cutting
  bool dialogSeen = false;  // the progress dialog was open during a call
  bool frameDisabledSeen = false;
  HWND frame = nullptr;
  char text[64] = "";     // the progress text during the fifth call
  char caption[64] = "";
};
inline PunchProbe gProbe;

inline int ProbedPunch(const Curve3D* outline, OperationRecord* op, const Vec3* direction, SheetFacePair* pair,
                       List* ids) {
  ++gProbe.calls;
  if (gPatternProgress.dialog) {
    gProbe.dialogSeen = true;
    if (!IsWindowEnabled(gProbe.frame)) gProbe.frameDisabledSeen = true;
    if (gProbe.calls == 5) {
      GetDlgItemText(gPatternProgress.dialog, kPatternProgressText, gProbe.text, sizeof gProbe.text);
      GetWindowText(gPatternProgress.dialog, gProbe.caption, sizeof gProbe.caption);
    }
    // The user presses Cancel: the click waits in the queue until the dialog's messages are pumped.
    if (gProbe.calls == gProbe.cancelAt) PostMessage(gPatternProgress.dialog, WM_COMMAND, IDCANCEL, 0);
  }
  if (gProbe.calls <= gProbe.failFirst) return kOnEdgeText;
  int changed = 0;
  return PunchThrough(outline, op, direction, pair, &changed, ids);
}

class AddOperationTest : public PartViewTest {
 public:
  static inline int gSaved = -1;  // the last modified mark the frame was given

  void SetUp() override {
    PartViewTest::SetUp();
    gProbe = {};
    gProbe.frame = frame_.frame;
    gSaved = -1;
    gDocumentLinks.setDocumentSaved = [](int saved) { gSaved = saved; };
    gAddMachining.punch = ProbedPunch;
    frame_.mode = kPromptPositionOperation;
    gPartView.savedMode = kPromptPositionOperation;
    ChooseCurrentTool();
    gEnvironment.smartReferences = 1;
  }
  void TearDown() override {
    PlacementFeedbackReset();
    AddOperationReset();
    gPlacingLinks = {};
    ClearUndoHistory();  // before the tools its entries name
    FreeToolList();
    PartViewTest::TearDown();
  }

  // The logical cursor follows the scripted mouse, as the layer's own mouse events move it.
  void MoveTo(POINT p, WPARAM keys = 0) {
    POINT s = p;
    ClientToScreen(view_, &s);
    SetCursorPos(s.x, s.y);
    Mouse(WM_MOUSEMOVE, p, keys);
  }
  void Click(POINT p) {
    MoveTo(p);
    Mouse(WM_LBUTTONDOWN, p, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, p);
  }
  static OperationRecord* Newest() {
    OperationRecord* best = nullptr;
    for (ListNode* n = ListHead(OperationList); n; n = n->next)
      if (!best || OperationOf(n)->operationId > best->operationId) best = OperationOf(n);
    return best;
  }
  static int UndoCount() { return ListCount(gUndo.history); }
  // Pixels of the window that differ from the rendered picture.
  int DifferingPixels() const {
    TestPixels s = Surface(), p = Picture();
    int n = 0;
    for (int y = 0; y < kClientH; ++y)
      for (int x = 0; x < kClientW; ++x)
        if ((s.At(x, y) & 0xFFFFFF) != (p.At(x, y) & 0xFFFFFF)) ++n;
    return n;
  }
  // How many of 36 points round the circle have a pixel differing from the picture within a pixel.
  int CircleMarked(Vec3 centre, double radius) const {
    TestPixels s = Surface(), p = Picture();
    int marked = 0;
    for (int i = 0; i < 36; ++i) {
      const double t = i * kPi / 18;
      const POINT q = ModelPixel({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t), centre.z});
      bool differs = false;
      for (int dy = -1; dy <= 1 && !differs; ++dy)
        for (int dx = -1; dx <= 1 && !differs; ++dx)
          differs = (s.At(q.x + dx, q.y + dy) & 0xFFFFFF) != (p.At(q.x + dx, q.y + dy) & 0xFFFFFF);
      marked += differs;
    }
    return marked;
  }
  // The tool the tool bar would have chosen, placed in the view's direction.
  static void UseTool(const ToolRecord& tool) {
    CurveFree(CurrentTool.outline);
    CurrentTool = tool;
    CurrentTool.outline = nullptr;
    GetToolPlacementDirection(&CurrentTool.direction);
  }
  void UseGrid(unsigned u, unsigned v, double spacing) {
    gPattern.current = {3, 2, PackPatternWord(PatternByCountAndSpacing, u, PatternByCountAndSpacing, v), spacing,
                        spacing, 0};
  }

  ToolRecord small_ = PartTool(20300, 0, {2500}, MachinePunch);  // round, 1/4 inch
};
