// What the text style editor, its sheet and its pages do with a pair of a text style and
// its character format: reach the document's two tables, find the format of a style, copy
// the values of one pair into another, and describe a pair in the user's paper unit.
#pragma once

#include <string>

#include "com/ref.h"
#include "drawcore/text_style_interfaces.h"

// A string the engine hands out, freed when it goes.
struct TextStyleString {
  BSTR text = nullptr;
  TextStyleString() = default;
  TextStyleString(const TextStyleString&) = delete;
  TextStyleString& operator=(const TextStyleString&) = delete;
  ~TextStyleString() { SysFreeString(text); }
  BSTR* put() {
    SysFreeString(text);
    text = nullptr;
    return &text;
  }
  std::wstring Get() const { return text ? text : L""; }
};

HRESULT OpenTextStyleTables(IUnknown* document, com::Ref<IVexCharStyleTable>* styles,
                            com::Ref<IVexParaStyleTable>* formats);
// The text style and the character format of a style object.
HRESULT TextStyleOf(IUnknown* style, com::Ref<IVexCharStyle>* text);
HRESULT TextStyleFormatOf(IVexCharStyle* style, com::Ref<IVexParaStyle>* format);
HRESULT TextStyleNameOf(IVexCharStyle* style, std::wstring* name);
// Copies the values of one pair into another in the order the sheet copies them (the size
// mode last, into the text style and its format).
HRESULT CopyTextStylePair(IVexCharStyle* fromStyle, IVexParaStyle* fromFormat, IVexCharStyle* toStyle,
                          IVexParaStyle* toFormat);
// The unit code descriptions are given in: "PaperUnits" 1 gives 61, 2 gives 62, anything
// else (or no value) 64.
LONG TextStyleUnitCode();
// The character format's description followed by the text style's.
HRESULT DescribeTextStylePair(IVexCharStyle* style, IVexParaStyle* format, LONG precision, std::wstring* text);
