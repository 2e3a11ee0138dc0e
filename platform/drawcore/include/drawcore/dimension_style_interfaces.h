// Interfaces of dimension styles and of a dimension's own copy of its style's record
// (drawcore/dimension_style_data.h). Slots 0-2 are IUnknown's.
#pragma once

#include "com/bstr.h"
#include "com/dispatch.h"
#include "com/unknown.h"
#include "com/variant.h"
#include "drawcore/dimension_style_data.h"
#include "drawcore/guid.h"

// Declares the COM contracts through which dimension styles are found, named, read and replaced,
// and through which a single dimension's copy of the record is edited. The catalogue leads from a
// name to a style object; the style's record then passes whole through IVexDimensionStyleData,
// while IVexDimensionStyle deals with its name and the style it is based on. IVexDimensionFormat
// works on the dimension's copy instead, one field per pair of slots. Callers reach methods by
// their position in the vtable, so the order of declarations, the reserved slots included, is part
// of each contract.
VEX_IID(DimensionStyleTypeId, 606FE424-0025-11D0-A1E1-080036A1CF02);
VEX_IID(CLSID_DimensionStyle, 47FCC33E-2D0F-11D0-A1FF-080036A1CF02);
// Names the catalogue when it is asked for through EngCreateDocumentObject; it differs from
// IID_IVexDimensionStyleCatalog, which names the interface the object is then used through.
VEX_IID(CLSID_DimensionStyleCatalog, AB92F4E0-3526-11CE-93F4-080036373002);

// A dimension style's record: 3 copies it out, 4 and 6 replace it (the same here).
VEX_IID(IID_IVexDimensionStyleData, FA97BFD0-0000-0000-C000-000000000046);
// Moves the record only as a whole. To change one value, get the record, edit that field and set
// it again; a record built from nothing would overwrite the style's reserved bytes too.
class IVexDimensionStyleData : public IUnknown {
 public:
  // The caller provides the storage, a full DimensionStyleData of 1328 bytes.
  virtual HRESULT GetData(DimensionStyleData* record) = 0;        // 3
  // Takes the complete record, not a set of changes, so fields the caller left at zero are handed
  // over as zero.
  virtual HRESULT SetData(const DimensionStyleData* record) = 0;  // 4
  // Keeps slot 5 occupied so that ReplaceData stays at 6; slots 0 to 2 come from IUnknown.
  VEX_RESERVED(5)
  virtual HRESULT ReplaceData(const DimensionStyleData* record) = 0;  // 6
};

