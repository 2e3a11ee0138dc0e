/*
 * Keeps the paragraph values of one text style, a counted reference to the character style it
 * uses, and a few carried numbers. The reference, not the id in the record, says which character
 * style is linked: the id is filled in from it when the record is given out or written. Reading
 * runs the other way in two steps, because ReadValues stores only the id and LinkStoredCharStyle
 * later turns it into a reference through the librarian. Setters check their input before they
 * change anything.
 */
#include "text_style.h"

#include <cmath>

#include "com/query_among.h"
#include "com/runtime.h"
#include "librarian.h"

namespace style {

namespace {

// Private to this library: answers the TextStyle itself (no reference).
VEX_IID(IID_StyleTextStyle, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2D25);

[[maybe_unused]] const bool textStyleRegistered = RegisterStyleClass<TextStyle>(CLSID_VexTextStyle);

// The character style id is not compared here, because the copy in the record may be out of date;
// SameAs compares the linked objects instead.
bool SameParaValues(const VexTextParaData& a, const VexTextParaData& b) {
  return a.justification == b.justification && a.unitKind == b.unitKind && a.spaceBefore == b.spaceBefore &&
         a.spaceAfter == b.spaceAfter && a.lineSpacing == b.lineSpacing && a.flags == b.flags;
}

}  // namespace

// Zeroing gives left alignment, no spacing, no flags and no character style. Line spacing needs
// its own value, as 0 is one that SetLineSpacing refuses.
VexTextParaData TextStyle::Defaults() {
  VexTextParaData data{};
  data.unitKind = kVexTextPaperUnits;
  data.lineSpacing = 1.0;
  return data;
}

TextStyle::TextStyle() : data_(Defaults()) {}

TextStyle* TextStyle::Create() { return new TextStyle(); }

TextStyle* TextStyle::From(IUnknown* object) { return com::FromPrivate<TextStyle>(object, IID_StyleTextStyle); }

// The character styles must be the same object; two separate ones with equal values make the text
// styles differ. The carried numbers are not compared.
bool TextStyle::SameAs(const LibraryStyle& other) const {
  auto* text = dynamic_cast<const TextStyle*>(&other);
  return text && Name() == text->Name() && SameParaValues(data_, text->data_) && charStyle_.get() == text->charStyle_.get();
}

HRESULT TextStyle::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (com::AnswerPrivate(this, iid, IID_StyleTextStyle, out)) return S_OK;
  // Only a restricted style answers as one.
  if (iid == IID_IVexRestrictedStyle && !(data_.flags & kVexTextRestricted)) return E_NOINTERFACE;
  // IVexTextParaStyle stands twice because the types and the ids pair up by position: the
  // restricted id is answered with the paragraph interface.
  return QueryOwn<IVexTextParaStyle, IVexTextParaStyle, IVexTextParaPart>(
      iid, out, {IID_IVexTextParaStyle, IID_IVexRestrictedStyle, IID_IVexTextParaPart});
}

// The saved values hold their own reference to the character style, so it is still there to be put
// back after this style has been linked to another.
void TextStyle::RestoreValues(const std::any& values) {
  const auto& saved = std::any_cast<const Values&>(values);
  data_ = saved.data;
  charStyle_ = saved.charStyle;
  carried_ = saved.carried;
}

HRESULT TextStyle::SetUnitKind(LONG kind) {
  if (kind != kVexTextPaperUnits && kind != kVexTextModelUnits) return E_INVALIDARG;
  return Put(&VexTextParaData::unitKind, kind);
}

HRESULT TextStyle::Describe(LONG unitCode, LONG precision, BSTR* text) {
  return CopyStyleText(DescribeParagraph(data_, unitCode, precision), text);
}

HRESULT TextStyle::SetBasedOnName(LPCOLESTR name) { return SetParentByName(name, TextStyleTypeId); }

HRESULT TextStyle::GetBasedOnName(BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  // A parent can be looked up only while a librarian holds this style and the parent id is not 0.
  LibraryStyle* parent = Holder() && Parent() ? Holder()->StyleWith(Parent()) : nullptr;
  if (!parent) return VEX_E_NOBASEDON;
  return CopyStyleText(parent->Name(), name);
}

