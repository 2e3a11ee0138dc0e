// Interfaces of the document's style librarian and of its styles (styles come with the
// style library; the engine declares what the element helpers reach). Slots 0-2 are
// IUnknown's.
#pragma once

#include "com/bstr.h"
#include "com/unknown.h"
#include "drawcore/guid.h"

// Style types.
VEX_IID(LinearStyleTypeId, 606FE420-0025-11D0-A1E1-080036A1CF02);
// Fill styles (IVexAreaSymbology, drawcore/geometry_interfaces.h); private to this engine.
VEX_IID(FillStyleTypeId, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2D26);
// The operation an add request of IVexStyleLibrarian::AddStyle names.
VEX_IID(GUID_VexStyleAdd, 01B0AB10-4D5F-11D0-83B9-080036170502);

// A request to add a style to a librarian: six words, the third the style, the fourth the
// operation (&GUID_VexStyleAdd), the others zero.
struct tagVexSTYLEREQUEST {
  UINT_PTR reserved0;
  UINT_PTR reserved1;
  IUnknown* style;
  const GUID* operation;
  UINT_PTR reserved4;
  UINT_PTR reserved5;
};

// AddStyle's answer when the librarian already holds an equal style: *key is that style's.
constexpr HRESULT VEX_S_STYLEEXISTS = 0x00040222;

// The names of one style type in a librarian, walked by position: GetHeadPosition gives
// the first position (0 when there is none), GetNext the name at a position and moves the
// position on (to 0 after the last). GUID private to this engine.
VEX_IID(IID_IVexStyleNameList, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C52);
class IVexStyleNameList : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5)
  virtual HRESULT GetHeadPosition(LONG* position) = 0;         // 6
  virtual HRESULT GetNext(LONG* position, BSTR* name) = 0;     // 7: E_INVALIDARG past the end
};

