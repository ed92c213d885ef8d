// The index by operation id: lookups stay those of a walk of the list through inserts, removals,
// reorders, id changes and a replaced list, and a removed and freed node is never handed out.
#include <gtest/gtest.h>

#include "index_check.h"
#include "op_fixture.h"

namespace {

class OperationIndexTest : public ::testing::Test {
 protected:
  void SetUp() override { OperationListStateReset(); }
  void TearDown() override { FreeTestOperations(); }
  static void Add(std::uint32_t id, ListNode* before = nullptr) {
    AddTestOperation(id, MachinePunch, nullptr, {0, 0, 0}, {0, 0, 0}, before);
  }
  static void AddMany(std::uint32_t from, int count) {
    for (int k = 0; k < count; ++k) Add(from + static_cast<std::uint32_t>(k));
  }
  // Takes the node out and frees its record, as a deletion whose undo entry went would.
  static void Drop(ListNode* n) {
    OperationRecord* op = OperationOf(n);
    ListRemoveNode(OperationList, n);
    FreeMemory(op->placement);
    FreeMemory(op);
  }
};

int IdsAscending(void* x, void* y) {
  return static_cast<OperationRecord*>(x)->operationId <= static_cast<OperationRecord*>(y)->operationId;
}

TEST_F(OperationIndexTest, LookupsFollowInsertsAndRemovals) {
  EXPECT_EQ(GetOperationNode(20000), nullptr) << "no list";
  AddMany(20000, 40);
  ExpectLookupsAgree("built");
  Add(20100, GetOperationNode(20010));
  Add(20101, nullptr);
  Add(20102, ListHead(OperationList));
  EXPECT_FALSE(OperationIndexStands());
  ExpectLookupsAgree("after inserts at the middle, the end and the head");
  EXPECT_EQ(OperationOf(NodeNext(GetOperationNode(20100)))->operationId, 20010u);

  // Removed and freed nodes: the lookups of their ids find nothing (the sanitizer sees any read).
  for (std::uint32_t id : {20000u, 20039u, 20100u, 20020u}) {
    ASSERT_NE(GetOperationNode(id), nullptr);
    Drop(GetOperationNode(id));
    EXPECT_EQ(GetOperationNode(id), nullptr) << id;
    EXPECT_EQ(FindOperation(id), nullptr) << id;
  }
  ExpectLookupsAgree("after removals");
  // Emptied by clearing (the records freed first) and filled again.
  for (ListNode* n = ListHead(OperationList); n; n = n->next) {
    FreeMemory(OperationOf(n)->placement);
    FreeMemory(n->data);
  }
  ListClear(OperationList);
  EXPECT_EQ(GetOperationNode(20001), nullptr);
  EXPECT_EQ(GetOperationNode(20001), nullptr);
  AddMany(20001, 3);
  ExpectLookupsAgree("after a clear");
}

TEST_F(OperationIndexTest, LookupsFollowReorders) {
  for (std::uint32_t id : {20005u, 20001u, 20004u, 20002u, 20003u}) Add(id);
  ExpectLookupsAgree("built");
  ListSort(OperationList, IdsAscending);  // exchanges the nodes' data in place
  EXPECT_EQ(OperationOf(GetOperationNode(20001)), OperationOf(ListHead(OperationList)));
  ExpectLookupsAgree("after the sort");
  ListReverse(OperationList);
  ExpectLookupsAgree("after the reversal");
  // A sequence change as the list window makes it: out, then in again further on.
  ListNode* n = GetOperationNode(20004);
  OperationRecord* op = OperationOf(n);
  ListRemoveNode(OperationList, n);
  ListInsertBefore(OperationList, ListTail(OperationList), op);
  EXPECT_EQ(OperationOf(GetOperationNode(20004)), op);
  ExpectLookupsAgree("after a move");
}

// The first operation of an id is the one found, also when another takes that id in place.
TEST_F(OperationIndexTest, IdChangesAndDuplicatesFindTheFirstInListOrder) {
  AddMany(20000, 6);
  Add(kOperationIdWithoutPlacement);
  Add(kOperationIdWithoutPlacement);
  ExpectLookupsAgree("built");
  EXPECT_EQ(GetOperationNode(kOperationIdWithoutPlacement), ListTail(OperationList)->prev);
  EXPECT_EQ(FindOperation(kOperationIdWithoutPlacement), nullptr);

  OperationRecord* second = OperationOf(NodeNext(ListHead(OperationList)));  // 20001
  OperationRecord* fifth = OperationOf(GetOperationNode(20004));
  SetOperationId(fifth, 20001);
  EXPECT_EQ(OperationOf(GetOperationNode(20001)), second);
  EXPECT_EQ(GetOperationNode(20004), nullptr);
  SetOperationId(second, 20007);  // now the later one is the first with 20001
  EXPECT_EQ(OperationOf(GetOperationNode(20001)), fifth);
  EXPECT_EQ(OperationOf(GetOperationNode(20007)), second);
  ExpectLookupsAgree("after the id changes");
  // Indexed with the fifth as the only 20001, the head takes that id: the head is the first.
  Add(20020);
  ExpectLookupsAgree("the index built with the fifth as 20001");
  OperationRecord* head = OperationOf(ListHead(OperationList));
  SetOperationId(head, 20001);
  EXPECT_EQ(OperationOf(GetOperationNode(20001)), head);
  EXPECT_EQ(OperationOf(GetOperationNode(20001)), head);
  ExpectLookupsAgree("after the head took a taken id");
}

// A list put in the operation list's place, and a freed list's successor, get their own index.
TEST_F(OperationIndexTest, AReplacedListIsIndexedAnew) {
  AddMany(20000, 10);
  ExpectLookupsAgree("first list");
  List* first = OperationList;
  OperationList = ListNew();
  EXPECT_EQ(GetOperationNode(20003), nullptr);
  EXPECT_EQ(GetOperationNode(20003), nullptr);
  AddMany(20050, 3);
  ExpectLookupsAgree("second list");
  EXPECT_EQ(GetOperationNode(20003), nullptr);
  FreeTestOperations();  // the second list and its records go
  OperationList = first;
  ExpectLookupsAgree("first list back");
  FreeTestOperations();
  // A new list, likely where the old one was, with nodes likely where the old nodes were.
  AddMany(20000, 10);
  ExpectLookupsAgree("a new list");
}

// A lookup of a list changed since the last one walks the list; meeting the same list again
// builds the index. So inserts alternating with lookups never rebuild on every insert.
TEST_F(OperationIndexTest, AStaleListIsIndexedWhenMetTwice) {
  AddMany(20000, 5);
  EXPECT_EQ(OperationOf(GetOperationNode(20002))->operationId, 20002u);
  EXPECT_FALSE(OperationIndexStands());
  EXPECT_EQ(OperationOf(GetOperationNode(20003))->operationId, 20003u);
  EXPECT_TRUE(OperationIndexStands());
  Add(20005);
  EXPECT_EQ(OperationOf(GetOperationNode(20005))->operationId, 20005u);
  EXPECT_FALSE(OperationIndexStands());
  OperationListStateReset();
  EXPECT_EQ(gOperationIndex.slots, nullptr);
  ExpectLookupsAgree("after a reset");
}

}  // namespace
