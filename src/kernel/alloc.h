// The counting allocator through which every long-lived record goes, its sticky out-of-memory flag
// and failure hook, and the record pools of the 2-D curve layer.
#pragma once
#include <cstdint>

#include "resources/message_ids.h"

// Contract:
// - AllocMemory(n) adds n to the byte total on success; a failure leaves the total, calls the failure
//   hook with string id 3 and sets gOutOfMemory.
// - ReallocMemory(p, n) changes the total by n - old on success and leaves it on failure (the old block
//   stays valid), calling the hook with id 18. A NULL block is allocated as by AllocMemory.
// - FreeMemory(p) subtracts the block's recorded size; NULL is a no-op.
// - gOutOfMemory stays 1 until the model clears it when it frees itself.
// - Each block records its exact requested size, so the total returns to its baseline once everything
//   allocated has been freed.

using AllocFailureHook = void (*)(unsigned textId);

struct AllocatorState {
  std::uint32_t byteTotal;  // bytes in use; wraps as a u32
  int outOfMemory;          // gOutOfMemory
  AllocFailureHook onFailure;  // the program points it at its message box; NULL shows nothing
  // Test hook, inert while passLeft < 0: that many more requests succeed, then failLeft requests fail
  // (failLeft < 0: every later one).
  long passLeft;
  long failLeft;
};
extern AllocatorState gAllocator;
extern int& gOutOfMemory;

void AllocatorReset();  // zero total and flag, hook and test hook cleared (tests)
void AllocSetFailureHook(AllocFailureHook hook);
std::uint32_t AllocByteTotal();
// Test builds: the next `succeed` requests (allocations and reallocations) succeed, then `fail` of them
// fail (-1: all). AllocFailAfter(-1, 0) turns the hook off.
void AllocFailAfter(long succeed, long fail = -1);

void* AllocMemory(std::uint32_t size);
void* ReallocMemory(void* block, std::uint32_t size);
void FreeMemory(void* block);

// A pool of recycled fixed-size records: slot array (from the plain heap, outside the byte total),
// its capacity and the number of records handed out. With a capacity of 0, as every pool of the
// system has, a take is an allocation and a give-back a free; the pool then only counts.
struct RecyclePool {
  void** slots;
  int slotCount;
  int liveCount;
};
void* RecyclePoolTake(RecyclePool* pool, std::uint32_t size);
void RecyclePoolGive(RecyclePool* pool, void* record, void (*destroy)(void*));

// The three pools of the 2-D curve layer: curve handles, arc records, line records.
struct CurvePoolState {
  RecyclePool curves;
  RecyclePool arcs;
  RecyclePool lines;
};
extern CurvePoolState gCurvePools;
void CurvePoolsReset();  // tests: forget live counts (records must already be freed)
