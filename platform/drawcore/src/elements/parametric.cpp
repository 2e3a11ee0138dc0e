/*
 * Answers the parameter calls of a Parametric by passing them to the Shape that the same object
 * also is. Of leads from a COM object to its Parametric side, or to null if it has none.
 */
#include "drawcore/elements/parametric.h"

#include <cstddef>
#include <string>
#include <vector>

#include "drawcore/element.h"
#include "drawcore/elements/shape.h"

namespace drawcore {

Parametric* Parametric::Of(IUnknown* object) {
  Element* element = Element::From(object);
  return element ? element->AsParametric() : nullptr;
}

// The cast isn't checked at run time: a class that derives from Parametric must also be a Shape,
// or these calls are undefined.
const Shape& Parametric::OwnShape() const { return static_cast<const Shape&>(*this); }

Shape& Parametric::OwnShape() { return static_cast<Shape&>(*this); }

std::vector<double> Parametric::Parameters() const { return OwnShape().Parameters(); }

void Parametric::ParametersInto(std::vector<double>& values) const { OwnShape().ParametersInto(values); }

size_t Parametric::ParameterCount() const { return OwnShape().ParameterCount(); }

std::string Parametric::ParameterName(size_t index) const { return OwnShape().ParameterName(index); }

bool Parametric::KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const {
  return OwnShape().KeyPointWith(values, index, point);
}

HRESULT Parametric::SetParameters(const std::vector<double>& values) { return OwnShape().SetParameters(values); }

}  // namespace drawcore
