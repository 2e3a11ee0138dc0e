#include "symbol/symbol.h"

#include "drawcore/element.h"
#include "win/host.h"

HRESULT RunActionAtInsertion(IUnknown* element) {
  if (!element) return E_POINTER;
  win::Event event;
  event.type = "actionAtInsertion";
  const drawcore::Element* inserted = drawcore::Element::From(element);
  event.textId = inserted ? inserted->Id() : 0;
  win::Host::Current().Events().Append(std::move(event));
  return S_OK;
}
