// What carries attribute sets: an element, or a sheet (whose sets hold the drawing's settings,
// such as its working units). Either is kept alive while an owner refers to it.
#pragma once

#include <functional>

#include "com/ref.h"
#include "drawcore/attributes.h"
#include "drawcore/element.h"
#include "drawcore/sheet.h"

namespace drawcore {

class AttributeOwner {
 public:
  AttributeOwner() = default;
  explicit AttributeOwner(Element* element) : element_(element), keep_(element ? element->Identity() : nullptr) {}
  explicit AttributeOwner(Sheet* sheet) : sheet_(sheet), keep_(sheet ? sheet->Identity() : nullptr) {}
  // The element or sheet behind an interface pointer; an empty owner for anything else.
  static AttributeOwner From(IUnknown* object) {
    if (Element* element = Element::From(object)) return AttributeOwner(element);
    return AttributeOwner(Sheet::From(object));
  }

  explicit operator bool() const { return element_ || sheet_; }
  Element* AsElement() const { return element_; }
  IUnknown* Identity() const { return keep_.get(); }
  const AttributeSets& Sets() const { return element_ ? element_->Attributes() : sheet_->Attributes(); }
  // Edits the sets in place, recorded for undo; an edit that fails leaves them as they were.
  HRESULT Edit(const std::function<HRESULT(AttributeSets&)>& edit) const {
    return element_ ? element_->EditAttributes(edit) : sheet_->EditAttributes(edit);
  }

 private:
  Element* element_ = nullptr;
  Sheet* sheet_ = nullptr;
  com::Ref<IUnknown> keep_;
};

}  // namespace drawcore
