// The allocator's byte accounting, its failure hook and test hook, the record pools, and the
// list operations with their links and counts.
#include <vector>

#include "kernel/list.h"
#include "kernel_fixture.h"

namespace {
// The hook is a plain function with no context argument, so the ids it receives go into this
// namespace-scope vector, in call order.
std::vector<unsigned> gShown;
void RecordMessage(unsigned id) { gShown.push_back(id); }

class AllocTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    gShown.clear();
    // Each test starts with an empty log, so a test may compare the whole of gShown rather than
    // look for one entry.
    AllocSetFailureHook(RecordMessage);
  }
};

// Walks the links both ways and checks them against the header.
::testing::AssertionResult Consistent(const List* l, std::vector<void*> expect) {
  // prev trails p by one node, so each step can check the back link against the node the walk has
  // just left.
  int n = 0;
  const ListNode* prev = nullptr;
  for (const ListNode* p = l->head; p; prev = p, p = p->next, ++n) {
    if (p->prev != prev) return ::testing::AssertionFailure() << "prev link broken at " << n;
    // The size test must come first: it short-circuits, so a list longer than expected never
    // indexes past the end of expect.
    if (n >= (int)expect.size() || p->data != expect[n])
      return ::testing::AssertionFailure() << "wrong data at " << n;
  }
  // After the loop prev is the last node visited, or nullptr for an empty list, so this also
  // demands a null tail when head is null.
  if (l->tail != prev) return ::testing::AssertionFailure() << "tail is not the last node";
  // Catches a list shorter than expect, which the loop cannot notice because it simply ends early.
  if (n != l->count || n != (int)expect.size())
    return ::testing::AssertionFailure() << "count " << l->count << ", walked " << n;
  return ::testing::AssertionSuccess();
}

// Counts comparisons across calls, so a test sets it to 0 just before the sort it measures.
int gCalls = 0;
// Equal values answer 1, meaning "already in order". The stability checks depend on this; a strict
// less-than would report equal neighbours as misplaced.
int LessEq(void* a, void* b) {
  ++gCalls;
  return *static_cast<int*>(a) <= *static_cast<int*>(b);
}
// ctx points to the divisor. Integer division makes keys equal within a group: with 10, both 21
// and 25 give 2.
int ByKey(void* a, void* b, void* ctx) {
  int k = *static_cast<int*>(ctx);
  return (*static_cast<int*>(a) / k) <= (*static_cast<int*>(b) / k);
}
int gFreed = 0;
// Only counts and releases nothing, because the data handed to it here is either stack integers or
// pool records whose memory the pool handles itself.
void CountFree(void*) { ++gFreed; }
}  // namespace

TEST_F(AllocTest, ByteTotalScript) {
  void* a = AllocMemory(100);
  EXPECT_EQ(AllocByteTotal(), 100u);
  void* b = AllocMemory(28);
  EXPECT_EQ(AllocByteTotal(), 128u);
  // The total follows requested sizes: the block of 100 is replaced by one of 300, so 128 becomes
  // 300 + 28 = 328.
  a = ReallocMemory(a, 300);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(AllocByteTotal(), 328u);
  FreeMemory(b);
  EXPECT_EQ(AllocByteTotal(), 300u);
  FreeMemory(nullptr);
  EXPECT_EQ(AllocByteTotal(), 300u);

  // The first argument is how many requests still succeed, the second how many fail after that.
  // Here the very next request fails and the one after it works again.
  AllocFailAfter(0, 1);
  EXPECT_EQ(AllocMemory(50), nullptr);
  EXPECT_EQ(AllocByteTotal(), 300u);
  EXPECT_EQ(gOutOfMemory, 1);
  EXPECT_EQ(gShown, (std::vector<unsigned>{kMemoryText}));

  // Marks the last byte of the block, so the check after the failed reallocation covers its full
  // 300 bytes.
  static_cast<char*>(a)[299] = 'k';
  AllocFailAfter(0, 1);
  // The result is not assigned to a: a null return would lose the only pointer to a block that is
  // still live.
  EXPECT_EQ(ReallocMemory(a, 5000), nullptr);
  // The old block stays valid and counted.
  EXPECT_EQ(AllocByteTotal(), 300u);
  EXPECT_EQ(static_cast<char*>(a)[299], 'k');
  // The log was not cleared in between, so both messages appear, oldest first.
  EXPECT_EQ(gShown, (std::vector<unsigned>{kMemoryText, kReallocFailedText}));

  // The flag stays set through later successes; only the model clears it.
  void* c = AllocMemory(8);
  EXPECT_NE(c, nullptr);
  EXPECT_EQ(gOutOfMemory, 1);
  FreeMemory(c);
  FreeMemory(a);
  EXPECT_EQ(AllocByteTotal(), 0u);

  // Reallocating NULL allocates.
  void* d = ReallocMemory(nullptr, 16);
  EXPECT_EQ(AllocByteTotal(), 16u);
  FreeMemory(d);
}

