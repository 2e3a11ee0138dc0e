/*
 * Gives clients a document's sheets by name and sorts them into two fixed groups, working and
 * background. The collection stores no sheets: each call asks the document, so it shows the
 * present state. A sheet's group follows from its background flag alone. Name lists are filled
 * with system strings that the caller gives back through FreeGroupNames or FreeSheetNames.
 */
#include "sheet_collection.h"

#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/sheet.h"

namespace drawcore {

namespace {

// Appends a copy of name to names as a system string.
void AppendListedName(VexNameList* names, const std::wstring& name) { names->Add(SysAllocString(name.c_str())); }

// Frees the strings and then empties the list, so a second call on the same list finds nothing to
// free twice.
HRESULT FreeListedNames(VexNameList* names) {
  if (!names) return E_POINTER;
  for (int i = 0; i < names->GetSize(); ++i) SysFreeString((*names)[i]);
  names->RemoveAll();
  return S_OK;
}

// A null BSTR stands for the empty string by COM convention, and a std::wstring must not be built
// from null.
std::wstring CollectionText(BSTR text) { return text ? std::wstring(text) : std::wstring(); }

class SheetCollection final : public IVexSheetCollection {
 public:
  // The document is kept twice: as a counted identity that holds it alive, and as a plain pointer
  // for calling its methods.
  explicit SheetCollection(Document* document) : document_(document->Identity()), sheets_(document) {}

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IVexSheetCollection) return E_NOINTERFACE;
    *out = static_cast<IVexSheetCollection*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    // The count is copied because refs_ is gone once the object has deleted itself.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT Item(VARIANT name, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Sheets are found by name only; a number as index is refused.
    if (name.vt != VT_BSTR) return E_INVALIDARG;
    Sheet* sheet = sheets_->FindSheet(CollectionText(name.bstrVal));
    return sheet ? sheet->QueryInterface(iid, out) : E_INVALIDARG;
  }

  HRESULT Rename(BSTR oldName, BSTR newName) override {
    Sheet* sheet = sheets_->FindSheet(CollectionText(oldName));
    const std::wstring wanted = CollectionText(newName);
    if (!sheet || wanted.empty()) return E_INVALIDARG;
    // A name in use is a conflict unless the sheet itself has it. With sheets A and B, renaming A
    // to B fails, while A to A succeeds and changes nothing.
    if (Sheet* holder = sheets_->FindSheet(wanted)) return holder == sheet ? S_OK : TYPE_E_NAMECONFLICT;
    // SetName records the old name, so the rename can be undone.
    sheet->SetName(wanted);
    return S_OK;
  }

  HRESULT GetGroupNames(VexNameList* names) override {
    if (!names) return E_POINTER;
    AppendListedName(names, Document::kWorkingGroup);
    AppendListedName(names, Document::kBackgroundGroup);
    return S_OK;
  }

  HRESULT GetGroupSheetNames(BSTR group, VexNameList* names) override {
    if (!names) return E_POINTER;
    const std::wstring name = CollectionText(group);
    // An unknown group is refused before anything is added. Otherwise names are appended after
    // whatever the list already holds.
    if (name != Document::kWorkingGroup && name != Document::kBackgroundGroup) return E_INVALIDARG;
    const bool background = name == Document::kBackgroundGroup;
    for (Sheet* sheet : sheets_->Sheets())
      if (sheet->IsBackground() == background) AppendListedName(names, sheet->Name());
    return S_OK;
  }

  HRESULT FreeGroupNames(VexNameList* names) override { return FreeListedNames(names); }
  HRESULT FreeSheetNames(VexNameList* names) override { return FreeListedNames(names); }

  // The returned string belongs to the caller; an unknown sheet id leaves it null.
  HRESULT GetGroupOfShownSheet(LONG sheetId, BSTR* group) override {
    if (!group) return E_POINTER;
    *group = nullptr;
    Sheet* sheet = sheets_->SheetById(sheetId);
    if (!sheet) return E_INVALIDARG;
    *group = SysAllocString(sheet->IsBackground() ? Document::kBackgroundGroup : Document::kWorkingGroup);
    return *group ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT IsBackgroundGroup(BSTR group, VARIANT_BOOL* background) override {
    if (!background) return E_POINTER;
    const std::wstring name = CollectionText(group);
    if (name != Document::kWorkingGroup && name != Document::kBackgroundGroup) return E_INVALIDARG;
    *background = name == Document::kBackgroundGroup ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }

 private:
  // Private, so the object can end only through Release and not by a delete from outside.
  ~SheetCollection() = default;
  // Starts at 1, the reference that NewSheetCollection hands to its caller.
  ULONG refs_ = 1;
  com::Ref<IUnknown> document_;  // keeps the document while the collection lives
  Document* sheets_;
};

}  // namespace

IUnknown* NewSheetCollection(Document* document) { return new SheetCollection(document); }

}  // namespace drawcore
