// The user properties of a placed symbol: named, typed values kept in the element's attribute
// sets (drawcore/attribute_set_interfaces.h). Two groups: the set "SymbolAttr" (set name
// kSymbolAttrSet) and the plain user properties (set name null: the element's user
// attribute container, EngGetUserAttributeContainer). Indexes count from 0 in the order the
// properties were written. Value texts are read and written in the session's user locale, as
// the attribute sets take them; an empty text writes the property with no value.
//
// Type names, one table for both directions of GetPropertyType:
//   2 "Short Integer", 3 "Integer", 4 "Single", 5 "Double", 6 "Currency", 7 "Date",
//   11 "Boolean", 16 "Text", 17 "Byte", 29 "Other" (a property of no storable type).
//
// Every write is recorded for undo on the element. A write asks the engine's failure
// injection first under the name of the function ("SetUserProperty", "DeleteUserProperty"),
// so tests can make it fail.
#pragma once

#include <string>

#include "com/unknown.h"
#include "drawcore/attribute_set_interfaces.h"

inline constexpr wchar_t kSymbolAttrSet[] = L"SymbolAttr";

// A property's type code and flags: kVexAttrReadOnly, kVexAttrHidden (never listed),
// kVexAttrNoType (listed as type 29).
struct VexAttrInfo {
  USHORT type = 0;
  BYTE flags = 0;
};
inline constexpr BYTE kVexAttrReadOnly = 0x02;
inline constexpr BYTE kVexAttrHidden = 0x04;
inline constexpr BYTE kVexAttrNoType = 0x10;
inline constexpr USHORT kVexAttrOtherType = 29;

// The number of properties of the group; 0 for a group the symbol does not have yet.
// E_INVALIDARG for an object that is no element.
HRESULT GetCountOfAttributesInSet(IUnknown* symbol, const wchar_t* set, LONG* count);
// E_INVALIDARG for an index outside the group.
HRESULT GetUserPropertyNameAtIndex(IUnknown* symbol, const wchar_t* set, LONG index, std::wstring* name);
// The value as text, or the type and flags; TYPE_E_ELEMENTNOTFOUND for a name the group lacks.
HRESULT GetUserProperty(IUnknown* symbol, const wchar_t* set, const std::wstring& name, std::wstring* value);
HRESULT GetUserProperty(IUnknown* symbol, const wchar_t* set, const std::wstring& name, VexAttrInfo* info);
// The name of a type code (an unknown code gives "Other"), and the definition a name stands
// for (E_INVALIDARG for a name outside the table, and for "Other").
HRESULT GetPropertyType(USHORT type, std::wstring* name);
HRESULT GetPropertyType(const std::wstring& name, AttrDef* definition);
// 0 when value converts to the named type; -1 for a type name outside the table, -2 for a
// value that does not convert. An empty value suits every type.
LONG CheckPropertyValue(const std::wstring& typeName, const wchar_t* value);
// Writes (adds or replaces) the property, making the group when missing; the conversion's
// error and nothing written for a value that does not convert.
HRESULT SetUserProperty(IUnknown* symbol, const wchar_t* set, const std::wstring& name, const AttrDef& definition,
                        const std::wstring& value);
// TYPE_E_ELEMENTNOTFOUND for a name the group lacks.
HRESULT DeleteUserProperty(IUnknown* symbol, const wchar_t* set, const std::wstring& name);
// The "SymbolAttr" set object asked for iid: S_FALSE and null when the symbol has none; the
// second makes it when missing.
HRESULT GetSymbolPropertySetFF(IUnknown* symbol, REFIID iid, void** set);
HRESULT GetOrCreateSymbolPropertySetFF(IUnknown* symbol, REFIID iid, void** set);
