// The counting allocator (malloc with an exact-size header), its failure reporting and test hook,
// and the recycle pools. See alloc.h for the accounting contract.
#include "kernel/alloc.h"

#include <cstddef>
#include <cstdlib>

AllocatorState gAllocator = {0, 0, nullptr, -1, 0};
int& gOutOfMemory = gAllocator.outOfMemory;
CurvePoolState gCurvePools = {};

namespace {
// The header keeps the requested size (malloc_usable_size rounds up and would make the total drift)
// and keeps the user block aligned as malloc's own.
struct alignas(alignof(std::max_align_t)) BlockHeader {
  std::uint32_t size;
};
constexpr std::size_t kHeader = sizeof(BlockHeader);

BlockHeader* HeaderOf(void* block) { return reinterpret_cast<BlockHeader*>(static_cast<char*>(block) - kHeader); }

// One request of the test hook: 1 when this request is to fail.
bool InjectedFailure() {
  if (gAllocator.passLeft < 0) return false;
  if (gAllocator.passLeft > 0) {
    --gAllocator.passLeft;
    return false;
  }
  if (gAllocator.failLeft == 0) {
    gAllocator.passLeft = -1;
    return false;
  }
  if (gAllocator.failLeft > 0) --gAllocator.failLeft;
  return true;
}

void Report(unsigned textId) {
  gAllocator.outOfMemory = 1;
  if (gAllocator.onFailure) gAllocator.onFailure(textId);
}
}  // namespace

void AllocatorReset() { gAllocator = {0, 0, nullptr, -1, 0}; }
void AllocSetFailureHook(AllocFailureHook hook) { gAllocator.onFailure = hook; }
std::uint32_t AllocByteTotal() { return gAllocator.byteTotal; }
void AllocFailAfter(long succeed, long fail) {
  gAllocator.passLeft = succeed;
  gAllocator.failLeft = fail;
}

void* AllocMemory(std::uint32_t size) {
  void* raw = InjectedFailure() ? nullptr : std::malloc(kHeader + size);
  if (!raw) {
    Report(kMemoryText);
    return nullptr;
  }
  static_cast<BlockHeader*>(raw)->size = size;
  gAllocator.byteTotal += size;
  return static_cast<char*>(raw) + kHeader;
}

void* ReallocMemory(void* block, std::uint32_t size) {
  // Vertex arrays of chains and profiles start out NULL below capacity 1 and grow through here.
  if (!block) return AllocMemory(size);
  BlockHeader* head = HeaderOf(block);
  std::uint32_t old = head->size;
  void* raw = InjectedFailure() ? nullptr : std::realloc(head, kHeader + size);
  if (!raw) {
    // The old block stays valid and in use, so the total keeps counting it.
    Report(kReallocFailedText);
    return nullptr;
  }
  static_cast<BlockHeader*>(raw)->size = size;
  gAllocator.byteTotal += size - old;
  return static_cast<char*>(raw) + kHeader;
}

void FreeMemory(void* block) {
  if (!block) return;
  BlockHeader* head = HeaderOf(block);
  gAllocator.byteTotal -= head->size;
  std::free(head);
}

void* RecyclePoolTake(RecyclePool* pool, std::uint32_t size) {
  if (pool->liveCount == 0 && !pool->slots && pool->slotCount > 0)
    pool->slots = static_cast<void**>(std::calloc(pool->slotCount, sizeof(void*)));
  ++pool->liveCount;
  if (pool->slots) {
    for (int i = 0; i < pool->slotCount; ++i) {
      if (pool->slots[i]) {
        void* r = pool->slots[i];
        pool->slots[i] = nullptr;
        return r;
      }
    }
  }
  void* r = AllocMemory(size);
  if (!r) --pool->liveCount;  // nothing was handed out
  return r;
}

void RecyclePoolGive(RecyclePool* pool, void* record, void (*destroy)(void*)) {
  if (!record) return;
  if (destroy) destroy(record);
  --pool->liveCount;
  if (pool->liveCount <= 0) {
    if (pool->slots) {
      for (int i = 0; i < pool->slotCount; ++i) {
        if (pool->slots[i]) {
          if (destroy) destroy(pool->slots[i]);
          FreeMemory(pool->slots[i]);
        }
      }
      std::free(pool->slots);
      pool->slots = nullptr;
    }
    FreeMemory(record);
    return;
  }
  if (pool->slots) {
    for (int i = 0; i < pool->slotCount; ++i) {
      if (!pool->slots[i]) {
        pool->slots[i] = record;
        return;
      }
    }
  }
  FreeMemory(record);
}

void CurvePoolsReset() {
  RecyclePool* pools[] = {&gCurvePools.curves, &gCurvePools.arcs, &gCurvePools.lines};
  for (RecyclePool* p : pools) {
    if (p->slots) {
      for (int i = 0; i < p->slotCount; ++i) FreeMemory(p->slots[i]);
      std::free(p->slots);
    }
    *p = {nullptr, 0, 0};
  }
}