TEST_F(AllocTest, FailAfterNCallsHookPerRequest) {
  AllocFailAfter(3);  // three succeed, then all fail
  std::vector<void*> got;
  for (int i = 0; i < 6; ++i) got.push_back(AllocMemory(10));
  for (int i = 0; i < 3; ++i) EXPECT_NE(got[i], nullptr);
  for (int i = 3; i < 6; ++i) EXPECT_EQ(got[i], nullptr);
  EXPECT_EQ(gShown.size(), 3u) << "one message per failed request";
  // Only the three requests that succeeded count, 3 * 10 bytes.
  EXPECT_EQ(AllocByteTotal(), 30u);
  // A negative count disarms the hook. Without this the open-ended failure would also hit the next
  // request.
  AllocFailAfter(-1, 0);
  void* ok = AllocMemory(1);
  EXPECT_NE(ok, nullptr);
  FreeMemory(ok);
  // Three of these entries are null, which FreeMemory accepts.
  for (void* p : got) FreeMemory(p);

  // A window of failures: after two successes, one fails, then the hook is inert again.
  gShown.clear();
  // Requests one and two succeed, three fails, four succeeds, so exactly one message is recorded.
  AllocFailAfter(2, 1);
  void* p1 = AllocMemory(1);
  void* p2 = AllocMemory(1);
  void* p3 = AllocMemory(1);
  void* p4 = AllocMemory(1);
  EXPECT_TRUE(p1 && p2 && !p3 && p4);
  EXPECT_EQ(gShown.size(), 1u);
  FreeMemory(p1);
  FreeMemory(p2);
  FreeMemory(p4);
}

TEST_F(AllocTest, PoolsCountAndFreeWithoutSlots) {
  // With no slots, a record given back is released at once, so slots stays null and the byte total
  // falls with each give.
  RecyclePool pool = {nullptr, 0, 0};
  void* a = RecyclePoolTake(&pool, 40);
  void* b = RecyclePoolTake(&pool, 40);
  EXPECT_EQ(pool.liveCount, 2);
  EXPECT_EQ(AllocByteTotal(), 80u);
  gFreed = 0;
  // The callback frees nothing, yet the byte total reaches 0 after both gives. So the pool
  // releases the record itself and the callback must not free it as well.
  RecyclePoolGive(&pool, a, CountFree);
  EXPECT_EQ(pool.liveCount, 1);
  RecyclePoolGive(&pool, b, CountFree);
  EXPECT_EQ(gFreed, 2);
  EXPECT_EQ(pool.liveCount, 0);
  EXPECT_EQ(pool.slots, nullptr);
  EXPECT_EQ(AllocByteTotal(), 0u);
  RecyclePoolGive(&pool, nullptr, CountFree);
  EXPECT_EQ(gFreed, 2);

  // A failed take hands out nothing, so the live count must not move.
  AllocFailAfter(0, 1);
  EXPECT_EQ(RecyclePoolTake(&pool, 40), nullptr);
  EXPECT_EQ(pool.liveCount, 0);
  EXPECT_EQ(AllocByteTotal(), 0u);
}

TEST_F(AllocTest, PoolsWithSlotsRecycle) {
  RecyclePool pool = {nullptr, 2, 0};
  void* a = RecyclePoolTake(&pool, 16);
  void* b = RecyclePoolTake(&pool, 16);
  ASSERT_NE(pool.slots, nullptr);
  RecyclePoolGive(&pool, a, nullptr);  // kept in a slot
  // The record kept in the slot still counts, 2 * 16 = 32 bytes; the slot table itself is not part
  // of this total.
  EXPECT_EQ(AllocByteTotal(), 32u);
  // Served from the slot, so the same address comes back and its old contents must not be taken
  // for fresh memory.
  void* c = RecyclePoolTake(&pool, 16);
  EXPECT_EQ(c, a);
  RecyclePoolGive(&pool, c, nullptr);
  RecyclePoolGive(&pool, b, nullptr);  // last live: slots emptied and freed
  EXPECT_EQ(pool.slots, nullptr);
  EXPECT_EQ(AllocByteTotal(), 0u);
}

