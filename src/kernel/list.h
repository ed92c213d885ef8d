// List: the program's one container, a doubly linked list of untyped data pointers that never owns
// its data. Headers and nodes come from the counting allocator.
#pragma once
#include <cstdint>

struct ListNode {
  ListNode* prev;
  ListNode* next;
  void* data;
};
struct List {
  ListNode* head;
  ListNode* tail;
  int count;
  // Takes a new value whenever a node is added, removed or freed, the order or the nodes' data
  // change, or ListMarkChanged is called. The values come from one counter for all lists and are
  // never reused, so an index that remembers (list, stamp) can tell for sure that its nodes still
  // stand, even when the list was freed and another allocated in its place.
  std::uint64_t stamp;
};

using ListDataFn = void (*)(void* data);
using ListMapFn = void* (*)(void* data);
using ListCmpFn = int (*)(void* a, void* b);  // nonzero: a may stay before b
using ListCmpCtxFn = int (*)(void* a, void* b, void* ctx);

// Accessors; NULL-safe.
ListNode* ListHead(const List* list);
ListNode* ListTail(const List* list);
void* ListFirstData(const List* list);
void* ListLastData(const List* list);
int ListCount(const List* list);
std::uint64_t ListStamp(const List* list);  // 0 for NULL; never 0 for a list
// For code that changes in place what an index keys the data by (an operation's id): the list
// takes a new stamp, as if its nodes had changed.
void ListMarkChanged(List* list);
ListNode* NodeNext(const ListNode* node);
ListNode* NodePrev(const ListNode* node);
void* NodeData(const ListNode* node);

List* ListNew();
void ListFree(List* list);
void ListFreeWith(List* list, ListDataFn fn);
void ListForEach(List* list, ListDataFn fn);
void ListClear(List* list);
ListNode* ListAppend(List* list, void* data);
ListNode* ListInsertAfter(List* list, ListNode* node, void* data);
ListNode* ListInsertBefore(List* list, ListNode* node, void* data);
void ListRemoveNode(List* list, ListNode* node);
void ListRemoveHead(List* list);
void ListRemoveTail(List* list);
ListNode* ListFind(const List* list, const void* data);
int ListRemove(List* list, void* data);
int ListRemoveWith(List* list, void* data, ListDataFn fn);
void ListReverse(List* list);
List* ListSort(List* list, ListCmpFn cmp);
List* ListSortCtx(List* list, ListCmpCtxFn cmp, void* ctx);
// The copying operations give NULL, and leave nothing allocated, when a node cannot be had.
List* ListCopy(const List* list);
List* ListMap(const List* list, ListMapFn fn);
List* ListAppendAll(const List* source, List* target);
List* ListConcat(List* first, List* second);
