#pragma once
// std::stable_sort without its heap buffer for short ranges. The simplifier sorts the factors
// of every term and the terms of every sum on every sweep, mostly two or three of them, and
// std::stable_sort takes a buffer from the heap each time. Up to 14 elements are sorted here
// exactly as the standard library (GCC's) sorts them when its buffer is granted: each half
// by insertion, then one merge through a buffer of half the range, here on the stack. The
// comparisons are the same ones in the same order, so that any comparator, whatever it takes
// as equal, gives the very same order. Longer ranges go to std::stable_sort itself.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace stable_sort_short {

template <class T, class Less>
void InsertionSort(T* first, T* last, Less& less) {
  if (first == last) return;
  for (T* i = first + 1; i != last; ++i) {
    if (less(*i, *first)) {
      T value = std::move(*i);
      std::move_backward(first, i, i + 1);
      *first = std::move(value);
    } else {
      T value = std::move(*i);
      T* hole = i;
      for (T* next = i - 1; less(value, *next); --next) {
        *hole = std::move(*next);
        hole = next;
      }
      *hole = std::move(value);
    }
  }
}

}  // namespace stable_sort_short

template <class T, class Less>
void StableSortShort(std::vector<T>& items, Less less) {
  constexpr size_t kLongest = 14;
  const size_t n = items.size();
  if (n > kLongest) {
    std::stable_sort(items.begin(), items.end(), less);
    return;
  }
  if (n < 2) return;
  T* a = items.data();
  const size_t half = (n + 1) / 2;  // the first half, and the buffer's size
  stable_sort_short::InsertionSort(a, a + half, less);
  stable_sort_short::InsertionSort(a + half, a + n, less);
  T buffer[kLongest / 2];
  if (half <= n - half) {
    // The first half goes to the buffer and is merged forward.
    std::move(a, a + half, buffer);
    T* first1 = buffer;
    T* const last1 = buffer + half;
    T* first2 = a + half;
    T* const last2 = a + n;
    T* out = a;
    while (first1 != last1 && first2 != last2) {
      if (less(*first2, *first1)) {
        *out++ = std::move(*first2++);
      } else {
        *out++ = std::move(*first1++);
      }
    }
    std::move(first1, last1, out);
    return;
  }
  // The shorter second half goes to the buffer and is merged backward.
  std::move(a + half, a + n, buffer);
  T* const first1 = a;
  T* last1 = a + half - 1;
  T* const first2 = buffer;
  T* last2 = buffer + (n - half) - 1;
  T* out = a + n;
  for (;;) {
    if (less(*last2, *last1)) {
      *--out = std::move(*last1);
      if (first1 == last1) {
        std::move_backward(first2, last2 + 1, out);
        return;
      }
      --last1;
    } else {
      *--out = std::move(*last2);
      if (first2 == last2) return;
      --last2;
    }
  }
}

// A range that is two runs in order, items[0..second) and items[second..), merged the way a
// stable sort would leave it: an element of the second run goes before one of the first only
// when it sorts strictly before it. The simplifier's sums mostly come back as two such runs
// (the terms of two settled sums put side by side); the merge reads each element once instead
// of sorting the whole range. Only for a strict weak order, which every stable sort sorts
// alike: then the result is the stable sort's. second is where the first run ended (the
// first element out of order); false, with the range left as it was, when the rest is not in
// order either. The first run waits in buffer (the caller's, so that its room is reused).
template <class T, class Less>
bool MergeTwoRunsInOrder(std::vector<T>& items, size_t second, Less less, std::vector<T>& buffer) {
  const size_t n = items.size();
  if (second == 0 || second >= n) return false;
  for (size_t i = second + 1; i < n; ++i) {
    if (less(items[i], items[i - 1])) return false;
  }
  std::vector<T>& first = buffer;
  first.assign(std::make_move_iterator(items.begin()),
               std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(second)));
  size_t a = 0, b = second, out = 0;
  while (a < first.size() && b < n) {
    if (less(items[b], first[a])) {
      items[out++] = std::move(items[b++]);
    } else {
      items[out++] = std::move(first[a++]);
    }
  }
  while (a < first.size()) items[out++] = std::move(first[a++]);
  return true;
}
