#include "libstylescol.h"

#include "basekit/errors.h"
#include "com/variant.h"
#include "core/uarrenum.h"
#include "daxutil/collutil.h"
#include "daxutil/ustyle.h"
#include "drawcore/eng.h"
#include "drawcore/frame_interfaces.h"

namespace {

using StyleEnumerator = ArrayEnumerator<IEnumVARIANT, VARIANT>;

// The element at the cursor as its dispatch; the cursor moves on also without an item (Skip).
int FetchStyleDispatch(VARIANT* item, VARIANT* array, ULONG count, ULONG* cursor) {
  if (*cursor >= count) return S_FALSE;
  if (item) {
    VariantInit(item);
    IDispatch* dispatch = nullptr;
    HRESULT hr = array[*cursor].punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    if (FAILED(hr)) return HRerr(hr, nullptr, "dax\\fashiondata\\libstylescol", __LINE__);
    item->vt = VT_DISPATCH;
    item->pdispVal = dispatch;
  }
  ++*cursor;
  return 0;
}

HRESULT CopyStyleElement(VARIANT* destination, VARIANT* source) { return VariantCopy(destination, source); }

void ReleaseStyleElement(VARIANT* element) { VariantClear(element); }

}  // namespace

LibraryStylesCollection::LibraryStylesCollection(IUnknown*)
    : AutomationWrapper(CLSID_LibraryStylesCollection, IID_ILibraryStylesCollection, DIID_LibraryStyles, true) {}

HRESULT LibraryStylesCollection::Librarian(com::Ref<IVexStyleLibrarian>& librarian) {
  IUnknown* collection = EngineCollection();
  if (!collection) return HRerr(E_UNEXPECTED, nullptr, kSource, __LINE__);
  HRESULT hr = GetStyleLibrarian(collection, librarian.put());
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : hr;
}

HRESULT LibraryStylesCollection::get_Application(IDispatch** out) {
  HRESULT hr = EngGetApplication(IID_IDispatch, reinterpret_cast<void**>(out));
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : hr;
}

HRESULT LibraryStylesCollection::get_Parent(IDispatch** out) {
  HRESULT hr = EngGetCollectionParent(EngineCollection(), out);
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : hr;
}

HRESULT LibraryStylesCollection::get_Count(LONG* out) {
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = Librarian(librarian);
  if (SUCCEEDED(hr) && FAILED(hr = librarian->CountStyles(FrameStyleTypeId, out))) HRerr(hr, nullptr, kSource, __LINE__);
  return hr;
}

// The style at a position from 1, taken from the engine's enumeration; a position before the
// first style or after the last fails.
HRESULT LibraryStylesCollection::StyleAt(IVexStyleLibrarian* librarian, LONG position, com::Ref<IUnknown>& style) {
  if (position < 1) return HRerr(E_FAIL, nullptr, kSource, __LINE__);
  com::Ref<IUnknown> enumerator;
  HRESULT hr = librarian->EnumStyles(FrameStyleTypeId, enumerator.put());
  com::Ref<IEnumVARIANT> styles = SUCCEEDED(hr) ? COM_QUERY_AS(IEnumVARIANT, enumerator.get(), &hr) : com::Ref<IEnumVARIANT>();
  if (!styles) return HRerr(hr, nullptr, kSource, __LINE__);
  for (LONG taken = 0; taken != position; ++taken) {
    VARIANT item;
    VariantInit(&item);
    hr = styles->Next(1, &item, nullptr);
    if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
    if (hr != S_OK) return HRerr(E_FAIL, nullptr, kSource, __LINE__);
    style = com::Ref<IUnknown>(item.vt == VT_UNKNOWN || item.vt == VT_DISPATCH ? item.punkVal : nullptr);
    VariantClear(&item);
  }
  return S_OK;
}

HRESULT LibraryStylesCollection::StyleNamed(IVexStyleLibrarian* librarian, BSTR name, com::Ref<IUnknown>& style) {
  if (!BstrIsName(name)) return HRerr(E_INVALIDARG, nullptr, kSource, __LINE__);
  LONG id = 0;
  HRESULT hr = librarian->FindStyleId(name, FrameStyleTypeId, &id);
  if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  if (hr != S_OK || id == 0) return hr;
  if (FAILED(hr = librarian->GetStyleByKey(id, style.put()))) return HRerr(hr, nullptr, kSource, __LINE__);
  return hr;
}

HRESULT LibraryStylesCollection::Item(VARIANT index, IDispatch** out) {
  if (!out) return HRerr(E_INVALIDARG, nullptr, kSource, __LINE__);
  *out = nullptr;
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = Librarian(librarian);
  if (FAILED(hr)) return hr;
  VARIANT value;
  VariantInit(&value);
  if (FAILED(hr = VariantCopyInd(&value, &index))) return HRerr(hr, nullptr, kSource, __LINE__);
  com::Ref<IUnknown> style;
  if (value.vt == VT_I2) hr = StyleAt(librarian.get(), value.iVal, style);
  else if (value.vt == VT_I4) hr = StyleAt(librarian.get(), value.lVal, style);
  else if (value.vt == VT_BSTR) hr = StyleNamed(librarian.get(), value.bstrVal, style);
  else hr = HRerr(DISP_E_TYPEMISMATCH, nullptr, kSource, __LINE__);
  VariantClear(&value);
  if (FAILED(hr) || !style) return hr;
  HRESULT asked = style->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out));
  return FAILED(asked) ? HRerr(asked, nullptr, kSource, __LINE__) : hr;
}

