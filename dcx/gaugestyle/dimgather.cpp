/*
 * Moves dimension values between the selected elements and one record through a table with one
 * reader, comparer and writer per mask entry. Gathering takes the first dimension's values as the
 * reference and then compares each further dimension with it, dropping the same mark where they
 * differ. Applying walks the same table in its own order and writes just the entries marked as
 * changed. In both directions the precision modes go first, because the precision readers and
 * writers choose their field by the mode in the record.
 */
#include "dimgather.h"

#include <array>
#include <cstring>

#include "basekit/sysstring.h"
#include "cmdframe/cmdreport.h"
#include "com/bstr.h"
#include "com/ref.h"
#include "dimtext.h"
#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "verbframe/vexselectsetwalk.h"

#define VEX_SOURCE_PATH "dcx\\gaugestyle\\dimgather"

namespace {

using Record = DimensionStyleData;
using Format = IVexDimensionFormat;

// One mask entry's fields on one dimension: read into a record, compared between two
// records, written from a record.
struct DimEntryAccess {
  // All three are null for an entry without a field, so the loops test the pointer before they use
  // an entry. The dimension argument matters to the line ratio alone; the other functions ignore
  // it.
  HRESULT (*read)(Format*, IVexDimension*, Record&) = nullptr;
  bool (*same)(const Record&, const Record&) = nullptr;
  HRESULT (*write)(Format*, IVexDimension*, const Record&) = nullptr;
};

template <unsigned char Record::*F, HRESULT (Format::*Get)(unsigned char*), HRESULT (Format::*Set)(LONG)>
constexpr DimEntryAccess DimByte() {
  // The accessors are template arguments, so the lambdas capture nothing and convert to plain
  // function pointers. The getter fills a byte while the setter takes a LONG, hence the cast.
  return {[](Format* f, IVexDimension*, Record& r) { return (f->*Get)(&(r.*F)); },
          [](const Record& a, const Record& b) { return a.*F == b.*F; },
          [](Format* f, IVexDimension*, const Record& r) { return (f->*Set)(static_cast<LONG>(r.*F)); }};
}

template <unsigned char Record::*F, HRESULT (Format::*Get)(VARIANT_BOOL*), HRESULT (Format::*Set)(VARIANT_BOOL),
          VARIANT_BOOL kOn = 1>
constexpr DimEntryAccess DimFlag() {
  // Any nonzero flag is stored as 1 and compared as on, so 1 and VARIANT_TRUE (-1) count as equal.
  // What the setter gets for on is kOn: 1 by default, VARIANT_TRUE for entry 39.
  return {[](Format* f, IVexDimension*, Record& r) {
            VARIANT_BOOL on = 0;
            HRESULT hr = (f->*Get)(&on);
            if (SUCCEEDED(hr)) r.*F = on ? 1 : 0;
            return hr;
          },
          [](const Record& a, const Record& b) { return (a.*F != 0) == (b.*F != 0); },
          [](Format* f, IVexDimension*, const Record& r) { return (f->*Set)(r.*F ? kOn : VARIANT_BOOL{0}); }};
}

template <double Record::*F, HRESULT (Format::*Get)(double*), HRESULT (Format::*Set)(double)>
constexpr DimEntryAccess DimNumber() {
  // The comparison has no tolerance: heights of 2.5 and 2.5000001 count as different.
  return {[](Format* f, IVexDimension*, Record& r) { return (f->*Get)(&(r.*F)); },
          [](const Record& a, const Record& b) { return a.*F == b.*F; },
          [](Format* f, IVexDimension*, const Record& r) { return (f->*Set)(r.*F); }};
}

template <COLORREF Record::*F, HRESULT (Format::*Get)(COLORREF*), HRESULT (Format::*Set)(COLORREF)>
constexpr DimEntryAccess DimColor() {
  return {[](Format* f, IVexDimension*, Record& r) { return (f->*Get)(&(r.*F)); },
          [](const Record& a, const Record& b) { return a.*F == b.*F; },
          [](Format* f, IVexDimension*, const Record& r) { return (f->*Set)(r.*F); }};
}

template <size_t N, char16_t (Record::*F)[N], HRESULT (Format::*Get)(BSTR*), HRESULT (Format::*Set)(BSTR)>
constexpr DimEntryAccess DimText() {
  // The comparer further down takes in the whole array, characters behind the terminator included,
  // so equal texts match only if the rest of the buffers matches too.
  return {[](Format* f, IVexDimension*, Record& r) {
            BSTR text = nullptr;
            HRESULT hr = (f->*Get)(&text);
            if (SUCCEEDED(hr)) StoreDimRecordText(r.*F, N, text);
            // The getter's string is released here on both paths; SysFreeString accepts null, so a
            // failed getter needs no extra test.
            SysFreeString(text);
            return hr;
          },
          [](const Record& a, const Record& b) { return std::memcmp(a.*F, b.*F, sizeof(a.*F)) == 0; },
          [](Format* f, IVexDimension*, const Record& r) {
            BSTR text = VexSysAllocStringW(DimRecordText(r.*F, N).c_str());
            HRESULT hr = (f->*Set)(text);
            SysFreeString(text);
            return hr;
          }};
}

// The extension length is kept as a ratio to the text height.
HRESULT ReadLineRatio(Format* f, IVexDimension* d, Record& r) {
  // Fetches the text height itself, because GatherNext may have skipped entry 1 for this record. A
  // length of 3 at height 2 gives 1.5, and a height of 0 gives a ratio of 0 in place of a division
  // by zero.
  double length = 0.0;
  HRESULT hr = d->GetLineLength(&length);
  if (FAILED(hr)) return hr;
  if (FAILED(hr = f->GetTextHeight(&r.textHeight))) return hr;
  r.lineRatio = r.textHeight != 0.0 ? length / r.textHeight : 0.0;
  return S_OK;
}

HRESULT WriteLineRatio(Format* f, IVexDimension* d, const Record& r) {
  // The height comes from the dimension, not from the record. Entry 1 is written before entry 10,
  // so a changed height already counts: ratio 1.5 with a new height of 4 sets a length of 6.
  double height = 0.0;
  HRESULT hr = f->GetTextHeight(&height);
  if (FAILED(hr)) return hr;
  return d->SetLineLength(r.lineRatio * height);
}

// Precision entries: the mode byte says which of two bytes counts.
HRESULT ReadPrimaryPrecision(Format* f, IVexDimension*, Record& r) {
  // Relies on ReadSelectorAndModes having filled the mode of this same record; mode 1 picks
  // primaryDecimals, any other value primaryAltPrecision.
  return r.primaryPrecisionMode == 1 ? f->GetPrimaryDecimals(&r.primaryDecimals)
                                     : f->GetPrimaryAltPrecision(&r.primaryAltPrecision);
}
bool SamePrimaryPrecision(const Record& a, const Record& b) {
  // Different modes make the entry different even when the bytes agree. With equal modes only the
  // byte in use is compared, so in mode 1 a differing primaryAltPrecision is ignored.
  if (a.primaryPrecisionMode != b.primaryPrecisionMode) return false;
  return a.primaryPrecisionMode == 1 ? a.primaryDecimals == b.primaryDecimals
                                     : a.primaryAltPrecision == b.primaryAltPrecision;
}
HRESULT WritePrimaryPrecision(Format* f, IVexDimension*, const Record& r) {
  return r.primaryPrecisionMode == 1 ? f->SetPrimaryDecimals(r.primaryDecimals)
                                     : f->SetPrimaryAltPrecision(r.primaryAltPrecision);
}

HRESULT ReadSecondaryPrecision(Format* f, IVexDimension*, Record& r) {
  return r.secondaryPrecisionMode == 1 ? f->GetSecondaryDecimals(&r.secondaryDecimals)
                                       : f->GetSecondaryAltPrecision(&r.secondaryAltPrecision);
}
bool SameSecondaryPrecision(const Record& a, const Record& b) {
  if (a.secondaryPrecisionMode != b.secondaryPrecisionMode) return false;
  return a.secondaryPrecisionMode == 1 ? a.secondaryDecimals == b.secondaryDecimals
                                       : a.secondaryAltPrecision == b.secondaryAltPrecision;
}
HRESULT WriteSecondaryPrecision(Format* f, IVexDimension*, const Record& r) {
  return r.secondaryPrecisionMode == 1 ? f->SetSecondaryDecimals(r.secondaryDecimals)
                                       : f->SetSecondaryAltPrecision(r.secondaryAltPrecision);
}

// The angle precision reads the format first (entry 31 comes before it).
HRESULT ReadAnglePrecision(Format* f, IVexDimension*, Record& r) {
  // Read again here because GatherNext skips entry 31 once the formats differ, and the branch
  // below must not run on an unread format.
  HRESULT hr = f->GetAngleFormat(&r.angleFormat);
  if (FAILED(hr)) return hr;
  // Format 1 overrides the mode: both its own precision and the decimals are fetched.
  if (r.angleFormat == 1) {
    if (FAILED(hr = f->GetAngleFormatPrecision(&r.angleFormatPrecision))) return hr;
    return f->GetAngleDecimals(&r.angleDecimals);
  }
  return r.anglePrecisionMode == 1 ? f->GetAngleDecimals(&r.angleDecimals) : f->GetAngleAltPrecision(&r.angleAltPrecision);
}
bool SameAnglePrecision(const Record& a, const Record& b) {
  if (a.anglePrecisionMode != b.anglePrecisionMode) return false;
  if (a.angleFormat == 1 && b.angleFormat == 1) return a.angleFormatPrecision == b.angleFormatPrecision;
  return a.anglePrecisionMode == 1 ? a.angleDecimals == b.angleDecimals : a.angleAltPrecision == b.angleAltPrecision;
}
HRESULT WriteAnglePrecision(Format* f, IVexDimension*, const Record& r) {
  // Takes the format from the record; DimApplyOrder puts entry 31 ahead, so a changed format is
  // already set on the dimension by now.
  if (r.angleFormat == 1) {
    HRESULT hr = f->SetAngleFormatPrecision(r.angleFormatPrecision);
    return FAILED(hr) ? hr : f->SetAngleDecimals(r.angleDecimals);
  }
  return r.anglePrecisionMode == 1 ? f->SetAngleDecimals(r.angleDecimals) : f->SetAngleAltPrecision(r.angleAltPrecision);
}

using R = Record;
using F = Format;

// Entry by entry; 71 and 72 have no field.
const std::array<DimEntryAccess, kDimMaskEntries> kDimEntries = {
    DimNumber<&R::unpagedNumberB, &F::GetUnpagedNumberB, &F::SetUnpagedNumberB>(),  // 0
    DimNumber<&R::textHeight, &F::GetTextHeight, &F::SetTextHeight>(),
    DimNumber<&R::unpagedNumberA, &F::GetUnpagedNumberA, &F::SetUnpagedNumberA>(),
    DimByte<&R::textSettingB, &F::GetTextSettingB, &F::SetTextSettingB>(),
    DimByte<&R::textSettingC, &F::GetTextSettingC, &F::SetTextSettingC>(),
    DimColor<&R::colorB, &F::GetColorB, &F::SetColorB>(),  // 5
    DimColor<&R::colorC, &F::GetColorC, &F::SetColorC>(),
    DimColor<&R::colorA, &F::GetColorA, &F::SetColorA>(),
    DimFlag<&R::lineFlagB, &F::GetLineFlagB, &F::SetLineFlagB>(),
    DimNumber<&R::lineLengthA, &F::GetLineLengthA, &F::SetLineLengthA>(),
    DimEntryAccess{ReadLineRatio, [](const R& a, const R& b) { return a.lineRatio == b.lineRatio; },
                   WriteLineRatio},  // 10
    DimNumber<&R::lineNumberA, &F::GetLineNumberA, &F::SetLineNumberA>(),
    DimNumber<&R::lineNumberB, &F::GetLineNumberB, &F::SetLineNumberB>(),
    DimFlag<&R::lineFlagC, &F::GetLineFlagC, &F::SetLineFlagC>(),
    DimByte<&R::lineSettingA, &F::GetLineSettingA, &F::SetLineSettingA>(),
    DimByte<&R::terminatorType, &F::GetTerminatorType, &F::SetTerminatorType>(),  // 15
    DimByte<&R::terminatorSettingA, &F::GetTerminatorSettingA, &F::SetTerminatorSettingA>(),
    DimNumber<&R::terminatorNumberA, &F::GetTerminatorNumberA, &F::SetTerminatorNumberA>(),
    DimByte<&R::thirdTerminatorType, &F::GetThirdTerminatorType, &F::SetThirdTerminatorType>(),
    DimNumber<&R::terminatorNumberB, &F::GetTerminatorNumberB, &F::SetTerminatorNumberB>(),
    DimByte<&R::terminatorSettingC, &F::GetTerminatorSettingC, &F::SetTerminatorSettingC>(),  // 20
    DimByte<&R::terminatorSettingD, &F::GetTerminatorSettingD, &F::SetTerminatorSettingD>(),
    DimFlag<&R::terminatorFlag, &F::GetTerminatorFlag, &F::SetTerminatorFlag>(),
    DimByte<&R::primaryUnits, &F::GetPrimaryUnits, &F::SetPrimaryUnits>(),
    DimText<21, &R::primaryTextA, &F::GetPrimaryTextA, &F::SetPrimaryTextA>(),
    DimText<21, &R::primaryTextB, &F::GetPrimaryTextB, &F::SetPrimaryTextB>(),  // 25
    DimEntryAccess{ReadPrimaryPrecision, SamePrimaryPrecision, WritePrimaryPrecision},
    DimByte<&R::unitsNumber, &F::GetUnitsNumber, &F::SetUnitsNumber>(),
    DimFlag<&R::primaryFlagA, &F::GetPrimaryFlagA, &F::SetPrimaryFlagA>(),
    DimFlag<&R::primaryFlagB, &F::GetPrimaryFlagB, &F::SetPrimaryFlagB>(),
    DimByte<&R::primaryRadioSetting, &F::GetPrimaryRadioSetting, &F::SetPrimaryRadioSetting>(),  // 30
    DimByte<&R::angleFormat, &F::GetAngleFormat, &F::SetAngleFormat>(),
    DimEntryAccess{ReadAnglePrecision, SameAnglePrecision, WriteAnglePrecision},
    DimByte<&R::secondaryUnits, &F::GetSecondaryUnits, &F::SetSecondaryUnits>(),
    DimText<21, &R::secondaryTextA, &F::GetSecondaryTextA, &F::SetSecondaryTextA>(),
    DimText<21, &R::secondaryTextB, &F::GetSecondaryTextB, &F::SetSecondaryTextB>(),  // 35
    DimEntryAccess{ReadSecondaryPrecision, SameSecondaryPrecision, WriteSecondaryPrecision},
    DimFlag<&R::secondaryFlagA, &F::GetSecondaryFlagA, &F::SetSecondaryFlagA>(),
    DimFlag<&R::secondaryFlagB, &F::GetSecondaryFlagB, &F::SetSecondaryFlagB>(),
    DimFlag<&R::secondaryFlag, &F::GetSecondaryFlag, &F::SetSecondaryFlag, VARIANT_TRUE>(),
    DimText<128, &R::fontName, &F::GetFontName, &F::SetFontName>(),  // 40
    DimByte<&R::textSettingA, &F::GetTextSettingA, &F::SetTextSettingA>(),
    DimNumber<&R::unpagedNumberC, &F::GetUnpagedNumberC, &F::SetUnpagedNumberC>(),
    DimNumber<&R::textNumber, &F::GetTextNumber, &F::SetTextNumber>(),
    DimByte<&R::textSettingD, &F::GetTextSettingD, &F::SetTextSettingD>(),
    DimByte<&R::secondTerminatorType, &F::GetSecondTerminatorType, &F::SetSecondTerminatorType>(),  // 45
    DimByte<&R::terminatorSettingB, &F::GetTerminatorSettingB, &F::SetTerminatorSettingB>(),
    DimNumber<&R::lineNumberC, &F::GetLineNumberC, &F::SetLineNumberC>(),
    DimByte<&R::lineSettingC, &F::GetLineSettingC, &F::SetLineSettingC>(),
    DimByte<&R::lineSettingB, &F::GetLineSettingB, &F::SetLineSettingB>(),
    DimFlag<&R::lineFlagD, &F::GetLineFlagD, &F::SetLineFlagD>(),  // 50
    DimNumber<&R::lineLengthB, &F::GetLineLengthB, &F::SetLineLengthB>(),
    DimFlag<&R::lineFlagA, &F::GetLineFlagA, &F::SetLineFlagA>(),
    DimFlag<&R::lineFlagE, &F::GetLineFlagE, &F::SetLineFlagE>(),
    DimNumber<&R::lineNumberD, &F::GetLineNumberD, &F::SetLineNumberD>(),
    DimNumber<&R::gapC, &F::GetGapC, &F::SetGapC>(),  // 55
    DimNumber<&R::gapF, &F::GetGapF, &F::SetGapF>(),
    DimNumber<&R::gapA, &F::GetGapA, &F::SetGapA>(),
    DimNumber<&R::gapB, &F::GetGapB, &F::SetGapB>(),
    DimNumber<&R::gapE, &F::GetGapE, &F::SetGapE>(),
    DimNumber<&R::gapD, &F::GetGapD, &F::SetGapD>(),  // 60
    DimNumber<&R::gapH, &F::GetGapH, &F::SetGapH>(),
    DimNumber<&R::gapI, &F::GetGapI, &F::SetGapI>(),
    DimNumber<&R::gapG, &F::GetGapG, &F::SetGapG>(),
    DimNumber<&R::gapK, &F::GetGapK, &F::SetGapK>(),
    DimNumber<&R::gapJ, &F::GetGapJ, &F::SetGapJ>(),  // 65
    DimByte<&R::generalChoice, &F::GetGeneralChoice, &F::SetGeneralChoice>(),
    DimNumber<&R::generalNumber, &F::GetGeneralNumber, &F::SetGeneralNumber>(),
    DimNumber<&R::unpagedNumberD, &F::GetUnpagedNumberD, &F::SetUnpagedNumberD>(),
    DimNumber<&R::unpagedNumberE, &F::GetUnpagedNumberE, &F::SetUnpagedNumberE>(),
    DimNumber<&R::unpagedNumberF, &F::GetUnpagedNumberF, &F::SetUnpagedNumberF>(),  // 70
    DimEntryAccess{},
    DimEntryAccess{},
    DimFlag<&R::unpagedFlag, &F::GetUnpagedFlag, &F::SetUnpagedFlag>(),
    DimByte<&R::unpagedSettingA, &F::GetUnpagedSettingA, &F::SetUnpagedSettingA>(),
    DimByte<&R::unpagedSettingB, &F::GetUnpagedSettingB, &F::SetUnpagedSettingB>(),  // 75
    DimByte<&R::unpagedSettingC, &F::GetUnpagedSettingC, &F::SetUnpagedSettingC>(),
};

constexpr int kDimFontEntry = 40;
constexpr int kDimUnpagedNumberBEntry = 0;

// Whether an entry's fields exist for a dimension of this kind.
bool DimEntryFitsKind(int entry, LONG kind) {
  // Entry 23 is out for kinds 3 and 7, entry 31 is out for the rest, and entry 1 fits them all.
  if (IsDimLinearEntry(entry)) return !IsAngularDimensionKind(kind);
  if (IsDimAngleEntry(entry)) return IsAngularDimensionKind(kind);
  return true;
}

HRESULT ReadSelectorAndModes(Format* format, Record& r) {
  // Must run before the entry loop on the same record, as the precision readers branch on these
  // modes. The first failure ends the chain and is returned.
  HRESULT hr = format->GetCarriedFlag(&r.carriedFlag);
  if (SUCCEEDED(hr)) hr = format->GetPrimaryPrecisionMode(&r.primaryPrecisionMode);
  if (SUCCEEDED(hr)) hr = format->GetSecondaryPrecisionMode(&r.secondaryPrecisionMode);
  if (SUCCEEDED(hr)) hr = format->GetAnglePrecisionMode(&r.anglePrecisionMode);
  return hr;
}

HRESULT WriteSelectorAndModes(Format* format, const Record& r) {
  HRESULT hr = format->SetCarriedFlag(r.carriedFlag);
  if (SUCCEEDED(hr)) hr = format->SetPrimaryPrecisionMode(r.primaryPrecisionMode);
  if (SUCCEEDED(hr)) hr = format->SetSecondaryPrecisionMode(r.secondaryPrecisionMode);
  if (SUCCEEDED(hr)) hr = format->SetAnglePrecisionMode(r.anglePrecisionMode);
  return hr;
}

struct DimElement {
  com::Ref<Format> format;
  com::Ref<IVexDimension> dimension;
  LONG kind = 0;
};

HRESULT OpenDimElement(IUnknown* element, DimElement* out) {
  // Both interfaces and the kind are required, so one selected element without them ends the whole
  // gather with an error.
  HRESULT hr = element->QueryInterface(IID_IVexDimensionFormat, reinterpret_cast<void**>(out->format.put()));
  if (FAILED(hr)) return hr;
  if (FAILED(hr = element->QueryInterface(IID_IVexDimension, reinterpret_cast<void**>(out->dimension.put()))))
    return hr;
  return out->dimension->GetDimensionType(&out->kind);
}

HRESULT GatherFirst(const DimElement& e, Record& r, DimensionMask& mask) {
  HRESULT hr = ReadSelectorAndModes(e.format.get(), r);
  if (FAILED(hr)) return hr;
  for (int entry = 0; entry < kDimMaskEntries; ++entry) {
    MaskEntry& m = mask.entry[entry];
    // Reset first, so nothing of the caller's old mask survives for an entry that has no field or
    // doesn't fit the kind.
    m = MaskEntry{0, 0, 0};
    if (!kDimEntries[entry].read || !DimEntryFitsKind(entry, e.kind)) continue;
    if (FAILED(hr = kDimEntries[entry].read(e.format.get(), e.dimension.get(), r))) return hr;
    // Marked only after a successful read: the entry applies, trivially agrees with itself, and is
    // unchanged.
    m = MaskEntry{1, 1, 0};
  }
  return S_OK;
}

void ClearKindEntries(DimensionMask& mask) {
  // Clears applies along with same, so these entries count as absent rather than as differing.
  for (int entry = 0; entry < kDimMaskEntries; ++entry)
    if (IsDimLinearEntry(entry) || IsDimAngleEntry(entry)) mask.entry[entry] = MaskEntry{0, 0, 0};
}

HRESULT GatherNext(const DimElement& e, LONG firstKind, Record& r, DimensionMask& mask) {
  // The kinds themselves are compared, not their angular class, so kinds 3 and 7 together also
  // clear these entries. The loop below then skips them, and they stay cleared for the remaining
  // dimensions.
  if (e.kind != firstKind) ClearKindEntries(mask);
  // Each further dimension is read into a record of its own, so r keeps the first one's values as
  // the reference.
  Record own;
  DimensionStyleClear(&own);
  HRESULT hr = ReadSelectorAndModes(e.format.get(), own);
  if (FAILED(hr)) return hr;
  for (int entry = 0; entry < kDimMaskEntries; ++entry) {
    MaskEntry& m = mask.entry[entry];
    // The same mark goes from 1 to 0 and never back. An entry that differed once, or didn't fit
    // the first dimension, isn't read again.
    if (m.same != 1 || !kDimEntries[entry].read) continue;
    if (FAILED(hr = kDimEntries[entry].read(e.format.get(), e.dimension.get(), own))) return hr;
    if (kDimEntries[entry].same(r, own)) continue;
    m.same = 0;
    // For these two a mixed selection leaves a neutral value in the record; other differing
    // entries keep the first dimension's value. In either case applies stays 1.
    if (entry == kDimUnpagedNumberBEntry) r.unpagedNumberB = 0.0;
    if (entry == kDimFontEntry) StoreDimRecordText(r.fontName, L"");
  }
  return S_OK;
}

// The order in which changed entries are written: the angle entries right after 27.
std::array<int, kDimMaskEntries> DimApplyOrder() {
  std::array<int, kDimMaskEntries> order{};
  int at = 0;
  // The result runs 0 to 27, 31, 32, 28 to 30, 33 to 76. The two angle entries are skipped in the
  // loop and inserted by hand, so each of the 77 slots is filled exactly once.
  for (int entry = 0; entry < kDimMaskEntries; ++entry) {
    if (IsDimAngleEntry(entry)) continue;
    order[at++] = entry;
    if (entry == 27) {
      order[at++] = 31;
      order[at++] = 32;
    }
  }
  return order;
}

HRESULT ApplyToElement(IUnknown* element, const Record& r, const DimensionMask* mask) {
  DimElement e;
  HRESULT hr = element->QueryInterface(IID_IVexDimensionFormat, reinterpret_cast<void**>(e.format.put()));
  if (FAILED(hr)) return hr;
  // The result isn't tested, since just entry 10 needs this interface; the loop below returns
  // E_NOINTERFACE if that entry is due and the pointer is empty.
  element->QueryInterface(IID_IVexDimension, reinterpret_cast<void**>(e.dimension.put()));
  // Comes before the first setter, so when it fails no value of this element has been set yet.
  if (FAILED(hr = EngNotifyModifyContainer(e.format.get()))) return hr;
  if (FAILED(hr = WriteSelectorAndModes(e.format.get(), r))) return hr;
  static const std::array<int, kDimMaskEntries> order = DimApplyOrder();
  for (int entry : order) {
    // Without a mask no entry passes this test, so the selector and modes are all that is written.
    if (!mask || mask->entry[entry].changed != 1 || !kDimEntries[entry].write) continue;
    if (entry == 10 && !e.dimension) return E_NOINTERFACE;
    if (FAILED(hr = kDimEntries[entry].write(e.format.get(), e.dimension.get(), r))) return hr;
  }
  return S_OK;
}

}  // namespace

