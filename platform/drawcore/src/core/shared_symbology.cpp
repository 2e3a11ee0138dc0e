/*
 * Shares one immutable symbology among many holders through an atomic reference count. A value
 * identical to the new-element value is kept as a null pointer, so such holders need neither
 * memory nor counting. Copies raise the count, moves take the pointer over, and Let gives it up.
 */
#include "drawcore/shared_symbology.h"

#include <bit>
#include <cstdint>
#include <utility>

namespace drawcore {

// Widths are compared by their bits: 0.0 and -0.0 differ, while a NaN equals one with the same
// bits.
bool IdenticalSymbology(const Symbology& a, const Symbology& b) {
  return a.color == b.color && std::bit_cast<std::uint64_t>(a.width) == std::bit_cast<std::uint64_t>(b.width) &&
         a.styleName == b.styleName && a.dashName == b.dashName;
}

const SharedSymbology& DefaultSymbology() {
  static const SharedSymbology value;  // holds nothing: nothing to destroy
  return value;
}

const Symbology& SharedSymbology::NewElementValue() {
  // Never destroyed: elements may go while the process ends.
  static const Symbology* value = new Symbology();
  return *value;
}

SharedSymbology::SharedSymbology(const Symbology& symbology)
    : held_(IdenticalSymbology(symbology, NewElementValue()) ? nullptr : new Held{{1}, symbology}) {}

SharedSymbology::SharedSymbology(const SharedSymbology& other) noexcept : held_(other.held_) {
  if (held_) held_->references.fetch_add(1, std::memory_order_relaxed);
}

SharedSymbology::SharedSymbology(SharedSymbology&& other) noexcept : held_(std::exchange(other.held_, nullptr)) {}

SharedSymbology& SharedSymbology::operator=(const SharedSymbology& other) noexcept {
  // Raised before Let, so the count cannot reach zero when both sides share the same value, as in
  // self-assignment.
  if (other.held_) other.held_->references.fetch_add(1, std::memory_order_relaxed);
  Let();
  held_ = other.held_;
  return *this;
}

SharedSymbology& SharedSymbology::operator=(SharedSymbology&& other) noexcept {
  // Without this test a self-move would let go of the value and end up null.
  if (this != &other) {
    Let();
    held_ = std::exchange(other.held_, nullptr);
  }
  return *this;
}

SharedSymbology::~SharedSymbology() { Let(); }

void SharedSymbology::Let() {
  // fetch_sub returns the count before the subtraction, so 1 means this was the last holder. The
  // acquire and release order makes the other holders' use of the value finish before the delete.
  if (held_ && held_->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete held_;
  held_ = nullptr;
}

}  // namespace drawcore