// The array holds as many elements as the enumeration gave, however many the count said.
HRESULT LibraryStylesCollection::FetchStyles(IVexStyleLibrarian* librarian, LONG count, VARIANT** array,
                                             ULONG* fetched) {
  *fetched = 0;
  *array = StyleEnumerator::AllocateArray(static_cast<ULONG>(count));
  if (!*array) return HRerr(E_OUTOFMEMORY, nullptr, kSource, __LINE__);
  com::Ref<IUnknown> enumerator;
  HRESULT hr = librarian->EnumStyles(FrameStyleTypeId, enumerator.put());
  com::Ref<IEnumVARIANT> styles = SUCCEEDED(hr) ? COM_QUERY_AS(IEnumVARIANT, enumerator.get(), &hr) : com::Ref<IEnumVARIANT>();
  if (!styles) return HRerr(hr, nullptr, kSource, __LINE__);
  while (*fetched < static_cast<ULONG>(count)) {
    VARIANT& element = (*array)[*fetched];
    hr = styles->Next(1, &element, nullptr);
    if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
    if (hr != S_OK || (element.vt != VT_UNKNOWN && element.vt != VT_DISPATCH) || !element.punkVal) {
      VariantClear(&element);
      break;
    }
    ++*fetched;
  }
  return S_OK;
}

HRESULT LibraryStylesCollection::get__NewEnum(IUnknown** out) {
  if (!out) return HRerr(E_INVALIDARG, nullptr, kSource, __LINE__);
  *out = nullptr;
  com::Ref<ILibraryStylesCollection> self;
  HRESULT hr = QueryInterface(IID_ILibraryStylesCollection, self.put_void());
  if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  LONG count = 0;
  if (FAILED(self->get_Count(&count)) || count < 0) count = 0;
  VARIANT* array = nullptr;
  ULONG fetched = 0;
  if (count > 0) {
    com::Ref<IVexStyleLibrarian> librarian;
    if (FAILED(hr = Librarian(librarian)) || FAILED(hr = FetchStyles(librarian.get(), count, &array, &fetched))) {
      if (array) {
        for (ULONG i = 0; i < fetched; ++i) VariantClear(&array[i]);
        StyleEnumerator::FreeArray(array);
      }
      return hr;
    }
  } else {
    array = StyleEnumerator::AllocateArray(0);
  }
  IEnumVARIANT* enumerator = nullptr;
  hr = StyleEnumerator::Create(IID_IEnumVARIANT, NonDelegatingUnknown(), array, fetched, FetchStyleDispatch,
                               CopyStyleElement, ReleaseStyleElement, &enumerator);
  if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  *out = enumerator;
  return S_OK;
}

HRESULT LibraryStylesCollection::Add(BSTR name, BSTR basedOn, IDispatch** out) {
  if (out) *out = nullptr;
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = Librarian(librarian);
  if (FAILED(hr)) return hr;
  if (!BstrIsName(name) || (basedOn && *basedOn && !BstrIsName(basedOn)))
    return HRerr(E_INVALIDARG, nullptr, kSource, __LINE__);
  LONG baseId = 0;
  if (basedOn && *basedOn) {
    hr = librarian->FindStyleId(basedOn, FrameStyleTypeId, &baseId);
    if (SUCCEEDED(hr) && (hr != S_OK || baseId == 0)) hr = E_INVALIDARG;
    if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  }
  com::Ref<IUnknown> made;
  if (FAILED(hr = EngNotifyModifyContainer(librarian.get())) ||
      FAILED(hr = HCreateStyleInLib(EngineCollection(), CLSID_FrameStyle, name, FrameStyleTypeId, baseId, nullptr,
                                    made.put())))
    return HRerr(hr, nullptr, kSource, __LINE__);
  // A style that can not be finished does not stay: the library is left as it was.
  if (FAILED(hr = FinishNewStyle(made.get(), out))) {
    if (out && *out) (*out)->Release(), *out = nullptr;
    librarian->DeleteStyle(name, FrameStyleTypeId);
  }
  return hr;
}

// The new style takes the document's active line style and is handed out as its dispatch.
HRESULT LibraryStylesCollection::FinishNewStyle(IUnknown* made, IDispatch** out) {
  com::Ref<IUnknown> line;
  HRESULT hr = HGetActiveLinearStyle(EngineCollection(), line.put());
  if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  com::Ref<IVexLinearStyleRef> styled = COM_QUERY_AS(IVexLinearStyleRef, made, &hr);
  if (!styled || FAILED(hr = styled->TakeLinearStyle(line.get()))) return HRerr(hr, nullptr, kSource, __LINE__);
  if (out && FAILED(hr = made->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out))))
    return HRerr(hr, nullptr, kSource, __LINE__);
  return S_OK;
}

HRESULT LibraryStylesCollection::Remove(BSTR name) {
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = Librarian(librarian);
  if (FAILED(hr)) return hr;
  if (!BstrIsName(name)) return HRerr(E_INVALIDARG, nullptr, kSource, __LINE__);
  LONG id = 0;
  com::Ref<IUnknown> style;
  hr = librarian->FindStyleIdByName(name, FrameStyleTypeId, &id);
  if (SUCCEEDED(hr) && id != 0 && FAILED(hr = librarian->GetStyleByKey(id, style.put())))
    return HRerr(hr, nullptr, kSource, __LINE__);
  if (!style) return S_FALSE;
  if (FAILED(hr = librarian->DeleteStyle(name, FrameStyleTypeId))) HRerr(hr, nullptr, kSource, __LINE__);
  return hr;
}
