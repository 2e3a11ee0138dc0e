// What a style editor reads alike of a style of its kind, over the kind's own access: a
// Kind names the interface of its styles (Style) and gives
//   Of(style object, com::Ref<Style>*)          the style's interface
//   NameOf(Style*, std::wstring*)                its name
//   GetActive(document, IUnknown**)              the document's active style of the kind
//   GetNamed(document, name, IUnknown**)         the document's style of that name
// A kind is usually StyleKindAccess over its functions. Each step answers the first failure,
// unreported: the editor reports it where it answers.
#pragma once

#include <string>

#include "com/bstr.h"
#include "com/ref.h"
#include "drawcore/style_interfaces.h"

template <class StyleInterface, auto OfStyle, auto NameOfStyle, auto GetActiveStyle, auto GetNamedStyle>
struct StyleKindAccess {
  using Style = StyleInterface;
  static constexpr auto Of = OfStyle;
  static constexpr auto NameOf = NameOfStyle;
  static constexpr auto GetActive = GetActiveStyle;
  static constexpr auto GetNamed = GetNamedStyle;
};

template <class Kind>
HRESULT StyleKindNameOf(IUnknown* style, std::wstring* name) {
  com::Ref<typename Kind::Style> typed;
  HRESULT hr = Kind::Of(style, &typed);
  return FAILED(hr) ? hr : Kind::NameOf(typed.get(), name);
}

// The names of a style and of the document's active style of its kind.
template <class Kind>
HRESULT StyleKindNames(IUnknown* style, IUnknown* document, std::wstring* name, std::wstring* activeName) {
  com::Ref<IUnknown> active;
  HRESULT hr = StyleKindNameOf<Kind>(style, name);
  if (SUCCEEDED(hr)) hr = Kind::GetActive(document, active.put());
  if (SUCCEEDED(hr)) hr = StyleKindNameOf<Kind>(active.get(), activeName);
  return hr;
}

// The style a style is based on: its name and the style of that name in the document (left
// null when the document holds none). A style based on none (VEX_E_NOBASEDON), or named
// after itself when that counts as none (own non-null), leaves both empty.
template <class Kind>
HRESULT StyleKindBasedOn(typename Kind::Style* style, IUnknown* document, const std::wstring* own,
                         std::wstring* baseName, com::Ref<typename Kind::Style>* base) {
  com::Bstr basedOn;
  HRESULT hr = style->GetBasedOnName(basedOn.put());
  if (hr == VEX_E_NOBASEDON || (SUCCEEDED(hr) && own && basedOn.Text() == *own)) return S_OK;
  if (FAILED(hr) || !basedOn.get()) return hr;
  *baseName = basedOn.Text();
  com::Ref<IUnknown> named;
  if (FAILED(hr = Kind::GetNamed(document, basedOn.get(), named.put()))) return hr;
  return named ? Kind::Of(named.get(), base) : S_OK;
}