HRESULT TextStyle::GetCarriedNumber(double* value) { return com::GiveValue(carried_.number, value); }

HRESULT TextStyle::SetCarriedNumber(double value) { return PutValue(carried_, &Carried::number, value); }

// The number and its code change together under one Changing(), and a call that alters neither
// returns before it.
HRESULT TextStyle::SetCarriedCode(double value, LONG code) {
  if (value == carried_.codedNumber && code == carried_.code) return S_OK;
  Changing();
  carried_.codedNumber = value;
  carried_.code = code;
  return S_OK;
}

HRESULT TextStyle::GetCarriedCode(double* value, LONG* code) {
  return com::GiveValues(carried_.codedNumber, value, carried_.code, code);
}

// The character format of the style this one is based on names the base of a new format.
HRESULT TextStyle::GetCharBasedOnName(BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  LibraryStyle* parent = Holder() && Parent() ? Holder()->StyleWith(Parent()) : nullptr;
  TextStyle* base = parent ? TextStyle::From(parent->Identity()) : nullptr;
  // Having no base, or a base with no character style, is no error here: the result is S_OK with a
  // null name, whereas GetBasedOnName fails when there is no parent.
  if (!base || !base->CharStyle()) return S_OK;
  return CopyStyleText(base->CharStyle()->Name(), name);
}

// Null gives E_POINTER, while an object that is not this library's character style gives
// E_INVALIDARG through Link.
HRESULT TextStyle::SetCharFormat(IUnknown* format) {
  if (!format) return E_POINTER;
  return Link(TextCharStyle::From(format));
}

HRESULT TextStyle::GetCharFormat(IUnknown** format) { return GetCharPart(format); }

HRESULT TextStyle::GetUnitKind(LONG* kind) { return com::GiveValue(data_.unitKind, kind); }
HRESULT TextStyle::GetLineSpacing(double* factor) { return com::GiveValue(data_.lineSpacing, factor); }

HRESULT TextStyle::SetLineSpacing(double factor) {
  if (!(factor > 0.0)) return E_INVALIDARG;
  return Put(&VexTextParaData::lineSpacing, factor);
}

HRESULT TextStyle::GetJustification(LONG* justification) {
  return com::GiveValue(data_.justification, justification);
}

HRESULT TextStyle::SetJustification(LONG justification) {
  if (justification < 0 || justification > 2) return E_INVALIDARG;
  return Put(&VexTextParaData::justification, justification);
}

HRESULT TextStyle::GetSpaceBefore(double* space) { return com::GiveValue(data_.spaceBefore, space); }

HRESULT TextStyle::SetSpaceBefore(double space) {
  // Zero is allowed, unlike for line spacing. Writing the test as a negation refuses NaN as well.
  if (!(space >= 0.0)) return E_INVALIDARG;
  return Put(&VexTextParaData::spaceBefore, space);
}

HRESULT TextStyle::GetSpaceAfter(double* space) { return com::GiveValue(data_.spaceAfter, space); }

HRESULT TextStyle::SetSpaceAfter(double space) {
  if (!(space >= 0.0)) return E_INVALIDARG;
  return Put(&VexTextParaData::spaceAfter, space);
}

// Objects put into charStyle_ must be TextCharStyle, because CharStyle() casts the pointer back
// without a check. Linking the style already held changes nothing.
HRESULT TextStyle::Link(TextCharStyle* charStyle) {
  if (!charStyle) return E_INVALIDARG;
  if (charStyle_.get() == static_cast<IVexStyle*>(charStyle)) return S_OK;
  Changing();
  charStyle_ = com::Ref<IVexStyle>(static_cast<IVexStyle*>(charStyle));
  return S_OK;
}

HRESULT TextStyle::SetCharStyle(IVexLibraryStyle* charStyle, LONG) {
  if (!charStyle) return E_POINTER;
  return Link(TextCharStyle::From(charStyle));
}

HRESULT TextStyle::SetFlags(LONG flags) { return Put(&VexTextParaData::flags, flags); }