HRESULT GatherDimensionData(DimensionStyleData* record, IVexSelectSet* selection, DimensionMask* mask) {
  if (!record || !selection || !mask) return REPORT(E_POINTER);
  VexSelection elements;
  HRESULT hr = VexSelectedElements(selection, &elements);
  if (FAILED(hr)) return REPORT(hr);
  // Collected in a local record and copied out after the last element, which is how a failure
  // leaves the caller's record alone. The mask has no such buffer and is updated in place. With no
  // elements the record receives the cleared values and the mask stays as it came.
  Record gathered;
  DimensionStyleClear(&gathered);
  bool first = true;
  LONG firstKind = 0;
  for (const com::Ref<IUnknown>& element : elements) {
    DimElement e;
    if (FAILED(hr = OpenDimElement(element.get(), &e))) return REPORT(hr);
    hr = first ? GatherFirst(e, gathered, *mask) : GatherNext(e, firstKind, gathered, *mask);
    if (FAILED(hr)) return REPORT(hr);
    if (first) firstKind = e.kind;
    first = false;
  }
  DimensionStyleCopy(record, &gathered);
  // S_FALSE is a success code, so callers must test with SUCCEEDED or FAILED, not against S_OK.
  return S_FALSE;
}

HRESULT ApplyDimensionData(const DimensionStyleData* record, IVexSelectSet* selection, const DimensionMask* mask) {
  // A null mask is allowed here, unlike in GatherDimensionData.
  if (!record || !selection) return REPORT(E_POINTER);
  HRESULT hr = VexForEachSelected(selection, [&](const com::Ref<IUnknown>& element) {
    const HRESULT applied = ApplyToElement(element.get(), *record, mask);
    // Turns any other success code into S_OK, so the walk gets either that or a failure.
    return FAILED(applied) ? applied : S_OK;
  });
  return FAILED(hr) ? REPORT(hr) : S_FALSE;
}
