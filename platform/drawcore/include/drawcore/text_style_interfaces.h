// Interfaces of text styles (the style library makes them; the engine and the commands
// reach them through these). A text style is a paragraph part: its paragraph values and a
// character style (the character part) with the character values. Both kinds live in a
// document's librarian, or free ("raw") until a library call adds them. Slots 0-2 are
// IUnknown's; slots the callers do not name are this engine's and stated here.
#pragma once

#include "com/bstr.h"
#include "com/unknown.h"
#include "drawcore/guid.h"
#include "drawcore/style_interfaces.h"

// Style types and classes.
VEX_IID(TextStyleTypeId, 606FE421-0025-11D0-A1E1-080036A1CF02);
VEX_IID(TextCharStyleTypeId, 606FE422-0025-11D0-A1E1-080036A1CF02);
VEX_IID(CLSID_VexTextCharStyle, 47FCC333-2D0F-11D0-A1FF-080036A1CF02);
VEX_IID(CLSID_VexTextStyle, 47FCC334-2D0F-11D0-A1FF-080036A1CF02);

// Bits of a character style's flag word.
constexpr LONG kVexTextBold = 1;
constexpr LONG kVexTextItalic = 2;
constexpr LONG kVexTextUnderline = 4;
// Unit kinds of sizes: paper units (sizes on the sheet) and model units.
constexpr LONG kVexTextPaperUnits = 11;
constexpr LONG kVexTextModelUnits = 12;

// The code page of the characters of a language (the second of a font encoding pair).
constexpr int VexCodePageOfLanguage(WORD language) {
  switch (language & 0x3FF) {
    case 0x19: case 0x22: return 1251;  // Russian, Ukrainian
    case 0x08: return 1253;             // Greek
    case 0x11: return 932;              // Japanese
    default: return 1252;
  }
}

// The character values of a character style, copied out and in as a whole.
struct VexTextCharData {
  wchar_t fontName[64];
  double size;     // database units (metres), whatever sizeUnit shows
  LONG sizeUnit;   // kVexTextPaperUnits or kVexTextModelUnits
  LONG flags;      // kVexTextBold | kVexTextItalic | kVexTextUnderline
  COLORREF color;  // 0xFFFFFFFF: the element's colour
  WORD language;
  WORD reserved;
};

// The paragraph values of a text style, copied out and in as a whole. charStyleId is the
// librarian id of its character style (0 for a character style no librarian holds).
struct VexTextParaData {
  LONG justification;  // 0 left, 1 centre, 2 right
  LONG unitKind;       // kVexTextPaperUnits or kVexTextModelUnits
  double spaceBefore;  // the two paragraph spacings, database units
  double spaceAfter;
  double lineSpacing;  // a factor of the line height
  LONG flags;          // 0x200: made from another style by a local change; kVexTextRestricted
  LONG charStyleId;
};

// Any style of a library: how a library call hands a style to another. GUID from the
// callers; its slots are this engine's.
VEX_IID(IID_IVexLibraryStyle, F4191990-5D4B-11CE-BB2E-08003601BDA9);
class IVexLibraryStyle : public IUnknown {
 public:
  virtual HRESULT GetStyleType(GUID* type) = 0;  // 3
  virtual HRESULT GetLibraryId(LONG* id) = 0;    // 4: 0 while no librarian holds it
};