HRESULT TextStyle::GetJustificationByte(BYTE* justification) {
  if (!justification) return E_POINTER;
  *justification = static_cast<BYTE>(data_.justification);
  return S_OK;
}

// With no character style the result is S_FALSE and a null pointer, so a caller that tests only
// for success must still check the pointer. Otherwise the caller gets a reference of its own to
// release.
HRESULT TextStyle::GetCharPart(IUnknown** charStyle) {
  if (!charStyle) return E_POINTER;
  *charStyle = nullptr;
  if (!charStyle_) return S_FALSE;
  *charStyle = charStyle_.get();
  (*charStyle)->AddRef();
  return S_OK;
}

HRESULT TextStyle::GetFlags(LONG* flags) { return com::GiveValue(data_.flags, flags); }

// Replaces the paragraph values in one go. The id in the caller's record counts only when linkChar
// is 1; with 0 and an id of 7, say, the values change and the linked character style stays.
HRESULT TextStyle::SetParaData(const VexTextParaData* data, LONG linkChar) {
  if (!data) return E_POINTER;
  if (data->justification < 0 || data->justification > 2 || !(data->lineSpacing > 0.0) ||
      !(data->spaceBefore >= 0.0) || !(data->spaceAfter >= 0.0))
    return E_INVALIDARG;
  TextCharStyle* linked = nullptr;
  if (linkChar == 1) {
    // The id has a meaning only within the librarian holding this style, so a style that is not
    // held cannot link this way. The lookup comes before Changing(), so a bad id leaves the style
    // as it was.
    LibraryStyle* held = Holder() ? Holder()->StyleWith(data->charStyleId) : nullptr;
    linked = held ? TextCharStyle::From(held->Identity()) : nullptr;
    if (!linked) return E_INVALIDARG;
  }
  Changing();
  // The caller's id is not stored, since the link is kept in charStyle_.
  LONG keep = data_.charStyleId;
  data_ = *data;
  data_.charStyleId = keep;
  return linked ? Link(linked) : S_OK;
}

HRESULT TextStyle::GetParaData(VexTextParaData* data) {
  if (!data) return E_POINTER;
  *data = data_;
  // The key is asked for now, so it is the linked style's present one; 0 means none.
  data->charStyleId = CharStyle() ? CharStyle()->Key() : 0;
  return S_OK;
}

}  // namespace style

namespace style {

// Works on a copy so that the current key of the linked style can be written while the style
// itself stays unchanged.
void TextStyle::WriteValues(drawcore::ContentWriter& out) const {
  VexTextParaData data = data_;
  data.charStyleId = CharStyle() ? CharStyle()->Key() : 0;
  out.Record(data);
  out.F64(carried_.number);
  out.F64(carried_.codedNumber);
  out.I32(carried_.code);
}

// Afterwards data_ holds the stored character style id, but charStyle_ is not yet set;
// LinkStoredCharStyle does that. Content that ends after the record is accepted, and the carried
// numbers then keep their values.
bool TextStyle::ReadValues(drawcore::ContentReader& in) {
  VexTextParaData data = in.Record<VexTextParaData>();
  if (in.Failed() || !std::isfinite(data.spaceBefore) || !std::isfinite(data.spaceAfter) ||
      !std::isfinite(data.lineSpacing))
    return false;
  data_ = data;
  if (in.AtEnd()) return true;
  // Braced initialisers are evaluated left to right, matching the order in which WriteValues puts
  // the three numbers.
  Carried carried{in.F64(), in.F64(), in.I32()};
  if (in.Failed()) return false;
  carried_ = carried;
  return true;
}

// Call this once the librarian holds all styles read, as the character style may come later in the
// content than this one. An id that is unknown, or that belongs to another kind of style, gives
// false and sets no link.
bool TextStyle::LinkStoredCharStyle(const Librarian& librarian) {
  if (data_.charStyleId == 0) return true;
  TextCharStyle* chars = TextCharStyle::From(librarian.StyleWith(data_.charStyleId) ? librarian.StyleWith(data_.charStyleId)->Identity() : nullptr);
  if (!chars) return false;
  charStyle_ = com::Ref<IVexStyle>(static_cast<IVexStyle*>(chars));
  return true;
}

}  // namespace style
