// The base of the tests' own element kinds that keep no geometry: there is nothing to save
// for undo, to write to the dump or to draw, and no copy is made. A transform is answered
// with the answer the kind is made with (E_NOTIMPL: refused; S_OK: taken, nothing moves).
// A kind adds its name, class id and range.
#pragma once

#include <any>
#include <string>

#include "drawcore/element.h"

namespace shell::testing {

class InertElementBase : public drawcore::Element {
 public:
  explicit InertElementBase(HRESULT transformAnswer = E_NOTIMPL) : transformAnswer_(transformAnswer) {}

  HRESULT TransformGeometry(const void*) override { return transformAnswer_; }
  std::any SaveGeometry() const override { return {}; }
  void RestoreGeometry(const std::any&) override {}
  void WriteGeometry(drawcore::JsonWriter&) const override {}
  std::string SvgShape(const std::string&) const override { return {}; }
  drawcore::Element* Clone() const override { return nullptr; }

 private:
  HRESULT transformAnswer_;
};

}  // namespace shell::testing
