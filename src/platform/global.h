// Global memory blocks: the carrier of clipboard data and of loaded resources.
// A block is a byte buffer with a lock count; a pointer from GlobalLock stays valid until freed.
#pragma once
#include <cstddef>

#include "platform/types.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = GMEM_SHARE;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Null when the block cannot be allocated. Blocks are always zero-filled.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
void* GlobalLock(HGLOBAL block);
// TRUE while the block is still locked after this call, as the platform answers.
BOOL GlobalUnlock(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);
// Null on success; a block that belongs to a loaded resource is not freed and also gives null.
HGLOBAL GlobalFree(HGLOBAL block);
