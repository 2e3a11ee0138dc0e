/*
 * Finds the automation parent, document, position and display name of a drawing object. Owners
 * come from the engine as IVexGraphicContainer, and positions from walking an owner's members.
 * Display names join the object's id in its document with text from its parent or its type.
 * Dispatch pointers handed to callers go through SubstituteWrappedDispatch last, which may swap in
 * the wrapped object's own.
 */
#include "daxutil/getfns.h"

#include <cwchar>
#include <string>
#include <vector>

#include "basekit/errors.h"
#include "com/ref.h"
#include "com/variant.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/eng_wrappers.h"

#define VEX_SOURCE_PATH "services\\daxutil\\getfns"

namespace {

// Bounds the climb in GetAutomationParent, so that a cycle of owners cannot keep it looping.
constexpr int kMaxOwnerLevels = 100;
constexpr LCID kNameLocale = 2048;


// The owner of object as a container: the direct container, else the direct owner.
com::Ref<IVexGraphicContainer> OwnerOf(IUnknown* object) {
  // Success is judged by this pointer alone: if neither call supplies an owner it stays null,
  // which the callers test for.
  com::Ref<IVexGraphicContainer> owner;
  if (EngGetObjectOwner(object, 1, IID_IVexGraphicContainer, owner.put_void()) != S_OK)
    EngGetObjectOwner(object, 0, IID_IVexGraphicContainer, owner.put_void());
  return owner;
}

HRESULT ActiveDocumentDispatch(com::Ref<IDispatch>& out) {
  com::Ref<IVexApplicationService> application;
  HRESULT hr = EngGetApplication(IID_IVexApplicationService, application.put_void());
  if (SUCCEEDED(hr)) hr = application->GetActiveDocument(IID_IDispatch, out.put_void());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return hr;
}

// The object's class id; E_NOINTERFACE for an object without class information.
HRESULT ClassIdOf(IUnknown* object, CLSID* clsid) {
  auto info = COM_QUERY_AS(IVexClassInfo, object);
  return info ? info->GetClassId(clsid) : E_NOINTERFACE;
}

// A member whose class id cannot be read counts as different, so it is left out of the numbering
// without causing an error.
bool SameClass(IUnknown* member, const CLSID& clsid) {
  CLSID other{};
  return SUCCEEDED(ClassIdOf(member, &other)) && other == clsid;
}

// Counts owner's members that pass `counts` up to and including object: its 1-based position,
// or the number of counted members when object is not among them.
template <class Counts>
HRESULT PositionAmong(IVexGraphicContainer* owner, IUnknown* object, Counts counts, int* out) {
  com::Ref<IEnumUnknown> members;
  HRESULT hr = owner->EnumMembers(members.put());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // COM lets one object give different pointers for different interfaces, so only the IUnknown
  // identities can tell whether two pointers mean the same object.
  com::Ref<IUnknown> self = com::IdentityOf(object);
  // Starts one below zero and the result adds 1, so no counted member gives 0. If object is the
  // third counted member, the counter goes through 0, 1 and 2, and out becomes 3.
  int counter = -1;
  com::Ref<IUnknown> member;
  ULONG fetched = 0;
  while (members->Next(1, member.put(), &fetched) == S_OK && fetched == 1) {
    // Counting comes before the identity test so that object itself is included in its position.
    if (counts(member.get())) ++counter;
    if (com::IdentityOf(member.get()).get() == self.get()) break;
  }
  *out = counter + 1;
  return S_OK;
}

// Whether a VT_ERROR-less flag converts to true; a failed conversion is reported.
HRESULT FlagIsTrue(const VARIANT& flag, bool* on) {
  *on = false;
  // Automation passes an omitted optional argument as VT_ERROR, so leaving the flag out means
  // false.
  if (flag.vt == VT_ERROR) return S_OK;
  VARIANT converted;
  VariantInit(&converted);
  HRESULT hr = VariantChangeType(&converted, &flag, 0, VT_BOOL);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  *on = converted.boolVal != VARIANT_FALSE;
  return S_OK;
}

// The text property `name` of the object's automation parent, read with the flag as its one
// argument (again without, when the property takes none). S_FALSE and an empty text when the
// parent has no such property.
HRESULT ParentText(IUnknown* object, const wchar_t* name, std::wstring& text) {
  text.clear();
  com::Ref<IDispatch> parent;
  HRESULT hr = GetAutomationParent(object, parent.put());
  if (FAILED(hr)) return hr;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  DISPID member = DISPID_UNKNOWN;
  if (FAILED(parent->GetIDsOfNames(IID_NULL, names, 1, kNameLocale, &member))) return S_FALSE;
  VARIANT argument;
  VariantInit(&argument);
  argument.vt = VT_BOOL;
  argument.boolVal = VARIANT_TRUE;
  DISPPARAMS withFlag{&argument, nullptr, 1, 0};
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VARIANT result;
  VariantInit(&result);
  hr = parent->Invoke(member, IID_NULL, kNameLocale, DISPATCH_PROPERTYGET, &withFlag, &result, nullptr, nullptr);
  // A property without parameters can reject the flag with either of these codes, so they lead to
  // a second call without arguments; other failures are final.
  if (hr == DISP_E_NOTACOLLECTION || hr == DISP_E_BADPARAMCOUNT)
    hr = parent->Invoke(member, IID_NULL, kNameLocale, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (result.vt != VT_BSTR) {
    // The variant may own a reference or memory whatever its type, so it is cleared on the
    // mismatch path too.
    VariantClear(&result);
    return HRerr(DISP_E_TYPEMISMATCH, nullptr, VEX_SOURCE_PATH, __LINE__);
  }
  // A null BSTR stands for an empty string, and a wstring must not be built from a null pointer.
  if (result.bstrVal) text = result.bstrVal;
  VariantClear(&result);
  return S_OK;
}

// The object's id in its document.
HRESULT ObjectNumber(IUnknown* object, LONG* number) {
  com::Ref<IVexPersistManager> manager;
  HRESULT hr = EngGetObjectDocument(object, manager.put());
  if (SUCCEEDED(hr)) hr = manager->GetObjectId(object, number, 0);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return S_OK;
}

HRESULT NewText(const std::wstring& text, BSTR* out) {
  *out = SysAllocString(text.c_str());
  return *out ? S_OK : HRerr(E_OUTOFMEMORY, nullptr, VEX_SOURCE_PATH, __LINE__);
}

// What a display name is made of: the parent's text named property (only when flag is
// true) and the object's number; out checked and emptied first.
HRESULT DisplayNameParts(IUnknown* object, const VARIANT& flag, const wchar_t* property, BSTR* out,
                         std::wstring& parentText, LONG* number) {
  if (!object || !out) return E_POINTER;
  *out = nullptr;
  bool withParent = false;
  HRESULT hr = FlagIsTrue(flag, &withParent);
  if (FAILED(hr)) return hr;
  // S_FALSE from ParentText is not a failure: the name is then made without parent text. When the
  // flag is false or omitted the parent is not looked up at all, so a missing property or parent
  // cannot matter.
  if (withParent && FAILED(hr = ParentText(object, property, parentText))) return hr;
  return ObjectNumber(object, number);
}

}  // namespace

// Works on found in place and leaves it as it was on each path that yields no replacement.
// Replacement happens only in automation mode 1, and only if the wrapped object itself supports
// IDispatch.
void SubstituteWrappedDispatch(com::Ref<IDispatch>& found) {
  if (EngGetAutomationMode() != 1) return;
  auto wrapped = COM_QUERY_AS(IVexAutomationWrapped, found.get());
  if (!wrapped) return;
  com::Ref<IUnknown> object;
  if (FAILED(wrapped->GetWrappedObject(object.put())) || !object) return;
  auto replacement = COM_QUERY_AS(IDispatch, object.get());
  if (replacement) found = replacement;
}

// Climbs from owner to owner until one supports IDispatch, and falls back to the active document
// when the chain ends or the level limit is reached. On success the caller owns the returned
// reference.
HRESULT GetAutomationParent(IUnknown* object, IDispatch** out) {
  if (!object || !out) return E_POINTER;
  *out = nullptr;
  com::Ref<IDispatch> found;
  com::Ref<IUnknown> current(object);
  for (int level = 0; level < kMaxOwnerLevels && !found; ++level) {
    com::Ref<IVexGraphicContainer> owner = OwnerOf(current.get());
    if (!owner) break;
    found = COM_QUERY_AS(IDispatch, owner.get());
    // Takes a reference of its own, because owner is released at the end of this pass.
    current = com::Ref<IUnknown>(owner.get());
  }
  if (!found) {
    HRESULT hr = ActiveDocumentDispatch(found);
    if (FAILED(hr)) return hr;
  }
  SubstituteWrappedDispatch(found);
  *out = found.detach();
  return S_OK;
}

// With members Arc, Line, Arc, the second arc gets 2, as the line is not counted. Once the pointer
// checks have passed, out holds -1 on failure.
HRESULT GetIndexAmongSameType(IUnknown* object, int* out) {
  if (!object || !out) return E_POINTER;
  *out = -1;
  CLSID clsid{};
  if (HRESULT hr = ClassIdOf(object, &clsid); FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  com::Ref<IVexGraphicContainer> owner = OwnerOf(object);
  if (!owner) return HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
  return PositionAmong(owner.get(), object, [&](IUnknown* member) { return SameClass(member, clsid); }, out);
}

// Counts members of whatever class, so in Arc, Line, Arc the last one gets 3. The owner is
// requested with 2, where OwnerOf uses 1 and then 0, so this position and the one among the same
// type need not refer to the same container.
HRESULT GetIndexInContainer(IUnknown* object, int* out) {
  if (!object || !out) return E_POINTER;
  *out = -1;
  com::Ref<IVexGraphicContainer> owner;
  if (FAILED(EngGetObjectOwner(object, 2, IID_IVexGraphicContainer, owner.put_void())) || !owner)
    return HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
  return PositionAmong(owner.get(), object, [](IUnknown*) { return true; }, out);
}

// Gives just the first 32 bits of the class id, so classes that share them cannot be told apart.
// Values from 0x80000000 up come out negative: 0xF0000001 becomes -268435455.
HRESULT GetObjectTypeId(IUnknown* object, int* out) {
  if (!object || !out) return E_POINTER;
  CLSID clsid{};
  if (HRESULT hr = ClassIdOf(object, &clsid); FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  *out = static_cast<int>(clsid.Data1);
  return S_OK;
}

// Goes from the manager to IVexDocument and from there to IDispatch, so a manager that is not a
// document is an error, even if it supports IDispatch itself.
HRESULT GetDocumentDispatch(IUnknown* object, IDispatch** out) {
  if (!object || !out) return E_POINTER;
  *out = nullptr;
  com::Ref<IVexPersistManager> manager;
  HRESULT hr = EngGetObjectDocument(object, manager.put());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  auto document = COM_QUERY_AS(IVexDocument, manager.get(), &hr);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  auto dispatch = COM_QUERY_AS(IDispatch, document.get(), &hr);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  SubstituteWrappedDispatch(dispatch);
  *out = dispatch.detach();
  return S_OK;
}

HRESULT GetKeyedDisplayName(IUnknown* object, VARIANT flag, BSTR* out) {
  std::wstring key;
  LONG number = 0;
  HRESULT hr = DisplayNameParts(object, flag, L"Key", out, key, &number);
  if (FAILED(hr)) return hr;
  // Key "A" and number 12 give "A 12"; without a key the result is the bare "12".
  std::wstring text = key.empty() ? std::to_wstring(number) : key + L" " + std::to_wstring(number);
  return NewText(text, out);
}

HRESULT GetNamedDisplayName(IUnknown* object, VARIANT flag, BSTR* out) {
  std::wstring prefix;
  LONG number = 0;
  HRESULT hr = DisplayNameParts(object, flag, L"Name", out, prefix, &number);
  if (FAILED(hr)) return hr;
  BSTR typeName = nullptr;
  if (FAILED(hr = EngGetObjectTypeName(object, &typeName))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  std::wstring text = std::wstring(typeName) + L" " + std::to_wstring(number);
  SysFreeString(typeName);
  if (!prefix.empty()) text = prefix + L"\\" + text;
  return NewText(text, out);
}
