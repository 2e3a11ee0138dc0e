// Collection utilities: automation collection behaviour over an engine container. Counting
// the members of one class, a member by number or by its numbered display name
// ("Name 12": the object with persistent id 12), and an enumeration by persistent ids that
// survives members being deleted meanwhile. A null class id stands for every member that is
// a graphic.
#pragma once

#include "com/dispatch.h"
#include "com/unknown.h"
#include "drawcore/guid.h"

// The class EnumClassMembers filters by (set by the caller before the call).
extern CLSID g_enumClassFilter;

// The fetch callback of the enumerators EnumClassMembers makes.
using ClassMemberFetch = int (*)(VARIANT* out, void* userData, ULONG* position, IUnknown* list);

HRESULT CountClassMembers(IUnknown* container, REFCLSID clsid, LONG* count);
HRESULT GetClassMemberItem(IUnknown* container, REFCLSID clsid, VARIANT index, IDispatch** out);
HRESULT EnumClassMembers(IUnknown* container, ClassMemberFetch fetch, IEnumVARIANT** out);
// Gives the next live object of the PersistentIdList list as VT_DISPATCH (out may be null);
// 1 when none is left.
int FetchClassMember(VARIANT* out, void* userData, ULONG* position, IUnknown* list);
HRESULT AnsiToBstr(const char* text, BSTR* out);
HRESULT BstrToAnsi(BSTR text, char** out);  // *out from new[]
// Empties the module's enumerator cache (the module unloads).
void EmptyCollectionEnumeratorCache();
