// Collection utilities: automation collection behaviour over an engine container. Counting
// the members of one class, a member by number or by its numbered display name
// ("Name 12": the object with persistent id 12), and an enumeration by persistent ids that
// survives members being deleted meanwhile. A null class id stands for every member that is
// a graphic.
#pragma once

#include <functional>

#include "com/dispatch.h"
#include "com/unknown.h"
#include "drawcore/guid.h"

// The class EnumClassMembers filters by (set by the caller before the call).
extern CLSID g_enumClassFilter;

// The fetch callback of the enumerators EnumClassMembers makes.
using ClassMemberFetch = int (*)(VARIANT* out, void* userData, ULONG* position, IUnknown* list);

// What a walk of the class members does with a member whose class cannot be asked.
enum class ClassQueryFailure { kSkipMember, kEndWalk };

// Walks container's members that pass the class filter in order, each held while
// visit(member) runs: visit answers S_FALSE to go on, anything else ends the walk with that
// answer. S_FALSE when every member was seen; DISP_E_PARAMNOTFOUND without a container; a
// container that cannot list its members is reported.
HRESULT WalkClassMembers(IUnknown* container, REFCLSID clsid, ClassQueryFailure onFailure,
                         const std::function<HRESULT(IUnknown* member)>& visit);

HRESULT CountClassMembers(IUnknown* container, REFCLSID clsid, LONG* count);
HRESULT GetClassMemberItem(IUnknown* container, REFCLSID clsid, VARIANT index, IDispatch** out);
HRESULT EnumClassMembers(IUnknown* container, ClassMemberFetch fetch, IEnumVARIANT** out);
// Gives the next live object of the PersistentIdList list as VT_DISPATCH (out may be null);
// 1 when none is left.
int FetchClassMember(VARIANT* out, void* userData, ULONG* position, IUnknown* list);
HRESULT AnsiToBstr(const char* text, BSTR* out);
HRESULT BstrToAnsi(BSTR text, char** out);  // *out from new[]
// Whether an automation argument can be a member's name: a text that is not empty and holds
// no NUL, where the engine, reading up to the first NUL, would take a shorter name.
bool BstrIsName(BSTR name);
// Empties the module's enumerator cache (the module unloads).
void EmptyCollectionEnumeratorCache();
