// The element kind interface of a shape (IVexLineElement, IVexCircleElement, ...: its layer by
// name), which few callers ask for, answered by a small object made for the caller that calls
// the element's KindGetLayer and KindSetLayer: a document holds many elements, and each
// interface an element derives from costs it a pointer.
#pragma once

#include "../core/tear_off.h"
#include "com/unknown.h"
#include "drawcore/element.h"

namespace drawcore {

template <class KindInterface>
class KindLayerTearOff final : public TearOff<Element, KindInterface> {
 public:
  explicit KindLayerTearOff(Element* element) : TearOff<Element, KindInterface>(element) {}

  HRESULT GetLayer(BSTR* layer) override { return this->owner_->KindGetLayer(layer); }
  HRESULT SetLayer(LPCOLESTR layer) override { return this->owner_->KindSetLayer(layer); }
};

// For iid the kind's interface (kindIid): the interface of element on a new object, with one
// reference for the caller in *out; E_NOINTERFACE for any other iid.
template <class KindInterface>
HRESULT AnswerKindLayer(Element* element, REFIID kindIid, REFIID iid, void** out) {
  if (iid != kindIid) return E_NOINTERFACE;
  if (!out) return E_POINTER;
  *out = static_cast<KindInterface*>(new KindLayerTearOff<KindInterface>(element));
  return S_OK;
}

}  // namespace drawcore
