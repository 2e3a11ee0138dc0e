/*
 * Keeps the values of a linear style in one record and serves them through several interfaces that
 * share one reference count. A changed value is announced through Changing before it is written,
 * either by Put or by the methods that compare for themselves, so a librarian holding the style
 * can record the old state for undo. The name and the based-on style belong to the base class, and
 * names are checked or resolved through the librarian. Values are stored as two field lists,
 * written and read in the same order.
 */
#include "linear_style.h"

#include <cstdio>

#include "com/runtime.h"
#include "librarian.h"
#include "stored_fields.h"
#include "style/style.h"

namespace style {

namespace {

[[maybe_unused]] const bool linearStyleRegistered = RegisterStyleClass<LinearStyle>(CLSID_VexLinearStyle);

// For example, colour 0x0000FF with width 0.5 and an empty dash gives "Colour RGB(255, 0, 0),
// width 0.5, no dash style". The dash name is appended outside the buffer, so its length is not
// bound by the 160 characters.
std::wstring DescribeLinear(COLORREF color, double width, const std::wstring& dash) {
  wchar_t text[160];
  std::swprintf(text, 160, L"Colour RGB(%u, %u, %u), width %g, ", GetRValue(color), GetGValue(color),
                GetBValue(color), width);
  return text + (dash.empty() ? std::wstring(L"no dash style") : L"dash style " + dash);
}

}  // namespace

LinearStyle* LinearStyle::Create() { return new LinearStyle(); }

LinearStyle* LinearStyle::From(IUnknown* object) {
  return dynamic_cast<LinearStyle*>(LibraryStyle::From(object));
}

// Key, based-on style and librarian are left out of the comparison.
bool LinearStyle::SameAs(const LibraryStyle& other) const {
  auto* linear = dynamic_cast<const LinearStyle*>(&other);
  return linear && Name() == linear->Name() && values_ == linear->values_;
}

void LinearStyle::CopyValuesFrom(const LinearStyle& other) {
  // An equal copy returns early, so no change is announced for it.
  if (values_ == other.values_) return;
  Changing();
  values_ = other.values_;
}

template <typename Interface>
static HRESULT GiveLinearFace(Interface* face, void** out) {
  if (!out) return E_POINTER;
  *out = face;
  face->AddRef();
  return S_OK;
}

HRESULT LinearStyle::QueryInterface(REFIID iid, void** out) {
  if (iid == IID_IVexLinearSymbology) return GiveLinearFace(static_cast<IVexLinearSymbology*>(this), out);
  if (iid == IID_IVexLinearStyle) return GiveLinearFace(static_cast<IVexLinearStyle*>(this), out);
  if (iid == IID_IVexLineStylePart) return GiveLinearFace(static_cast<IVexLineStylePart*>(this), out);
  if (iid == IID_IVexRestrictedStyle) {
    if (out) *out = nullptr;
    // The answer follows the current part value, so SetPartValue can turn this interface on or off
    // for the same object.
    if (!(values_.part & kVexLinearRestricted)) return E_NOINTERFACE;
    return GiveLinearFace(static_cast<IVexRestrictedStyle*>(this), out);
  }
  return QueryShared(iid, out);
}

HRESULT LinearStyle::SetColor(COLORREF color) { return Put(&Values::color, color); }

HRESULT LinearStyle::GetColor(COLORREF* color) { return com::GiveValue(values_.color, color); }

HRESULT LinearStyle::GetWidth(double* width) { return com::GiveValue(values_.width, width); }

HRESULT LinearStyle::SetWidth(double width) {
  // Written as a negation so that NaN, which fails each comparison, is refused along with negative
  // widths.
  if (!(width >= 0.0)) return E_INVALIDARG;
  return Put(&Values::width, width);
}

HRESULT LinearStyle::GetStyleName(BSTR* name) { return CopyStyleText(values_.lineStyle, name); }

HRESULT LinearStyle::SetStyleName(LPCOLESTR name) {
  if (!name) return E_POINTER;
  return Put(&Values::lineStyle, std::wstring(name));
}

HRESULT LinearStyle::GetDashName(BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  // Never chosen gives VEX_S_NODASHSTYLE, chosen as none gives S_OK with a null name, and
  // otherwise the name is copied.
  if (!values_.dashSet) return VEX_S_NODASHSTYLE;
  return values_.dash.empty() ? S_OK : CopyStyleText(values_.dash, name);
}

HRESULT LinearStyle::SetDashName(LPCOLESTR name) {
  const std::wstring dash = name ? name : L"";
  // Put would compare the name alone: choosing no dash on a new style leaves the text empty but
  // must still turn dashSet on.
  if (values_.dashSet && values_.dash == dash) return S_OK;
  Changing();
  values_.dash = dash;
  values_.dashSet = true;
  return S_OK;
}

HRESULT LinearStyle::SetLinearName(LPCOLESTR name) {
  if (!name) return E_POINTER;
  if (Holder()) {
    LibraryStyle* taken = Holder()->NamedInAnyCase(name, LinearStyleTypeId);
    // Finding itself is allowed, so a held style can change just the case of its own name.
    if (taken && taken != this) return E_INVALIDARG;
  }
  Rename(name);
  return S_OK;
}

HRESULT LinearStyle::GetLinearName(BSTR* name) { return GetName(name); }

HRESULT LinearStyle::SetBasedOnName(LPCOLESTR name) { return SetParentByName(name, LinearStyleTypeId); }

HRESULT LinearStyle::GetBasedOnName(BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  LibraryStyle* parent = Holder() && Parent() ? Holder()->StyleWith(Parent()) : nullptr;
  if (!parent) return VEX_E_NOBASEDON;
  return CopyStyleText(parent->Name(), name);
}

HRESULT LinearStyle::GetDescription(BSTR* text) {
  return CopyStyleText(DescribeLinear(values_.color, values_.width, values_.dash), text);
}

HRESULT LinearStyle::SetMode(LONG mode) { return Put(&Values::mode, mode); }

HRESULT LinearStyle::GetPartValue(LONG* value) { return com::GiveValue(values_.part, value); }

HRESULT LinearStyle::SetPartValue(LONG value) { return Put(&Values::part, value); }

// The mode, the part value and whether a dash style was chosen follow the older values, so
// that a file written before them still reads.
void LinearStyle::WriteValues(drawcore::ContentWriter& out) const {
  WriteStoredFields(out, values_, kLinearFirstStored);
  WriteStoredFields(out, values_, kLinearLaterStored);
}

bool LinearStyle::ReadValues(drawcore::ContentReader& in) {
  ReadStoredFields(in, values_, kLinearFirstStored);
  // Data that ends after the first list has no flag, so a dash name that is present counts as
  // chosen. When the later list follows, its stored flag replaces this guess.
  values_.dashSet = !values_.dash.empty();
  if (!in.AtEnd()) ReadStoredFields(in, values_, kLinearLaterStored);
  // By now the values are already overwritten, even when the result is false.
  return !in.Failed() && values_.width >= 0;
}

}  // namespace style
