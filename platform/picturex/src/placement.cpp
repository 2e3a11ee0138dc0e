/*
 * Settles where a new element belongs and hands it to the caller. Delivery resolves the container,
 * then either records its member list as the element's home or adds the element to it, and drops
 * the container reference on both paths.
 */
#include "placement.h"

#include "drawcore/document_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/sheet.h"

namespace picturex {

namespace {

drawcore::MemberList* MembersOf(IUnknown* container) {
  if (drawcore::Sheet* sheet = drawcore::Sheet::From(container)) return &sheet->Members();
  if (drawcore::Element* owner = drawcore::Element::From(container)) return owner->OwnMembers();
  return nullptr;
}

}  // namespace

IUnknown* ResolveContainer(IUnknown* container, IUnknown* context) {
  if (container && container != kVexNoContainer) {
    container->AddRef();
    return container;
  }
  IUnknown* found = nullptr;
  return SUCCEEDED(EngGetAddContainer(context, &found)) ? found : nullptr;
}

HRESULT Deliver(drawcore::Element* made, IUnknown* container, LONG free, IUnknown** out) {
  if (!made) return E_INVALIDARG;
  IUnknown* target = ResolveContainer(container, nullptr);
  HRESULT hr = S_OK;
  if (free) {
    // Without a container a free element is still delivered, its home left as it was; adding
    // without one fails with E_FAIL.
    if (target) made->SetHome(MembersOf(target));
  } else {
    IVexGraphicContainer* members = nullptr;
    hr = target ? target->QueryInterface(IID_IVexGraphicContainer, reinterpret_cast<void**>(&members)) : E_FAIL;
    if (SUCCEEDED(hr)) {
      hr = members->AddMember(made->Identity());
      members->Release();
    }
  }
  if (target) target->Release();
  if (FAILED(hr)) {
    // Failure consumes the creation reference, so the caller must not release made again.
    made->Release();
    return hr;
  }
  *out = made->Identity();
  return S_OK;
}

}  // namespace picturex
