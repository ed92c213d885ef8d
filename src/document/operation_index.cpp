// The index behind the lookups by operation id: a hash table of the operation list's nodes, trusted
// only while the list and its stamp are the ones it was built from; otherwise the list is scanned.
#include <cstdlib>

#include "document/operation_list.h"

OperationIndexState gOperationIndex = {nullptr, 0, 0, nullptr, 0, nullptr, 0};

void OperationIndexReset() {
  std::free(gOperationIndex.slots);
  gOperationIndex = {nullptr, 0, 0, nullptr, 0, nullptr, 0};
}

namespace {

std::uint32_t SlotOf(std::uint32_t id, int bits) { return (id * 0x9E3779B1u) >> (32 - bits); }

ListNode* ScanOperations(std::uint32_t id) {
  for (ListNode* n = ListHead(OperationList); n; n = n->next)
    if (OperationOf(n)->operationId == id) return n;
  return nullptr;
}

// Fills the table from the list as it stands; the first node of an id wins, as in the scan.
// The table lives on the plain heap, outside the counting allocator's total and failure hook.
void BuildIndex() {
  OperationIndexState& x = gOperationIndex;
  x.list = nullptr;
  int bits = 4;
  while ((1u << bits) < 2u * static_cast<std::uint32_t>(ListCount(OperationList)) && bits < 31) ++bits;
  const std::uint32_t capacity = 1u << bits;
  if (capacity != x.capacity) {
    std::free(x.slots);
    x.slots = static_cast<OperationIndexSlot*>(std::malloc(capacity * sizeof(OperationIndexSlot)));
    x.capacity = x.slots ? capacity : 0;
    if (!x.slots) return;  // no table: the lookups scan
  }
  x.bits = bits;
  for (std::uint32_t k = 0; k < capacity; ++k) x.slots[k] = {0, nullptr};
  for (ListNode* n = ListHead(OperationList); n; n = n->next) {
    const std::uint32_t id = OperationOf(n)->operationId;
    std::uint32_t k = SlotOf(id, bits);
    while (x.slots[k].node && x.slots[k].id != id) k = (k + 1) & (capacity - 1);
    if (!x.slots[k].node) x.slots[k] = {id, n};
  }
  x.list = OperationList;
  x.stamp = ListStamp(OperationList);
}

// The node the table holds for id, or null when the table is not current or has none. A list met
// stale for the first time is scanned instead: code that changes the list between lookups (an
// operation added, then its references looked up) pays no more than the scan it always paid.
ListNode* IndexedOperation(std::uint32_t id) {
  OperationIndexState& x = gOperationIndex;
  if (!OperationList) return nullptr;
  const std::uint64_t stamp = ListStamp(OperationList);
  if (x.list != OperationList || x.stamp != stamp) {
    if (x.seenList != OperationList || x.seenStamp != stamp) {
      x.seenList = OperationList;
      x.seenStamp = stamp;
      return nullptr;
    }
    BuildIndex();
    if (x.list != OperationList) return nullptr;
  }
  // The stamp proves every node in the table is still in the list.
  for (std::uint32_t k = SlotOf(id, x.bits); x.slots[k].node; k = (k + 1) & (x.capacity - 1)) {
    if (x.slots[k].id != id) continue;
    ListNode* n = x.slots[k].node;
    return OperationOf(n)->operationId == id ? n : nullptr;
  }
  return nullptr;
}

}  // namespace

// A miss or a mismatch scans: the table speeds the lookups up and never decides alone that an
// operation is absent.
ListNode* GetOperationNode(std::uint32_t id) {
  if (ListNode* n = IndexedOperation(id)) return n;
  return ScanOperations(id);
}

void SetOperationId(OperationRecord* op, std::uint32_t id) {
  op->operationId = id;
  ListMarkChanged(OperationList);
}