// A librarian's styles have ids: a style's id is the key the librarian gave it, from 1 in
// the order the styles came; a removed style's id is not given again. Each style type has at
// most one active style. A held style records its own changes for undo through its setters,
// so no call brackets a change; slot 62 only announces one to what uses the style.
//
//   slot  arguments                     answer
//   3     id, &style                    the style of an id
//   7     style, &id                    the id of a held style (E_INVALIDARG, 0 for another)
//   10    request, &key                 adds the request's style (see VEX_S_STYLEEXISTS)
//   12    name, type, &id               the id by name (S_FALSE and 0 when there is none)
//   13    id, buffer, &size             the name into a buffer
//   14    id, name, 0                   renames (E_INVALIDARG for a name its type has, in
//                                       any letter case, on another style)
//   16    name, type                    deletes (E_INVALIDARG for the active one of its type)
//   19    type, &id, 1                  the active style of a type
//   20    type, id                      makes a style the active one of its type
//   21    id, &parent                   the style a style was made from
//   25    type, &names                  the names of the styles of a type
//   27    type, &enumerator             the styles of a type (IEnumVARIANT, VT_UNKNOWN)
//   30    type, &count                  how many styles a type has
//   45    id, &inUse                    whether an element or another style refers to it
//   50    0                             after the attached style resource files changed
//   56    name, type, &id               as 12
//   62    id                            announces that the style of that id was modified:
//                                       what uses it follows; harmless when repeated
VEX_IID(IID_IVexStyleLibrarian, 53A9CDB1-E944-11CF-8094-080036CE6C02);
class IVexStyleLibrarian : public IUnknown {
 public:
  virtual HRESULT GetStyleByKey(LONG id, IUnknown** style) = 0;              // 3
  VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6)
  virtual HRESULT GetStyleId(IUnknown* style, LONG* id) = 0;                 // 7
  VEX_RESERVED(8) VEX_RESERVED(9)
  // 10: a style the librarian cannot hold is refused with a failure and key 0.
  virtual HRESULT AddStyle(const tagVexSTYLEREQUEST* request, LONG* key) = 0;
  VEX_RESERVED(11)
  virtual HRESULT FindStyleId(BSTR name, REFGUID type, LONG* id) = 0;        // 12
  // 13: *size is the buffer's size in characters on the way in and the name's length on the
  // way out (a longer name is cut to fit).
  virtual HRESULT GetStyleName(LONG id, LPOLESTR buffer, LONG* size) = 0;
  virtual HRESULT RenameStyle(LONG id, LPCOLESTR name, LONG reserved) = 0;   // 14
  VEX_RESERVED(15)
  // 16: lets go of the style; the ids of the others stay, and the styles made from it are
  // then made from the one it was made from. S_FALSE when the type has no style of the name.
  virtual HRESULT DeleteStyle(BSTR name, REFGUID type) = 0;
  VEX_RESERVED(17) VEX_RESERVED(18)
  // 19: S_FALSE and 0 when the type has no active style.
  virtual HRESULT GetActiveStyleId(REFGUID type, LONG* id, LONG flags) = 0;
  // 20: E_INVALIDARG when the style is not of that type.
  virtual HRESULT SetActiveStyle(REFGUID type, LONG id) = 0;
  virtual HRESULT GetParentId(LONG id, LONG* parent) = 0;                    // 21
  VEX_RESERVED(22) VEX_RESERVED(23) VEX_RESERVED(24)
  // 25: the names of the styles of a type that have a name, in the order they came.
  virtual HRESULT GetStyleNames(GUID type, IVexStyleNameList** names) = 0;
  VEX_RESERVED(26)
  virtual HRESULT EnumStyles(REFGUID type, IUnknown** enumerator) = 0;       // 27
  VEX_RESERVED(28) VEX_RESERVED(29)
  virtual HRESULT CountStyles(REFGUID type, LONG* count) = 0;                // 30
  VEX_RESERVED(31) VEX_RESERVED(32) VEX_RESERVED(33) VEX_RESERVED(34) VEX_RESERVED(35)
  VEX_RESERVED(36) VEX_RESERVED(37) VEX_RESERVED(38) VEX_RESERVED(39) VEX_RESERVED(40)
  VEX_RESERVED(41) VEX_RESERVED(42) VEX_RESERVED(43) VEX_RESERVED(44)
  virtual HRESULT IsStyleInUse(LONG id, BOOL* inUse) = 0;                    // 45
  VEX_RESERVED(46) VEX_RESERVED(47) VEX_RESERVED(48) VEX_RESERVED(49)
  virtual HRESULT ResourceFilesChanged(LONG reserved) = 0;                   // 50
  VEX_RESERVED(51) VEX_RESERVED(52) VEX_RESERVED(53) VEX_RESERVED(54) VEX_RESERVED(55)
  virtual HRESULT FindStyleIdByName(BSTR name, REFGUID type, LONG* id) = 0;  // 56
  VEX_RESERVED(57) VEX_RESERVED(58) VEX_RESERVED(59) VEX_RESERVED(60) VEX_RESERVED(61)
  virtual HRESULT StyleModified(LONG id) = 0;                                // 62
};

// An element that takes values from styles of its document's librarian (a text box from its
// paragraphs' text styles), asked when a style's use is queried or its change announced.
// GUID private to this engine.
VEX_IID(IID_IVexStyleUser, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C75);
class IVexStyleUser : public IUnknown {
 public:
  virtual HRESULT UsesStyle(LONG id, BOOL* uses) = 0;  // 3
  virtual HRESULT FollowStyle(LONG id) = 0;            // 4: takes that style's values again
};

// The named object "StyleLibrarian" of a persistence manager, and any object that serves a
// librarian (a style manager). GUID private to this engine.
VEX_IID(IID_IVexLibrarianHolder, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C50);
class IVexLibrarianHolder : public IUnknown {
 public:
  virtual HRESULT GetLibrarian(IUnknown** librarian) = 0;        // 3: the document's
  VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8)
  virtual HRESULT GetServedLibrarian(IUnknown** librarian) = 0;  // 9: the one it serves
};

