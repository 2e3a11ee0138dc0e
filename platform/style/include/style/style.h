// style: the style library. A document's styles live in its style librarian, which the
// document keeps as its named object "StyleLibrarian" (IVexStyleLibrarian and
// IVexLibrarianHolder, drawcore/style_interfaces.h); a process-wide librarian serves
// objects of no document. Styles are created by class id and are equal when their type,
// name and values are: linear styles (CLSID_VexLinearStyle: IVexStyle,
// IVexLinearSymbology), character styles (CLSID_VexTextCharStyle) and text styles
// (CLSID_VexTextStyle), drawcore/text_style_interfaces.h, and dimension styles
// (CLSID_DimensionStyle), drawcore/dimension_style_interfaces.h; a document starts with the
// dimension style "Normal" (DimensionStyleDefault), active. A document's librarian records
// what changes in it (styles added or changed, active styles) in the document's undo
// history; a style made from another keeps that one's id as its parent, and a style
// without a name stands for its nearest named parent.
//
//   style::AttachLibrarian(document);                 // the document gets its librarian
//   IVexStyleLibrarian* global = nullptr;
//   HUseStyleLibrarian(0, &global);                    // no reference: the library keeps it
//   HUseStyleLibrarian(1, &librarian);                 // the library holds a reference
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "drawcore/document_interfaces.h"
#include "drawcore/style_interfaces.h"


// A fill style (private to this library): a solid grey fill, hatch values of the default look.
VEX_IID(CLSID_VexFillStyle, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2D27);

// A document's librarian holds no active style of the type asked for.
constexpr HRESULT STY_E_NO_ACTIVE_STYLE = static_cast<HRESULT>(0x80040B55);

// The process-wide librarian. Mode 0: *librarian receives it without a reference (null and
// S_FALSE when there is none). Mode 1: *librarian (may be null) becomes it; the library
// holds a reference and lets go of the one before. Other modes: E_INVALIDARG.
HRESULT HUseStyleLibrarian(LONG mode, IVexStyleLibrarian** librarian);

// ---- Linear styles and dash styles of a document ----------------------------------------
// The linear style of that name (S_FALSE and null when there is none); E_INVALIDARG for a
// document without a librarian.
HRESULT HGetLinearStyle(IUnknown* document, LPCOLESTR name, IUnknown** style);
// The dash styles a document offers, by name, in the order a list shows them; they are the
// engine's own, so a null document answers them too.
HRESULT HGetDashStyleNames(IUnknown* document, std::vector<std::wstring>* names);

// The document's active linear style; STY_E_NO_ACTIVE_STYLE (null) when it has none.
HRESULT HGetActiveLinearStyle(IUnknown* document, IUnknown** style);
// Makes a linear style the document's librarian holds its active linear style.
HRESULT HSetActiveLinearStyle(IUnknown* document, IUnknown* style);
// The dash style of a name the document offers (IVexDashStyle); S_FALSE and null for a name
// it does not offer.
HRESULT HGetDashStyle(IUnknown* document, LPCOLESTR name, IUnknown** dash);
// The name of a style the document's librarian holds, into a buffer of *length characters
// (*length becomes the name's length; E_INVALIDARG when it does not fit or the style is not
// held there).
HRESULT HGetStyleNameFromPtr(IUnknown* document, IUnknown* style, LPOLESTR buffer, LONG* length);

// What an override of a linear style changes (88 bytes, zero-filled): kind 11, the mask of
// the values taken (kStyleOverride*), the colour, the width and at offset 60 the dash style
// (IVexDashStyle, null: none). Offset 60 can not hold an aligned pointer: the dash is read
// and written byte-wise (StyleOverrideDash, SetStyleOverrideDash).
struct tagStyleOverride {
  LONG reserved0;
  LONG kind;
  LONG mask;
  COLORREF color;
  double width;
  BYTE reserved24[36];
  BYTE dash[sizeof(IUnknown*)];
  BYTE reserved[88 - 60 - sizeof(IUnknown*)];
};
static_assert(sizeof(tagStyleOverride) == 88 && offsetof(tagStyleOverride, dash) == 60);
inline IUnknown* StyleOverrideDash(const tagStyleOverride& record) {
  IUnknown* dash = nullptr;
  std::memcpy(&dash, record.dash, sizeof dash);
  return dash;
}
// The record does not hold a reference: the caller keeps the dash style while it is used.
inline void SetStyleOverrideDash(tagStyleOverride& record, IUnknown* dash) { std::memcpy(record.dash, &dash, sizeof dash); }
constexpr LONG kStyleOverrideKindLinear = 11;
constexpr LONG kStyleOverrideColor = 0x1;
constexpr LONG kStyleOverrideWidth = 0x2;
constexpr LONG kStyleOverrideDash = 0x80;
// A new linear style made from base (a linear style the document's librarian holds) with the
// values the record's mask names taken from the record: named as base, based on it, held by
// the librarian (making it active is the caller's step). E_INVALIDARG for a record of
// another kind, or a base that is not such a style.
HRESULT HGetOverrideStyle(IUnknown* document, const tagStyleOverride* record, IUnknown* base, IUnknown** style);