// The character values one by one: a text style's character format (callers that edit
// styles know it as IVexParaStyle). A description names the values in a unit (unit code 61
// millimetres, 62 centimetres, anything else inches) with precision decimals.
VEX_IID(IID_IVexTextCharStyle, 5684E0E5-24DE-11CF-A80A-080036D40102);
class IVexTextCharStyle : public IUnknown {
 public:
  virtual HRESULT SetName(LPCOLESTR name) = 0;            // 3
  virtual HRESULT GetName(BSTR* name) = 0;                // 4
  virtual HRESULT Describe(LONG unitCode, LONG precision, BSTR* text) = 0;  // 5
  virtual HRESULT SetSizeUnit(LONG unit) = 0;             // 6: the size mode
  virtual HRESULT GetSizeUnit(LONG* unit) = 0;            // 7
  virtual HRESULT GetColor(COLORREF* color) = 0;          // 8
  virtual HRESULT SetColor(COLORREF color) = 0;           // 9
  VEX_RESERVED(10)
  // 11: the character format it is based on, by name (null: none); E_INVALIDARG for a name
  // its librarian holds no character format of.
  virtual HRESULT SetBasedOnName(LPCOLESTR name) = 0;
  virtual HRESULT SetFontName(BSTR name) = 0;             // 12
  virtual HRESULT GetFontName(BSTR* name) = 0;            // 13
  virtual HRESULT SetFlags(LONG flags) = 0;               // 14
  virtual HRESULT GetFlags(LONG* flags) = 0;              // 15
  VEX_RESERVED(16) VEX_RESERVED(17)
  virtual HRESULT GetLanguage(WORD* language) = 0;        // 18
  virtual HRESULT SetLanguage(WORD language) = 0;         // 19
  virtual HRESULT GetSize(double* size) = 0;              // 20
  virtual HRESULT SetSize(double size) = 0;               // 21
  // 22, 23: the size with the code of the unit it is shown in (kVexTextSizeUnitCodes).
  virtual HRESULT SetSizeWithCode(double size, LONG code) = 0;
  virtual HRESULT GetSizeWithCode(double* size, LONG* code) = 0;
  VEX_RESERVED(24) VEX_RESERVED(25)
  // 26: the encoding pair of the font and language (2, 0: characters arrive as wide
  // characters).
  virtual HRESULT GetFontEncoding(int* encoding, int* info) = 0;
};
using IVexParaStyle = IVexTextCharStyle;
inline constexpr GUID IID_IVexParaStyle = IID_IVexTextCharStyle;

// The units a size is shown in: 11 paper points, 12 model points, 13 points; 14 is an older
// code of paper points, shown as 11.
constexpr LONG kVexTextSizeInPaperPoints = 11;
constexpr LONG kVexTextSizeInModelPoints = 12;
constexpr LONG kVexTextSizeInPoints = 13;
constexpr LONG kVexTextSizeInOldPaperPoints = 14;

// The character values as one record.
VEX_IID(IID_IVexTextCharPart, FE86A620-5D4B-11CE-BB2E-08003601BDA9);
class IVexTextCharPart : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7)
  VEX_RESERVED(8) VEX_RESERVED(9) VEX_RESERVED(10) VEX_RESERVED(11) VEX_RESERVED(12)
  VEX_RESERVED(13) VEX_RESERVED(14) VEX_RESERVED(15) VEX_RESERVED(16) VEX_RESERVED(17)
  VEX_RESERVED(18)
  // 19 and 34: a value of the character part that the style sheets carry over unchanged.
  virtual HRESULT SetPartValue(LONG value) = 0;
  VEX_RESERVED(20) VEX_RESERVED(21) VEX_RESERVED(22)
  VEX_RESERVED(23) VEX_RESERVED(24) VEX_RESERVED(25) VEX_RESERVED(26) VEX_RESERVED(27)
  VEX_RESERVED(28) VEX_RESERVED(29) VEX_RESERVED(30) VEX_RESERVED(31) VEX_RESERVED(32)
  VEX_RESERVED(33)
  virtual HRESULT GetPartValue(LONG* value) = 0;                  // 34
  VEX_RESERVED(35)
  virtual HRESULT SetCharData(const VexTextCharData* data) = 0;  // 36
  virtual HRESULT GetCharData(VexTextCharData* data) = 0;        // 37
};

// The paragraph values of a text style one by one (callers that edit styles know it as
// IVexCharStyle). Its based-on style is the style it was made from; descriptions as for
// the character format.
VEX_IID(IID_IVexTextParaStyle, 6A92FF52-EC4F-11CE-A7C0-080036D40102);
class IVexTextParaStyle : public IUnknown {
 public:
  virtual HRESULT SetName(LPCOLESTR name) = 0;            // 3
  virtual HRESULT GetName(BSTR* name) = 0;                // 4
  virtual HRESULT Describe(LONG unitCode, LONG precision, BSTR* text) = 0;  // 5
  virtual HRESULT GetUnitKind(LONG* kind) = 0;            // 6: the size mode
  virtual HRESULT SetUnitKind(LONG kind) = 0;             // 7
  // 8: the text style it is based on, by name (null: none); E_INVALIDARG for a name its
  // librarian holds no text style of, or its own.
  virtual HRESULT SetBasedOnName(LPCOLESTR name) = 0;
  virtual HRESULT GetBasedOnName(BSTR* name) = 0;         // 9: VEX_E_NOBASEDON for none
  virtual HRESULT GetJustification(LONG* justification) = 0;  // 10
  virtual HRESULT SetJustification(LONG justification) = 0;   // 11
  virtual HRESULT GetSpaceBefore(double* space) = 0;      // 12
  virtual HRESULT SetSpaceBefore(double space) = 0;       // 13
  virtual HRESULT GetSpaceAfter(double* space) = 0;       // 14
  virtual HRESULT SetSpaceAfter(double space) = 0;        // 15
  virtual HRESULT GetLineSpacing(double* factor) = 0;     // 16
  virtual HRESULT SetLineSpacing(double factor) = 0;      // 17
  // 18, 19 and 25, 24: two values the style sheets carry over unchanged.
  virtual HRESULT GetCarriedNumber(double* value) = 0;
  virtual HRESULT SetCarriedNumber(double value) = 0;
  VEX_RESERVED(20)
  // 21: the name of the character format its based-on style uses (null: none), which a
  // new character format takes as its based-on name.
  virtual HRESULT GetCharBasedOnName(BSTR* name) = 0;
  virtual HRESULT SetCharFormat(IUnknown* format) = 0;    // 22: a character format's IUnknown
  virtual HRESULT GetCharFormat(IUnknown** format) = 0;   // 23: S_FALSE and null for none
  virtual HRESULT SetCarriedCode(double value, LONG code) = 0;    // 24
  virtual HRESULT GetCarriedCode(double* value, LONG* code) = 0;  // 25
};
using IVexCharStyle = IVexTextParaStyle;
inline constexpr GUID IID_IVexCharStyle = IID_IVexTextParaStyle;

