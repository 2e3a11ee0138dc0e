// An element kind of the tests: an axis-parallel box whose range is the box itself, so
// that locate tests do not depend on the geometry of the real kinds.
#pragma once

#include <any>

#include <nlohmann/json.hpp>

#include "drawcore/element.h"

namespace drawcore::testing {

class TestBox final : public Element {
 public:
  explicit TestBox(const Extent2d& box) : box_(box) {}

  const char* KindName() const override { return "testBox"; }
  const CLSID& ClassId() const override {
    static constexpr CLSID id = {0x5EC0B0C5, 0x2222, 0x4333, {0x84, 0x44, 0x55, 0x55, 0x66, 0x66, 0x77, 0x01}};
    return id;
  }
  Extent2d ComputeRange() const override { return box_; }
  HRESULT TransformGeometry(const void*) override { return E_NOTIMPL; }
  std::any SaveGeometry() const override { return box_; }
  void RestoreGeometry(const std::any& state) override { box_ = std::any_cast<Extent2d>(state); }
  void WriteGeometry(JsonWriter& json) const override {
    json.Key("box").BeginArray().Value(box_.minX).Value(box_.minY).Value(box_.maxX).Value(box_.maxY).EndArray();
  }
  std::string SvgShape(const std::string&) const override { return ""; }
  Element* Clone() const override { return new TestBox(this); }

  HRESULT MoveTo(const Extent2d& box) {
    return Modify([&] {
      box_ = box;
      return S_OK;
    });
  }

 private:
  explicit TestBox(const TestBox* source) : Element(source), box_(source->box_) {}
  Extent2d box_;
};

}  // namespace drawcore::testing
