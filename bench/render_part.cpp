// Rendering a 48 x 96 x 0.06 inch sheet with 1 000 round punches into the part view's off-screen
// bitmap, in the isometric and the top view: camera set-up, the picture and the marker rectangles;
// the part checked (every hole made, its faces and volume) and each picture drawn before a time counts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "document/operation_list.h"
#include "document/pattern.h"
#include "records/document_records.h"
#include "document/snap.h"
#include "kernel/alloc.h"
#include "model/edge_chain.h"
#include "model/endpoints.h"
#include "model/mass.h"
#include "model/part_model.h"
#include "model/punch.h"
#include "model/tool_outline.h"
#include "offscreen_main.h"
#include "punched_sheet.h"
#include "platform/app.h"
#include "platform/gdi.h"
#include "platform/test_hooks.h"
#include "platform/window.h"
#include "settings/colors.h"
#include "settings/display.h"
#include "view/render.h"
#include "view/surface.h"
#include "view/view_setup.h"

namespace {

constexpr int kPunches = 1000;

void FreePart() {
  ListFreeWith(OperationList, FreeOperation);
  OperationList = nullptr;
  FreeModel();
  EdgeChainReset();
}

void RenderPunchedPart(benchmark::State& state) {
  const int view = static_cast<int>(state.range(0));
  ToolRecord tool;
  MakePunchedPart(&tool, kPunches);
  TestSetScreen(1024, 768, 96, 96);
  WNDCLASS wc = {};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "RenderBench";
  RegisterClass(&wc);
  HWND window = CreateWindow(wc.lpszClassName, "part", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
  HDC windowDc = GetDC(window);
  HDC dc = CreateCompatibleDC(windowDc);
  HBITMAP bitmap = CreateCompatibleBitmap(windowDc, 1024, 768);
  HGDIOBJ old = SelectObject(dc, bitmap);
  ResetColorsForTest();
  ViewStateReset();
  RenderStateReset();
  SetViewFoldState(0, 0);
  gDisplay.gridOn = 0;
  gDisplay.showCoordinateFrame = 0;
  gDisplay.tangent = 1;

  int edges = 0;
  if (SheetIsAsBuilt(state, kPunches, 0))
    for (auto _ : state) {
      SetViewSubject(view, gModel.box);
      SetViewMetrics(window, dc);
      SetupViewCamera(dc);
      gView.rectsStale = 1;  // as after the rebuild that made the part
      const int drawn = DrawPartModel(dc, 2, 0, 1, 16, nullptr);
      RecomputeOperationRects();
      if (drawn == 0) {
        state.SkipWithError("nothing was drawn");
        break;
      }
      edges += drawn;
    }
  benchmark::DoNotOptimize(edges);
  state.counters["edges"] = ListCount(gModel.edges);
  state.SetLabel(view == kViewTop ? "top" : "isometric");

  ViewStateReset();
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(window, windowDc);
  DestroyWindow(window);
  DrawSurfaceReset();
  FreePart();
}

}  // namespace

BENCHMARK(RenderPunchedPart)->Arg(kViewIsometric)->Arg(kViewTop)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
