// VexArray: the growable array of the engine's modules. It owns its buffer, never what the
// elements point to. Indexes are not checked: callers keep them below GetSize().
//
// Growth: the first allocation takes max(size, grow-by) elements; growing beyond the
// capacity adds the larger of grow-by and a step that rises with the current size (8 below
// 25, then 25, 50, 100, 500, 1000, 2500 from 5000 on), or reaches the new size when that is
// more. New elements are value-initialised (zero); the buffer never shrinks except when the
// size becomes 0, which frees it.
#pragma once

#include <algorithm>
#include <utility>

template <typename TYPE, typename ARG_TYPE = const TYPE&>
class VexArray {
 public:
  VexArray() = default;
  ~VexArray() { delete[] data_; }
  VexArray(const VexArray&) = delete;
  VexArray& operator=(const VexArray&) = delete;
  VexArray(VexArray&& other) noexcept { Swap(other); }
  VexArray& operator=(VexArray&& other) noexcept {
    VexArray(std::move(other)).Swap(*this);
    return *this;
  }

  int GetSize() const { return size_; }
  int GetCount() const { return size_; }
  bool IsEmpty() const { return size_ == 0; }
  int GetUpperBound() const { return size_ - 1; }
  int GetCapacity() const { return capacity_; }
  int GetGrowBy() const { return growBy_; }
  TYPE* GetData() { return data_; }
  const TYPE* GetData() const { return data_; }

  // Sets the number of elements; a growBy other than -1 replaces the stored one first.
  void SetSize(int newSize, int growBy = -1) {
    if (growBy != -1) growBy_ = growBy;
    if (newSize <= 0) {
      RemoveAll();
    } else if (!data_) {
      capacity_ = std::max(growBy_, newSize);
      data_ = new TYPE[capacity_]();
      size_ = newSize;
    } else if (newSize <= capacity_) {
      std::fill(data_ + std::min(size_, newSize), data_ + newSize, TYPE());
      size_ = newSize;
    } else {
      Grow(newSize);
    }
  }
  void RemoveAll() {
    delete[] data_;
    data_ = nullptr;
    size_ = capacity_ = 0;
  }

  TYPE& operator[](int index) { return data_[index]; }
  const TYPE& operator[](int index) const { return data_[index]; }
  TYPE& ElementAt(int index) { return data_[index]; }
  const TYPE& GetAt(int index) const { return data_[index]; }
  void SetAt(int index, ARG_TYPE element) { data_[index] = element; }

  // Appends as the engine's callers do: one more element, stored at the end. Its index.
  int Add(ARG_TYPE element) {
    int index = size_;
    SetSize(size_ + 1);
    data_[index] = element;
    return index;
  }
  // Inserts count copies of element before index (index == size appends).
  void InsertAt(int index, ARG_TYPE element, int count = 1) {
    if (count <= 0) return;
    TYPE copy = element;  // element may live in this array
    int oldSize = size_;
    SetSize(size_ + count);
    std::move_backward(data_ + index, data_ + oldSize, data_ + size_);
    std::fill(data_ + index, data_ + index + count, copy);
  }
  // Removes count elements from index on; the later elements move down.
  void RemoveAt(int index, int count = 1) {
    std::move(data_ + index + count, data_ + size_, data_ + index);
    size_ -= count;
  }

 private:
  static int Step(int size) {
    if (size >= 5000) return 2500;
    if (size >= 2000) return 1000;
    if (size >= 500) return 500;
    if (size >= 200) return 100;
    if (size >= 100) return 50;
    if (size >= 25) return 25;
    return 8;
  }
  void Grow(int newSize) {
    int step = std::max(Step(size_), growBy_);
    int capacity = std::max(capacity_ + step, newSize);
    TYPE* data = new TYPE[capacity]();
    std::move(data_, data_ + size_, data);
    delete[] data_;
    data_ = data;
    capacity_ = capacity;
    size_ = newSize;
  }
  void Swap(VexArray& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    std::swap(growBy_, other.growBy_);
  }

  TYPE* data_ = nullptr;
  int size_ = 0;
  int capacity_ = 0;
  int growBy_ = 0;
};
