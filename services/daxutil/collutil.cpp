// Counting and fetching the members of one class of an engine container, and text
// conversions for automation.
#include "daxutil/collutil.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "basekit/errors.h"
#include "com/bstr.h"
#include "com/ref.h"
#include "com/variant.h"
#include "daxutil/getfns.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"

#define VEX_SOURCE_PATH "services\\daxutil\\collutil.cpp"

namespace {

HRESULT MembersOf(IUnknown* container, IEnumUnknown** members) {
  if (!container) return DISP_E_PARAMNOTFOUND;
  com::Ref<IVexGraphicContainer> graphics;
  HRESULT hr = container->QueryInterface(IID_IVexGraphicContainer, reinterpret_cast<void**>(graphics.put()));
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  hr = graphics->EnumMembers(members);
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

bool IsNullClass(REFCLSID clsid) { return clsid == GUID{}; }

// Whether member passes the class filter; a failure of its class query is answered.
HRESULT PassesFilter(IUnknown* member, REFCLSID clsid, bool* passes) {
  *passes = false;
  // With a null class id the test is support for IVexGraphic, and lacking it is a plain no, not a
  // failure.
  if (IsNullClass(clsid)) {
    com::Ref<IUnknown> graphic;
    *passes = SUCCEEDED(member->QueryInterface(IID_IVexGraphic, reinterpret_cast<void**>(graphic.put())));
    return S_OK;
  }
  com::Ref<IVexClassInfo> info;
  // A member without IVexClassInfo is reported as a failure rather than a mismatch, so that
  // WalkClassMembers can choose between skipping it and ending the walk.
  HRESULT hr = member->QueryInterface(IID_IVexClassInfo, reinterpret_cast<void**>(info.put()));
  if (FAILED(hr)) return hr;
  CLSID id{};
  if (FAILED(hr = info->GetClassId(&id))) return hr;
  *passes = id == clsid;
  return S_OK;
}

// Numbers start at 1 and count just the members that pass the filter. For number 2 the visitor
// answers S_FALSE at the first match and the QueryInterface result at the second, which ends the
// walk. With too few matches the walk runs out with S_FALSE, which becomes E_FAIL here.
HRESULT ItemByNumber(IUnknown* container, REFCLSID clsid, LONG number, IDispatch** out) {
  if (number < 1) return DISP_E_BADINDEX;
  LONG seen = 0;
  HRESULT hr = WalkClassMembers(container, clsid, ClassQueryFailure::kSkipMember, [&](IUnknown* member) {
    return ++seen == number ? member->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out)) : S_FALSE;
  });
  return hr == S_FALSE ? E_FAIL : hr;
}

// "Name 12": the object whose persistent id is the number after the last blank.
HRESULT ItemByDisplayName(IUnknown* container, BSTR name, IDispatch** out) {
  char* narrow = nullptr;
  HRESULT hr = BstrToAnsi(name, &narrow);
  if (FAILED(hr)) return hr;
  std::string text = narrow ? narrow : "";
  delete[] narrow;
  size_t blank = text.rfind(' ');
  long id = 0;
  char rest = 0;
  // For "Arc 12" the scan reads 12, finds no further character and returns 1. "Arc 12x" also fills
  // rest and returns 2, and "Arc " yields no number, so both are bad indexes.
  if (blank == std::string::npos || std::sscanf(text.c_str() + blank + 1, "%ld%c", &id, &rest) != 1)
    return DISP_E_BADINDEX;
  com::Ref<IVexPersistManager> manager;
  // The container may itself be the persistence manager; otherwise the one of its document is
  // used.
  if (FAILED(container->QueryInterface(IID_IVexPersistManager, reinterpret_cast<void**>(manager.put())))) {
    hr = EngGetObjectDocument(container, manager.put());
    if (hr != S_OK) return HRerr(FAILED(hr) ? hr : E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
  }
  com::Ref<IUnknown> object;
  if (FAILED(manager->FindObject(id, IID_IUnknown, reinterpret_cast<void**>(object.put())))) return DISP_E_BADINDEX;
  // Only a member of the container answers to it.
  com::Ref<IVexGraphicContainer> graphics;
  if (SUCCEEDED(container->QueryInterface(IID_IVexGraphicContainer, reinterpret_cast<void**>(graphics.put()))) &&
      graphics->Contains(object.get()) != S_OK)
    return DISP_E_BADINDEX;
  return object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out));
}

}  // namespace

