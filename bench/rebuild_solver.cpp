// The whole rebuild of a 48 x 96 x 0.06 inch sheet with 1 000 or 4 000 round punches and two bends,
// each punch dimensioned from its neighbour or a stock edge, and the reference solver's share alone;
// each rebuilt part checked (every operation performed, its faces and volume) before its time counts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "document/operation_list.h"
#include "document/pattern.h"
#include "document/placement.h"
#include "document/rebuild.h"
#include "document/reference_solver.h"
#include "document/snap.h"
#include "document/tool_list.h"
#include "document/undo.h"
#include "kernel/alloc.h"
#include "model/part_model.h"
#include "platform/app.h"
#include "platform/msgbox.h"
#include "punched_sheet.h"

namespace {

// The punch grid of a case: 1 000 in rows of 40 on 1.2 x 0.96, 4 000 in rows of 80 on 0.6 x 0.6; both
// stay clear of the bends at y = 40 and 70.
struct Grid {
  int punches, columns;
  double pitchX, pitchY;
};
constexpr Grid kGrids[] = {{1000, 40, 1.2, 0.96}, {4000, 80, 0.6, 0.6}};

const Grid& GridFor(int punches) { return punches == kGrids[1].punches ? kGrids[1] : kGrids[0]; }

ToolRecord Tool(std::uint32_t code, std::uint32_t machine, std::uint32_t shapeWord, std::int32_t size0, std::int32_t size1,
                const char* name) {
  ToolRecord t;
  std::memset(&t, 0, sizeof t);
  t.toolCode = code;
  t.machineKind = machine;
  t.direction = {0, 0, -1};
  t.tool.shapeWord = shapeWord;
  t.size.sizes[0] = size0;
  t.size.sizes[1] = size1;
  std::strcpy(t.size.name, name);
  StampToolRecord(&t, 0);
  return t;
}

PlacementRecord* Placement(Vec3 start, Vec3 end) {
  auto* p = static_cast<PlacementRecord*>(AllocMemory(sizeof(PlacementRecord)));
  std::memset(p, 0, sizeof *p);
  p->operationId = TakeOperationId();
  DefaultOperationName(p->operationId, p->name, sizeof p->name);
  p->startPos = start;
  p->endPos = end;
  p->direction = {0, 0, -1};
  p->patternKind = 1;
  p->end.refWord = 0x8300C030u;  // own start in the local frame, one thickness down
  p->end.offsets[2] = end.z - start.z;
  return p;
}

void Add(ToolRecord* tool, PlacementRecord* p, std::uint32_t extra) {
  tool->useCount = 1;
  ToolRecord* stored = AddToolRecord(tool, 0);
  p->toolId = stored->id;
  CreateOperation(p, tool->machineKind, stored, OperationInsertionNode(tool->machineKind), extra);
  RecomputeFirstBrake();
}

// Punches in rows: the first of a row from the origin edge, the others from the punch before them;
// every row from the stock's y = 0 edge. Two bends across the sheet's width.
void MakePart(const Grid& grid) {
  OperationListStateReset();
  std::memset(&gStock, 0, sizeof gStock);
  gStock.flags = StockSpecified;
  gStock.length = kLength;
  gStock.width = kWidth;
  gStock.thickness = kThickness;
  gStock.material.properties[MatKFactor] = 4000;
  gStock.material.properties[MatDensity] = 2830;
  ResetStockReferences(&gStock, -1);
  ToolRecord punch = Tool(20300, MachinePunch, 20300, 5000, 0, "0.500");
  ToolRecord brake = Tool(20400, MachineBrake, 20400 | (2u << 24) | (1u << 28), 1250, 5000, "0.062 R");
  for (int k = 0; k < grid.punches; ++k) {
    const int column = k % grid.columns, row = k / grid.columns;
    const double x = grid.pitchX * (column + 0.5), y = grid.pitchY * (row + 0.5);
    PlacementRecord* p = Placement({x, y, kThickness}, {x, y, 0});
    if (column == 0) {
      SetAxisRefCode(0, &p->start, RefOriginEdge);
      p->start.offsets[0] = x;
    } else {
      SetAxisRefCode(0, &p->start, RefOpStart);
      p->start.primaryRef = p->operationId - 1;
      p->start.offsets[0] = grid.pitchX;
    }
    SetAxisRefCode(1, &p->start, RefOriginEdge);
    p->start.offsets[1] = y;
    Add(&punch, p, 0);
  }
  for (double y : {40.0, 70.0}) {
    PlacementRecord* p = Placement({-0.5, y, kThickness}, {kLength + 0.5, y, kThickness});
    p->end.refWord = 0;
    Add(&brake, p, kBrakeExtraSize);
  }
  ClearUndoHistory();
}

void FreePart() {
  ListFreeWith(OperationList, FreeOperation);
  OperationList = nullptr;
  FreeToolList();
  FreeModel();
}

void FullRebuild(benchmark::State& state) {
  const Grid& grid = GridFor(static_cast<int>(state.range(0)));
  MakePart(grid);
  for (auto _ : state) {
    if (RebuildModel(0, 1, 1) != 1) {
      state.SkipWithError("the rebuild did not run");
      break;
    }
    benchmark::DoNotOptimize(gModel.faces);
    if (!SheetIsAsBuilt(state, grid.punches, 2)) break;
  }
  state.counters["operations"] = ListCount(OperationList);
  state.counters["faces"] = ListCount(gModel.faces);
  FreePart();
}

void SolverOnly(benchmark::State& state) {
  const Grid& grid = GridFor(static_cast<int>(state.range(0)));
  MakePart(grid);
  for (auto _ : state) {
    gStock.flags |= StockModelOutOfDate;
    const int result = ResolvePlacements(&gStock, OperationList, nullptr, 0);
    benchmark::DoNotOptimize(result);
    // Every operation resolved, and the last punch of the grid, found through its whole row of
    // references, where the grid puts it.
    const PlacementRecord* last = OperationOf(ListHead(OperationList))->placement;
    for (ListNode* n = ListHead(OperationList); n; n = n->next)
      if (OperationOf(n)->machineKind == MachinePunch) last = OperationOf(n)->placement;
    const int column = (grid.punches - 1) % grid.columns, row = (grid.punches - 1) / grid.columns;
    if (result != 0 || std::fabs(last->startPos.x - grid.pitchX * (column + 0.5)) > 1e-9 ||
        std::fabs(last->startPos.y - grid.pitchY * (row + 0.5)) > 1e-9) {
      state.SkipWithError("the placements were not resolved where the grid puts them");
      break;
    }
  }
  state.counters["operations"] = ListCount(OperationList);
  FreePart();
}

}  // namespace

BENCHMARK(FullRebuild)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(SolverOnly)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The rebuild opens its REBUILD dialog: the layer needs its application, on the offscreen platform.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  PlatformInit(argc, argv);
  SetMessageBoxHook([](const MessageBoxCall&, void*) { return IDOK; }, nullptr);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PlatformShutdown();
  return 0;
}
