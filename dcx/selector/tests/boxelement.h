// The tests' own element kinds are boxes: the range is the box, a transform moves it, and
// the dump writes it as "box" (minimum x, minimum y, maximum x, maximum y). A kind names
// itself and adds the interfaces it answers.
#pragma once

#include <any>
#include <string>

#include "drawcore/element.h"
#include "drawcore/extent.h"
#include "numerics/numerics.h"

namespace selector_testing {

class BoxElement : public drawcore::Element {
 public:
  BoxElement(double x0, double y0, double x1, double y1) { box_.Add(x0, y0), box_.Add(x1, y1); }
  drawcore::Extent2d ComputeRange() const override { return box_; }
  HRESULT TransformGeometry(const void* matrix3d) override {
    const auto* t = static_cast<const tagGTransform3d*>(matrix3d);
    return Modify([&] {
      box_.minX += t->m[3][0], box_.maxX += t->m[3][0];
      box_.minY += t->m[3][1], box_.maxY += t->m[3][1];
      return S_OK;
    });
  }
  std::any SaveGeometry() const override { return box_; }
  void RestoreGeometry(const std::any& state) override { box_ = std::any_cast<drawcore::Extent2d>(state); }
  void WriteGeometry(drawcore::JsonWriter& json) const override {
    json.Key("box").BeginArray().Value(box_.minX).Value(box_.minY).Value(box_.maxX).Value(box_.maxY).EndArray();
  }
  std::string SvgShape(const std::string&) const override { return {}; }
  Element* Clone() const override { return nullptr; }

 protected:
  // The class id of one of the tests' own kinds: they differ in the last byte alone.
  static constexpr CLSID TestKindId(unsigned char serial) {
    return {0x7A1C0B0C, 0x3A21, 0x4D5E, {0x9B, 0x11, 0x2F, 0x60, 0x41, 0x7D, 0x0E, serial}};
  }

  drawcore::Extent2d box_;
};

// One of the tests' own kinds, told apart from the others by the serial of its class id.
template <unsigned char Serial>
class TestKind : public BoxElement {
 public:
  static constexpr CLSID kClass = TestKindId(Serial);
  using BoxElement::BoxElement;
  const CLSID& ClassId() const override { return kClass; }
};

}  // namespace selector_testing
