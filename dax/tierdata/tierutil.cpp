/*
 * Turns automation arguments into calls on engine layer objects and turns the answers back into
 * dispatches. An index is copied free of references and sent to one of three look-ups, by
 * position, by internal id or by name; InternalIdText writes the text that ReadInternalId later
 * recognises. Enumeration wraps an engine enumerator whose objects FetchDispatch converts one at a
 * time through DispatchOf. Failures are mostly reported through HRerr under the caller's source
 * path, while S_FALSE travels on as a plain "not there".
 */
#include "tierutil.h"

#include <cwchar>
#include <string>

#include "basekit/errors.h"
#include "com/bstr.h"
#include "com/ref.h"
#include "com/variant.h"
#include "core/ucbenum.h"
#include "daxutil/collutil.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/eng_automation.h"
#include "drawcore/layer_interfaces.h"
#include "drawcore/related_interfaces.h"

namespace {

constexpr wchar_t kInternalPrefix[] = L"__INT";
constexpr size_t kInternalPrefixLength = 5;

// An internal id text: the prefix and a decimal number that fills the rest.
bool ReadInternalId(const wchar_t* text, LONG* id) {
  if (std::wcsncmp(text, kInternalPrefix, kInternalPrefixLength) != 0) return false;
  const wchar_t* digits = text + kInternalPrefixLength;
  wchar_t* end = nullptr;
  long value = std::wcstol(digits, &end, 10);
  *id = end != digits && *end == 0 && value >= 0 && value <= 0xFFFF ? static_cast<LONG>(value) : -1;
  return true;
}

// Called once per element. The counter is 0 only before the first element has been delivered,
// which is when the engine enumerator is rewound; it goes up only on success. A null item steps
// over an element without converting it.
int FetchDispatch(VARIANT* item, void*, ULONG* counter, IUnknown* source) {
  auto* engine = static_cast<IEnumUnknown*>(source);
  if (!engine) return S_FALSE;
  if (*counter == 0) {
    HRESULT hr = engine->Reset();
    if (FAILED(hr)) return HRerr(hr, nullptr, "dax\\tierdata\\tierutil.cpp", __LINE__);
  }
  com::Ref<IUnknown> object;
  ULONG fetched = 0;
  HRESULT hr = engine->Next(1, object.put(), &fetched);
  if (hr != S_OK) return hr;
  if (item) {
    IDispatch* dispatch = nullptr;
    HRESULT asked = DispatchOf(object.get(), &dispatch, "dax\\tierdata\\tierutil.cpp");
    if (FAILED(asked)) return asked;
    VariantInit(item);
    item->vt = VT_DISPATCH;
    // The item takes over the reference DispatchOf obtained; the engine object's own reference is
    // dropped by the Ref.
    item->pdispVal = dispatch;
  }
  ++*counter;
  return S_OK;
}

}  // namespace

