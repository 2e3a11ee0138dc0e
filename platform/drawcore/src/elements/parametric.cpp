#include "drawcore/elements/parametric.h"

namespace drawcore {

Parametric* Parametric::Of(IUnknown* object) {
  Element* element = Element::From(object);
  return element ? element->AsParametric() : nullptr;
}

}  // namespace drawcore
