/*
 * Keeps a dimension style as one flat record plus the name of its base, and turns the record into
 * words for Describe. The base is a name, not a pointer: its record is copied when the link is
 * made, and nothing here follows later edits of the base. Setters that write values_ call
 * Changing() first, while the old values are still in place, and return before it when there is
 * nothing to change or the input is refused.
 */
#include "dimension_style.h"

#include <cstdio>
#include <cstring>

#include "com/query_among.h"
#include "com/runtime.h"
#include "librarian.h"
#include "resfile/utf8.h"

namespace style {

namespace {

// Private to this library: answers the DimensionStyle itself (no reference).
VEX_IID(IID_StyleDimensionStyle, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2D23);

// Registration is a side effect of initialising this constant at start-up; nothing reads the
// value.
[[maybe_unused]] const bool dimensionStyleRegistered = RegisterStyleClass<DimensionStyle>(CLSID_DimensionStyle);

// Takes the length from the BSTR itself, so embedded zeros survive; a null BSTR gives empty text.
std::wstring BstrText(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

std::wstring RecordText(const char16_t* text, size_t capacity) {
  std::wstring out;
  // Stops at the first zero or at capacity, so a name that fills the whole array needs no
  // terminator.
  for (size_t i = 0; i < capacity && text[i]; ++i) out += static_cast<wchar_t>(text[i]);
  return out;
}

const wchar_t* UnitsName(unsigned char units) {
  switch (units) {
    case 5: return L"feet and inches";
    case 6: return L"fractions";
    default: return L"decimal";
  }
}

const wchar_t* AngleFormatName(unsigned char format) {
  switch (format) {
    case 1: return L"degrees, minutes and seconds";
    case 3: return L"radians";
    case 4: return L"grads";
    default: return L"decimal degrees";
  }
}

const wchar_t* TerminatorName(unsigned char type) {
  static const wchar_t* const kNames[] = {L"filled arrow", L"open arrow", L"closed arrow", L"slash", L"dot",
                                          L"circle",       L"cross",      L"none",         L"half arrow"};
  // Types count from 1 and the table from 0: type 9 gives kNames[8], "half arrow", while 0 or 10
  // falls back to "filled arrow".
  return type >= 1 && type <= 9 ? kNames[type - 1] : L"filled arrow";
}

}  // namespace

std::wstring DescribeDimensionStyle(const DimensionStyleData& record) {
  wchar_t text[512];
  // The record stores decimals one higher than shown: 3 reads as "2 decimals", and both 0 and 1
  // read as 0. The temporary font name lives until swprintf returns, so its c_str() stays valid
  // for the call.
  std::swprintf(text, std::size(text),
                L"Units: %ls, %d decimals; angles: %ls, %d decimals; text: %ls, %g high; terminator: %ls",
                UnitsName(record.primaryUnits), record.primaryDecimals > 0 ? record.primaryDecimals - 1 : 0,
                AngleFormatName(record.angleFormat), record.angleDecimals > 0 ? record.angleDecimals - 1 : 0,
                RecordText(record.fontName, std::size(record.fontName)).c_str(), record.textHeight,
                TerminatorName(record.terminatorType));
  return text;
}

DimensionStyle::DimensionStyle() { values_.record = DimensionStyleDefault(); }

DimensionStyle* DimensionStyle::Create() { return new DimensionStyle(); }

DimensionStyle* DimensionStyle::From(IUnknown* object) { return com::FromPrivate<DimensionStyle>(object, IID_StyleDimensionStyle); }

bool DimensionStyle::SameAs(const LibraryStyle& other) const {
  auto* theirs = dynamic_cast<const DimensionStyle*>(&other);
  // The record is compared byte by byte, so values that are numerically equal but stored
  // differently, such as 0.0 and -0.0, make two styles differ.
  return theirs && Name() == theirs->Name() && values_.basedOn == theirs->values_.basedOn &&
         std::memcmp(&values_.record, &theirs->values_.record, sizeof values_.record) == 0;
}

HRESULT DimensionStyle::QueryInterface(REFIID iid, void** out) {
  if (com::AnswerPrivate(this, iid, IID_StyleDimensionStyle, out)) return S_OK;
  return QueryOwn<IVexDimensionStyleData, IVexDimensionStyle, IVexStyleSetup>(
      iid, out, {IID_IVexDimensionStyleData, IID_IVexDimensionStyle, IID_IVexStyleSetup});
}

HRESULT DimensionStyle::GetData(DimensionStyleData* record) {
  if (!record) return E_POINTER;
  DimensionStyleCopy(record, &values_.record);
  return S_OK;
}

HRESULT DimensionStyle::SetData(const DimensionStyleData* record) {
  if (!record) return E_POINTER;
  // Writing back an identical record ends here, before Changing() is called.
  if (std::memcmp(record, &values_.record, sizeof *record) == 0) return S_OK;
  Changing();
  DimensionStyleCopy(&values_.record, record);
  return S_OK;
}

HRESULT DimensionStyle::Rename(BSTR name) {
  // Qualified because this Rename hides the base class's one; a null name arrives there as empty
  // text.
  LibraryStyle::Rename(BstrText(name));
  return S_OK;
}

HRESULT DimensionStyle::Describe(BSTR* text) { return CopyStyleText(DescribeDimensionStyle(values_.record), text); }

// A style based on another dimension style of its library takes that style's values; a name
// the library does not hold (or its own) is kept as a name only.
HRESULT DimensionStyle::SetBasedOn(BSTR name) {
  std::wstring basedOn = BstrText(name);
  // Only a style held by a librarian can find its base; a free style keeps just the name.
  const LibraryStyle* held = Holder() && !basedOn.empty() ? Holder()->Named(basedOn, DimensionStyleTypeId) : nullptr;
  const DimensionStyle* base = held && held != this ? From(const_cast<LibraryStyle*>(held)->Identity()) : nullptr;
  // Compares names only: setting the same base again does not fetch its record anew, even if the
  // base has changed since.
  if (basedOn == values_.basedOn) return S_OK;
  Changing();
  values_.basedOn = std::move(basedOn);
  // The whole record is replaced, own settings included. With an empty or unknown name base is
  // null and the record stays as it was.
  if (base) values_.record = base->values_.record;
  return S_OK;
}

HRESULT DimensionStyle::GetBasedOnName(BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  // Having no base is answered with this code and a null *name, not with an empty string.
  if (values_.basedOn.empty()) return VEX_E_NOBASESTYLE;
  return CopyStyleText(values_.basedOn, name);
}

HRESULT DimensionStyle::SetupFrom(IUnknown* existing, LONG) {
  DimensionStyle* from = From(existing);
  if (!from) return E_INVALIDARG;
  Changing();
  values_.record = from->values_.record;
  // The source itself becomes the base, not the source's own base; this style's name is left
  // alone.
  values_.basedOn = from->Name();
  return S_OK;
}

}  // namespace style
