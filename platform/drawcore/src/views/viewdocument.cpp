#include "drawcore/views/viewdocument.h"

#include "com/ref.h"
#include "com/unknown_enum.h"
#include "drawcore/document.h"
#include "drawcore/preview_interfaces.h"
#include "drawcore/select_set.h"

namespace drawcore {

HRESULT ViewDocument::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid == IID_IUnknown || iid == IID_IVexViewDocument) *out = static_cast<IVexViewDocument*>(this);
  else if (iid == IID_IVexViewCollection) *out = static_cast<IVexViewCollection*>(this);
  else return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG ViewDocument::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT ViewDocument::RedrawViews() {
  if (!document_) return E_FAIL;
  for (IUnknown* view : document_->Views()) {
    com::Ref<IVexViewDisplay> display;
    if (FAILED(view->QueryInterface(IID_IVexViewDisplay, display.put_void()))) continue;
    HRESULT hr = display->Redraw(nullptr, 0);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT ViewDocument::Update(LONG) {
  ++updates_;
  return RedrawViews();
}

HRESULT ViewDocument::Refresh(LONG, LONG, LONG, LONG) {
  ++refreshes_;
  return RedrawViews();
}

HRESULT ViewDocument::GetInPlaceObject(LONG, IUnknown** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return document_ ? S_FALSE : E_FAIL;
}

HRESULT ViewDocument::GetSelectSet(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return document_ ? document_->Selection()->QueryInterface(iid, out) : E_FAIL;
}

HRESULT ViewDocument::EnumViews(LONG, IEnumUnknown** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!document_) return E_FAIL;
  *out = com::UnknownEnum::Create(document_->Views());
  return S_OK;
}

HRESULT ViewDocument::GetCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = document_ ? static_cast<LONG>(document_->Views().size()) : 0;
  return document_ ? S_OK : E_FAIL;
}

}  // namespace drawcore
