// Rebuilding a 48 x 96 x 0.06 inch sheet with N round punches and then one or four 90-degree bends
// across it, in list order as the rebuild performs them (brakes last), mass summed at the end; each
// rebuilt part checked (every operation done, its faces and volume) before its time counts.
#include <benchmark/benchmark.h>

#include <cstring>

#include "document/operation_list.h"
#include "document/pattern.h"
#include "records/document_records.h"
#include "document/snap.h"
#include "kernel/alloc.h"
#include "model/brake.h"
#include "model/edge_chain.h"
#include "model/endpoints.h"
#include "model/mass.h"
#include "model/part_model.h"
#include "model/punch.h"
#include "model/tool_outline.h"
#include "punched_sheet.h"

namespace {

// The bend lines lie between rows of holes (rows 0.96 apart from 0.48), 0.23 clear of them. The
// first two lift the sheet's ends, the others the parts beyond them with the bends already made.
const double kBendAt[4] = {12.48, 84.48, 36.48, 60.48};

// The first side crosses the bend line, the second runs along it: the flange is on the second's left.
Curve3D* BendOutline(double y, bool flangeAbove) {
  const double w = 0.05, x0 = flangeAbove ? -0.5 : 48.5, x1 = flangeAbove ? 48.5 : -0.5, s = flangeAbove ? 1 : -1;
  Vec3 p[4] = {{x0, y + s * w, kThickness}, {x0, y - s * w, kThickness}, {x1, y - s * w, kThickness},
               {x1, y + s * w, kThickness}};
  Curve3D* c = ChainCurveStart(&p[0]);
  for (int k = 1; k < 4; ++k) c = ChainCurveAddPoint(c, &p[k]);
  return ChainCurveClose(c);
}

void RebuildWithBends(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), bends = static_cast<int>(state.range(1));
  ResetSheetStock();
  ToolRecord punch = RoundPunch();
  punch.size.sizes[1] = 10000;
  ToolRecord brake = BenchTool(20400, MachineBrake, 1000);
  brake.tool.shapeWord |= 1u << 28;
  brake.size.sizes[1] = 10000;
  OperationListStateReset();
  for (int k = 0; k < n; ++k) {
    const Vec3 at = PunchGridPoint(k);
    AddResolvedOperation(&punch, MachinePunch, at, at, 0);
  }
  for (int b = 0; b < bends; ++b) {
    const double y = kBendAt[b];
    const bool above = b % 2 == 1;
    AddResolvedOperation(&brake, MachineBrake, {above ? -0.5 : 48.5, y, kThickness},
                         {above ? 48.5 : -0.5, y, kThickness}, kBrakeExtraSize);
  }
  double volume = 0;
  for (auto _ : state) {
    FreeModel();
    CreateModelLists();
    CreateStockBlank(kLength, kWidth, kThickness, 0);
    for (ListNode* node = ListHead(OperationList); node; node = node->next) {
      UpdateOperationEndpoints(OperationOf(node), nullptr);
      AttachOperationEndpoints(OperationOf(node), nullptr, 0);
    }
    int b = 0;
    for (ListNode* node = ListHead(OperationList); node; node = node->next) {
      OperationRecord* op = OperationOf(node);
      SheetFacePair pair = {};
      int result = 0;
      if (op->machineKind == MachinePunch) {
        Curve3D* outline = BuildToolOutline(&punch, nullptr, &op->placement->startPos, nullptr);
        int changed = 0;
        result = PunchThrough(outline, op, &punch.direction, &pair, &changed, nullptr);
        CurveFree(outline);
      } else {
        Curve3D* outline = BendOutline(kBendAt[b], b % 2 == 1);
        result = PerformBrakeOperation(&brake, outline, op, kPi / 2, 4000, &pair, nullptr);
        CurveFree(outline);
        ++b;
      }
      if (result) {
        state.SkipWithError("an operation failed");
        break;
      }
    }
    if (state.error_occurred() || !SheetIsAsBuilt(state, n, bends)) break;
    volume = GetPartVolume();
    benchmark::DoNotOptimize(volume);
  }
  FinishRebuildBench(state, n, volume);
}

}  // namespace

BENCHMARK(RebuildWithBends)
    ->ArgsProduct({{10, 100, 1000, 4000}, {1, 4}})
    ->ArgNames({"punches", "bends"})
    ->Unit(benchmark::kMillisecond);
