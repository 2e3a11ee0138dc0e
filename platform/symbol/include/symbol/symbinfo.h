// The symbol information of a symbol document (drawcore/symbol_information.h): the named,
// typed properties it carries for those who place it. The information is asked of a
// document's persist manager (or any interface of the document); the property functions take
// the information object (any interface of it). Types, flags and value texts are those of the
// user properties (symbol/userprops.h: one type table, VexAttrInfo, CheckPropertyValue).
//
// Every write is recorded for undo in the document and asks the engine's failure injection
// first under the function's name ("SetSymbolInformationPropertyFF",
// "DeleteSymbolInformationPropertyFF"), so tests can make it fail.
#pragma once

#include <string>

#include "com/unknown.h"
#include "symbol/userprops.h"

// The document's information asked for iid; S_FALSE and null when the document has none,
// E_INVALIDARG for an object of no document.
HRESULT GetSymbolInformation(IUnknown* persistManager, REFIID iid, void** information);
// The document's information, made when missing (IUnknown, one reference for the caller).
HRESULT CreateSymbolInformation(IUnknown* persistManager, IUnknown** information);
// The information's property set asked for iid: the information holds one set, made with it,
// so this answers the information itself. E_INVALIDARG for an object that is no information.
HRESULT GetOrCreateSymbolInformationPropertySetFF(IUnknown* information, REFIID iid, void** set);
HRESULT GetCountOfSymbolInformationPropertiesFF(IUnknown* information, LONG* count);
// E_INVALIDARG for an index outside the set.
HRESULT GetSymbolInformationPropertyNameAtIndexFF(IUnknown* information, LONG index, std::wstring* name);
// The value as text, or the type and flags; TYPE_E_ELEMENTNOTFOUND for a name the set lacks.
HRESULT GetSymbolInformationPropertyFF(IUnknown* information, const std::wstring& name, std::wstring* value);
HRESULT GetSymbolInformationPropertyFF(IUnknown* information, const std::wstring& name, VexAttrInfo* info);
// Writes (adds or replaces) the property; the conversion's error and nothing written for a
// value that does not convert.
HRESULT SetSymbolInformationPropertyFF(IUnknown* information, const std::wstring& name, const AttrDef& definition,
                                       const std::wstring& value);
// TYPE_E_ELEMENTNOTFOUND for a name the set lacks.
HRESULT DeleteSymbolInformationPropertyFF(IUnknown* information, const std::wstring& name);
