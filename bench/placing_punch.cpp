// Placing on the 48 x 96 x 0.06 inch sheet with 1 000 round punches: one step of the placement
// feedback (a cursor move to the outline erased and drawn again), and one punch added by click.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "document/operation_list.h"
#include "document/tool_list.h"
#include "document/undo.h"
#include "model/mass.h"
#include "model/punch.h"
#include "model/tool_outline.h"
#include "platform/app.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/test_hooks.h"
#include "platform/window.h"
#include "offscreen_main.h"
#include "punched_sheet.h"
#include "settings/colors.h"
#include "settings/display.h"
#include "view/add_operation.h"
#include "view/part_view.h"
#include "view/placement_feedback.h"
#include "view/render.h"
#include "view/surface.h"
#include "view/view_setup.h"

namespace {

constexpr int kPunches = 1000;

// The part view's window and surfaces as the view keeps them, the top view of the part framed.
struct Window {
  HWND window;
  HDC dc;
  void Open() {
    TestSetScreen(1024, 768, 96, 96);
    WNDCLASS wc = {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "PlacingBench";
    RegisterClass(&wc);
    window = CreateWindow(wc.lpszClassName, "part", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                          nullptr);
    dc = GetDC(window);
    ResetColorsForTest();
    ViewStateReset();
    RenderStateReset();
    SetViewFoldState(0, 0);
    gDisplay.gridOn = 0;
    SetViewSubject(kViewTop, gModel.box);
    SetViewMetrics(window, dc);
    SetupViewCamera(dc);
    gPartView.window = window;
    gPartView.windowDc = dc;
  }
  void Close() {
    PlacementFeedbackReset();
    PartViewStateReset();
    ViewStateReset();
    ReleaseDC(window, dc);
    DestroyWindow(window);
    DrawSurfaceReset();
  }
};

void FreePart() {
  ClearUndoHistory();
  FreeToolList();
  ListFreeWith(OperationList, FreeOperation);
  OperationList = nullptr;
  FreeModel();
  EdgeChainReset();
}

// The punched sheet in its window for one benchmark; given back at its end.
struct Sheet {
  ToolRecord tool;
  Window w;
  Sheet() {
    MakePunchedPart(&tool, kPunches);
    w.Open();
  }
  ~Sheet() {
    w.Close();
    FreePart();
  }
};

void FeedbackStep(benchmark::State& state) {
  Sheet sheet;
  ToolRecord& tool = sheet.tool;
  Window& w = sheet.w;
  tool.outline = BuildToolOutline(&tool, nullptr, nullptr, nullptr);
  POINT at[2];
  const Vec3 model[2] = {{24.1, 48.1, kThickness}, {24.6, 48.6, kThickness}};
  for (int i = 0; i < 2; ++i) ModelToView(&model[i], &at[i]);
  int shown = 0, step = 0;
  for (auto _ : state) {
    const POINT p = at[step++ & 1];
    POINT s = p;
    ClientToScreen(w.window, &s);
    SetCursorPos(s.x, s.y);
    shown += DrawPlacementFeedback(w.window, w.dc, 0, MAKELPARAM(p.x, p.y), &tool, 0, 0);
  }
  if (shown != step || !gPlacing.currentOutline) state.SkipWithError("the feedback was not drawn at each step");
  state.counters["edges"] = ListCount(gModel.edges);
  CurveFree(tool.outline);
  tool.outline = nullptr;
}

void AddOnePunch(benchmark::State& state) {
  Sheet sheet;
  Window& w = sheet.w;
  ToolRecord current = sheet.tool;
  PlacementRecord scratch;
  std::memset(&scratch, 0, sizeof scratch);
  int k = kPunches, failed = 0;
  const double volume = GetPartVolume();
  for (auto _ : state) {
    gPartView.keptPoint = PunchGridPoint(k++);
    gPartView.extent = {0, 0, 0};
    AddOperation(w.window, w.dc, 0, 0, &current, &scratch, 0, 1, 0);
    failed += gAddOperation.lastCode != 0;
  }
  // Each hole takes a half-inch disc of the 0.06 sheet.
  const double removed = (k - kPunches) * 3.141592653589793 * 0.25 * 0.25 * kThickness;
  if (failed || ListCount(OperationList) != k || std::fabs(volume - GetPartVolume() - removed) > 1e-6)
    state.SkipWithError("a punch was not added");
  state.counters["operations"] = ListCount(OperationList);
  CurveFree(current.outline);
}

}  // namespace

BENCHMARK(FeedbackStep)->Unit(benchmark::kMicrosecond);
// Each added punch lies on a free point of the grid; the sheet grows by one hole per iteration.
BENCHMARK(AddOnePunch)->Iterations(200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
