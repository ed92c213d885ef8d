// Rebuilding the model of a 48 x 96 x 0.06 inch sheet with N round punches: the blank made anew and
// every operation's outline cut through it in list order, mass summed at the end, as the rebuild does.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "document/operation_list.h"
#include "document/pattern.h"
#include "document/records.h"
#include "document/snap.h"
#include "kernel/alloc.h"
#include "model/edge_chain.h"
#include "model/endpoints.h"
#include "model/mass.h"
#include "model/part_model.h"
#include "model/punch.h"
#include "model/tool_outline.h"

namespace {

constexpr double kLength = 48, kWidth = 96, kThickness = 0.06;

ToolRecord RoundPunch() {
  ToolRecord t;
  std::memset(&t, 0, sizeof t);
  t.toolCode = 20300;
  t.machineKind = MachinePunch;
  t.direction = {0, 0, -1};
  t.tool.shapeWord = 20300;
  t.size.sizes[0] = 5000;  // 0.5 inch
  return t;
}

// N operations on a grid of 40 columns 1.2 apart and rows 0.96 apart (4000 fill the sheet).
void MakeOperations(int n, ToolRecord* tool) {
  OperationListStateReset();
  for (int k = 0; k < n; ++k) {
    auto* p = static_cast<PlacementRecord*>(AllocMemory(sizeof(PlacementRecord)));
    std::memset(p, 0, sizeof *p);
    p->operationId = TakeOperationId();
    p->startPos = p->endPos = {0.6 + 1.2 * (k % 40), 0.48 + 0.96 * (k / 40), kThickness};
    p->direction = tool->direction;
    p->patternKind = 1;
    p->patternWord = PackPatternWord(0, 1, 0, 1);
    OperationRecord* op = CreateOperation(p, MachinePunch, tool, nullptr, 0);
    op->flags |= OpResolved;
  }
}

void FreeOperations() {
  ListFreeWith(OperationList, FreeOperation);
  OperationList = nullptr;
}

void RebuildWithPunches(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SnapReset();
  PatternReset();
  std::memset(&gStock, 0, sizeof gStock);
  gStock.length = kLength;
  gStock.width = kWidth;
  gStock.thickness = kThickness;
  gStock.material.properties[MatDensity] = 2830;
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
    UpdateMassProperties();
    volume = GetPartVolume();
    benchmark::DoNotOptimize(volume);
  }
  state.counters["faces"] = ListCount(gModel.faces);
  state.counters["volume"] = volume;
  state.SetComplexityN(n);
  FreeModel();
  EdgeChainReset();
  FreeOperations();
}

}  // namespace

BENCHMARK(RebuildWithPunches)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();