// A dimension style by name. 179 describes its values in words; 181 answers
// VEX_E_NOBASESTYLE when it is based on no style.
constexpr HRESULT VEX_E_NOBASESTYLE = static_cast<HRESULT>(0x80040B54);
VEX_IID(IID_IVexDimensionStyle, 8971AA30-2917-11CE-9B15-08003601CEDF);
// Offers no access to the record's fields; those pass through IVexDimensionStyleData. What it
// covers is the style's identity and its link to another style, which is kept by name.
class IVexDimensionStyle : public IUnknown {
 public:
  virtual HRESULT Rename(BSTR name) = 0;      // 3
  // By COM's rule for out parameters the caller owns the returned string and frees it with
  // SysFreeString. The same holds for the other BSTR results in these interfaces.
  virtual HRESULT GetName(BSTR* name) = 0;    // 4
  // The run from 5 to 178 holds 174 places. Dropping or adding one would shift Describe and the
  // two based-on methods, and callers built against the old order would land in the wrong method
  // without any error from the compiler.
  VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8) VEX_RESERVED(9) VEX_RESERVED(10)
  VEX_RESERVED(11) VEX_RESERVED(12) VEX_RESERVED(13) VEX_RESERVED(14) VEX_RESERVED(15) VEX_RESERVED(16)
  VEX_RESERVED(17) VEX_RESERVED(18) VEX_RESERVED(19) VEX_RESERVED(20) VEX_RESERVED(21) VEX_RESERVED(22)
  VEX_RESERVED(23) VEX_RESERVED(24) VEX_RESERVED(25) VEX_RESERVED(26) VEX_RESERVED(27) VEX_RESERVED(28)
  VEX_RESERVED(29) VEX_RESERVED(30) VEX_RESERVED(31) VEX_RESERVED(32) VEX_RESERVED(33) VEX_RESERVED(34)
  VEX_RESERVED(35) VEX_RESERVED(36) VEX_RESERVED(37) VEX_RESERVED(38) VEX_RESERVED(39) VEX_RESERVED(40)
  VEX_RESERVED(41) VEX_RESERVED(42) VEX_RESERVED(43) VEX_RESERVED(44) VEX_RESERVED(45) VEX_RESERVED(46)
  VEX_RESERVED(47) VEX_RESERVED(48) VEX_RESERVED(49) VEX_RESERVED(50) VEX_RESERVED(51) VEX_RESERVED(52)
  VEX_RESERVED(53) VEX_RESERVED(54) VEX_RESERVED(55) VEX_RESERVED(56) VEX_RESERVED(57) VEX_RESERVED(58)
  VEX_RESERVED(59) VEX_RESERVED(60) VEX_RESERVED(61) VEX_RESERVED(62) VEX_RESERVED(63) VEX_RESERVED(64)
  VEX_RESERVED(65) VEX_RESERVED(66) VEX_RESERVED(67) VEX_RESERVED(68) VEX_RESERVED(69) VEX_RESERVED(70)
  VEX_RESERVED(71) VEX_RESERVED(72) VEX_RESERVED(73) VEX_RESERVED(74) VEX_RESERVED(75) VEX_RESERVED(76)
  VEX_RESERVED(77) VEX_RESERVED(78) VEX_RESERVED(79) VEX_RESERVED(80) VEX_RESERVED(81) VEX_RESERVED(82)
  VEX_RESERVED(83) VEX_RESERVED(84) VEX_RESERVED(85) VEX_RESERVED(86) VEX_RESERVED(87) VEX_RESERVED(88)
  VEX_RESERVED(89) VEX_RESERVED(90) VEX_RESERVED(91) VEX_RESERVED(92) VEX_RESERVED(93) VEX_RESERVED(94)
  VEX_RESERVED(95) VEX_RESERVED(96) VEX_RESERVED(97) VEX_RESERVED(98) VEX_RESERVED(99) VEX_RESERVED(100)
  VEX_RESERVED(101) VEX_RESERVED(102) VEX_RESERVED(103) VEX_RESERVED(104) VEX_RESERVED(105) VEX_RESERVED(106)
  VEX_RESERVED(107) VEX_RESERVED(108) VEX_RESERVED(109) VEX_RESERVED(110) VEX_RESERVED(111) VEX_RESERVED(112)
  VEX_RESERVED(113) VEX_RESERVED(114) VEX_RESERVED(115) VEX_RESERVED(116) VEX_RESERVED(117) VEX_RESERVED(118)
  VEX_RESERVED(119) VEX_RESERVED(120) VEX_RESERVED(121) VEX_RESERVED(122) VEX_RESERVED(123) VEX_RESERVED(124)
  VEX_RESERVED(125) VEX_RESERVED(126) VEX_RESERVED(127) VEX_RESERVED(128) VEX_RESERVED(129) VEX_RESERVED(130)
  VEX_RESERVED(131) VEX_RESERVED(132) VEX_RESERVED(133) VEX_RESERVED(134) VEX_RESERVED(135) VEX_RESERVED(136)
  VEX_RESERVED(137) VEX_RESERVED(138) VEX_RESERVED(139) VEX_RESERVED(140) VEX_RESERVED(141) VEX_RESERVED(142)
  VEX_RESERVED(143) VEX_RESERVED(144) VEX_RESERVED(145) VEX_RESERVED(146) VEX_RESERVED(147) VEX_RESERVED(148)
  VEX_RESERVED(149) VEX_RESERVED(150) VEX_RESERVED(151) VEX_RESERVED(152) VEX_RESERVED(153) VEX_RESERVED(154)
  VEX_RESERVED(155) VEX_RESERVED(156) VEX_RESERVED(157) VEX_RESERVED(158) VEX_RESERVED(159) VEX_RESERVED(160)
  VEX_RESERVED(161) VEX_RESERVED(162) VEX_RESERVED(163) VEX_RESERVED(164) VEX_RESERVED(165) VEX_RESERVED(166)
  VEX_RESERVED(167) VEX_RESERVED(168) VEX_RESERVED(169) VEX_RESERVED(170) VEX_RESERVED(171) VEX_RESERVED(172)
  VEX_RESERVED(173) VEX_RESERVED(174) VEX_RESERVED(175) VEX_RESERVED(176) VEX_RESERVED(177) VEX_RESERVED(178)
  virtual HRESULT Describe(BSTR* text) = 0;            // 179
  // Null is a valid argument here and cuts the link, whereas the catalogue's methods refuse a null
  // name.
  virtual HRESULT SetBasedOn(BSTR name) = 0;           // 180: null: none
  // Having no base style is reported as VEX_E_NOBASESTYLE, whose top bit is set, so FAILED() is
  // true for it. A caller has to tell this ordinary answer apart from real errors before giving
  // up.
  virtual HRESULT GetBasedOnName(BSTR* name) = 0;      // 181
};

