// The select-set side of a 2D view: the document's select set, copied or cut through the
// clipboard, and the highlighted set of the document's views.
#include "com/ref.h"
#include "com/unknown_enum.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "drawcore/select_set.h"
#include "drawcore/views/view.h"
#include "drawcore/views/viewdocument.h"

namespace drawcore {

HRESULT View::GetSelectSet(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return document_ ? document_->ViewSide().GetSelectSet(iid, out) : E_FAIL;
}

HRESULT View::CopySelection() {
  if (!document_) return E_FAIL;
  const std::vector<IUnknown*>& selected = document_->Selection()->Items();
  if (selected.empty()) return S_FALSE;
  auto items = com::Ref<IEnumUnknown>::Adopt(com::UnknownEnum::Create(selected));
  return document_->CopyToClipboard(items.get(), Identity());
}

HRESULT View::CutSelection() {
  HRESULT hr = CopySelection();
  if (hr != S_OK) return hr;
  std::vector<IUnknown*> selected = document_->Selection()->Items();
  for (IUnknown* item : selected) item->AddRef();
  for (IUnknown* item : selected)
    if (SUCCEEDED(hr)) hr = EngDeleteObject(item);
  com::ReleaseAll(selected);
  return hr;
}

}  // namespace drawcore
