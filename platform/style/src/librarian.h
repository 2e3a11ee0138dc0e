// A document's style librarian: the styles it holds, with ids from 1 in the order they
// came (a style's id is its key), the style each was made from, and its active style of
// each type. It is its own holder (IVexLibrarianHolder), so a document keeps it directly
// as its named object. A librarian of a document records every change (a style added, a
// style changed, another style made active) in the document's open undo group.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "com/counted.h"
#include "com/ref.h"
#include "drawcore/undo_recorder.h"
#include "library_style.h"

namespace drawcore {
class Document;
}

namespace style {

class Librarian : public com::Counted<IVexStyleLibrarian, IVexLibrarianHolder, IVexStyleResourceFiles,
                                      drawcore::UndoableState> {
 public:
  // One reference for the caller, holding the linear style "Normal" and the text style
  // "Normal" with its character style "Normal", each active; changes are recorded in the
  // document's undo history when a document is given.
  static Librarian* Create(drawcore::Document* document = nullptr);
  static Librarian* From(IUnknown* object);    // no reference; null for other objects
  static Librarian* Of(IUnknown* document);    // the document's librarian, no reference

  LibraryStyle* StyleWith(LONG id) const;
  // The document's IVexPersistManager (a reference); E_FAIL for a librarian of no document.
  HRESULT GetOwnerDocument(IUnknown** manager) const;
  // The engine object of the frame styles (one while any holds it), with a reference.
  HRESULT FrameStyles(IUnknown** collection);
  void FrameStylesGone() { frameStyles_ = nullptr; }
  LibraryStyle* Named(const std::wstring& name, REFGUID type) const;
  // The style of a type whose name differs from name in letter case alone, or not at all.
  LibraryStyle* NamedInAnyCase(const std::wstring& name, REFGUID type) const;
  LibraryStyle* Active(REFGUID type) const;
  // Holds the style (made from the style of id parent, 0 for none) and gives its id.
  LONG Hold(LibraryStyle* style, LONG parent = 0);
  HRESULT Activate(REFGUID type, LONG id);
  // Before what the librarian holds (its styles, their order, its active styles) changes.
  void Changing();
  // Before a held style's own values or name change.
  void StyleChanging(LibraryStyle* style);
  // Around a held style's change of name: the index of names follows it.
  void Unindex(LibraryStyle* style);
  void Index(LibraryStyle* style);
  // Its styles (each slot: held or removed) and active styles in a document file; Read
  // replaces what it holds, without undo, and answers false (holding what it held) for bytes
  // that hold no librarian.
  void WriteContent(drawcore::ContentWriter& out) const;
  bool ReadContent(drawcore::ContentReader& in);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  // IVexStyleLibrarian
  HRESULT GetStyleByKey(LONG id, IUnknown** style) override;
  HRESULT GetStyleId(IUnknown* style, LONG* id) override;
  HRESULT AddStyle(const tagVexSTYLEREQUEST* request, LONG* key) override;
  HRESULT FindStyleId(BSTR name, REFGUID type, LONG* id) override;
  HRESULT GetStyleName(LONG id, LPOLESTR buffer, LONG* size) override;
  HRESULT RenameStyle(LONG id, LPCOLESTR name, LONG reserved) override;
  HRESULT DeleteStyle(BSTR name, REFGUID type) override;
  HRESULT GetActiveStyleId(REFGUID type, LONG* id, LONG flags) override;
  HRESULT SetActiveStyle(REFGUID type, LONG id) override;
  HRESULT GetParentId(LONG id, LONG* parent) override;
  HRESULT GetStyleNames(GUID type, IVexStyleNameList** names) override;
  HRESULT EnumStyles(REFGUID type, IUnknown** enumerator) override;
  HRESULT CountStyles(REFGUID type, LONG* count) override;
  HRESULT IsStyleInUse(LONG id, BOOL* inUse) override;
  HRESULT ResourceFilesChanged(LONG reserved) override;
  HRESULT FindStyleIdByName(BSTR name, REFGUID type, LONG* id) override { return FindStyleId(name, type, id); }
  HRESULT StyleModified(LONG id) override;
  // IVexStyleResourceFiles
  HRESULT EnumFiles(LONG reserved, IEnumVexPaths** paths) override;
  HRESULT AttachFile(LPCOLESTR path) override;
  HRESULT DetachAll() override;
  // IVexLibrarianHolder
  HRESULT GetLibrarian(IUnknown** librarian) override;
  HRESULT GetServedLibrarian(IUnknown** librarian) override;
  // drawcore::UndoableState
  std::any SaveState() const override;
  void RestoreState(const std::any& state) override;

 private:
  struct State {
    std::vector<com::Ref<IVexStyle>> styles;
    std::vector<LibraryStyle::Saved> values;
    std::vector<std::pair<GUID, LONG>> active;
    std::vector<std::wstring> resourceFiles;
  };

  explicit Librarian(drawcore::Document* document) : document_(document) {}
  ~Librarian() override;
  void HoldDefaults();
  HRESULT Remove(LONG id);
  // The text styles that take their values from the style of id (itself, or those whose
  // character style it is).
  std::vector<LibraryStyle*> TextStylesFollowing(LONG id) const;
  bool ReferredByStyle(LONG id) const;

  drawcore::Document* document_;      // not counted: the document holds the librarian
  std::vector<LibraryStyle*> styles_;  // counted; id = position + 1, null once removed
  std::vector<std::pair<GUID, LONG>> active_;
  std::vector<std::wstring> resourceFiles_;  // attached style resource files, in order
  IUnknown* frameStyles_ = nullptr;          // not counted: it holds the librarian
  // The held styles by type and name without regard to case, each list in the order of ids,
  // so that a look-up by name does not walk the library.
  std::unordered_map<std::wstring, std::vector<LibraryStyle*>> byName_;
  void Reindex();
  const std::vector<LibraryStyle*>* SameNamed(const std::wstring& name, REFGUID type) const;
};

}  // namespace style