TEST_F(AllocTest, ListInsertRemoveEdges) {
  // The list stores addresses, so each element stands for a distinct data pointer and the array
  // must outlive the list.
  int v[6] = {0, 1, 2, 3, 4, 5};
  List* l = ListNew();
  ASSERT_NE(l, nullptr);
  ListNode* n1 = ListInsertAfter(l, nullptr, &v[1]);  // empty: head and tail
  EXPECT_EQ(l->head, n1);
  EXPECT_EQ(l->tail, n1);
  ListInsertBefore(l, nullptr, &v[3]);  // appends
  ListInsertAfter(l, nullptr, &v[0]);   // new head
  // Built so far: 1, then 1 3, then 0 1 3. Inserting 2 before the node of 3 exercises an insertion
  // between two existing nodes.
  ListInsertBefore(l, ListFind(l, &v[3]), &v[2]);
  ListAppend(l, &v[4]);
  ListInsertAfter(l, l->tail, &v[5]);
  EXPECT_TRUE(Consistent(l, {&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]}));
  EXPECT_EQ(ListFirstData(l), &v[0]);
  EXPECT_EQ(ListLastData(l), &v[5]);
  EXPECT_EQ(NodeData(NodeNext(ListHead(l))), &v[1]);
  EXPECT_EQ(NodeData(NodePrev(ListTail(l))), &v[4]);

  EXPECT_EQ(ListRemove(l, &v[2]), 1);
  EXPECT_EQ(ListRemove(l, &v[2]), 0);
  // 0 1 3 4 5 loses both ends and becomes 1 3 4.
  ListRemoveHead(l);
  ListRemoveTail(l);
  EXPECT_TRUE(Consistent(l, {&v[1], &v[3], &v[4]}));
  ListReverse(l);
  EXPECT_TRUE(Consistent(l, {&v[4], &v[3], &v[1]}));

  gFreed = 0;
  int absent = 9;
  // The return value, not the callback, tells whether a node was removed; a caller must not infer
  // removal from the callback having run.
  EXPECT_EQ(ListRemoveWith(l, &absent, CountFree), 0);
  EXPECT_EQ(gFreed, 1) << "called for data not in the list";
  EXPECT_EQ(ListRemoveWith(l, &v[3], CountFree), 1);
  EXPECT_TRUE(Consistent(l, {&v[4], &v[1]}));
  ListFree(l);

  // Removing the only node by every remove operation empties the list.
  for (int way = 0; way < 5; ++way) {
    List* s = ListNew();
    // Only case 0 needs the node itself; the other ways find it through the ends or the data.
    ListNode* n = ListAppend(s, &v[0]);
    switch (way) {
      case 0: ListRemoveNode(s, n); break;
      case 1: ListRemoveHead(s); break;
      case 2: ListRemoveTail(s); break;
      case 3: ListRemove(s, &v[0]); break;
      case 4: ListRemoveWith(s, &v[0], nullptr); break;
    }
    EXPECT_EQ(s->head, nullptr);
    EXPECT_EQ(s->tail, nullptr);
    EXPECT_EQ(s->count, 0);
    ListFree(s);
  }
  // A null list counts as empty for these queries, and freeing it does nothing.
  EXPECT_EQ(ListCount(nullptr), 0);
  EXPECT_EQ(ListHead(nullptr), nullptr);
  ListFree(nullptr);
}

