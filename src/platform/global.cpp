// Global memory blocks over calloc; the moveable/fixed distinction has no meaning here.
// Blocks are zero-filled whatever the flags, so no caller ever reads stale bytes.
#include "platform/global.h"

#include <cstdlib>
#include <new>

#include "platform/global_internal.h"

HGLOBAL GlobalAlloc(UINT /*flags*/, std::size_t bytes) {
  auto* block = new (std::nothrow) GlobalObject;
  if (block == nullptr) return nullptr;
  // One byte at least, so that a zero-byte block still has an address while locked.
  block->bytes = static_cast<unsigned char*>(std::calloc(bytes ? bytes : 1, 1));
  if (block->bytes == nullptr) {
    delete block;
    return nullptr;
  }
  block->size = bytes;
  return block;
}

void* GlobalLock(HGLOBAL block) {
  if (block == nullptr) return nullptr;
  ++block->locks;
  return block->bytes;
}

BOOL GlobalUnlock(HGLOBAL block) {
  if (block == nullptr) return FALSE;
  if (block->locks > 0) --block->locks;
  return block->locks > 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HGLOBAL block) { return block ? block->size : 0; }

HGLOBAL GlobalFree(HGLOBAL block) {
  if (block != nullptr && !block->resource) delete block;
  return nullptr;
}