// 3 prepares a freshly created style from an existing one (its record and based-on style).
VEX_IID(IID_IVexStyleSetup, C018BBF0-952D-11CE-A82B-08003601E855);
// Separates creating a style from filling it: the new object exists first and then takes its
// starting values from another style.
class IVexStyleSetup : public IUnknown {
 public:
  // The source is typed as plain IUnknown, so the pointer that GetStyle returns can be passed on
  // without first asking it for another interface.
  virtual HRESULT SetupFrom(IUnknown* existing, LONG reserved) = 0;  // 3
};

// The dimension styles of a document by name (EngCreateDocumentObject with
// CLSID_DimensionStyleCatalog): 11 enumerates the named ones (each a VARIANT holding the
// style: VT_DISPATCH when the style answers IDispatch, else VT_UNKNOWN), 12 gives the style of
// a name and makes it (set up from the active one) when there is none (no name rules here:
// the sheet's scratch style is made this way), 13 removes the style of a name (S_FALSE when
// there is none; the active style is kept: E_INVALIDARG). An empty or null name: E_INVALIDARG.
VEX_IID(IID_IVexDimensionStyleCatalog, 29AC15A0-31D7-11CE-93F4-080036373002);
// Styles are addressed by name alone. Looking one up can add it to the document, so the catalogue
// is not a read-only view.
class IVexDimensionStyleCatalog : public IUnknown {
 public:
  // Eight reserved slots, 3 to 10, put EnumStyles at 11.
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8)
  VEX_RESERVED(9) VEX_RESERVED(10)
  virtual HRESULT EnumStyles(IEnumVARIANT** enumerator) = 0;                  // 11
  // An unknown name yields a new style rather than an error, so this call cannot test whether a
  // style exists, and a misspelt name leaves an extra one behind. Use EnumStyles to test. The
  // caller releases the returned reference.
  virtual HRESULT GetStyle(BSTR name, LONG reserved, IUnknown** style) = 0;  // 12
  // S_FALSE counts as success for SUCCEEDED(), so compare with S_OK to learn whether a style was
  // really removed. E_INVALIDARG has two causes: an empty or null name, and the active style.
  virtual HRESULT DeleteStyle(BSTR name) = 0;                                // 13
};

