// The symbol information of a document: named, typed properties a symbol document carries
// for those who place it, and one option (placed copies are read-only). It is kept by the
// document as its named object "_SymbolInformation" (made on request, never by itself) and
// stored in the stream "SymbolInformation" of the document's file: the option (u8), then the
// properties as an attribute set is stored in an element record (drawcore/document_format.h).
// A document without information writes no stream; a damaged stream refuses the file.
//
// Every change is recorded for undo as a state of the document (the whole information is put
// back) and marks the document modified. IVexSymbolInfoOption slots 8 and 9 read and write the
// option.
#pragma once

#include <any>
#include <string>

#include "com/counted.h"
#include "com/unknown.h"
#include "drawcore/attribute_set_interfaces.h"
#include "drawcore/attributes.h"
#include "drawcore/guid.h"
#include "drawcore/undo_recorder.h"

VEX_IID(IID_IVexSymbolInfoOption, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B5E01);  // private to this engine
class IVexSymbolInfoOption : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7)
  virtual HRESULT GetReadOnlyCopies(VARIANT_BOOL* readOnly) = 0;  // 8
  virtual HRESULT SetReadOnlyCopies(VARIANT_BOOL readOnly) = 0;   // 9: -1 or 0
};

// Private to this engine: answers the SymbolInformation itself (no reference).
VEX_IID(IID_DrawcoreSymbolInformation, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B5E02);

namespace drawcore {

class Document;

class SymbolInformation final : public com::Counted<IVexSymbolInfoOption>, private UndoableState {
 public:
  // The document's information (no reference), made when missing and make is set; null when
  // it has none (or object belongs to no document).
  static SymbolInformation* Of(IUnknown* document, bool make);
  static SymbolInformation* From(IUnknown* object);  // no reference
  IUnknown* Identity() { return static_cast<IVexSymbolInfoOption*>(this); }
  Document& OwnerDocument() const { return document_; }

  const AttributeSet& Properties() const { return properties_; }
  bool ReadOnlyCopies() const { return readOnlyCopies_; }
  // Adds or replaces the property: the text parsed for the definition (an empty text writes
  // the definition alone); the conversion's error and nothing changed otherwise.
  HRESULT SetProperty(const std::wstring& name, const AttrDef& definition, const std::wstring& text);
  // TYPE_E_ELEMENTNOTFOUND for a name it lacks.
  HRESULT RemoveProperty(const std::wstring& name);
  void SetReadOnlyCopiesFlag(bool readOnly);

  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT GetReadOnlyCopies(VARIANT_BOOL* readOnly) override;
  HRESULT SetReadOnlyCopies(VARIANT_BOOL readOnly) override;

 private:
  explicit SymbolInformation(Document& document) : document_(document) {}
  ~SymbolInformation() = default;
  // Before a change: the whole information recorded for undo, the document modified.
  void WillChange();
  std::any SaveState() const override;
  void RestoreState(const std::any& state) override;

  Document& document_;  // owns this object as a named object
  AttributeSet properties_{L"SymbolInformation"};
  bool readOnlyCopies_ = false;
  friend struct SymbolInformationPart;
};

}  // namespace drawcore
