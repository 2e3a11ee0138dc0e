// The line format of an element, and the value of it that elements share: a shared value is
// never changed in place (an element given another symbology takes another value), so
// elements read or copied with the same one hold it once. The value of a new element
// (Symbology{}) holds no memory at all: a drawing of a million elements that keep it stores a
// null pointer in each and counts nothing.
#pragma once

#include <atomic>
#include <string>

#include "win/types.h"

namespace drawcore {

struct Symbology {
  COLORREF color = 0;  // RGB black
  double width = 0.0;  // model units; 0 = thinnest
  std::wstring styleName = L"Solid";
  std::wstring dashName;
  bool operator==(const Symbology&) const = default;
};

class SharedSymbology {
 public:
  // The value of a new element.
  SharedSymbology() = default;
  // A value holding symbology; the value of a new element when it is that to the bit.
  explicit SharedSymbology(const Symbology& symbology);
  SharedSymbology(const SharedSymbology& other) noexcept;
  SharedSymbology(SharedSymbology&& other) noexcept;
  SharedSymbology& operator=(const SharedSymbology& other) noexcept;
  SharedSymbology& operator=(SharedSymbology&& other) noexcept;
  ~SharedSymbology();

  const Symbology& operator*() const { return held_ ? held_->value : NewElementValue(); }
  const Symbology* operator->() const { return &**this; }

 private:
  struct Held {
    std::atomic<long> references;
    const Symbology value;
  };
  static const Symbology& NewElementValue();
  void Let();  // gives up the reference held (if any)

  Held* held_ = nullptr;  // null: the value of a new element
};

// The value of a new element (Symbology{}), one for every element that keeps it.
const SharedSymbology& DefaultSymbology();
// Whether a and b are the same to the bit (a width of -0 is not one of 0): elements that share
// a value save it alike.
bool IdenticalSymbology(const Symbology& a, const Symbology& b);

}  // namespace drawcore
