// SPDX-License-Identifier: MIT
// A growing array of plain items for the large tables of a loaded grammar.
// It keeps its items in one block of memory that grows with realloc: the C
// library moves a large block by remapping its pages rather than copying
// them, so that growing to millions of items touches each page once and
// never holds the old and the new block at the same time.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace syllables {

template <class T>
class GrowingArray {
  static_assert(std::is_trivially_copyable_v<T>, "the items are moved as bytes");

 public:
  GrowingArray() = default;
  GrowingArray(const GrowingArray& other) { *this = other; }
  GrowingArray(GrowingArray&& other) noexcept { *this = std::move(other); }
  GrowingArray& operator=(const GrowingArray& other) {
    if (this != &other) {
      size_ = 0;
      Reserve(other.size_);
      if (other.size_ > 0) std::memcpy(data_, other.data_, other.size_ * sizeof(T));
      size_ = other.size_;
    }
    return *this;
  }
  GrowingArray& operator=(GrowingArray&& other) noexcept {
    if (this != &other) {
      std::free(data_);
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
      capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
  }
  ~GrowingArray() { std::free(data_); }

  /// Appends `item`; throws std::bad_alloc when the memory runs out.
  void push_back(const T& item) {
    if (size_ == capacity_) Reserve(capacity_ < 16 ? 16 : 2 * capacity_);
    data_[size_++] = item;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }
  T& back() { return data_[size_ - 1]; }
  const T& back() const { return data_[size_ - 1]; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }


 private:
  /// Makes room for `capacity` items.
  void Reserve(size_t capacity) {
    if (capacity <= capacity_) return;
    if (capacity > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    void* grown = std::realloc(data_, capacity * sizeof(T));
    if (grown == nullptr) throw std::bad_alloc();
    data_ = static_cast<T*>(grown);
    capacity_ = capacity;
  }

  T* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace syllables
