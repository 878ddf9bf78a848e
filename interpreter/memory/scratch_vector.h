#pragma once
// Scratch vectors for the expression walks. The simplifier splits its lists into terms and
// factors on every sweep of every group, and a fresh std::vector each time costs a malloc and
// a free, more than the split itself for a short term. A ScratchVector borrows a cleared
// vector of its element type from a pool, keeping the capacity an earlier walk built up, and
// gives it back when it goes out of scope. Nested walks (a group simplified inside a pass)
// simply borrow more. Only the capacity is shared: a borrowed vector is always empty.
#include <cstddef>
#include <utility>
#include <vector>

template <class T>
inline std::vector<std::vector<T>> gScratchVectorPool;

template <class T>
class ScratchVector {
 public:
  ScratchVector() {
    std::vector<std::vector<T>>& pool = gScratchVectorPool<T>;
    if (!pool.empty()) {
      vector_ = std::move(pool.back());
      pool.pop_back();
    }
  }
  ~ScratchVector() {
    vector_.clear();
    std::vector<std::vector<T>>& pool = gScratchVectorPool<T>;
    // A very long vector goes back to the heap: one odd list does not hold its memory.
    if (pool.size() < kMostPooled && vector_.capacity() <= kLargestKept) pool.push_back(std::move(vector_));
  }
  ScratchVector(const ScratchVector&) = delete;
  ScratchVector& operator=(const ScratchVector&) = delete;

  std::vector<T>& operator*() { return vector_; }

 private:
  static constexpr size_t kMostPooled = 256;
  static constexpr size_t kLargestKept = size_t{1} << 16;
  std::vector<T> vector_;
};
