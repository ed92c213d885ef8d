// The record behind HGLOBAL, shared by global.cpp, resource.cpp and clipboard.cpp.
// A block either owns its bytes (calloc) or borrows a resource's read-only bytes.
#pragma once
#include <cstddef>

struct GlobalObject {
  unsigned char* bytes = nullptr;  // owned unless `resource`
  std::size_t size = 0;
  int locks = 0;
  bool resource = false;  // borrows a module's resource bytes; GlobalFree leaves it
};
