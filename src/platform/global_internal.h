// The record behind HGLOBAL, shared by global.cpp, resource.cpp and clipboard.cpp.
// A block owns its bytes (calloc, so they are aligned for any record read from them).
#pragma once
#include <cstddef>
#include <cstdlib>

struct GlobalObject {
  unsigned char* bytes = nullptr;
  std::size_t size = 0;
  int locks = 0;
  bool resource = false;  // a loaded resource, owned by its module: GlobalFree leaves it
  GlobalObject() = default;
  GlobalObject(const GlobalObject&) = delete;
  GlobalObject& operator=(const GlobalObject&) = delete;
  ~GlobalObject() { std::free(bytes); }
};
