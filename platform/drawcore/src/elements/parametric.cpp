#include "drawcore/elements/parametric.h"

namespace drawcore {

Parametric* Parametric::Of(IUnknown* object) { return dynamic_cast<Parametric*>(Element::From(object)); }

}  // namespace drawcore
