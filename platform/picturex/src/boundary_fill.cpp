// PixCreateBoundaryFill and PixReplaceFillBoundary: fills of a found region.
#include "drawcore/elements/boundary_fill.h"
#include "drawcore/eng.h"

#include "picturex/boundary.h"
#include "placement.h"

namespace {

// The region and its members as a fill keeps them; E_INVALIDARG for what it does not keep.
HRESULT BoundaryOf(const BoundaryResult& result, const VexArray<BoundaryMember>* members,
                   drawcore::FillBoundary* boundary) {
  if (!result.region || result.count < 1) return E_INVALIDARG;
  boundary->seed = result.pick;
  for (int c = 0; c < result.count; ++c) {
    const G2dCurveList& chain = result.region[c];
    std::vector<drawcore::FillCurve> curves;
    for (int i = 0; i < chain.count; ++i) {
      const G2dCurveRef& ref = chain.curves[i];
      if (!ref.curve) return E_INVALIDARG;
      unsigned char kind = ref.kind == G2D_KIND_CIRCLE ? static_cast<unsigned char>(G2D_KIND_ELLIPSE)
                         : ref.kind == G2D_KIND_ELLIPTICAL_ARC ? static_cast<unsigned char>(G2D_KIND_ARC)
                                                               : ref.kind;
      curves.push_back({*ref.curve, kind});
    }
    boundary->chains.push_back(std::move(curves));
  }
  for (int i = 0; members && i < members->GetSize(); ++i) {
    const BoundaryMember& member = (*members)[i];
    drawcore::Element* element = drawcore::Element::From(member.element);
    boundary->members.push_back({element ? element->Id() : 0, member.curveIid, member.flags});
  }
  return drawcore::BoundaryFill::Keeps(*boundary) ? S_OK : E_INVALIDARG;
}

}  // namespace

HRESULT PixCreateBoundaryFill(IUnknown* container, const BoundaryResult* result, LONG,
                              const VexArray<BoundaryMember>* members, IUnknown** element, LONG free) {
  if (HRESULT hr = drawcore::InjectedEngineFailure("PixCreateBoundaryFill"); FAILED(hr)) return hr;
  if (!element) return E_POINTER;
  *element = nullptr;
  if (!result) return E_POINTER;
  drawcore::FillBoundary boundary;
  if (HRESULT hr = BoundaryOf(*result, members, &boundary); FAILED(hr)) return hr;
  return picturex::Deliver(drawcore::BoundaryFill::Create(boundary, drawcore::FillLook{}), container, free, element);
}

HRESULT PixReplaceFillBoundary(IUnknown* fill, const BoundaryResult* result, const VexArray<BoundaryMember>* members) {
  if (HRESULT hr = drawcore::InjectedEngineFailure("PixReplaceFillBoundary"); FAILED(hr)) return hr;
  if (!fill || !result) return E_POINTER;
  auto* target = dynamic_cast<drawcore::BoundaryFill*>(drawcore::Element::From(fill));
  if (!target) return E_INVALIDARG;
  drawcore::FillBoundary boundary;
  if (HRESULT hr = BoundaryOf(*result, members, &boundary); FAILED(hr)) return hr;
  return target->SetBoundary(boundary);
}
