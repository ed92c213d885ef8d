// Temporary arrays for the B-spline code: on the stack when small, else from the plain heap
// (outside the byte total, failing silently as a NULL that callers check).
#pragma once
#include <cstdlib>

template <typename T, long kLocal = 96>
class ScratchOf {
 public:
  explicit ScratchOf(long n) : p_(n <= kLocal ? local_ : static_cast<T*>(std::malloc(sizeof(T) * (n > 0 ? n : 1)))) {}
  ~ScratchOf() {
    if (p_ != local_) std::free(p_);
  }
  ScratchOf(const ScratchOf&) = delete;
  ScratchOf& operator=(const ScratchOf&) = delete;
  T* get() { return p_; }
  bool ok() const { return p_ != nullptr; }

 private:
  T local_[kLocal];
  T* p_;
};
using Scratch = ScratchOf<double>;