// The automation wrappers the engine attaches to a frame style and to the frame styles
// collection, with the interfaces they answer for them.
VEX_IID(CLSID_LibraryStyleObject, 60C8F160-37D3-11CE-BB8E-08003601BB4E);
VEX_IID(IID_ILibraryStyle, FA81D0D0-37AC-11CE-BB8E-08003601BB4E);
VEX_IID(DIID_LibraryStyle, 6A2F99C3-22CD-11D0-97D1-080036CAF901);
VEX_IID(CLSID_LibraryStylesCollection, 42E2CF30-37D3-11CE-BB8E-08003601BB4E);
VEX_IID(IID_ILibraryStylesCollection, CB525FA0-37AC-11CE-BB8E-08003601BB4E);
VEX_IID(DIID_LibraryStyles, 6A2F99C0-22CD-11D0-97D1-080036CAF901);

// The document's collection of frame styles (FrameStyleTypeId): the engine object the frame
// styles' automation collection attaches to; its librarian is the document's.
HRESULT HGetFrameStyles(IUnknown* document, IUnknown** collection);

// ---- Fill styles of a document (a librarian starts with the fill style "Normal", active) -----
// The document's active fill style; STY_E_NO_ACTIVE_STYLE (null) when it has none,
// E_INVALIDARG for a document without a librarian.
HRESULT HGetActiveFillStyle(IUnknown* document, IUnknown** style);
// The pattern type (0-3) of a fill style (IVexAreaSymbology); E_NOINTERFACE for another object.
HRESULT HGetPatternStyleType(IUnknown* style, LONG* type);

// ---- Text styles of a document (document: any interface of a document with a librarian;
// E_INVALIDARG for a document without one) -----------------------------------------------
// The text style of that name (S_FALSE and null when there is none).
HRESULT HGetTextStyle(IUnknown* document, LPCOLESTR name, IUnknown** style);
// The document's active text style; STY_E_NO_ACTIVE_STYLE (null) when it has none.
HRESULT HGetActiveTextStyle(IUnknown* document, IUnknown** style);
// Makes a text style the document's librarian holds its active text style.
HRESULT HSetActiveTextStyle(IUnknown* document, IUnknown* style);
// Creates a style of a class and type in the document's librarian, with a name (null or
// empty: none; a name its type already has is refused) and made from the style of id
// baseId (0: none); *id and *style (either may be null) receive it. The new style has its
// class's default values (a frame style takes the document's active line style): the caller
// copies in what it should hold.
HRESULT HCreateStyleInLib(IUnknown* document, REFCLSID styleClass, LPCOLESTR name, REFGUID type, LONG baseId,
                          LONG* id, IUnknown** style);
// A free style of a class and type (not in any librarian) with the class's default values.
HRESULT HCreateStyle(IUnknown** style, IUnknown* document, REFCLSID styleClass, LONG reserved, REFGUID type);
// Adds the free style of that type to the document's librarian as made from the style of id
// baseId (0: none); *id and *held receive the style the librarian now holds: the free style,
// or the held style equal to it (then the free one is not added). Making it the active one
// is the caller's step.
HRESULT HAddStyleToLibrary(LONG* id, IUnknown** held, IUnknown* document, IUnknown* style, REFGUID type,
                           LONG reserved, LONG baseId);
// A free character style or text style (a "raw part"), for values on their way into a
// library.
HRESULT HCreateRawStyleTextChar(IUnknown** part);
HRESULT HCreateRawStyleTextPara(IUnknown** part);
// Adds the free character style rawChar to the librarian as made from baseChar (a held
// character style), with a name (null: none), and gives it in *style; when its values
// equal baseChar's, nothing is added and *style is null (S_OK).
HRESULT StyCreateTextStyle(IUnknown** style, IUnknown* document, IUnknown* baseChar, IUnknown* rawChar,
                           LPCOLESTR name);
// Adds the free text style rawPara to the librarian as made from baseStyle (a held text
// style), with a name (null: none); without a character style it takes baseStyle's.
HRESULT HAddParaToLibrary(IUnknown* document, IUnknown* baseStyle, IUnknown* rawPara, LPCOLESTR name);

namespace style {

// A new librarian with one reference for the caller, holding the linear style "Normal"
// (key 1), its active linear style.
HRESULT CreateLibrarian(IVexStyleLibrarian** librarian);
// Gives the document a new librarian as its named object "StyleLibrarian".
HRESULT AttachLibrarian(IVexPersistManager* document);

}  // namespace style
