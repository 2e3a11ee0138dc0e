/*
 * Lists, finds, makes and deletes a document's dimension styles by name, holding no styles itself.
 * Create obtains the document's style librarian, and the other methods work through that one
 * reference. Names are first turned into ids, then ids into style objects; GetStyle falls through
 * to MakeStyle when the librarian knows no such name.
 */
#include "dimension_style_catalog.h"

#include <vector>

#include "basekit/cocreate.h"
#include "com/runtime.h"
#include "drawcore/document.h"
#include "variant_enum.h"

namespace drawcore {

namespace {

bool IsNamed(BSTR name) { return name && SysStringLen(name) > 0; }

// The style as an enumerator entry: VT_DISPATCH where it answers IDispatch, else VT_UNKNOWN.
VARIANT EntryOf(IUnknown* style) {
  com::Ref<IDispatch> dispatch;
  if (SUCCEEDED(style->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.put()))))
    return DispatchValue(dispatch.get());
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_UNKNOWN;
  value.punkVal = style;
  // The entry owns a reference of its own, which clearing the VARIANT later releases.
  style->AddRef();
  return value;
}

}  // namespace

HRESULT DimensionStyleCatalog::Create(IUnknown* document, IVexDimensionStyleCatalog** catalog) {
  if (!catalog) return E_POINTER;
  *catalog = nullptr;
  Document* owner = Document::From(document);
  if (!owner) return E_INVALIDARG;
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = static_cast<IVexDocument*>(owner)->GetService(IID_IVexStyleLibrarian,
                                                             reinterpret_cast<void**>(librarian.put()));
  if (FAILED(hr)) return hr;
  // Success with a null service is refused too, since the other methods use librarian_ unchecked.
  if (!librarian) return E_UNEXPECTED;
  *catalog = new DimensionStyleCatalog(std::move(librarian));
  return S_OK;
}

HRESULT DimensionStyleCatalog::EnumStyles(IEnumVARIANT** enumerator) {
  if (!enumerator) return E_POINTER;
  *enumerator = nullptr;
  com::Ref<IVexStyleNameList> names;
  HRESULT hr = librarian_->GetStyleNames(DimensionStyleTypeId, names.put());
  if (FAILED(hr)) return hr;
  std::vector<VARIANT> entries;
  LONG position = 0;
  names->GetHeadPosition(&position);
  // Position 0 marks the end of the list, so an empty list gives an empty enumerator.
  while (SUCCEEDED(hr) && position != 0) {
    BSTR name = nullptr;
    if (FAILED(hr = names->GetNext(&position, &name))) break;
    LONG id = 0;
    com::Ref<IUnknown> style;
    hr = librarian_->FindStyleId(name, DimensionStyleTypeId, &id);
    SysFreeString(name);
    // A name that FindStyleId answers with S_FALSE is skipped and the loop goes on; a real failure
    // ends it and no enumerator is returned.
    if (hr == S_OK && SUCCEEDED(hr = librarian_->GetStyleByKey(id, style.put()))) entries.push_back(EntryOf(style.get()));
  }
  if (SUCCEEDED(hr)) *enumerator = VariantEnum::Create(entries);
  // The entries are released on success and failure alike.
  ClearAll(entries);
  return SUCCEEDED(hr) ? S_OK : hr;
}

HRESULT DimensionStyleCatalog::GetStyle(BSTR name, LONG, IUnknown** style) {
  if (!style) return E_POINTER;
  *style = nullptr;
  if (!IsNamed(name)) return E_INVALIDARG;
  LONG id = 0;
  HRESULT hr = librarian_->FindStyleId(name, DimensionStyleTypeId, &id);
  if (FAILED(hr)) return hr;
  // S_FALSE is a success code, so it has to be told apart after the FAILED test; here it means the
  // name is free.
  if (hr == S_FALSE) return MakeStyle(name, style);
  return librarian_->GetStyleByKey(id, style);
}

HRESULT DimensionStyleCatalog::MakeStyle(BSTR name, IUnknown** style) {
  LONG activeId = 0;
  com::Ref<IUnknown> active, made;
  HRESULT hr = librarian_->GetActiveStyleId(DimensionStyleTypeId, &activeId, 1);
  // An id of 0 means there is no active style; the new one then keeps the settings it was created
  // with.
  if (SUCCEEDED(hr) && activeId != 0) hr = librarian_->GetStyleByKey(activeId, active.put());
  if (FAILED(hr)) return hr;
  if (FAILED(hr = VexCoCreateInstance(CLSID_DimensionStyle, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                      reinterpret_cast<void**>(made.put()))))
    return hr;
  auto setup = COM_QUERY_AS(IVexStyleSetup, made.get(), &hr);
  // A missing interface may leave hr without a failure code, so E_NOINTERFACE stands in to avoid
  // reporting success with no style.
  if (!setup || (active && FAILED(hr = setup->SetupFrom(active.get(), 0)))) return FAILED(hr) ? hr : E_NOINTERFACE;
  auto named = COM_QUERY_AS(IVexDimensionStyle, made.get(), &hr);
  // The name is set after SetupFrom, so that setting up from the active style can't overwrite it,
  // and before AddStyle, so the librarian receives the style already named.
  if (!named || FAILED(hr = named->Rename(name))) return FAILED(hr) ? hr : E_NOINTERFACE;
  tagVexSTYLEREQUEST request{0, 0, made.get(), &GUID_VexStyleAdd, 0, 0};
  LONG key = 0;
  if (FAILED(hr = librarian_->AddStyle(&request, &key))) return hr;
  // Fetched by its new key, so the caller gets what the librarian holds under it.
  return librarian_->GetStyleByKey(key, style);
}

HRESULT DimensionStyleCatalog::DeleteStyle(BSTR name) {
  if (!IsNamed(name)) return E_INVALIDARG;
  return librarian_->DeleteStyle(name, DimensionStyleTypeId);
}

}  // namespace drawcore
