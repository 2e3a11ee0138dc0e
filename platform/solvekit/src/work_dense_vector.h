// A dense vector of doubles whose room is on the work heap (solvekit/work_heap.h), worked
// on as an Eigen vector: it is a map over its own storage, seated again whenever that
// storage moves, and aligned as the library's own vectors are, so that every operation
// adds in the order it would over those.
#pragma once

#include <new>

#include <Eigen/Core>

#include "fresh_pages.h"
#include "solvekit/work_allocator.h"

namespace solvekit {

class WorkDenseVector : public Eigen::Map<Eigen::VectorXd, Eigen::AlignedMax> {
  using View = Eigen::Map<Eigen::VectorXd, Eigen::AlignedMax>;

 public:
  WorkDenseVector() : View(nullptr, 0) {}
  WorkDenseVector(WorkDenseVector&& other) noexcept : View(nullptr, 0), values_(std::move(other.values_)) {
    Seat();
    other.Seat();
  }
  WorkDenseVector& operator=(WorkDenseVector&& other) noexcept {
    values_.swap(other.values_);
    Seat();
    other.Seat();
    return *this;
  }
  // Takes other's size and values.
  WorkDenseVector& operator=(const WorkDenseVector& other) {
    Resize(other.size());
    View::operator=(other);
    return *this;
  }
  // Values of the same size.
  template <typename Derived>
  WorkDenseVector& operator=(const Eigen::DenseBase<Derived>& values) {
    View::operator=(values);
    return *this;
  }

  // n values, the first ones kept; room it grows into is mapped at once.
  void Resize(Eigen::Index n) {
    if (n == size()) return;
    ReserveMapped(values_, static_cast<std::size_t>(n));
    values_.resize(static_cast<std::size_t>(n));
    Seat();
  }
  void Swap(WorkDenseVector& other) noexcept {
    values_.swap(other.values_);
    Seat();
    other.Seat();
  }

 private:
  void Seat() { new (static_cast<View*>(this)) View(values_.data(), static_cast<Eigen::Index>(values_.size())); }

  WorkVector<double> values_;
};

}  // namespace solvekit
