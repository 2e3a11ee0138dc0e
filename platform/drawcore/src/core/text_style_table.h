// A document's text styles, its character formats or its linear styles by name
// (EngCreateAggregate with CharStyleTableClassId, ParaStyleTableClassId or
// LinearStyleTableClassId): a thin face over the document's style librarian, which records
// for undo what it makes and deletes.
#pragma once

#include "com/ref.h"
#include "com/simple_object.h"
#include "drawcore/style_interfaces.h"
#include "drawcore/text_style_interfaces.h"

namespace drawcore {

class TextStyleTable final : public com::SimpleObject<IVexStyleTable> {
 public:
  // One reference for the caller; tableClass names which table; a failure when the document
  // keeps no style librarian or the class is no table's.
  static HRESULT Create(IUnknown* document, REFCLSID tableClass, IVexStyleTable** table);

  HRESULT EnumStyles(IUnknown** enumerator) override;
  HRESULT GetStyle(LPCOLESTR name, LONG flags, IUnknown** style) override;
  HRESULT DeleteStyle(LPCOLESTR name) override;

 private:
  enum class Kind { Text, Characters, Linear };
  TextStyleTable(com::Ref<IVexStyleLibrarian> librarian, Kind kind)
      : SimpleObject(TableId(kind)), librarian_(std::move(librarian)), kind_(kind) {}
  static const IID& TableId(Kind kind);
  ~TextStyleTable() = default;
  const GUID& Type() const;
  HRESULT MakeStyle(LPCOLESTR name, IUnknown** style);

  com::Ref<IVexStyleLibrarian> librarian_;
  Kind kind_;
};

}  // namespace drawcore
