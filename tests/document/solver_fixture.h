// The solver's fixture part: a 10 x 8 x 0.06 stock with its default dimension blocks, punches with
// direction (0, 0, -1) and the default end (own start, local frame, 0.06 deep), a slot A and a brake B.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "document/document_reset.h"
#include "document/placement.h"
#include "document/reference_solver.h"
#include "document/snap.h"
#include "kernel/vec.h"
#include "op_fixture.h"
#include "platform/msgbox.h"

inline constexpr std::uint32_t kIdA = 20000, kIdB = 20001, kIdC = 20002, kIdH = 20003, kIdP = 20004;

class SolverPart : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDocumentForTest();
    SetTolerance(1e-6);  // as once a model exists
    gStock = {};
    gStock.flags = StockSpecified | StockModelOutOfDate;
    gStock.length = 10;
    gStock.width = 8;
    gStock.thickness = 0.06;
    ResetStockReferences(&gStock, -1);
    ResetMessageBoxesForTest();
    SetMessageBoxHook([](const MessageBoxCall&, void*) { return IDOK; }, nullptr);
  }
  void TearDown() override {
    FreeTestOperations();
    ResetDocumentForTest();
    ToleranceReset();
    ResetMessageBoxesForTest();
  }

  // A punch at (x, y): start absolute, end 0.06 from its own start in the local frame.
  static PlacementRecord* Punch(std::uint32_t id, double x, double y, ListNode* before = nullptr) {
    PlacementRecord* r = AddTestOperation(id, MachinePunch, nullptr, {x, y, 0}, {x, y, 0.06}, before);
    r->end.offsets[2] = 0.06;
    return r;
  }
  // Slot A from (2, 2) to (6, 2), both points absolute.
  static PlacementRecord* SlotA(ListNode* before = nullptr) {
    PlacementRecord* r = AddTestOperation(kIdA, MachinePunch, nullptr, {2, 2, 0}, {6, 2, 0}, before);
    r->end.refWord = 0;
    return r;
  }
  // Brake B along x = 5: inside radius 0.06, allowance 0.125, thickness 0.06, 90 degrees.
  static PlacementRecord* BrakeB() {
    PlacementRecord* r = AddTestOperation(kIdB, MachineBrake, nullptr, {5, 0, 0}, {5, 8, 0}, nullptr, kBrakeExtraSize);
    r->end.refWord = 0;
    r->direction = {0, 0, -1};
    double* extra = OperationExtra(TestOperation(kIdB));
    extra[0] = 0.06;
    extra[1] = 0.125;
    extra[2] = 0.06;
    return r;
  }
  // An axis of a point measured from another operation (or the stock) with a value.
  static void Refer(PlacementPoint* p, int axis, std::uint32_t code, std::uint32_t id, double value) {
    SetAxisRefCode(axis, p, code);
    if (id) ((code & RefAlternate) ? p->alternateRef : p->primaryRef) = id;
    p->offsets[axis] = value;
  }
  static int Solve(ListNode** first = nullptr, int setHeights = 0) {
    return ResolvePlacements(&gStock, OperationList, first, setHeights);
  }
};