HRESULT InternalIdText(LONG engineId, BSTR* out) {
  if (!out) return E_POINTER;
  // Masking keeps the number within the 0 to 65535 that ReadInternalId accepts: 65537 becomes
  // "__INT1".
  std::wstring text = kInternalPrefix + std::to_wstring(engineId & 0xFFFF);
  *out = SysAllocString(text.c_str());
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT LookUpIndex(const VARIANT& index, const IndexLookups& lookups, IUnknown** found, const char* source) {
  *found = nullptr;
  VARIANT copy;
  VariantInit(&copy);
  // VariantCopyInd follows VT_BYREF, so the type tests below need only the plain types. The copy
  // owns its string, so it must be cleared after the look-up, not before.
  HRESULT hr = VariantCopyInd(&copy, &index);
  if (FAILED(hr)) return HRerr(hr, nullptr, source, __LINE__);
  if (copy.vt == VT_I2 || copy.vt == VT_I4) {
    hr = lookups.byPosition(copy.vt == VT_I2 ? copy.iVal : copy.lVal, found);
  } else if (copy.vt == VT_BSTR) {
    const wchar_t* text = copy.bstrVal ? copy.bstrVal : L"";
    LONG id = 0;
    // The prefix decides before any name is tried: "__INT7" asks byId for 7, and "__INT7x" ends as
    // a bad index without reaching byName.
    if (!BstrIsName(copy.bstrVal)) hr = S_FALSE;  // no entry has such a name
    else if (!ReadInternalId(text, &id)) hr = lookups.byName(text, found);
    else hr = id < 0 ? S_FALSE : lookups.byId(id, found);
  } else {
    hr = HRerr(DISP_E_TYPEMISMATCH, nullptr, source, __LINE__);
  }
  VariantClear(&copy);
  // A type mismatch was already reported in the branch above, so it is returned without a second
  // report.
  if (FAILED(hr)) return hr == DISP_E_TYPEMISMATCH ? hr : HRerr(hr, nullptr, source, __LINE__);
  // S_FALSE and an S_OK without an object both mean no match. A reference left behind is released,
  // so the caller owns nothing when it gets DISP_E_BADINDEX.
  if (hr == S_FALSE || !*found) {
    if (*found) (*found)->Release(), *found = nullptr;
    return DISP_E_BADINDEX;
  }
  return S_OK;
}

HRESULT DispatchOf(IUnknown* object, IDispatch** out, const char* source) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!object) return HRerr(E_UNEXPECTED, nullptr, source, __LINE__);
  HRESULT hr = object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out));
  return FAILED(hr) ? HRerr(hr, nullptr, source, __LINE__) : hr;
}

HRESULT NewDispatchEnum(IEnumUnknown* engine, IUnknown** out, const char* source) {
  IEnumVARIANT* items = nullptr;
  HRESULT hr = CallbackEnumerator<IEnumVARIANT, VARIANT>::Create(IID_IEnumVARIANT, engine, nullptr, FetchDispatch,
                                                                 nullptr, nullptr, nullptr, &items);
  if (FAILED(hr)) return HRerr(hr, nullptr, source, __LINE__);
  *out = items;
  return S_OK;
}

HRESULT CollectionApplication(IDispatch** out, const char* source) {
  if (!out) return E_POINTER;
  HRESULT hr = EngGetApplication(IID_IDispatch, reinterpret_cast<void**>(out));
  return FAILED(hr) ? HRerr(hr, nullptr, source, __LINE__) : hr;
}

HRESULT CollectionParent(IUnknown* collection, IDispatch** out, const char* source) {
  if (!out) return E_POINTER;
  HRESULT hr = EngGetCollectionParent(collection, out);
  return FAILED(hr) ? HRerr(hr, nullptr, source, __LINE__) : hr;
}

HRESULT RelatedLayerManager(IUnknown* host, com::Ref<IUnknown>& manager, const char* source) {
  com::Ref<IVexRelatedObjects> related;
  HRESULT hr = host ? host->QueryInterface(IID_IVexRelatedObjects, related.put_void()) : E_UNEXPECTED;
  // S_FALSE from GetRelated is not a failure and passes through unreported; LayerParent relies on
  // it.
  if (SUCCEEDED(hr)) hr = related->GetRelated(manager.put(), IID_VexRelatedLayerManager);
  return FAILED(hr) ? HRerr(hr, nullptr, source, __LINE__) : hr;
}

HRESULT LayerParent(IUnknown* host, IDispatch** out, const char* source) {
  if (!out) return E_POINTER;
  com::Ref<IUnknown> manager;
  // The manager itself is not used further; asking for it tests whether the object is still held,
  // and S_FALSE returns here before *out is written.
  HRESULT hr = RelatedLayerManager(host, manager, source);
  if (hr != S_OK) return hr;
  // The manager belongs to a document, which is the parent.
  com::Ref<IVexPersistManager> persist;
  com::Ref<IVexDocument> document;
  hr = EngGetObjectDocument(host, persist.put());
  if (SUCCEEDED(hr)) hr = persist->QueryInterface(IID_IVexDocument, document.put_void());
  if (SUCCEEDED(hr)) hr = document->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out));
  return FAILED(hr) ? HRerr(hr, nullptr, source, __LINE__) : hr;
}