// S_FALSE from visit means go on; any other code, success or error, stops the walk and becomes its
// result. S_FALSE from the walk itself therefore means that the members ran out first. The member
// pointer is only lent to visit, which must take its own reference to keep it.
HRESULT WalkClassMembers(IUnknown* container, REFCLSID clsid, ClassQueryFailure onFailure,
                         const std::function<HRESULT(IUnknown* member)>& visit) {
  com::Ref<IEnumUnknown> members;
  HRESULT hr = MembersOf(container, members.put());
  if (FAILED(hr)) return hr;
  IUnknown* member = nullptr;
  while (members->Next(1, &member, nullptr) == S_OK) {
    // Next hands over a reference; held releases it on each way out of this pass, early returns
    // included.
    com::Ref<IUnknown> held = com::Ref<IUnknown>::Adopt(member);
    bool passes = false;
    hr = PassesFilter(member, clsid, &passes);
    // Under kSkipMember a failed class query leaves passes false, so the member is stepped over
    // and its error dropped.
    if (FAILED(hr) && onFailure == ClassQueryFailure::kEndWalk) return hr;
    if (passes && (hr = visit(member)) != S_FALSE) return hr;
  }
  return S_FALSE;
}

// A failed class query ends the count instead of lowering it, unlike the lookup by number, which
// skips such members. The visitor never stops the walk, so S_FALSE marks a complete count; with
// any other code count is not written.
HRESULT CountClassMembers(IUnknown* container, REFCLSID clsid, LONG* count) {
  if (!count) return E_POINTER;
  LONG found = 0;
  HRESULT hr = WalkClassMembers(container, clsid, ClassQueryFailure::kEndWalk, [&](IUnknown*) -> HRESULT {
    ++found;
    return S_FALSE;
  });
  if (hr != S_FALSE) return hr;
  *count = found;
  return S_OK;
}

HRESULT GetClassMemberItem(IUnknown* container, REFCLSID clsid, VARIANT index, IDispatch** out) {
  if (!out) return S_OK;
  *out = nullptr;
  if (!container) return DISP_E_PARAMNOTFOUND;
  VARIANT converted;
  VariantInit(&converted);
  HRESULT hr = S_OK;
  // The numeric reading comes first, so the text "3" is a position, while "Arc 3" fails this
  // conversion and is taken as a display name. A number above 32767 does not fit VT_I2; it turns
  // into text without a blank and ends as DISP_E_BADINDEX.
  if (SUCCEEDED(VariantChangeType(&converted, &index, 0, VT_I2))) {
    hr = ItemByNumber(container, clsid, converted.iVal, out);
  } else if (SUCCEEDED(VariantChangeType(&converted, &index, 0, VT_BSTR))) {
    hr = ItemByDisplayName(container, converted.bstrVal, out);
  } else {
    hr = DISP_E_TYPEMISMATCH;
  }
  // Frees the string that the VT_BSTR conversion allocates, which is no longer needed once the
  // lookup has returned.
  VariantClear(&converted);
  if (hr == S_OK && *out) {
    // Takes over the reference already in *out without adding one; detach hands one back, so the
    // caller still owns exactly one.
    auto found = com::Ref<IDispatch>::Adopt(*out);
    SubstituteWrappedDispatch(found);
    *out = found.detach();
  }
  return hr;
}

// wcslen stops at the first zero character while SysStringLen gives the stored length, so a
// difference reveals an embedded zero: a four-character string with a zero in third place measures
// 2 against 4 and is refused.
bool BstrIsName(BSTR name) { return name && *name && std::wcslen(name) == SysStringLen(name); }

HRESULT AnsiToBstr(const char* text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!text) return S_OK;
  size_t length = std::strlen(text);
  std::wstring wide(length, L'\0');
  // The cast keeps bytes above 0x7F positive: 0xE9 becomes U+00E9, where a signed char would be
  // sign-extended to a different character.
  for (size_t i = 0; i < length; ++i) wide[i] = static_cast<unsigned char>(text[i]);  // the system code page: Latin-1
  *out = SysAllocStringLen(wide.c_str(), static_cast<UINT>(length));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// Null text gives an empty string, not a null pointer. Characters from 0x100 up become '?', so
// U+20AC is lost for good. The caller owns the array and must free it with delete[].
HRESULT BstrToAnsi(BSTR text, char** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  UINT length = text ? SysStringLen(text) : 0;
  char* bytes = new (std::nothrow) char[length + 1];
  if (!bytes) return E_OUTOFMEMORY;
  for (UINT i = 0; i < length; ++i) bytes[i] = text[i] < 0x100 ? static_cast<char>(text[i]) : '?';
  bytes[length] = 0;
  *out = bytes;
  return S_OK;
}
