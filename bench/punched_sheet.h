// What the punch, brake and rendering benchmarks share: the 48 x 96 x 0.06 inch sheet, its round
// half-inch punch, the grid the punches lie on, an operation added already resolved, the check of
// the part built.
#pragma once
#include <benchmark/benchmark.h>

#include <cmath>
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

// Whether the model is the sheet the benchmark built: every operation performed and none disabled;
// one wall face per round hole; per bend, the two sheet faces and the two sides it crosses split in
// three (+8 faces); the flat sheet's volume less the holes (a bend keeps the volume). Otherwise the
// benchmark reports the error instead of a time: a failure must never look fast.
inline bool SheetIsAsBuilt(benchmark::State& state, int holes, int bends) {
  for (ListNode* n = ListHead(OperationList); n; n = n->next)
    if (!(OperationOf(n)->flags & OpPerformed) || (OperationOf(n)->flags & OpDisabled)) {
      state.SkipWithError("an operation was not performed");
      return false;
    }
  int faces = 0;
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next) faces += static_cast<ModelFace*>(n->data)->active ? 1 : 0;
  UpdateMassProperties();
  const double volume = (kLength * kWidth - holes * kPi * 0.25 * 0.25) * kThickness;
  if (faces != 6 + holes + 8 * bends) {
    state.SkipWithError("the part has not the faces it must have");
    return false;
  }
  if (std::fabs(GetPartVolume() - volume) > 1e-9 * volume) {
    state.SkipWithError("the part has not the volume it must have");
    return false;
  }
  return true;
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
