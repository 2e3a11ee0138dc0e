/*
 * Numbers the members of a chain of dispatch maps, finds them by name or by number, and helps to
 * pass values in and out of calls. Both lookups walk from the given map down through its bases and
 * count the depth down as they go, so a base member keeps its number whatever is derived from it.
 * Both take the number from IdOf, so a number handed out for a name leads back to an entry.
 */
#include "afx/dispmap.h"

#include <cstring>

namespace {

const AFX_DISPMAP* BaseOf(const AFX_DISPMAP* map) { return map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr; }

// How many maps lie below this one: the high word of its members' numbers.
int Depth(const AFX_DISPMAP* map) {
  int depth = 0;
  for (const AFX_DISPMAP* m = BaseOf(map); m; m = BaseOf(m)) ++depth;
  return depth;
}

DISPID IdOf(const AFX_DISPMAP_ENTRY& entry, int index, int depth) {
  // A number given in the entry wins; otherwise position and depth make one: the third entry of a
  // map with one base gets 0x00010003.
  if (entry.lDispID != DISPID_UNKNOWN) return entry.lDispID;
  return static_cast<DISPID>(MAKELPARAM(index + 1, depth));
}

}  // namespace

DISPID AfxFindDispatchName(const AFX_DISPMAP* map, const wchar_t* name) {
  for (int depth = map ? Depth(map) : 0; map; map = BaseOf(map), --depth) {
    for (int i = 0; map->lpEntries[i].lpszName; ++i)
      if (CString(map->lpEntries[i].lpszName).CompareNoCase(name) == 0) return IdOf(map->lpEntries[i], i, depth);
  }
  return DISPID_UNKNOWN;
}

const AFX_DISPMAP_ENTRY* AfxFindDispatchEntry(const AFX_DISPMAP* map, DISPID id) {
  if (id == DISPID_UNKNOWN) return nullptr;
  for (int depth = map ? Depth(map) : 0; map; map = BaseOf(map), --depth) {
    for (int i = 0; map->lpEntries[i].lpszName; ++i)
      if (IdOf(map->lpEntries[i], i, depth) == id) return &map->lpEntries[i];
  }
  return nullptr;
}

namespace afx_disp {

// The value is either handed to result or cleared, so it has one owner afterwards; a failed
// conversion leaves result untouched.
HRESULT DeliverResult(VARIANT& value, VARTYPE declared, VARIANT* result) {
  HRESULT hr = S_OK;
  if (declared != VT_EMPTY && declared != VT_VARIANT && value.vt != VT_EMPTY && value.vt != declared)
    hr = VariantChangeType(&value, &value, 0, declared);
  if (result && SUCCEEDED(hr)) {
    *result = value;  // the caller owns it now
  } else {
    VariantClear(&value);
  }
  return hr;
}

VARTYPE DeclaredType(const char* vts, size_t index) {
  if (!vts || index >= std::strlen(vts)) return VT_EMPTY;
  // Unsigned, so that a code above 0x7F is not sign-extended.
  auto code = static_cast<unsigned char>(vts[index]);
  return code == 0x4C ? static_cast<VARTYPE>(VT_BYREF | VT_VARIANT) : static_cast<VARTYPE>(code);
}

HRESULT ArgumentError(HRESULT hr, UINT index, UINT* argErr) {
  if (SUCCEEDED(hr)) return hr;
  if (argErr) *argErr = index;
  return hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH;
}

}  // namespace afx_disp
