// Rebuilding the model of a 48 x 96 x 0.06 inch sheet with N round punches: the blank made anew and
// every operation's outline cut through it in list order, mass summed at the end, as the rebuild does;
// each rebuilt part checked (every hole made, its faces and volume) before its time counts.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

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
#include "punched_sheet.h"

namespace {

// N operations on the punch grid.
void MakeOperations(int n, ToolRecord* tool) {
  OperationListStateReset();
  for (int k = 0; k < n; ++k) AddResolvedOperation(tool, MachinePunch, PunchGridPoint(k), PunchGridPoint(k), 0);
}

void RebuildWithPunches(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ResetSheetStock();
  ToolRecord tool = RoundPunch();
  MakeOperations(n, &tool);
  double volume = 0;
  for (auto _ : state) {
    FreeModel();
    CreateModelLists();
    CreateStockBlank(kLength, kWidth, kThickness, 0);
    for (ListNode* node = ListHead(OperationList); node; node = node->next) {
      OperationRecord* op = OperationOf(node);
      UpdateOperationEndpoints(op, nullptr);
      Curve3D* outline = BuildToolOutline(&tool, nullptr, &op->placement->startPos, nullptr);
      SheetFacePair pair = {};
      int changed = 0;
      PunchThrough(outline, op, &tool.direction, &pair, &changed, nullptr);
      CurveFree(outline);
    }
    if (!SheetIsAsBuilt(state, n, 0)) break;
    volume = GetPartVolume();
    benchmark::DoNotOptimize(volume);
  }
  FinishRebuildBench(state, n, volume);
}

}  // namespace

BENCHMARK(RebuildWithPunches)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();
