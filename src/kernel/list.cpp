// List operations: insertion, removal, search, the bubble sort that exchanges data pointers in
// place, reversal, copies and concatenation. A failed node allocation leaves the list as it was.
#include "kernel/list.h"

#include "kernel/alloc.h"

namespace {
// The last stamp handed out, for every list. Never reset, not even for tests: a stamp must not
// come back while an index may still remember it.
std::uint64_t gLastListStamp = 0;

void Touch(List* l) { l->stamp = ++gLastListStamp; }
}  // namespace

ListNode* ListHead(const List* l) { return l ? l->head : nullptr; }
ListNode* ListTail(const List* l) { return l ? l->tail : nullptr; }
void* ListFirstData(const List* l) { return l && l->head ? l->head->data : nullptr; }
void* ListLastData(const List* l) { return l && l->tail ? l->tail->data : nullptr; }
int ListCount(const List* l) { return l ? l->count : 0; }
std::uint64_t ListStamp(const List* l) { return l ? l->stamp : 0; }
void ListMarkChanged(List* l) {
  if (l) Touch(l);
}
ListNode* NodeNext(const ListNode* n) { return n ? n->next : nullptr; }
ListNode* NodePrev(const ListNode* n) { return n ? n->prev : nullptr; }
void* NodeData(const ListNode* n) { return n ? n->data : nullptr; }

List* ListNew() {
  List* l = static_cast<List*>(AllocMemory(sizeof(List)));
  if (l) {
    *l = {nullptr, nullptr, 0, 0};
    Touch(l);
  }
  return l;
}

void ListClear(List* l) {
  ListNode* n = l->head;
  while (n) {
    ListNode* next = n->next;
    FreeMemory(n);
    n = next;
  }
  l->head = l->tail = nullptr;
  l->count = 0;
  Touch(l);
}

void ListFree(List* l) {
  if (!l) return;
  ListClear(l);
  FreeMemory(l);
}

void ListForEach(List* l, ListDataFn fn) {
  if (!l) return;
  for (ListNode* n = l->head; n; n = n->next) fn(n->data);
}

void ListFreeWith(List* l, ListDataFn fn) {
  if (!l) return;
  if (fn) ListForEach(l, fn);
  ListFree(l);
}

namespace {
ListNode* NewNode(void* data) {
  ListNode* n = static_cast<ListNode*>(AllocMemory(sizeof(ListNode)));
  if (n) *n = {nullptr, nullptr, data};
  return n;
}
}  // namespace

ListNode* ListInsertAfter(List* l, ListNode* node, void* data) {
  ListNode* n = NewNode(data);
  if (!n) return nullptr;
  if (!node) {  // at the head
    n->next = l->head;
    if (l->head) l->head->prev = n;
    l->head = n;
    if (!l->tail) l->tail = n;
  } else {
    n->prev = node;
    n->next = node->next;
    if (node->next) node->next->prev = n;
    node->next = n;
    if (l->tail == node) l->tail = n;
  }
  ++l->count;
  Touch(l);
  return n;
}

ListNode* ListInsertBefore(List* l, ListNode* node, void* data) {
  if (!node) return ListInsertAfter(l, l->tail, data);
  ListNode* n = NewNode(data);
  if (!n) return nullptr;
  n->next = node;
  n->prev = node->prev;
  if (node->prev) node->prev->next = n;
  node->prev = n;
  if (l->head == node) l->head = n;
  ++l->count;
  Touch(l);
  return n;
}

ListNode* ListAppend(List* l, void* data) { return ListInsertAfter(l, l->tail, data); }

void ListRemoveNode(List* l, ListNode* node) {
  if (!l || !node) return;
  if (node->prev) node->prev->next = node->next;
  else l->head = node->next;
  if (node->next) node->next->prev = node->prev;
  else l->tail = node->prev;
  --l->count;
  Touch(l);
  FreeMemory(node);
}

void ListRemoveHead(List* l) { if (l) ListRemoveNode(l, l->head); }
void ListRemoveTail(List* l) { if (l) ListRemoveNode(l, l->tail); }

ListNode* ListFind(const List* l, const void* data) {
  if (!l) return nullptr;
  for (ListNode* n = l->head; n; n = n->next)
    if (n->data == data) return n;
  return nullptr;
}

int ListRemove(List* l, void* data) {
  ListNode* n = ListFind(l, data);
  if (!n) return 0;
  ListRemoveNode(l, n);
  return 1;
}

// fn runs also for data the list does not hold: callers hand over data they own either way.
int ListRemoveWith(List* l, void* data, ListDataFn fn) {
  ListNode* n = ListFind(l, data);
  if (fn) fn(data);
  if (!n) return 0;
  ListRemoveNode(l, n);
  return 1;
}

void ListReverse(List* l) {
  if (!l || l->count < 2) return;
  for (ListNode* n = l->head; n; n = n->prev) {  // prev is the old next after the swap
    ListNode* t = n->next;
    n->next = n->prev;
    n->prev = t;
  }
  ListNode* t = l->head;
  l->head = l->tail;
  l->tail = t;
  Touch(l);
}

namespace {
// Bubble passes exchanging data pointers: the nodes stay where they are, so callers' node
// pointers stay valid. Stops after a pass without exchange or after count - 1 passes.
template <typename Keep>
List* BubbleSort(List* l, Keep keep) {
  if (!l || l->count < 2) return l;
  for (int pass = 0; pass < l->count - 1; ++pass) {
    bool exchanged = false;
    for (ListNode* n = l->head; n && n->next; n = n->next) {
      if (!keep(n->data, n->next->data)) {
        void* t = n->data;
        n->data = n->next->data;
        n->next->data = t;
        exchanged = true;
      }
    }
    if (!exchanged) break;
    Touch(l);
  }
  return l;
}
}  // namespace

List* ListSort(List* l, ListCmpFn cmp) {
  return BubbleSort(l, [cmp](void* a, void* b) { return cmp(a, b) != 0; });
}
List* ListSortCtx(List* l, ListCmpCtxFn cmp, void* ctx) {
  return BubbleSort(l, [cmp, ctx](void* a, void* b) { return cmp(a, b, ctx) != 0; });
}

List* ListMap(const List* l, ListMapFn fn) {
  if (!l) return nullptr;
  List* out = ListNew();
  if (!out) return nullptr;
  for (ListNode* n = l->head; n; n = n->next) {
    if (!ListAppend(out, fn ? fn(n->data) : n->data)) {
      ListFree(out);
      return nullptr;
    }
  }
  return out;
}

List* ListCopy(const List* l) { return ListMap(l, nullptr); }

List* ListAppendAll(const List* source, List* target) {
  if (!source) return nullptr;
  if (!target) return ListCopy(source);
  ListNode* oldTail = target->tail;
  int n = source->count;  // source may be target itself
  ListNode* s = source->head;
  for (int i = 0; i < n; ++i, s = s->next) {
    if (!ListAppend(target, s->data)) {
      // Undo the partial append: the target is left as it was.
      while (target->tail != oldTail) ListRemoveTail(target);
      return nullptr;
    }
  }
  return target;
}

List* ListConcat(List* first, List* second) {
  if (!second || !second->head) return first;
  if (first->tail) {
    first->tail->next = second->head;
    second->head->prev = first->tail;
  } else {
    first->head = second->head;
  }
  first->tail = second->tail;
  first->count += second->count;
  second->head = second->tail = nullptr;
  second->count = 0;
  Touch(first);
  Touch(second);
  return first;
}
