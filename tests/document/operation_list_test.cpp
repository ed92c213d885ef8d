// Operation list: performing order after mixed inserts, lookup by id (stock ids refused), the id
// counter, per-operation flags, placement copies and the origin operation.
#include <gtest/gtest.h>

#include <vector>

#include "document/snap.h"
#include "document/tool_list.h"
#include "op_fixture.h"

namespace {

// Runs the operation list through its own calls, each case starting from reset operation,
// placement and snap state and freeing its records at the end. Add mirrors a real insertion: it
// takes the next id, asks for the node that the machine kind goes before, inserts there, and notes
// the first brake in the shared gOps for later insertions. The tool records are fixture members
// because the operations are handed pointers to them. The other cases insert with fixed ids, so
// that lookups, flags and copies can be checked by number.
class OperationListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OperationListStateReset();
    PlacementStateReset();
    SnapReset();
    punch.machineKind = MachinePunch;
    drill.machineKind = MachineDrill;
    brake.machineKind = MachineBrake;
  }
  void TearDown() override {
    FreeTestOperations();
    PlacementStateReset();
    SnapReset();
  }
  // Adds an operation where the add road puts it: punches and drills before the first brake.
  void Add(ToolRecord* tool) {
    const std::uint32_t id = TakeOperationId();
    AddTestOperation(id, tool->machineKind, tool, {0, 0, 0}, {0, 0, 0}, OperationInsertionNode(tool->machineKind));
    // With no brake noted yet, a brake goes to the end of the list, so the tail is its node. Later
    // brakes leave the note alone, as they are appended behind the first one.
    if (!gOps.firstBrake && tool->machineKind == MachineBrake) gOps.firstBrake = ListTail(OperationList);
  }
  std::vector<std::uint32_t> Ids() const {
    std::vector<std::uint32_t> ids;
    for (ListNode* n = ListHead(OperationList); n; n = n->next) ids.push_back(OperationOf(n)->operationId);
    return ids;
  }
  ToolRecord punch = {}, drill = {}, brake = {};
};

// After P0 B1 D2 the list reads 20000, 20002, 20001: the drill passes the brake but stays behind
// the earlier punch, so both groups keep their order of adding.
TEST_F(OperationListTest, PunchesAndDrillsGoBeforeTheFirstBrake) {
  ToolRecord* order[] = {&punch, &brake, &drill, &punch, &brake, &drill, &brake, &punch};
  for (ToolRecord* t : order) Add(t);
  // ids 20000.. in the order added: P0 B1 D2 P3 B4 D5 B6 P7
  EXPECT_EQ(Ids(), (std::vector<std::uint32_t>{20000, 20002, 20003, 20005, 20007, 20001, 20004, 20006}));
  EXPECT_EQ(RecomputeFirstBrake(), GetOperationNode(20001));
  // A brake moved in front of the first one becomes the first brake.
  ListNode* last = GetOperationNode(20006);
  // The record is read from the node before the removal, because the insertion below takes the
  // record and not the node.
  OperationRecord* op = OperationOf(last);
  ListRemoveNode(OperationList, last);
  ListInsertBefore(OperationList, GetOperationNode(20001), op);
  EXPECT_EQ(RecomputeFirstBrake(), GetOperationNode(20006));
}

TEST_F(OperationListTest, IdsAndLookup) {
  EXPECT_EQ(TakeOperationId(), 20000u);
  EXPECT_EQ(TakeOperationId(), 20001u);
  // Raising puts the counter one past the given id, 20010 giving 20011. A lower id must not pull
  // it back, or ids already given out would come again.
  RaiseOperationId(20010);
  EXPECT_EQ(gOps.nextOperationId, 20011u);
  RaiseOperationId(20003);
  EXPECT_EQ(gOps.nextOperationId, 20011u);
  AddTestOperation(19999, MachinePunch, nullptr, {0, 0, 0}, {0, 0, 0});
  AddTestOperation(20005, MachinePunch, nullptr, {0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(FindOperation(19999), nullptr);  // ids below 20000 name stock edges
  ASSERT_NE(GetOperationNode(19999), nullptr);
  EXPECT_EQ(OperationOf(GetOperationNode(19999))->operationId, 19999u);
  EXPECT_EQ(OperationOf(FindOperation(20005))->operationId, 20005u);
  EXPECT_EQ(FindOperation(20006), nullptr);
  EXPECT_EQ(OperationOf(kStockNode), nullptr);
}

TEST_F(OperationListTest, FlagsAndPlacementCopies) {
  PlacementRecord* r = AddTestOperation(20000, MachinePunch, nullptr, {1, 2, 3}, {4, 5, 6});
  AddTestOperation(20001, MachinePunch, nullptr, {0, 0, 0}, {0, 0, 0});
  for (ListNode* n = ListHead(OperationList); n; n = n->next) OperationOf(n)->flags = OpReattach | OpPerformed;
  ClearEndpointDirtyFlags();
  FlagOperationMerged(20001);
  EXPECT_EQ(TestOperation(20000)->flags, OpPerformed);
  EXPECT_EQ(TestOperation(20001)->flags, OpPerformed | OpMerged);
  PlacementRecord copy = {};
  EXPECT_EQ(CopyPlacementRecord(20000, OperationList, &copy), GetOperationNode(20000));
  EXPECT_EQ(copy.endPos.z, 6.0);
  // Comparing the raw bytes covers the whole record, not just the fields named here.
  EXPECT_EQ(std::memcmp(&copy, r, sizeof copy), 0);
  EXPECT_EQ(CopyPlacementRecord(20002, OperationList, &copy), nullptr);
}

TEST_F(OperationListTest, AnOperationNamedOriginSetsTheUserOrigin) {
  PlacementRecord* r = AddTestOperation(20000, MachinePunch, nullptr, {1, 2, 0.06}, {1, 2, 0});
  std::strcpy(r->name, "QX20000");
  EXPECT_EQ(UpdateOriginOperation(r), 0);
  EXPECT_EQ(gPlacement.userOrigin.x, 0.0);
  std::strcpy(r->name, "ORIGIN");
  EXPECT_EQ(UpdateOriginOperation(r), 1);
  EXPECT_EQ(gPlacement.userOrigin.y, 2.0);
  Vec3 o;
  GetSnapOrigin(&o);
  EXPECT_EQ(o.x, 1.0);
}

}  // namespace
