// The document's dimension style catalogue, as the style sheet and the style editor open it.
#pragma once

#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/eng.h"

inline HRESULT OpenDimStyleCatalogue(IUnknown* document, IVexDimensionStyleCatalog** catalogue) {
  return EngCreateDocumentObject(document, CLSID_DimensionStyleCatalog, IID_IVexDimensionStyleCatalog,
                                 reinterpret_cast<void**>(catalogue));
}
