/*
 * Copies a dimension style out of a document by way of its style librarian. A name, or the active
 * style, is first resolved to an id; the id then gives the style object, and that object its
 * record. Adopting a style runs this read first and enters the element's Modify only once it has
 * succeeded.
 */
#include "dimension_style_read.h"

#include "com/ref.h"
#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/document.h"
#include "drawcore/element.h"
#include "drawcore/style_interfaces.h"

namespace drawcore {

HRESULT ReadDimensionStyle(Document* document, const wchar_t* name, DimensionStyleData* record, std::wstring* styleName,
                           LONG* key) {
  com::Ref<IUnknown> holder;
  if (!document || FAILED(document->GetNamedObject(L"StyleLibrarian", holder.put())) || !holder) return E_UNEXPECTED;
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = holder->QueryInterface(IID_IVexStyleLibrarian, reinterpret_cast<void**>(librarian.put()));
  if (FAILED(hr)) return hr;
  LONG id = 0;
  if (name) {
    BSTR wanted = SysAllocString(name);
    // The result is kept in hr and checked after the branch, so the temporary string is freed on
    // failure too.
    hr = librarian->FindStyleId(wanted, DimensionStyleTypeId, &id);
    SysFreeString(wanted);
  } else {
    hr = librarian->GetActiveStyleId(DimensionStyleTypeId, &id, 1);
  }
  if (FAILED(hr)) return hr;
  // A lookup can succeed and still leave the id at 0, which counts as no such style.
  if (id == 0) return E_INVALIDARG;
  com::Ref<IUnknown> style;
  com::Ref<IVexDimensionStyleData> data;
  if (FAILED(hr = librarian->GetStyleByKey(id, style.put())) ||
      FAILED(hr = style->QueryInterface(IID_IVexDimensionStyleData, reinterpret_cast<void**>(data.put()))))
    return hr;
  if (FAILED(hr = data->GetData(record))) return hr;
  wchar_t buffer[261] = {};
  LONG size = 261;
  librarian->GetStyleName(id, buffer, &size);
  *styleName = buffer;
  *key = id;
  return S_OK;
}

HRESULT AdoptDimensionStyle(Element& element, Document* document, const wchar_t* name, DimensionStyleData& format,
                            std::wstring& styleName, LONG& styleKey) {
  // Locals take the read, so a failure partway leaves the element's format, name and key as they
  // were.
  DimensionStyleData record;
  std::wstring readName;
  LONG key = 0;
  HRESULT hr = ReadDimensionStyle(document, name, &record, &readName, &key);
  if (FAILED(hr)) return hr;
  return element.Modify([&] {
    format = record;
    styleName = readName;
    styleKey = key;
    return S_OK;
  });
}

}  // namespace drawcore
