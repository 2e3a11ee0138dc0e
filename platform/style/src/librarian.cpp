#include "librarian.h"

#include <algorithm>
#include <cwchar>

namespace style {

Librarian* Librarian::Create() {
  auto* librarian = new Librarian();
  LinearStyle* normal = LinearStyle::Create();
  normal->SetName(L"Normal");
  librarian->activeLinear_ = librarian->Hold(normal);
  normal->Release();
  return librarian;
}

Librarian::~Librarian() {
  for (LinearStyle* style : styles_) style->Release();
}

LinearStyle* Librarian::StyleWith(LONG key) const {
  if (key < 1 || static_cast<size_t>(key) > styles_.size()) return nullptr;
  return styles_[key - 1];
}

LONG Librarian::Hold(LinearStyle* style) {
  style->AddRef();
  styles_.push_back(style);
  style->SetKey(static_cast<LONG>(styles_.size()));
  return style->Key();
}

HRESULT Librarian::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid == IID_IUnknown || iid == IID_IVexStyleLibrarian) *out = static_cast<IVexStyleLibrarian*>(this);
  else if (iid == IID_IVexLibrarianHolder) *out = static_cast<IVexLibrarianHolder*>(this);
  if (!*out) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG Librarian::AddRef() { return ++refs_; }

ULONG Librarian::Release() {
  ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT Librarian::GetStyleByKey(LONG key, IUnknown** style) {
  if (!style) return E_POINTER;
  *style = nullptr;
  LinearStyle* held = StyleWith(key);
  if (!held) return E_INVALIDARG;
  *style = held->Identity();
  held->AddRef();
  return S_OK;
}

HRESULT Librarian::GetStyleById(LONG id, IUnknown** style) { return GetStyleByKey(id, style); }

HRESULT Librarian::AddStyle(const tagVexSTYLEREQUEST* request, LONG* key) {
  if (!request || !key) return E_POINTER;
  *key = 0;
  LinearStyle* style = LinearStyle::From(request->style);
  if (!style || !request->operation || *request->operation != GUID_VexStyleAdd) return E_INVALIDARG;
  if (style->Key() != 0) {  // held already: here, or by another librarian
    if (StyleWith(style->Key()) != style) return E_INVALIDARG;
    *key = style->Key();
    return S_OK;
  }
  auto equal = std::find_if(styles_.begin(), styles_.end(), [&](LinearStyle* held) { return held->SameAs(*style); });
  if (equal != styles_.end()) {
    *key = (*equal)->Key();
    return VEX_S_STYLEEXISTS;
  }
  *key = Hold(style);
  return S_OK;
}

HRESULT Librarian::GetStyleName(LONG key, LPOLESTR buffer, LONG size) {
  if (!buffer) return E_POINTER;
  LinearStyle* held = StyleWith(key);
  if (!held || size <= 0) return E_INVALIDARG;
  size_t count = std::min(held->Name().size(), static_cast<size_t>(size - 1));
  std::wmemcpy(buffer, held->Name().c_str(), count);
  buffer[count] = 0;
  return S_OK;
}

HRESULT Librarian::GetActiveStyle(REFGUID type, IUnknown** style, LONG flags) {
  if (!style) return E_POINTER;
  *style = nullptr;
  if (type != LinearStyleTypeId || activeLinear_ == 0) return S_FALSE;
  return GetStyleByKey(activeLinear_, style);
}

HRESULT Librarian::GetLibrarian(IUnknown** librarian) { return QueryInterface(IID_IUnknown, reinterpret_cast<void**>(librarian)); }

HRESULT Librarian::GetServedLibrarian(IUnknown** librarian) { return GetLibrarian(librarian); }

}  // namespace style