// An object that belongs to a document without being an element (a held style, a
// document's style collection): EngGetObjectDocument asks it. GUID private to this engine.
VEX_IID(IID_IVexObjectDocument, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C78);
class IVexObjectDocument : public IUnknown {
 public:
  // 3: the document's IVexPersistManager (a reference); E_FAIL when it belongs to none.
  virtual HRESULT GetObjectDocument(IUnknown** manager) = 0;
};

// A style of a librarian. GUID private to this engine.
VEX_IID(IID_IVexStyle, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C51);
class IVexStyle : public IUnknown {
 public:
  virtual HRESULT GetStyleType(GUID* type) = 0;  // 3
  virtual HRESULT GetStyleKey(LONG* key) = 0;    // 4: 0 while no librarian holds it
  virtual HRESULT GetName(BSTR* name) = 0;       // 5
};

// A linear style: a name, the style it is based on, a description of its values, a mode
// word, and what it gives the strokes drawn in it (colour, width, dash name). Slots 10, 12 and
// 17 write what 11, 13 and 18 read. GUID private to this engine.
VEX_IID(IID_IVexLinearStyle, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C74);
// A linear style whose dash style was never set answers slot 18 with this and a null name.
constexpr HRESULT VEX_S_NODASHSTYLE = 0x00040223;
// A style based on no other answers its based-on name with this (and a null name).
constexpr HRESULT VEX_E_NOBASEDON = static_cast<HRESULT>(0x80040B54);
// A style that can not be modified, overridden or chosen as the based-on style of another.
VEX_IID(IID_IVexRestrictedStyle, AF387A90-5333-11CE-BA54-080036019EE7);
class IVexRestrictedStyle : public IUnknown {};
class IVexLinearStyle : public IUnknown {
 public:
  // 3: a held style keeps its name unique in its type regardless of case (E_INVALIDARG).
  virtual HRESULT SetLinearName(LPCOLESTR name) = 0;
  virtual HRESULT GetLinearName(BSTR* name) = 0;              // 4
  // 5: null or empty: based on none; E_INVALIDARG for a name its librarian holds no linear
  // style of, or its own name.
  virtual HRESULT SetBasedOnName(LPCOLESTR name) = 0;
  virtual HRESULT GetBasedOnName(BSTR* name) = 0;             // 6: VEX_E_NOBASEDON for none
  virtual HRESULT GetDescription(BSTR* text) = 0;             // 7
  virtual HRESULT SetMode(LONG mode) = 0;                     // 8: a word kept with the style
  VEX_RESERVED(9)
  virtual HRESULT SetColor(COLORREF color) = 0;               // 10
  virtual HRESULT GetColor(COLORREF* color) = 0;              // 11
  virtual HRESULT SetWidth(double width) = 0;                 // 12: E_INVALIDARG when negative
  virtual HRESULT GetWidth(double* width) = 0;                // 13
  VEX_RESERVED(14) VEX_RESERVED(15) VEX_RESERVED(16)
  virtual HRESULT SetDashName(LPCOLESTR name) = 0;            // 17: null or empty: none
  // 18: null when the style has none; VEX_S_NODASHSTYLE when none was ever set.
  virtual HRESULT GetDashName(BSTR* name) = 0;
};

// The document's linear styles by name (EngCreateAggregate with LinearStyleTableClassId),
// the table shape of the text style tables (drawcore/text_style_interfaces.h): slot 7
// enumerates, slot 8 gives the style of a name (made with the default values when there is
// none), slot 9 deletes the style of a name.
VEX_IID(LinearStyleTableClassId, E4D115C0-4999-11CE-A82A-08003601E855);
VEX_IID(IID_IVexLinearStyleTable, 25736050-F726-11CD-A82A-08003601E855);
// A linear style of this library, made by class id with the default values.
VEX_IID(CLSID_VexLinearStyle, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2D20);

