// The dimension styles of one document by name (EngCreateDocumentObject with
// CLSID_DimensionStyleCatalog): a thin face over the document's style librarian that
// enumerates its named dimension styles, gives the style of a name (making it, set up from
// the active style, when there is none) and removes a style by name. What it changes goes
// through the librarian, so it is recorded for undo like any style change.
#pragma once

#include "com/ref.h"
#include "com/simple_object.h"
#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/style_interfaces.h"

namespace drawcore {

class DimensionStyleCatalog final : public com::SimpleObject<IVexDimensionStyleCatalog> {
 public:
  // One reference for the caller; a failure when the document keeps no style librarian.
  static HRESULT Create(IUnknown* document, IVexDimensionStyleCatalog** catalog);

  HRESULT EnumStyles(IEnumVARIANT** enumerator) override;
  HRESULT GetStyle(BSTR name, LONG reserved, IUnknown** style) override;
  HRESULT DeleteStyle(BSTR name) override;

 private:
  explicit DimensionStyleCatalog(com::Ref<IVexStyleLibrarian> librarian) : SimpleObject(IID_IVexDimensionStyleCatalog), librarian_(std::move(librarian)) {}
  ~DimensionStyleCatalog() = default;
  // A new style of that name set up from the active dimension style, held by the librarian.
  HRESULT MakeStyle(BSTR name, IUnknown** style);

  com::Ref<IVexStyleLibrarian> librarian_;
};

}  // namespace drawcore
