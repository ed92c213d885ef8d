// The list's stamp: every change of nodes, order or data gives a stamp never seen before, reading
// leaves it, and a list made in the place of a freed one does not take up the old stamp.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "kernel/alloc.h"
#include "kernel/list.h"

namespace {

int a = 1, b = 2, c = 3;

int Ascending(void* x, void* y) { return *static_cast<int*>(x) <= *static_cast<int*>(y); }

// A list of c, a, b: not sorted, so a sort must exchange.
List* Fresh() {
  List* l = ListNew();
  ListAppend(l, &c);
  ListAppend(l, &a);
  ListAppend(l, &b);
  return l;
}

TEST(ListStamp, EveryChangeTakesANewStampAndReadingKeepsIt) {
  AllocatorReset();
  struct Case {
    const char* name;
    bool changes;
    std::function<void(List*)> act;
  } cases[] = {
      {"append", true, [](List* l) { ListAppend(l, &a); }},
      {"insert after", true, [](List* l) { ListInsertAfter(l, ListHead(l), &a); }},
      {"insert before", true, [](List* l) { ListInsertBefore(l, ListTail(l), &a); }},
      {"remove a node", true, [](List* l) { ListRemoveNode(l, NodeNext(ListHead(l))); }},
      {"remove the head", true, [](List* l) { ListRemoveHead(l); }},
      {"remove the tail", true, [](List* l) { ListRemoveTail(l); }},
      {"remove by data", true, [](List* l) { ListRemove(l, &a); }},
      {"remove by data with a free", true, [](List* l) { ListRemoveWith(l, &a, nullptr); }},
      {"clear", true, [](List* l) { ListClear(l); }},
      {"reverse", true, [](List* l) { ListReverse(l); }},
      {"sort exchanging data", true, [](List* l) { ListSort(l, Ascending); }},
      {"sort with a context", true,
       [](List* l) { ListSortCtx(l, [](void* x, void* y, void*) { return Ascending(x, y); }, nullptr); }},
      {"append all onto it", true, [](List* l) { ListAppendAll(l, l); }},
      {"concatenate onto it", true,
       [](List* l) {
         List* other = Fresh();
         ListConcat(l, other);
         ListFree(other);
       }},
      {"marked as changed", true, [](List* l) { ListMarkChanged(l); }},
      {"find", false, [](List* l) { ListFind(l, &b); }},
      {"remove data it does not hold", false, [](List* l) {
         int other = 4;
         ListRemove(l, &other);
       }},
      {"for each", false, [](List* l) { ListForEach(l, [](void*) {}); }},
      {"copy from it", false, [](List* l) { ListFree(ListCopy(l)); }},
      {"concatenate an empty list", false,
       [](List* l) {
         List* empty = ListNew();
         ListConcat(l, empty);
         ListFree(empty);
       }},
  };
  std::set<std::uint64_t> seen;
  for (const Case& k : cases) {
    List* l = Fresh();
    const std::uint64_t before = ListStamp(l);
    EXPECT_NE(before, 0u) << k.name;
    EXPECT_TRUE(seen.insert(before).second) << k.name << ": a new list has a stamp of its own";
    k.act(l);
    if (k.changes) {
      EXPECT_NE(ListStamp(l), before) << k.name;
      EXPECT_TRUE(seen.insert(ListStamp(l)).second) << k.name << ": the stamp was never used before";
    } else {
      EXPECT_EQ(ListStamp(l), before) << k.name;
    }
    ListFree(l);
  }
  // A sorted list is left as it is, and so is its stamp.
  List* sorted = ListNew();
  ListAppend(sorted, &a);
  ListAppend(sorted, &b);
  const std::uint64_t stamp = ListStamp(sorted);
  ListSort(sorted, Ascending);
  EXPECT_EQ(ListStamp(sorted), stamp);
  ListFree(sorted);
  EXPECT_EQ(ListStamp(nullptr), 0u);
  ListMarkChanged(nullptr);  // NULL-safe
  EXPECT_EQ(AllocByteTotal(), 0u);
}

TEST(ListStamp, TheSecondListOfAConcatenationChangesToo) {
  List* first = Fresh();
  List* second = Fresh();
  const std::uint64_t before = ListStamp(second);
  ListConcat(first, second);
  EXPECT_NE(ListStamp(second), before);
  EXPECT_EQ(ListCount(second), 0);
  ListFree(second);
  ListFree(first);
}

// Freed and made again, mostly at the same address: never with a stamp seen before.
TEST(ListStamp, AListInTheSameSpaceHasANewStamp) {
  std::set<std::uint64_t> seen;
  for (int k = 0; k < 50; ++k) {
    List* l = ListNew();
    ListAppend(l, &a);
    EXPECT_TRUE(seen.insert(ListStamp(l)).second);
    ListFree(l);
  }
}

}  // namespace
