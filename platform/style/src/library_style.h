// What every style of a librarian shares: its identity, id (the key its librarian gave it),
// name, the style it was made from, and its values as one copy for undo. A style a
// librarian holds tells the librarian before a value changes, so the change is recorded
// (as the style's own state).
#pragma once

#include <any>
#include <array>
#include <string>

#include "com/counted.h"
#include "com/give_value.h"
#include "com/interface_among.h"
#include "com/query_among.h"
#include "com/runtime.h"
#include "drawcore/content_stream.h"
#include "drawcore/style_interfaces.h"
#include "drawcore/text_style_interfaces.h"
#include "drawcore/undo_recorder.h"

namespace style {

class Librarian;

class LibraryStyle : public com::Counted<IVexStyle, IVexLibraryStyle, IVexLibrarianHolder, IVexObjectDocument,
                                         drawcore::UndoableState> {
 public:
  // A style's whole state: what undo puts back.
  struct Saved {
    std::wstring name;
    LONG parent = 0;
    std::any values;
  };

  static LibraryStyle* From(IUnknown* object);  // no reference; null for other objects
  IUnknown* Identity() { return static_cast<IVexStyle*>(this); }

  LONG Key() const { return key_; }
  void SetKey(LONG key) { key_ = key; }
  Librarian* Holder() const { return holder_; }
  void SetHolder(Librarian* holder) { holder_ = holder; }
  const std::wstring& Name() const { return name_; }
  void Rename(std::wstring name);
  // A name set through a style's interface: E_POINTER for none.
  HRESULT TakeName(LPCOLESTR name);
  LONG Parent() const { return parent_; }
  void SetParent(LONG parent);

  virtual GUID Type() const = 0;
  virtual bool SameAs(const LibraryStyle& other) const = 0;
  Saved Save() const { return {name_, parent_, SaveValues()}; }
  // The values in a document file (the librarian's stream); false: the bytes hold none.
  virtual void WriteValues(drawcore::ContentWriter& out) const = 0;
  virtual bool ReadValues(drawcore::ContentReader& in) = 0;
  void Restore(const Saved& saved);
  // A held style's own changes are recorded for undo as its whole state, so that changing
  // one style costs the same however many the library holds.
  std::any SaveState() const override { return Save(); }
  void RestoreState(const std::any& state) override;

  // IVexStyle and IVexLibraryStyle
  HRESULT GetStyleType(GUID* type) override;
  HRESULT GetStyleKey(LONG* key) override;
  HRESULT GetName(BSTR* name) override;
  HRESULT GetLibraryId(LONG* id) override { return GetStyleKey(id); }
  // IVexLibrarianHolder: the librarian that holds the style (none while free: E_FAIL).
  HRESULT GetLibrarian(IUnknown** librarian) override;
  HRESULT GetServedLibrarian(IUnknown** librarian) override { return GetLibrarian(librarian); }
  // IVexObjectDocument: the document of the librarian that holds the style.
  HRESULT GetObjectDocument(IUnknown** manager) override;

 protected:
  LibraryStyle() = default;
  // Before a value changes.
  void Changing();
  // One value of the style's record set, the change told first; nothing when it is the same.
  template <typename Record, typename T>
  HRESULT PutValue(Record& record, T Record::*field, T value) {
    if (record.*field == value) return S_OK;
    Changing();
    record.*field = value;
    return S_OK;
  }
  // Based on the style of that name and type its librarian holds (null or empty: none);
  // E_INVALIDARG for a name it holds none of, for its own name, or for a style no librarian holds.
  HRESULT SetParentByName(LPCOLESTR name, REFGUID type);
  // IUnknown, IVexStyle, IVexLibraryStyle and this library's private id.
  HRESULT QueryShared(REFIID iid, void** out);
  virtual std::any SaveValues() const = 0;
  virtual void RestoreValues(const std::any& values) = 0;

 private:
  LONG key_ = 0;
  LONG parent_ = 0;
  Librarian* holder_ = nullptr;  // not counted: the librarian outlives what it holds
  std::wstring name_;
};

// A style that answers interfaces of its own beside the shared ones: their references are the
// style's one count. The style's QueryInterface names them through QueryOwn.
template <class... Interfaces>
class LibraryStyleWith : public LibraryStyle, public Interfaces... {
 public:
  ULONG STDMETHODCALLTYPE AddRef() override { return LibraryStyle::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return LibraryStyle::Release(); }

 protected:
  // The style's own interfaces, the n-th id reaching the n-th of them (an interface that
  // answers two ids is listed twice), else the shared ones.
  template <class... Own>
  HRESULT QueryOwn(REFIID iid, void** out, const std::array<IID, sizeof...(Own)>& ids) {
    void* found = com::InterfaceAmong<Own...>(this, iid, ids);
    return found ? com::GivePart(this, found, out) : QueryShared(iid, out);
  }
};

// What a description of text style values says, sizes and distances in the unit of a unit
// code (61 millimetres, 62 centimetres, else inches) with precision decimals.
std::wstring DescribeCharacters(const VexTextCharData& data, LONG unitCode, LONG precision);
std::wstring DescribeParagraph(const VexTextParaData& data, LONG unitCode, LONG precision);

// Copies text into a new BSTR.
HRESULT CopyStyleText(const std::wstring& text, BSTR* out);

// The class factory's create function of a style class (Style::Create gives one reference).
template <typename Style>
HRESULT CreateStyleObject(IUnknown* outer, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  Style* style = Style::Create();
  HRESULT hr = style->QueryInterface(iid, out);
  style->Release();
  return hr;
}

// Serves a style class by its class id (always true, to initialise a namespace-scope constant).
template <typename Style>
bool RegisterStyleClass(REFCLSID clsid) {
  com::RegisterPlatformClass(clsid, nullptr, CreateStyleObject<Style>);
  return true;
}

}  // namespace style
