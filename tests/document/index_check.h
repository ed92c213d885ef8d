// Checks the lookups by operation id against a plain walk of the operation list, once the index
// stands for the list as it is; shared by the list tests and the document-with-windows tests.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>

#include "document/operation_list.h"

// The first node with the id, walking the list: what every lookup must give.
inline ListNode* WalkForOperation(std::uint32_t id) {
  for (ListNode* n = ListHead(OperationList); n; n = NodeNext(n))
    if (OperationOf(n)->operationId == id) return n;
  return nullptr;
}

inline bool OperationIndexStands() {
  return OperationList && gOperationIndex.list == OperationList && gOperationIndex.stamp == ListStamp(OperationList);
}

// Looks the first id up twice (a list met stale twice gets its index), requires the index to stand
// for the list, then compares every id's lookup, and one past the largest, with the walk.
inline void ExpectLookupsAgree(const char* when) {
  SCOPED_TRACE(when);
  if (!ListHead(OperationList)) {
    EXPECT_EQ(GetOperationNode(kFirstOperationId), nullptr);
    return;
  }
  const std::uint32_t first = OperationOf(ListHead(OperationList))->operationId;
  GetOperationNode(first);
  EXPECT_EQ(GetOperationNode(first), ListHead(OperationList));
  EXPECT_TRUE(OperationIndexStands()) << "the lookups went by the index";
  std::uint32_t largest = 0;
  for (ListNode* n = ListHead(OperationList); n; n = NodeNext(n)) {
    const std::uint32_t id = OperationOf(n)->operationId;
    largest = std::max(largest, id);
    EXPECT_EQ(GetOperationNode(id), WalkForOperation(id)) << "id " << id;
    if (id >= kFirstOperationId) {
      EXPECT_EQ(FindOperation(id), WalkForOperation(id)) << "id " << id;
    }
  }
  EXPECT_EQ(GetOperationNode(largest + 1), nullptr);
  EXPECT_TRUE(OperationIndexStands()) << "lookups alone leave the index standing";
}
