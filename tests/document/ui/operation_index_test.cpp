// Lookups by operation id through the document's own edits: deleting with undo and redo, deleting a
// selection, pasting copies that refer to each other, and rebuilding, each checked against a walk.
#include "../index_check.h"
#include "ui_fixture.h"

namespace {

class OperationIndexUi : public DocumentUi {
 public:
  void SetUp() override {
    DocumentUi::SetUp();
    gEditLinks.beginPlacingSelection = [] { return 1; };
  }
  // Six punches and a brake, the later punches measured from the one before them.
  void Part() {
    for (int k = 0; k < 6; ++k) {
      ListNode* n = AddPunch(1 + k, 1);
      if (k == 0) continue;
      PlacementRecord* r = OperationOf(n)->placement;
      SetAxisRefCode(0, &r->start, RefOpStart);
      r->start.primaryRef = OperationOf(n)->operationId - 1;
      r->start.offsets[0] = 1;
    }
    AddBrake(5);
    ClearUndoHistory();
    ASSERT_EQ(RebuildModel(0, 1, 1), 1);
  }
};

TEST_F(OperationIndexUi, DeletionUndoneAndRedone) {
  Part();
  ExpectLookupsAgree("built");
  ListNode* gone = GetOperationNode(20005);
  ASSERT_EQ(DeleteOperation(OperationList, gone, 0, 0), 1);
  EXPECT_EQ(GetOperationNode(20005), nullptr);
  ExpectLookupsAgree("deleted");
  ASSERT_EQ(Undo(), 1);
  ASSERT_NE(GetOperationNode(20005), nullptr);
  EXPECT_EQ(OperationOf(NodeNext(GetOperationNode(20004)))->operationId, 20005u) << "back in its place";
  ExpectLookupsAgree("undone");
  ASSERT_EQ(Redo(), 1);
  EXPECT_EQ(GetOperationNode(20005), nullptr);
  ExpectLookupsAgree("redone");
  ASSERT_EQ(Undo(), 1);
  ExpectLookupsAgree("undone again");

  // A selection deleted in one step and brought back in one.
  for (std::uint32_t id : {20000u, 20003u, 20006u}) SelectOperation(GetOperationNode(id));
  DeleteSelectedOperations();
  for (std::uint32_t id : {20000u, 20003u, 20006u}) EXPECT_EQ(FindOperation(id), nullptr) << id;
  ExpectLookupsAgree("selection deleted");
  ASSERT_EQ(Undo(), 1);
  ExpectLookupsAgree("selection back");
  EXPECT_EQ(ListIds(), (std::vector<std::uint32_t>{20000, 20001, 20002, 20003, 20004, 20005, 20006}));
}

TEST_F(OperationIndexUi, PastedCopiesFindEachOther) {
  Part();
  ExpectLookupsAgree("built");
  SelectOperation(GetOperationNode(20001));
  SelectOperation(GetOperationNode(20002));  // measured from 20001
  ASSERT_EQ(CopySelection(), 1);
  ASSERT_EQ(PasteOperations(), 1);
  int index = 0;
  ToolRecord* tool;
  PlacementRecord* placement;
  std::vector<OperationRecord*> pasted;
  while (std::uint32_t id = NextPasteEntry(&index, &tool, &placement)) {
    auto* copy = static_cast<PlacementRecord*>(AllocMemory(sizeof(PlacementRecord)));
    *copy = *placement;
    copy->operationId = id;
    tool->useCount = 1;
    OperationRecord* op = CreateOperation(copy, tool->machineKind, AddToolRecord(tool, 0),
                                          OperationInsertionNode(tool->machineKind), 0);
    ASSERT_NE(op, nullptr);
    RemapPastedReferences(op, copy);
    pasted.push_back(op);
  }
  ASSERT_EQ(pasted.size(), 2u);
  EXPECT_EQ(pasted[1]->placement->start.primaryRef, pasted[0]->operationId);
  EXPECT_EQ(pasted[1]->refNodes[RefNodeStartPrimary], GetOperationNode(pasted[0]->operationId));
  EXPECT_EQ(OperationOf(GetOperationNode(pasted[0]->operationId)), pasted[0]);
  ExpectLookupsAgree("pasted");
}

TEST_F(OperationIndexUi, RebuildingKeepsTheLookups) {
  Part();
  ExpectLookupsAgree("built");
  // A sequence change (the last punch to the head), then a rebuild that solves every reference.
  ListNode* n = GetOperationNode(20005);
  OperationRecord* op = OperationOf(n);
  ListRemoveNode(OperationList, n);
  ListInsertBefore(OperationList, ListHead(OperationList), op);
  gStock.flags |= StockModelOutOfDate;
  ASSERT_EQ(RebuildModel(0, 1, 1), 1);
  EXPECT_EQ(GetOperationNode(20005), ListHead(OperationList));
  ExpectLookupsAgree("rebuilt");
  for (ListNode* k = ListHead(OperationList); k; k = k->next) {
    for (ListNode* ref : OperationOf(k)->refNodes) {
      if (!ref) continue;
      EXPECT_EQ(ref, WalkForOperation(OperationOf(ref)->operationId)) << "a reference node stands";
    }
  }
}

}  // namespace