// One further value of a linear style, kept and copied with it. A value holding
// kVexLinearRestricted makes the style restricted (it answers IVexRestrictedStyle).
VEX_IID(IID_IVexLineStylePart, 30E4C060-6204-11CE-BA54-080036019EE7);
constexpr LONG kVexLinearRestricted = 0x400;
class IVexLineStylePart : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8)
  VEX_RESERVED(9) VEX_RESERVED(10)
  virtual HRESULT GetPartValue(LONG* value) = 0;  // 11
  virtual HRESULT SetPartValue(LONG value) = 0;   // 12
};

// The same value as a source of linear values gives it (for styles without the part).
VEX_IID(IID_IVexLinearStyleSource, 3A7355D0-D286-11CE-BB7F-08003601E855);
class IVexLinearStyleSource : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5)
  virtual HRESULT GetSourceValue(LONG* value) = 0;  // 6
};

// A dash style of a document (HGetDashStyle), known by its name.
VEX_IID(IID_IVexDashStyle, EA1ACBD2-E20A-11CE-95CA-080036483902);
class IVexDashStyle : public IUnknown {
 public:
  virtual HRESULT GetDashName(BSTR* name) = 0;  // 3
};

// Wide texts one by one; each text handed out is the caller's (CoTaskMemFree). Next answers
// S_FALSE once fewer than asked were left.
VEX_IID(IID_IEnumVexPaths, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C76);
class IEnumVexPaths : public IUnknown {
 public:
  virtual HRESULT Next(ULONG count, LPOLESTR* texts, ULONG* fetched) = 0;  // 3
};

// The style resource files attached to a librarian, by path in the order attached. The list
// is part of what the librarian records for undo. GUID private to this engine.
//   slot 3 (0, &enumerator)  the paths (IEnumVexPaths)
//   slot 7 (path)            attaches one more (E_INVALIDARG for null or empty)
//   slot 9 ()                detaches all
VEX_IID(IID_IVexStyleResourceFiles, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C77);
class IVexStyleResourceFiles : public IUnknown {
 public:
  virtual HRESULT EnumFiles(LONG reserved, IEnumVexPaths** paths) = 0;  // 3
  VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6)
  virtual HRESULT AttachFile(LPCOLESTR path) = 0;                       // 7
  VEX_RESERVED(8)
  virtual HRESULT DetachAll() = 0;                                      // 9
};

// The styles of the frames that hold embedded objects: two values, a word of thirteen
// on/off settings (bits 0x00010000 and 0x00040000 to 0x20000000) and two sub-objects (the
// style's linear style and the style it is based on, as their IDispatch when they have one).
VEX_IID(FrameStyleTypeId, 606FE425-0025-11D0-A1E1-080036A1CF02);
VEX_IID(CLSID_FrameStyle, 2E67A5A0-78B5-11D0-A246-080036A1CF02);
VEX_IID(IID_IVexFrameStyle, 7AAC48C0-3866-11CE-BB8E-08003601BB4E);
constexpr LONG kVexFrameSettingBits = 0x3FFD0000;
class IVexFrameStyle : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4)
  virtual HRESULT GetFirstValue(LONG* value) = 0;            // 5
  virtual HRESULT SetFirstValue(LONG value) = 0;             // 6
  virtual HRESULT GetSecondValue(LONG* value) = 0;           // 7
  virtual HRESULT SetSecondValue(LONG value) = 0;            // 8
  virtual HRESULT GetSetting(LONG mask, int* on) = 0;        // 9: E_INVALIDARG outside the setting bits
  virtual HRESULT SetSetting(LONG mask, BOOL on) = 0;        // 10
  VEX_RESERVED(11) VEX_RESERVED(12) VEX_RESERVED(13) VEX_RESERVED(14)
  virtual HRESULT GetFirstSubObject(IUnknown** object) = 0;   // 15: the linear style
  virtual HRESULT GetSecondSubObject(IUnknown** object) = 0;  // 16: the based-on style
};
