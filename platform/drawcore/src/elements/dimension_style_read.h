// The record of a dimension style of a document, for the elements that keep their own copy.
#pragma once

#include <string>

#include "drawcore/dimension_style_data.h"
#include "win/types.h"

namespace drawcore {

class Document;
class Element;

// The record, name and librarian key of the document's dimension style of that name (the
// active one for null). E_UNEXPECTED without a document or style librarian; E_INVALIDARG
// when there is no such style.
HRESULT ReadDimensionStyle(Document* document, const wchar_t* name, DimensionStyleData* record, std::wstring* styleName,
                           LONG* key);

// The document's dimension style of that name made the element's own copy (format, style
// name and key), as one change of its geometry; nothing changes when it cannot be read.
HRESULT AdoptDimensionStyle(Element& element, Document* document, const wchar_t* name, DimensionStyleData& format,
                            std::wstring& styleName, LONG& styleKey);

}  // namespace drawcore