// A dimension's own copy of its style's record, field by field (the slots of the record's
// fields), with its style: 3 takes the record of the named style of the dimension's
// document, 4 gives that style's name. Byte fields are got as a byte and set widened.
VEX_IID(IID_IVexDimensionFormat, A1315EE0-31E0-11CE-93F4-080036373002);
// From 5 to 172 a field's setter has the odd slot and its getter the even one after it; from 186
// on the setter is even and the getter odd. Slot numbers follow neither the order nor the offsets
// of the record, so match a field by name and never by counting.
class IVexDimensionFormat : public IUnknown {
 public:
  // Takes over a whole record, so values set before through the field slots are replaced by the
  // style's. Name the style first, then set the fields that should differ.
  virtual HRESULT SetStyleName(BSTR name) = 0;   // 3
  virtual HRESULT GetStyleName(BSTR* name) = 0;  // 4
  // The parameter is a LONG but the field is one byte, so only 0 to 255 can be stored. This
  // applies to every setter here that takes a LONG.
  virtual HRESULT SetPrimaryUnits(LONG value) = 0;  // 5
  // Writes a single byte. A caller that passes the address of a wider variable must clear it
  // first, or its upper bytes keep their old content.
  virtual HRESULT GetPrimaryUnits(unsigned char* value) = 0;  // 6
  // In spite of its name this is handled as a number, LONG in and byte out; the other flags use
  // VARIANT_BOOL.
  virtual HRESULT SetCarriedFlag(LONG value) = 0;  // 7
  virtual HRESULT GetCarriedFlag(unsigned char* value) = 0;  // 8
  virtual HRESULT SetPrimaryRadioSetting(LONG value) = 0;  // 9
  virtual HRESULT GetPrimaryRadioSetting(unsigned char* value) = 0;  // 10
  // Uses the record's encoding, decimals plus one: pass 3 for two decimals.
  virtual HRESULT SetPrimaryDecimals(LONG value) = 0;  // 11
  virtual HRESULT GetPrimaryDecimals(unsigned char* value) = 0;  // 12
  // Takes the exponent and not the denominator: 3 for 1/8, where 8 would mean 1/256.
  virtual HRESULT SetPrimaryAltPrecision(LONG value) = 0;  // 13
  virtual HRESULT GetPrimaryAltPrecision(unsigned char* value) = 0;  // 14
  // The angle fields have slots 15 to 22, ahead of the primary flags and texts, although the
  // record stores them after the secondary block.
  virtual HRESULT SetAngleFormat(LONG value) = 0;  // 15
  virtual HRESULT GetAngleFormat(unsigned char* value) = 0;  // 16
  virtual HRESULT SetAngleFormatPrecision(LONG value) = 0;  // 17
  virtual HRESULT GetAngleFormatPrecision(unsigned char* value) = 0;  // 18
  virtual HRESULT SetAngleDecimals(LONG value) = 0;  // 19
  virtual HRESULT GetAngleDecimals(unsigned char* value) = 0;  // 20
  virtual HRESULT SetAngleAltPrecision(LONG value) = 0;  // 21
  virtual HRESULT GetAngleAltPrecision(unsigned char* value) = 0;  // 22
  // VARIANT_TRUE is -1 in 16 bits, while the record keeps the flag in one byte. Cut to a byte it
  // becomes 255, and widened again it reads 255 rather than -1, so flags need converting in both
  // directions, not a plain cast.
  virtual HRESULT SetPrimaryFlagA(VARIANT_BOOL value) = 0;  // 23
  virtual HRESULT GetPrimaryFlagA(VARIANT_BOOL* value) = 0;  // 24
  virtual HRESULT SetPrimaryFlagB(VARIANT_BOOL value) = 0;  // 25
  virtual HRESULT GetPrimaryFlagB(VARIANT_BOOL* value) = 0;  // 26
  // The field has room for 20 characters and the NUL. A BSTR carries its own length and may be
  // longer or contain a NUL, so the length has to be checked before it goes into the array.
  virtual HRESULT SetPrimaryTextA(BSTR value) = 0;  // 27
  virtual HRESULT GetPrimaryTextA(BSTR* value) = 0;  // 28
  virtual HRESULT SetPrimaryTextB(BSTR value) = 0;  // 29
  virtual HRESULT GetPrimaryTextB(BSTR* value) = 0;  // 30
  // One byte at offset 4 of the record, unlike the other fields named Number, which are doubles.
  virtual HRESULT SetUnitsNumber(LONG value) = 0;  // 31
  virtual HRESULT GetUnitsNumber(unsigned char* value) = 0;  // 32
  virtual HRESULT SetSecondaryFlag(VARIANT_BOOL value) = 0;  // 33
  virtual HRESULT GetSecondaryFlag(VARIANT_BOOL* value) = 0;  // 34
  virtual HRESULT SetSecondaryUnits(LONG value) = 0;  // 35
  virtual HRESULT GetSecondaryUnits(unsigned char* value) = 0;  // 36
  // No precision mode sits beside the secondary units here; its pair is at 188 and 189.
  VEX_RESERVED(37) VEX_RESERVED(38)
  virtual HRESULT SetSecondaryDecimals(LONG value) = 0;  // 39
  virtual HRESULT GetSecondaryDecimals(unsigned char* value) = 0;  // 40
  virtual HRESULT SetSecondaryAltPrecision(LONG value) = 0;  // 41
  virtual HRESULT GetSecondaryAltPrecision(unsigned char* value) = 0;  // 42
  virtual HRESULT SetSecondaryFlagA(VARIANT_BOOL value) = 0;  // 43
  virtual HRESULT GetSecondaryFlagA(VARIANT_BOOL* value) = 0;  // 44
  virtual HRESULT SetSecondaryFlagB(VARIANT_BOOL value) = 0;  // 45
  virtual HRESULT GetSecondaryFlagB(VARIANT_BOOL* value) = 0;  // 46
  virtual HRESULT SetSecondaryTextA(BSTR value) = 0;  // 47
  virtual HRESULT GetSecondaryTextA(BSTR* value) = 0;  // 48
  virtual HRESULT SetSecondaryTextB(BSTR value) = 0;  // 49
  virtual HRESULT GetSecondaryTextB(BSTR* value) = 0;  // 50
  // The height is the size on paper, so it does not stand for a length in the drawing's own units.
  virtual HRESULT SetTextHeight(double value) = 0;  // 51
  virtual HRESULT GetTextHeight(double* value) = 0;  // 52
  virtual HRESULT SetUnpagedNumberA(double value) = 0;  // 53
  virtual HRESULT GetUnpagedNumberA(double* value) = 0;  // 54
  virtual HRESULT SetUnpagedNumberB(double value) = 0;  // 55
  virtual HRESULT GetUnpagedNumberB(double* value) = 0;  // 56
  // Room for 127 characters and the NUL, more than the 20 of the prefix-sized text fields above.
  virtual HRESULT SetFontName(BSTR value) = 0;  // 57
  virtual HRESULT GetFontName(BSTR* value) = 0;  // 58
  virtual HRESULT SetTextSettingA(LONG value) = 0;  // 59
  virtual HRESULT GetTextSettingA(unsigned char* value) = 0;  // 60
  virtual HRESULT SetTextSettingB(LONG value) = 0;  // 61
  virtual HRESULT GetTextSettingB(unsigned char* value) = 0;  // 62
  virtual HRESULT SetTextSettingC(LONG value) = 0;  // 63
  virtual HRESULT GetTextSettingC(unsigned char* value) = 0;  // 64
  virtual HRESULT SetTextSettingD(LONG value) = 0;  // 65
  virtual HRESULT GetTextSettingD(unsigned char* value) = 0;  // 66
  virtual HRESULT SetTextNumber(double value) = 0;  // 67
  virtual HRESULT GetTextNumber(double* value) = 0;  // 68
  virtual HRESULT SetUnpagedNumberC(double value) = 0;  // 69
  virtual HRESULT GetUnpagedNumberC(double* value) = 0;  // 70
  // Stored at byte 6, far from the other terminator fields that start at 501, though its slots
  // stand directly before theirs.
  virtual HRESULT SetTerminatorSettingD(LONG value) = 0;  // 71
  virtual HRESULT GetTerminatorSettingD(unsigned char* value) = 0;  // 72
  // The codes run from 1 to 9. Drawing no terminator is a code of its own, 8, and not 0.
  virtual HRESULT SetTerminatorType(LONG value) = 0;  // 73
  virtual HRESULT GetTerminatorType(unsigned char* value) = 0;  // 74
  virtual HRESULT SetTerminatorSettingA(LONG value) = 0;  // 75
  virtual HRESULT GetTerminatorSettingA(unsigned char* value) = 0;  // 76
  // A separate byte from terminatorType, as is the third type: setting one slot addresses one of
  // the three.
  virtual HRESULT SetSecondTerminatorType(LONG value) = 0;  // 77
  virtual HRESULT GetSecondTerminatorType(unsigned char* value) = 0;  // 78
  virtual HRESULT SetThirdTerminatorType(LONG value) = 0;  // 79
  virtual HRESULT GetThirdTerminatorType(unsigned char* value) = 0;  // 80
  virtual HRESULT SetTerminatorSettingB(LONG value) = 0;  // 81
  virtual HRESULT GetTerminatorSettingB(unsigned char* value) = 0;  // 82
  virtual HRESULT SetTerminatorNumberA(double value) = 0;  // 83
  virtual HRESULT GetTerminatorNumberA(double* value) = 0;  // 84
  virtual HRESULT SetTerminatorNumberB(double value) = 0;  // 85
  virtual HRESULT GetTerminatorNumberB(double* value) = 0;  // 86
  virtual HRESULT SetLineLengthA(double value) = 0;  // 87
  virtual HRESULT GetLineLengthA(double* value) = 0;  // 88
  // B comes before A here, while the record has lineNumberA at 552 and lineNumberB at 560. Both
  // are doubles, so a mix-up compiles and quietly changes the wrong value.
  virtual HRESULT SetLineNumberB(double value) = 0;  // 89
  virtual HRESULT GetLineNumberB(double* value) = 0;  // 90
  virtual HRESULT SetLineNumberA(double value) = 0;  // 91
  virtual HRESULT GetLineNumberA(double* value) = 0;  // 92
  virtual HRESULT SetLineFlagA(VARIANT_BOOL value) = 0;  // 93
  virtual HRESULT GetLineFlagA(VARIANT_BOOL* value) = 0;  // 94
  virtual HRESULT SetLineLengthB(double value) = 0;  // 95
  virtual HRESULT GetLineLengthB(double* value) = 0;  // 96
  virtual HRESULT SetLineFlagB(VARIANT_BOOL value) = 0;  // 97
  virtual HRESULT GetLineFlagB(VARIANT_BOOL* value) = 0;  // 98
  virtual HRESULT SetLineNumberC(double value) = 0;  // 99
  virtual HRESULT GetLineNumberC(double* value) = 0;  // 100
  VEX_RESERVED(101) VEX_RESERVED(102)
  virtual HRESULT SetLineFlagE(VARIANT_BOOL value) = 0;  // 103
  virtual HRESULT GetLineFlagE(VARIANT_BOOL* value) = 0;  // 104
  virtual HRESULT SetLineNumberD(double value) = 0;  // 105
  virtual HRESULT GetLineNumberD(double* value) = 0;  // 106
  // Again the reverse of the record: C has slots 107 and 108 but byte 866, B has 109 and 110 but
  // byte 865.
  virtual HRESULT SetLineSettingC(LONG value) = 0;  // 107
  virtual HRESULT GetLineSettingC(unsigned char* value) = 0;  // 108
  virtual HRESULT SetLineSettingB(LONG value) = 0;  // 109
  virtual HRESULT GetLineSettingB(unsigned char* value) = 0;  // 110
  // The setting precedes the flag here; in the record the flag is at 872 and the setting at 873.
  virtual HRESULT SetTerminatorSettingC(LONG value) = 0;  // 111
  virtual HRESULT GetTerminatorSettingC(unsigned char* value) = 0;  // 112
  virtual HRESULT SetTerminatorFlag(VARIANT_BOOL value) = 0;  // 113
  virtual HRESULT GetTerminatorFlag(VARIANT_BOOL* value) = 0;  // 114
  virtual HRESULT SetGeneralChoice(LONG value) = 0;  // 115
  virtual HRESULT GetGeneralChoice(unsigned char* value) = 0;  // 116
  virtual HRESULT SetGeneralNumber(double value) = 0;  // 117
  virtual HRESULT GetGeneralNumber(double* value) = 0;  // 118
  // Colours pass at their full 32 bits in both directions, without the narrowing to a byte that
  // the settings undergo.
  virtual HRESULT SetColorA(COLORREF value) = 0;  // 119
  virtual HRESULT GetColorA(COLORREF* value) = 0;  // 120
  virtual HRESULT SetColorB(COLORREF value) = 0;  // 121
  virtual HRESULT GetColorB(COLORREF* value) = 0;  // 122
  virtual HRESULT SetColorC(COLORREF value) = 0;  // 123
  virtual HRESULT GetColorC(COLORREF* value) = 0;  // 124
  virtual HRESULT SetLineFlagC(VARIANT_BOOL value) = 0;  // 125
  virtual HRESULT GetLineFlagC(VARIANT_BOOL* value) = 0;  // 126
  virtual HRESULT SetLineFlagD(VARIANT_BOOL value) = 0;  // 127
  virtual HRESULT GetLineFlagD(VARIANT_BOOL* value) = 0;  // 128
  virtual HRESULT SetLineSettingA(LONG value) = 0;  // 129
  virtual HRESULT GetLineSettingA(unsigned char* value) = 0;  // 130
  // The gaps appear in the order C, F, A, B, E, D, H, K, J, G, I, with two reserved slots after F.
  // All are doubles with the same signature, so the compiler cannot catch a swapped pair.
  virtual HRESULT SetGapC(double value) = 0;  // 131
  virtual HRESULT GetGapC(double* value) = 0;  // 132
  virtual HRESULT SetGapF(double value) = 0;  // 133
  virtual HRESULT GetGapF(double* value) = 0;  // 134
  // Two empty places between gap F and gap A; without them SetGapA would move from 137 to 135.
  VEX_RESERVED(135) VEX_RESERVED(136)
  virtual HRESULT SetGapA(double value) = 0;  // 137
  virtual HRESULT GetGapA(double* value) = 0;  // 138
  virtual HRESULT SetGapB(double value) = 0;  // 139
  virtual HRESULT GetGapB(double* value) = 0;  // 140
  virtual HRESULT SetGapE(double value) = 0;  // 141
  virtual HRESULT GetGapE(double* value) = 0;  // 142
  virtual HRESULT SetGapD(double value) = 0;  // 143
  virtual HRESULT GetGapD(double* value) = 0;  // 144
  virtual HRESULT SetGapH(double value) = 0;  // 145
  virtual HRESULT GetGapH(double* value) = 0;  // 146
  virtual HRESULT SetGapK(double value) = 0;  // 147
  virtual HRESULT GetGapK(double* value) = 0;  // 148
  virtual HRESULT SetGapJ(double value) = 0;  // 149
  virtual HRESULT GetGapJ(double* value) = 0;  // 150
  virtual HRESULT SetGapG(double value) = 0;  // 151
  virtual HRESULT GetGapG(double* value) = 0;  // 152
  virtual HRESULT SetGapI(double value) = 0;  // 153
  virtual HRESULT GetGapI(double* value) = 0;  // 154
  VEX_RESERVED(155) VEX_RESERVED(156)
  virtual HRESULT SetUnpagedSettingA(LONG value) = 0;  // 157
  virtual HRESULT GetUnpagedSettingA(unsigned char* value) = 0;  // 158
  virtual HRESULT SetUnpagedFlag(VARIANT_BOOL value) = 0;  // 159
  virtual HRESULT GetUnpagedFlag(VARIANT_BOOL* value) = 0;  // 160
  virtual HRESULT SetUnpagedNumberD(double value) = 0;  // 161
  virtual HRESULT GetUnpagedNumberD(double* value) = 0;  // 162
  virtual HRESULT SetUnpagedNumberE(double value) = 0;  // 163
  virtual HRESULT GetUnpagedNumberE(double* value) = 0;  // 164
  virtual HRESULT SetUnpagedNumberF(double value) = 0;  // 165
  virtual HRESULT GetUnpagedNumberF(double* value) = 0;  // 166
  VEX_RESERVED(167) VEX_RESERVED(168)
  virtual HRESULT SetUnpagedSettingB(LONG value) = 0;  // 169
  virtual HRESULT GetUnpagedSettingB(unsigned char* value) = 0;  // 170
  virtual HRESULT SetUnpagedSettingC(LONG value) = 0;  // 171
  virtual HRESULT GetUnpagedSettingC(unsigned char* value) = 0;  // 172
  // Thirteen reserved slots, 173 to 185. The odd count is what turns the pairs around, so that
  // setters are even from 186 on.
  VEX_RESERVED(173) VEX_RESERVED(174) VEX_RESERVED(175) VEX_RESERVED(176) VEX_RESERVED(177) VEX_RESERVED(178) VEX_RESERVED(179) VEX_RESERVED(180)
  VEX_RESERVED(181) VEX_RESERVED(182) VEX_RESERVED(183) VEX_RESERVED(184) VEX_RESERVED(185)
  virtual HRESULT SetPrimaryPrecisionMode(LONG value) = 0;  // 186
  // The mode decides which precision field counts, primaryDecimals or primaryAltPrecision, so
  // changing only one of those may have no effect on the text drawn.
  virtual HRESULT GetPrimaryPrecisionMode(unsigned char* value) = 0;  // 187
  virtual HRESULT SetSecondaryPrecisionMode(LONG value) = 0;  // 188
  virtual HRESULT GetSecondaryPrecisionMode(unsigned char* value) = 0;  // 189
  virtual HRESULT SetAnglePrecisionMode(LONG value) = 0;  // 190
  virtual HRESULT GetAnglePrecisionMode(unsigned char* value) = 0;  // 191
};
