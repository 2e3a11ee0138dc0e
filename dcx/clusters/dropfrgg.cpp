#include "dropfrgg.h"

#include "clustersids.h"
#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"

IMPLEMENT_VEX_COMMAND(DropFrGG, VexMsgTarget, CLSID_DropFrGG, kDropFromGroupProgId)

HRESULT DropFrGG::WorkOn(ElementArray& selection) {
  HRESULT hr;
  for (LONG i = 0; i < selection.Count(); ++i)
    if (FAILED(hr = DropOne(selection[i]))) return hr;
  if (FAILED(hr = m_pSelectSet->Clear())) return Report(hr);
  if (FAILED(hr = EngRecompute())) return Report(hr);
  return S_OK;
}

// The owner is announced before the element leaves it, and an owner left empty is deleted
// only once the element has its new place: a refused add puts the element back.
HRESULT DropFrGG::DropOne(IUnknown* element) {
  com::Ref<IVexGraphicContainer> owner, ownerOwner;
  HRESULT hr = GetOwnerContainer(element, owner.put());
  if (FAILED(hr)) return Report(hr);
  if (hr != S_OK || !owner) return S_OK;
  hr = GetOwnerContainer(owner.get(), ownerOwner.put());
  if (FAILED(hr)) return Report(hr);
  if (hr != S_OK || !ownerOwner) return S_OK;
  if (FAILED(hr = EngNotifyModifyContainer(owner.get()))) return Report(hr);
  if (FAILED(hr = MoveToContainer(element, owner.get(), ownerOwner.get()))) return hr;
  LONG left = 0;
  if (FAILED(hr = owner->GetCount(&left))) return Report(hr);
  hr = left > 0 ? EngNotifyModify(owner.get(), IID_IVexGraphicContainer) : EngDeleteObject(owner.get());
  if (FAILED(hr)) return Report(hr);
  if (FAILED(hr = EngNotifyModify(ownerOwner.get(), IID_IVexGraphicContainer))) return Report(hr);
  if (FAILED(hr = EngNotifyModify(element, IID_IVexGraphic))) return Report(hr);
  return S_OK;
}
