// What the line style editor, its sheet and its pages do with line styles: reach the
// document's line style table, the line style of a style object and its name, and copy the
// values a sheet edits from one style into another.
#pragma once

#include <string>

#include "com/ref.h"
#include "drawcore/text_style_interfaces.h"
#include "style/style.h"
#include "styleedit/stylekind.h"

HRESULT OpenLineStyleTable(IUnknown* document, com::Ref<IVexLinearStyleTable>* table);
HRESULT LineStyleOf(IUnknown* style, com::Ref<IVexLinearStyle>* linear);
HRESULT LineStyleNameOf(IVexLinearStyle* style, std::wstring* name);
// The line styles' access for the style editor's shared steps (styleedit/stylekind.h).
using LineStyleKind =
    StyleKindAccess<IVexLinearStyle, &LineStyleOf, &LineStyleNameOf, &HGetActiveLinearStyle, &HGetLinearStyle>;
// Colour, width and dash name, in that order; a dash style never chosen stays unchosen.
HRESULT CopyLineStyleValues(IVexLinearStyle* from, IVexLinearStyle* to);
// The part value of a style (IVexLineStylePart, else what its IVexLinearStyleSource gives).
HRESULT LineStylePartOf(IUnknown* style, LONG* value);
HRESULT SetLineStylePart(IUnknown* style, LONG value);
// Whether the style may be modified, overridden or based on (it does not answer
// IVexRestrictedStyle).
bool LineStyleRestricted(IUnknown* style);