// A text style whose paragraph flags hold kVexTextRestricted is restricted
// (IVexRestrictedStyle, drawcore/style_interfaces.h).
constexpr LONG kVexTextRestricted = 0x400;

// A document's text styles and character formats by name (EngCreateAggregate with the
// table's class). Slot 7 enumerates the table's styles (IEnumVARIANT), slot 8 gives the
// style of a name, made with the default values when the table has none, slot 9 deletes
// the style of a name (S_FALSE when there is none). A table holds the styles of the
// document's librarian: what it makes or deletes is recorded for undo there.
VEX_IID(CharStyleTableClassId, C47B7D12-EC6B-11CE-A7C0-080036D40102);
VEX_IID(ParaStyleTableClassId, 5684E0E1-24DE-11CF-A80A-080036D40102);
VEX_IID(IID_IVexCharStyleTable, C47B7D14-EC6B-11CE-A7C0-080036D40102);
VEX_IID(IID_IVexParaStyleTable, 5684E0E4-24DE-11CF-A80A-080036D40102);
class IVexStyleTable : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6)
  virtual HRESULT EnumStyles(IUnknown** enumerator) = 0;                   // 7
  virtual HRESULT GetStyle(LPCOLESTR name, LONG flags, IUnknown** style) = 0;  // 8: flags 0
  virtual HRESULT DeleteStyle(LPCOLESTR name) = 0;                         // 9
};
using IVexCharStyleTable = IVexStyleTable;
using IVexParaStyleTable = IVexStyleTable;
// The document's linear styles by name have the same table (LinearStyleTableClassId,
// drawcore/style_interfaces.h).
using IVexLinearStyleTable = IVexStyleTable;

// The paragraph values as one record, and the link to the character style.
VEX_IID(IID_IVexTextParaPart, 0391DF90-5D4C-11CE-BB2E-08003601BDA9);
class IVexTextParaPart : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7)
  VEX_RESERVED(8) VEX_RESERVED(9) VEX_RESERVED(10) VEX_RESERVED(11) VEX_RESERVED(12)
  VEX_RESERVED(13) VEX_RESERVED(14)
  // 15: the character style this text style uses (a character style's IVexLibraryStyle;
  // flags 0).
  virtual HRESULT SetCharStyle(IVexLibraryStyle* charStyle, LONG flags) = 0;
  virtual HRESULT SetFlags(LONG flags) = 0;                     // 16
  VEX_RESERVED(17)
  virtual HRESULT GetJustificationByte(BYTE* justification) = 0;  // 18
  VEX_RESERVED(19) VEX_RESERVED(20) VEX_RESERVED(21) VEX_RESERVED(22) VEX_RESERVED(23)
  VEX_RESERVED(24) VEX_RESERVED(25) VEX_RESERVED(26) VEX_RESERVED(27) VEX_RESERVED(28)
  virtual HRESULT GetCharPart(IUnknown** charStyle) = 0;        // 29: null when none
  virtual HRESULT GetFlags(LONG* flags) = 0;                    // 30
  // 31: takes the paragraph values; with linkChar 1 also the character style the record
  // names (by its id in this style's librarian), with 0 the character style stays.
  virtual HRESULT SetParaData(const VexTextParaData* data, LONG linkChar) = 0;
  virtual HRESULT GetParaData(VexTextParaData* data) = 0;       // 32
};
