#include "creategg.h"

#include "clustersids.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "drawcore/eng.h"

IMPLEMENT_VEX_COMMAND(CreateGG, VexMsgTarget, CLSID_CreateGG, kCreateGroupProgId)

HRESULT CreateGG::WorkOn(ElementArray& selection) {
  if (selection.Count() == 1 && IsGroupElement(selection[0])) return S_OK;
  com::Ref<IUnknown> group;
  HRESULT hr = MakeGroup(group.put());
  if (FAILED(hr)) return hr;
  hr = GatherInto(group.get(), selection);
  // A group that could not gather its members does not stay behind empty.
  if (FAILED(hr) && EngIsInDocument(group.get())) {
    HRESULT deleted = EngDeleteObject(group.get());
    if (FAILED(deleted)) Report(deleted);
  }
  m_pGroup.reset();
  return hr;
}

// The new group, kept as the command's group; placed in the view's active container and
// selected when the command has a document and a view.
HRESULT CreateGG::MakeGroup(IUnknown** group) {
  HRESULT hr = CoCreateInstance(CLSID_GraphicGroup, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(group));
  if (FAILED(hr)) return Report(hr);
  if (FAILED(hr = (*group)->QueryInterface(IID_IVexGraphic, m_pGroup.put_void()))) return Report(hr);
  if (m_pDocument && m_pView) return PlaceGroup(*group);
  return S_OK;
}

HRESULT CreateGG::PlaceGroup(IUnknown* group) {
  HRESULT hr = m_pPersist->InsertObject(group, 0, 2, kVexGraphicCategory);
  if (FAILED(hr)) return Report(hr);
  if (FAILED(hr = EngRegisterNewObject(group))) return Report(hr);
  com::Ref<IVexGraphicContainer> active;
  if (FAILED(hr = m_pView->GetContainer(IID_IVexGraphicContainer, active.put_void()))) return Report(hr);
  if (FAILED(hr = EngNotifyModify(active.get(), IID_IVexGraphicContainer))) return Report(hr);
  if (FAILED(hr = EngNotifyModifyContainer(active.get()))) return Report(hr);
  if (FAILED(hr = active->AddMembers(1, &group))) return Report(hr);
  if (FAILED(hr = m_pSelectSet->Add(group))) return Report(hr);
  return S_OK;
}

// Every kept element leaves its owner for the group, in selection order (the first
// frontmost); then the group is the selection.
HRESULT CreateGG::GatherInto(IUnknown* group, ElementArray& kept) {
  auto container = COM_QUERY_AS(IVexGraphicContainer, group);
  if (!container) return Report(E_NOINTERFACE);
  HRESULT hr;
  for (LONG i = 0; i < kept.Count(); ++i)
    if (FAILED(hr = EngNotifyModify(kept[i], IID_IUnknown))) return Report(hr);
  if (FAILED(hr = MoveIntoGroup(container.get(), kept))) return hr;
  if (FAILED(hr = m_pSelectSet->Clear())) return Report(hr);
  if (FAILED(hr = m_pSelectSet->Add(group))) return Report(hr);
  if (FAILED(hr = EngRecompute())) return Report(hr);
  return S_OK;
}
