// PixCreateBoundaryFill and PixReplaceFillBoundary: fills of a found region.
#include "drawcore/elements/boundary_fill.h"
#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "drawcore/member_list.h"
#include "drawcore/sheet.h"
#include "drawcore/style_interfaces.h"

#include "picturex/boundary.h"
#include "placement.h"

namespace {

// The region and its members as a fill keeps them; E_INVALIDARG for what it does not keep.
HRESULT BoundaryOf(const BoundaryResult& result, const VexArray<BoundaryMember>* members,
                   drawcore::FillBoundary* boundary) {
  // Chains and members are appended, so both callers hand in a new, empty boundary and drop it
  // when this fails part way.
  if (!result.region || result.count < 1) return E_INVALIDARG;
  boundary->seed = result.pick;
  for (int c = 0; c < result.count; ++c) {
    const G2dCurveList& chain = result.region[c];
    std::vector<drawcore::FillCurve> curves;
    for (int i = 0; i < chain.count; ++i) {
      const G2dCurveRef& ref = chain.curves[i];
      if (!ref.curve) return E_INVALIDARG;
      // A circle shares its record type with an ellipse, and an elliptical arc with an arc, so
      // only the kind is rewritten and the record goes in as it stands.
      unsigned char kind = ref.kind == G2D_KIND_CIRCLE ? static_cast<unsigned char>(G2D_KIND_ELLIPSE)
                         : ref.kind == G2D_KIND_ELLIPTICAL_ARC ? static_cast<unsigned char>(G2D_KIND_ARC)
                                                               : ref.kind;
      // The record is copied by value because the chains stay the receiver's to free.
      curves.push_back({*ref.curve, kind});
    }
    boundary->chains.push_back(std::move(curves));
  }
  // Null members are allowed and leave the fill with chains and no members.
  for (int i = 0; members && i < members->GetSize(); ++i) {
    const BoundaryMember& member = (*members)[i];
    // A member that yields no drawcore element is kept under id 0 with its interface id and flags;
    // its raw curve is not carried over.
    drawcore::Element* element = drawcore::Element::From(member.element);
    boundary->members.push_back({element ? element->Id() : 0, member.curveIid, member.flags});
  }
  // Tested after the kinds are rewritten, so a circle is judged as an ellipse.
  return drawcore::BoundaryFill::Keeps(*boundary) ? S_OK : E_INVALIDARG;
}

// The look of the active fill style of the container's document; the default look when the
// document has none (a document file from before fill styles).
drawcore::FillLook ActiveFillLook(IUnknown* container) {
  drawcore::FillLook look;
  drawcore::MemberList* members = nullptr;
  // The document is reached through the member list, either a sheet's or that of an element that
  // owns members. A container with neither gets the default look.
  if (drawcore::Sheet* sheet = drawcore::Sheet::From(container)) members = &sheet->Members();
  else if (drawcore::Element* owner = drawcore::Element::From(container)) members = owner->OwnMembers();
  drawcore::Document* document = members ? members->OwnerDocument() : nullptr;
  com::Ref<IUnknown> holder;
  if (!document || FAILED(document->GetNamedObject(L"StyleLibrarian", holder.put())) || !holder) return look;
  com::Ref<IVexStyleLibrarian> librarian = COM_QUERY_AS(IVexStyleLibrarian, holder.get());
  LONG id = 0;
  com::Ref<IUnknown> style;
  // Only S_OK counts here: a success code such as S_FALSE also means there is no active style to
  // read.
  if (!librarian || librarian->GetActiveStyleId(FillStyleTypeId, &id, 1) != S_OK ||
      FAILED(librarian->GetStyleByKey(id, style.put())))
    return look;
  com::Ref<IVexAreaSymbology> values = COM_QUERY_AS(IVexAreaSymbology, style.get());
  LONG type = 0;
  BSTR name = nullptr;
  // The getters write straight into look, so a failure half way leaves it mixed. That is why a new
  // FillLook is returned here instead of look.
  if (!values || FAILED(values->GetFillColor(&look.fill)) || FAILED(values->GetPatternColor(&look.pattern)) ||
      FAILED(values->GetPatternType(&type)) || FAILED(values->GetValueA(&look.valueA)) ||
      FAILED(values->GetValueB(&look.valueB)) || FAILED(values->GetValueC(&look.valueC)) ||
      FAILED(values->GetPatternName(&name)))
    return drawcore::FillLook{};
  look.patternType = static_cast<int>(type);
  // The length comes from the BSTR itself, and a null name becomes an empty string. The text is
  // copied before the BSTR is freed.
  look.patternName = name ? std::wstring(name, SysStringLen(name)) : std::wstring();
  SysFreeString(name);
  return look;
}

}  // namespace

HRESULT PixCreateBoundaryFill(IUnknown* container, const BoundaryResult* result, LONG,
                              const VexArray<BoundaryMember>* members, IUnknown** element, LONG free) {
  // Comes before the argument checks, so an injected failure leaves *element untouched.
  if (HRESULT hr = drawcore::InjectedEngineFailure("PixCreateBoundaryFill"); FAILED(hr)) return hr;
  if (!element) return E_POINTER;
  *element = nullptr;
  if (!result) return E_POINTER;
  drawcore::FillBoundary boundary;
  // The region is converted before any element is made, so a refused region creates nothing.
  if (HRESULT hr = BoundaryOf(*result, members, &boundary); FAILED(hr)) return hr;
  return picturex::Deliver(drawcore::BoundaryFill::Create(boundary, ActiveFillLook(container)), container, free, element);
}

HRESULT PixReplaceFillBoundary(IUnknown* fill, const BoundaryResult* result, const VexArray<BoundaryMember>* members) {
  if (HRESULT hr = drawcore::InjectedEngineFailure("PixReplaceFillBoundary"); FAILED(hr)) return hr;
  if (!fill || !result) return E_POINTER;
  // An element of another kind makes the cast null and is refused.
  auto* target = dynamic_cast<drawcore::BoundaryFill*>(drawcore::Element::From(fill));
  if (!target) return E_INVALIDARG;
  drawcore::FillBoundary boundary;
  // The new boundary is completed in a local first, so a region that is refused never reaches the
  // fill. The fill's look is not read or set here.
  if (HRESULT hr = BoundaryOf(*result, members, &boundary); FAILED(hr)) return hr;
  return target->SetBoundary(boundary);
}
