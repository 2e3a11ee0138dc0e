/*
 * Answers styles by name for one of three tables, passing the work on to the document's style
 * librarian. Create settles the kind from the class asked for, and the kind then picks the table's
 * interface, the style type looked up and the class of a new style. GetStyle is more than a
 * lookup: a name the librarian does not find is made into a style and added.
 */
#include "text_style_table.h"

#include "basekit/cocreate.h"
#include "com/bstr.h"
#include "drawcore/document.h"

namespace drawcore {

namespace {

struct OwnedName {
  BSTR text;
  explicit OwnedName(LPCOLESTR name) : text(SysAllocString(name)) {}
  ~OwnedName() { SysFreeString(text); }
};

}  // namespace

HRESULT TextStyleTable::Create(IUnknown* document, REFCLSID tableClass, IVexStyleTable** table) {
  if (!table) return E_POINTER;
  *table = nullptr;
  const Kind kind = tableClass == CharStyleTableClassId   ? Kind::Text
                    : tableClass == ParaStyleTableClassId ? Kind::Characters
                                                          : Kind::Linear;
  // A class that is neither of the first two comes out as Linear above, so an unknown one is told
  // apart only here.
  if (kind == Kind::Linear && tableClass != LinearStyleTableClassId) return CLASS_E_CLASSNOTAVAILABLE;
  Document* owner = Document::From(document);
  if (!owner) return E_INVALIDARG;
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = static_cast<IVexDocument*>(owner)->GetService(IID_IVexStyleLibrarian, librarian.put_void());
  if (FAILED(hr)) return hr;
  if (!librarian) return E_UNEXPECTED;
  *table = new TextStyleTable(std::move(librarian), kind);
  return S_OK;
}

// Static because the constructor needs it for its base, before kind_ is set. The para table goes
// with Kind::Characters and the char table with Kind::Text; Type and MakeStyle keep the same
// pairing, so change them together.
const IID& TextStyleTable::TableId(Kind kind) {
  return kind == Kind::Characters ? IID_IVexParaStyleTable : kind == Kind::Text ? IID_IVexCharStyleTable : IID_IVexLinearStyleTable;
}

const GUID& TextStyleTable::Type() const {
  return kind_ == Kind::Characters ? TextCharStyleTypeId : kind_ == Kind::Text ? TextStyleTypeId : LinearStyleTypeId;
}

HRESULT TextStyleTable::EnumStyles(IUnknown** enumerator) { return librarian_->EnumStyles(Type(), enumerator); }

HRESULT TextStyleTable::GetStyle(LPCOLESTR name, LONG, IUnknown** style) {
  if (!style || !name) return E_POINTER;
  *style = nullptr;
  if (!*name) return E_INVALIDARG;
  OwnedName text(name);
  LONG id = 0;
  HRESULT hr = librarian_->FindStyleId(text.text, Type(), &id);
  if (FAILED(hr)) return hr;
  // Only S_OK counts as found; another success code leads to MakeStyle.
  return hr == S_OK ? librarian_->GetStyleByKey(id, style) : MakeStyle(name, style);
}

HRESULT TextStyleTable::MakeStyle(LPCOLESTR name, IUnknown** style) {
  // Indexed by kind_, so the order must stay that of Kind: Text 0, Characters 1, Linear 2.
  static const CLSID* const kClasses[] = {&CLSID_VexTextStyle, &CLSID_VexTextCharStyle, &CLSID_VexLinearStyle};
  com::Ref<IUnknown> made;
  HRESULT hr = VexCoCreateInstance(*kClasses[static_cast<int>(kind_)], nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   made.put_void());
  if (FAILED(hr)) return hr;
  if (kind_ == Kind::Characters) {
    auto named = COM_QUERY_AS(IVexParaStyle, made.get(), &hr);
    // When there is no interface but hr holds no failure, E_NOINTERFACE keeps the caller from
    // seeing success without a style.
    if (!named || FAILED(hr = named->SetName(name))) return FAILED(hr) ? hr : E_NOINTERFACE;
  } else if (kind_ == Kind::Text) {
    auto named = COM_QUERY_AS(IVexCharStyle, made.get(), &hr);
    if (!named || FAILED(hr = named->SetName(name))) return FAILED(hr) ? hr : E_NOINTERFACE;
  } else {
    auto named = COM_QUERY_AS(IVexLinearStyle, made.get(), &hr);
    if (!named || FAILED(hr = named->SetLinearName(name))) return FAILED(hr) ? hr : E_NOINTERFACE;
  }
  tagVexSTYLEREQUEST request{0, 0, made.get(), &GUID_VexStyleAdd, 0, 0};
  LONG key = 0;
  if (FAILED(hr = librarian_->AddStyle(&request, &key))) return hr;
  // Asked back by its key, so a new style reaches the caller through the same call as one that was
  // found.
  return librarian_->GetStyleByKey(key, style);
}

HRESULT TextStyleTable::DeleteStyle(LPCOLESTR name) {
  if (!name) return E_POINTER;
  OwnedName text(name);
  return librarian_->DeleteStyle(text.text, Type());
}

}  // namespace drawcore