TEST_F(AllocTest, ListSortPassesAndStability) {
  List* l = ListNew();
  gCalls = 0;
  ListSort(l, LessEq);
  int one = 1;
  ListAppend(l, &one);
  ListSort(l, LessEq);
  EXPECT_EQ(gCalls, 0) << "no comparisons for 0 or 1 elements";
  ListFree(l);

  std::vector<int> vals = {5, 3, 9, 1, 3, 7, 3, 0};
  l = ListNew();
  // The loop variable is a reference, so the list gets addresses inside vals. Growing the vector
  // after this would leave them dangling.
  for (int& x : vals) ListAppend(l, &x);
  gCalls = 0;
  ListSort(l, LessEq);
  int n = (int)vals.size();
  // Each pass compares at most n - 1 neighbouring pairs, so for 8 elements the limit is 7 * 7 =
  // 49.
  EXPECT_LE(gCalls, (n - 1) * (n - 1)) << "at most count - 1 passes";
  // The three 3s sit at indices 1, 4 and 6 and must stay in that order; comparing addresses rather
  // than values is what makes this visible.
  std::vector<void*> expect = {&vals[7], &vals[3], &vals[1], &vals[4], &vals[6], &vals[0], &vals[5], &vals[2]};
  EXPECT_TRUE(Consistent(l, expect)) << "ascending, equal elements in their first order";
  ListFree(l);

  std::vector<int> keyed = {21, 13, 25, 11, 3};
  l = ListNew();
  for (int& x : keyed) ListAppend(l, &x);
  int k = 10;
  // The keys are 2, 1, 2, 1, 0, which gives 3, 13, 11, 21, 25. 13 stays ahead of 11 because only
  // the tens are compared.
  ListSortCtx(l, ByKey, &k);  // by tens, stable within a ten
  EXPECT_TRUE(Consistent(l, {&keyed[4], &keyed[1], &keyed[3], &keyed[0], &keyed[2]}));
  ListFree(l);
}

TEST_F(AllocTest, ListCopiesAndConcat) {
  int v[4] = {0, 1, 2, 3};
  List* a = ListNew();
  for (int& x : v) ListAppend(a, &x);
  std::uint32_t withA = AllocByteTotal();
  List* c = ListCopy(a);
  EXPECT_TRUE(Consistent(c, {&v[0], &v[1], &v[2], &v[3]}));
  // Maps each pointer to the next element. The last result points one past the array, which is
  // valid as long as it is not dereferenced.
  List* m = ListMap(a, [](void* d) -> void* { return static_cast<int*>(d) + 1; });
  EXPECT_EQ(ListFirstData(m), &v[1]);
  EXPECT_EQ(ListMap(nullptr, nullptr), nullptr);
  EXPECT_EQ(ListAppendAll(nullptr, c), nullptr);
  // Copies the nodes of a onto the end of c. The source keeps its own four, as the later count of
  // a shows.
  ListAppendAll(a, c);
  EXPECT_EQ(c->count, 8);

  // A node allocation failing midway leaves nothing behind.
  AllocFailAfter(3, 1);
  EXPECT_EQ(ListCopy(a), nullptr);
  // Four nodes are needed and the third request fails, so the two already made must be released. A
  // leak would show in the byte total of 0 at the end.
  AllocFailAfter(2, 1);
  EXPECT_EQ(ListAppendAll(a, m), nullptr);
  EXPECT_EQ(m->count, 4) << "target left as it was";
  AllocFailAfter(-1, 0);

  List* empty = ListNew();
  EXPECT_EQ(ListConcat(a, empty), a);
  EXPECT_EQ(a->count, 4);
  std::uint32_t before = AllocByteTotal();
  ListConcat(empty, c);  // moves nodes, allocates nothing
  EXPECT_EQ(AllocByteTotal(), before);
  EXPECT_EQ(empty->count, 8);
  EXPECT_EQ(c->count, 0);
  EXPECT_EQ(c->head, nullptr);
  ListAppend(c, &v[0]);  // the emptied header is reusable
  EXPECT_TRUE(Consistent(c, {&v[0]}));
  ListConcat(a, empty);
  EXPECT_EQ(a->count, 12);
  EXPECT_EQ(a->tail->data, &v[3]);
  ListFree(c);
  ListFree(empty);
  ListFree(m);
  // Frees the nodes but keeps the header, which is why a can be appended to again below.
  ListClear(a);
  EXPECT_EQ(a->count, 0);
  EXPECT_LT(AllocByteTotal(), withA);
  gFreed = 0;
  ListAppend(a, &v[0]);
  ListAppend(a, &v[1]);
  ListFreeWith(a, CountFree);
  EXPECT_EQ(gFreed, 2);
  EXPECT_EQ(AllocByteTotal(), 0u);
}
