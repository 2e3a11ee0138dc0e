/*
 * Keeps the character values of one style in a plain record plus two extra numbers, and gives them
 * out singly, as a whole record, as a sentence or as stored content. Setters check their input
 * before anything is touched; those that write the members themselves call Changing() ahead of the
 * first write, and the others hand the field to PutValue. Stored content holds the record first
 * and the extras after it, and reading accepts content that ends right after the record.
 */
#include "text_char_style.h"

#include <cwchar>

#include "com/query_among.h"
#include "com/runtime.h"

namespace style {

namespace {

// Private to this library: answers the TextCharStyle itself (no reference).
VEX_IID(IID_StyleTextCharStyle, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2D22);

[[maybe_unused]] const bool textCharStyleRegistered = RegisterStyleClass<TextCharStyle>(CLSID_VexTextCharStyle);

}  // namespace

// Zeroing the record first leaves the flags clear and the colour 0, and since the copy stops one
// short of the array, the font name stays terminated. Sizes are in metres, so 0.0035 is 3.5 mm.
VexTextCharData TextCharStyle::Defaults() {
  VexTextCharData data{};
  std::wcsncpy(data.fontName, L"DejaVu Sans", std::size(data.fontName) - 1);
  data.size = 0.0035;
  data.sizeUnit = kVexTextPaperUnits;
  data.language = 0x0409;
  return data;
}

TextCharStyle::TextCharStyle() : data_(Defaults()) {}

TextCharStyle* TextCharStyle::Create() { return new TextCharStyle(); }

TextCharStyle* TextCharStyle::From(IUnknown* object) { return com::FromPrivate<TextCharStyle>(object, IID_StyleTextCharStyle); }

bool TextCharStyle::SameAs(const LibraryStyle& other) const {
  auto* chars = dynamic_cast<const TextCharStyle*>(&other);
  return chars && Name() == chars->Name() && SameValues(*chars);
}

// Sizes are compared exactly, with no tolerance. The part value is left out, so two styles that
// differ only there count as the same.
bool TextCharStyle::SameValues(const TextCharStyle& other) const {
  const VexTextCharData& theirs = other.data_;
  return std::wcscmp(data_.fontName, theirs.fontName) == 0 && data_.size == theirs.size &&
         data_.sizeUnit == theirs.sizeUnit && data_.flags == theirs.flags && data_.color == theirs.color &&
         data_.language == theirs.language && extra_.sizeCode == other.extra_.sizeCode;
}

HRESULT TextCharStyle::QueryInterface(REFIID iid, void** out) {
  if (com::AnswerPrivate(this, iid, IID_StyleTextCharStyle, out)) return S_OK;
  return QueryOwn<IVexTextCharStyle, IVexTextCharPart>(iid, out, {IID_IVexTextCharStyle, IID_IVexTextCharPart});
}

HRESULT TextCharStyle::SetSizeUnit(LONG unit) {
  if (unit != kVexTextPaperUnits && unit != kVexTextModelUnits) return E_INVALIDARG;
  return Put(&VexTextCharData::sizeUnit, unit);
}

HRESULT TextCharStyle::Describe(LONG unitCode, LONG precision, BSTR* text) {
  return CopyStyleText(DescribeCharacters(data_, unitCode, precision), text);
}

// Size and code change together under one Changing(), and a call that alters neither returns
// before it. The negated comparison also refuses a NaN size.
HRESULT TextCharStyle::SetSizeWithCode(double size, LONG code) {
  if (!(size > 0.0) || code < kVexTextSizeInPaperPoints || code > kVexTextSizeInOldPaperPoints) return E_INVALIDARG;
  if (size == data_.size && code == extra_.sizeCode) return S_OK;
  Changing();
  data_.size = size;
  extra_.sizeCode = code;
  return S_OK;
}

HRESULT TextCharStyle::GetSizeWithCode(double* size, LONG* code) {
  return com::GiveValues(data_.size, size, extra_.sizeCode, code);
}

HRESULT TextCharStyle::SetPartValue(LONG value) { return PutValue(extra_, &Extra::partValue, value); }

HRESULT TextCharStyle::GetPartValue(LONG* value) { return com::GiveValue(extra_.partValue, value); }

// ReadValues takes these back in the same order: record, size code, part value.
void TextCharStyle::WriteValues(drawcore::ContentWriter& out) const {
  out.Record(data_);
  out.I32(extra_.sizeCode);
  out.I32(extra_.partValue);
}

bool TextCharStyle::ReadValues(drawcore::ContentReader& in) {
  VexTextCharData data = in.Record<VexTextCharData>();
  if (in.Failed() || !(data.size > 0)) return false;
  // The name comes from stored content, so a NUL is forced at index 63 before other methods read
  // it as a string.
  data.fontName[63] = 0;
  data_ = data;
  if (in.AtEnd()) return true;
  // Braced initialisers are evaluated left to right, which makes the first number the size code
  // and the second the part value.
  Extra extra{in.I32(), in.I32()};
  if (in.Failed()) return false;
  extra_ = extra;
  return true;
}

HRESULT TextCharStyle::GetSizeUnit(LONG* unit) { return com::GiveValue(data_.sizeUnit, unit); }
HRESULT TextCharStyle::GetColor(COLORREF* color) { return com::GiveValue(data_.color, color); }
HRESULT TextCharStyle::SetColor(COLORREF color) { return Put(&VexTextCharData::color, color); }

HRESULT TextCharStyle::SetFontName(BSTR name) {
  if (!name) return E_POINTER;
  // A name as long as the array is refused too, because the copy below needs room for the NUL.
  if (std::wcslen(name) >= std::size(data_.fontName)) return E_INVALIDARG;
  if (std::wcscmp(name, data_.fontName) == 0) return S_OK;
  Changing();
  std::wcscpy(data_.fontName, name);
  return S_OK;
}

HRESULT TextCharStyle::GetFontName(BSTR* name) { return CopyStyleText(data_.fontName, name); }

// Bits other than bold, italic and underline are dropped without an error, so GetFlags may give
// back fewer bits than were passed.
HRESULT TextCharStyle::SetFlags(LONG flags) {
  return Put(&VexTextCharData::flags, flags & (kVexTextBold | kVexTextItalic | kVexTextUnderline));
}

HRESULT TextCharStyle::GetFlags(LONG* flags) { return com::GiveValue(data_.flags, flags); }
HRESULT TextCharStyle::GetLanguage(WORD* language) { return com::GiveValue(data_.language, language); }
HRESULT TextCharStyle::SetLanguage(WORD language) { return Put(&VexTextCharData::language, language); }
HRESULT TextCharStyle::GetSize(double* size) { return com::GiveValue(data_.size, size); }

HRESULT TextCharStyle::SetSize(double size) {
  if (!(size > 0.0)) return E_INVALIDARG;
  return Put(&VexTextCharData::size, size);
}

// Every face of the font engine is read as wide characters.
HRESULT TextCharStyle::GetFontEncoding(int* encoding, int* info) {
  if (!encoding || !info) return E_POINTER;
  *encoding = 2;
  *info = VexCodePageOfLanguage(data_.language);
  return S_OK;
}

HRESULT TextCharStyle::SetCharData(const VexTextCharData* data) {
  if (!data) return E_POINTER;
  // The name must have its NUL inside the array, since comparing and describing read it as a
  // terminated string. The extras are not part of this record and keep their values.
  if (!(data->size > 0.0) || std::wmemchr(data->fontName, 0, std::size(data->fontName)) == nullptr)
    return E_INVALIDARG;
  Changing();
  data_ = *data;
  return S_OK;
}

HRESULT TextCharStyle::GetCharData(VexTextCharData* data) { return com::GiveValue(data_, data); }

}  // namespace style
