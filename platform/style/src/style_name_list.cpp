/*
 * Walks a list of names by one-based position, where 0 marks the end: with two names the positions
 * run 1, 2, 0.
 */
#include "style_name_list.h"

#include "library_style.h"

namespace style {

HRESULT StyleNameList::GetHeadPosition(LONG* position) {
  if (!position) return E_POINTER;
  *position = names_.empty() ? 0 : 1;
  return S_OK;
}

HRESULT StyleNameList::GetNext(LONG* position, BSTR* name) {
  if (!position || !name) return E_POINTER;
  *name = nullptr;
  if (*position < 1 || static_cast<size_t>(*position) > names_.size()) return E_INVALIDARG;
  // The position moves on even when copying the name fails.
  HRESULT hr = CopyStyleText(names_[*position - 1], name);
  *position = static_cast<size_t>(*position) < names_.size() ? *position + 1 : 0;
  return hr;
}

}  // namespace style
