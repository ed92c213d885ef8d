// What the punch, brake and rendering benchmarks share: the 48 x 96 x 0.06 inch sheet, its round
// half-inch punch, the grid the punches lie on, and an operation added already resolved.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "document/operation_list.h"
#include "document/pattern.h"
#include "records/document_records.h"
#include "document/snap.h"
#include "kernel/alloc.h"
#include "model/edge_chain.h"
#include "model/mass.h"
#include "model/part_model.h"
#include "model/punch.h"
#include "model/tool_outline.h"

constexpr double kLength = 48, kWidth = 96, kThickness = 0.06;

// Snap, pattern and stock as a fresh part of that sheet has them (density of aluminium).
inline void ResetSheetStock() {
  SnapReset();
  PatternReset();
  std::memset(&gStock, 0, sizeof gStock);
  gStock.length = kLength;
  gStock.width = kWidth;
  gStock.thickness = kThickness;
  gStock.material.properties[MatDensity] = 2830;
}

inline ToolRecord BenchTool(std::uint32_t code, std::uint32_t machine, std::int32_t size1) {
  ToolRecord t;
  std::memset(&t, 0, sizeof t);
  t.toolCode = code;
  t.machineKind = machine;
  t.direction = {0, 0, -1};
  t.tool.shapeWord = code;
  t.size.sizes[0] = size1;
  return t;
}

// The round punch of 0.5 inch.
inline ToolRecord RoundPunch() { return BenchTool(20300, MachinePunch, 5000); }

// Hole k of a grid of 40 columns 1.2 apart and rows 0.96 apart (4000 fill the sheet).
inline Vec3 PunchGridPoint(int k) { return {0.6 + 1.2 * (k % 40), 0.48 + 0.96 * (k / 40), kThickness}; }

// A single-instance operation from start to end along the tool's direction, marked resolved.
inline OperationRecord* AddResolvedOperation(ToolRecord* tool, std::uint32_t machine, Vec3 start, Vec3 end,
                                             std::uint32_t extraSize) {
  auto* p = static_cast<PlacementRecord*>(AllocMemory(sizeof(PlacementRecord)));
  std::memset(p, 0, sizeof *p);
  p->operationId = TakeOperationId();
  p->startPos = start;
  p->endPos = end;
  p->direction = tool->direction;
  p->patternKind = 1;
  p->patternWord = PackPatternWord(0, 1, 0, 1);
  OperationRecord* op = CreateOperation(p, machine, tool, nullptr, extraSize);
  op->flags |= OpResolved;
  return op;
}

// The end of a rebuild benchmark: the last model's face count and volume as counters, then the
// model and the operation list freed.
inline void FinishRebuildBench(benchmark::State& state, int n, double volume) {
  state.counters["faces"] = ListCount(gModel.faces);
  state.counters["volume"] = volume;
  state.SetComplexityN(n);
  FreeModel();
  EdgeChainReset();
  ListFreeWith(OperationList, FreeOperation);
  OperationList = nullptr;
}

// The part as the rebuild leaves it: n round punches on the punch grid, cut through the blank.
inline void MakePunchedPart(ToolRecord* tool, int n) {
  ResetSheetStock();
  OperationListStateReset();
  *tool = RoundPunch();
  CreateModelLists();
  CreateStockBlank(kLength, kWidth, kThickness, 0);
  for (int k = 0; k < n; ++k) {
    OperationRecord* op = AddResolvedOperation(tool, MachinePunch, PunchGridPoint(k), PunchGridPoint(k), 0);
    Curve3D* outline = BuildToolOutline(tool, nullptr, &op->placement->startPos, nullptr);
    SheetFacePair pair = {};
    int changed = 0;
    PunchThrough(outline, op, &tool->direction, &pair, &changed, nullptr);
    CurveFree(outline);
  }
  UpdateMassProperties();
}
