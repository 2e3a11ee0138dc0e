// What the text style editor, its sheet and its pages do with a pair of a text style and
// its character format: reach the document's two tables, find the format of a style, copy
// the values of one pair into another, and describe a pair in the user's paper unit.
#pragma once

#include <string>

#include "com/bstr.h"
#include "com/ref.h"
#include "drawcore/text_style_interfaces.h"
#include "style/style.h"
#include "styleedit/stylekind.h"

HRESULT OpenTextStyleTables(IUnknown* document, com::Ref<IVexCharStyleTable>* styles,
                            com::Ref<IVexParaStyleTable>* formats);
// The text style and the character format of a style object.
HRESULT TextStyleOf(IUnknown* style, com::Ref<IVexCharStyle>* text);
HRESULT TextStyleFormatOf(IVexCharStyle* style, com::Ref<IVexParaStyle>* format);
HRESULT TextStyleNameOf(IVexCharStyle* style, std::wstring* name);
// The text styles' access for the style editor's shared steps (styleedit/stylekind.h).
using TextStyleKind =
    StyleKindAccess<IVexCharStyle, &TextStyleOf, &TextStyleNameOf, &HGetActiveTextStyle, &HGetTextStyle>;
// Copies the values of one pair into another in the order the sheet copies them (the size
// mode last, into the text style and its format).
HRESULT CopyTextStylePair(IVexCharStyle* fromStyle, IVexParaStyle* fromFormat, IVexCharStyle* toStyle,
                          IVexParaStyle* toFormat);
// The unit code descriptions are given in: "PaperUnits" 1 gives 61, 2 gives 62, anything
// else (or no value) 64.
LONG TextStyleUnitCode();
// The character format's description followed by the text style's.
HRESULT DescribeTextStylePair(IVexCharStyle* style, IVexParaStyle* format, LONG precision, std::wstring* text);
