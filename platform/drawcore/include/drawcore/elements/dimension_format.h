// The IVexDimensionFormat face of a dimension: its own copy of its style's record, field by
// field, and the style it came from (slot 3 takes the record of a style of the dimension's
// document by name). Lives inside its dimension and shares its references.
#pragma once

#include <functional>
#include <string>

#include "drawcore/dimension_style_interfaces.h"

namespace drawcore {

// Exposes one dimension style record through COM get/set pairs without holding any of its data.
// Macros stamp out the pairs, and each hands a pointer to a record member to a small set of typed
// helpers. The generated getters read through Record() and the generated setters go through
// Change(), so those two functions are where the kind of owner matters. The owner is either a
// Dimension or an element implementing FormatOwner, fixed at construction.
class Dimension;

// An element other than a dimension that keeps its own copy of a dimension style's record
// (leaders and balloons) and shows it through a DimensionFormat.
class FormatOwner {
 public:
  virtual IUnknown* FormatIdentity() = 0;  // the element: its references are the face's
  // A reference to the live record, not a snapshot: Leader returns the format inside its path, so
  // the values seen through it move with later edits and with RestoreGeometry.
  virtual const DimensionStyleData& Format() const = 0;
  // Leader keeps this name in the same path as the record, so saving and restoring its geometry
  // carries both together.
  virtual const std::wstring& StyleName() const = 0;
  // An implementation must run change before it returns and must not keep it: the setters below
  // pass lambdas that capture their own parameters by reference.
  virtual HRESULT ChangeFormat(const std::function<void(DimensionStyleData&)>& change) = 0;
  virtual HRESULT TakeStyle(const wchar_t* name) = 0;

 protected:
  // Protected and non-virtual, so nobody can delete an element through a FormatOwner pointer; its
  // lifetime belongs to its reference count.
  ~FormatOwner() = default;
};

// Holds only raw pointers and takes no reference on its owner, so it must not outlive it. Leader
// meets this by owning its face in a unique_ptr.
class DimensionFormat : public IVexDimensionFormat {
 public:
  explicit DimensionFormat(Dimension* dimension) : dimension_(dimension) {}
  // dimension_ has no default initializer, so it is set to null here; that null is what marks
  // owner_ as the one to use.
  explicit DimensionFormat(FormatOwner* owner) : dimension_(nullptr), owner_(owner) {}

  // The class has no counter of its own, so these three have to work on the owner's identity and
  // count.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT SetStyleName(BSTR name) override;
  HRESULT GetStyleName(BSTR* name) override;

// The setter takes a LONG but the getter fills a single byte, so a caller's variable for the
// getter must be an unsigned char.
#define DIMENSION_FORMAT_BYTE(Name, field)                                                        \
  HRESULT Set##Name(LONG value) override { return SetByte(&DimensionStyleData::field, value); } \
  HRESULT Get##Name(unsigned char* value) override { return GetField(&DimensionStyleData::field, value); }
// Any nonzero input is stored as 1 and reads back as VARIANT_TRUE, so a caller that sets 1 gets -1
// back.
#define DIMENSION_FORMAT_FLAG(Name, field)                                                                \
  HRESULT Set##Name(VARIANT_BOOL value) override { return SetByte(&DimensionStyleData::field, value ? 1 : 0); } \
  HRESULT Get##Name(VARIANT_BOOL* value) override { return GetFlag(&DimensionStyleData::field, value); }
// The value is stored exactly as given, with no range check at this level.
#define DIMENSION_FORMAT_DOUBLE(Name, field)                                                         \
  HRESULT Set##Name(double value) override { return SetField(&DimensionStyleData::field, value); } \
  HRESULT Get##Name(double* value) override { return GetField(&DimensionStyleData::field, value); }
#define DIMENSION_FORMAT_COLOR(Name, field)                                                            \
  HRESULT Set##Name(COLORREF value) override { return SetField(&DimensionStyleData::field, value); } \
  HRESULT Get##Name(COLORREF* value) override { return GetField(&DimensionStyleData::field, value); }
#define DIMENSION_FORMAT_TEXT(Name, field)                                                          \
  HRESULT Set##Name(BSTR value) override { return SetText(&DimensionStyleData::field, value); } \
  HRESULT Get##Name(BSTR* value) override { return GetText(&DimensionStyleData::field, value); }
  // The order of this list does not set the vtable slots, which come from IVexDimensionFormat.
  // Because the pairs are marked override, a name or signature the interface lacks fails to
  // compile.
  DIMENSION_FORMAT_BYTE(PrimaryUnits, primaryUnits)
  DIMENSION_FORMAT_BYTE(CarriedFlag, carriedFlag)
  DIMENSION_FORMAT_BYTE(PrimaryRadioSetting, primaryRadioSetting)
  DIMENSION_FORMAT_BYTE(PrimaryDecimals, primaryDecimals)
  DIMENSION_FORMAT_BYTE(PrimaryAltPrecision, primaryAltPrecision)
  DIMENSION_FORMAT_BYTE(AngleFormat, angleFormat)
  DIMENSION_FORMAT_BYTE(AngleFormatPrecision, angleFormatPrecision)
  DIMENSION_FORMAT_BYTE(AngleDecimals, angleDecimals)
  DIMENSION_FORMAT_BYTE(AngleAltPrecision, angleAltPrecision)
  DIMENSION_FORMAT_FLAG(PrimaryFlagA, primaryFlagA)
  DIMENSION_FORMAT_FLAG(PrimaryFlagB, primaryFlagB)
  DIMENSION_FORMAT_TEXT(PrimaryTextA, primaryTextA)
  DIMENSION_FORMAT_TEXT(PrimaryTextB, primaryTextB)
  DIMENSION_FORMAT_BYTE(UnitsNumber, unitsNumber)
  DIMENSION_FORMAT_FLAG(SecondaryFlag, secondaryFlag)
  DIMENSION_FORMAT_BYTE(SecondaryUnits, secondaryUnits)
  DIMENSION_FORMAT_BYTE(SecondaryDecimals, secondaryDecimals)
  DIMENSION_FORMAT_BYTE(SecondaryAltPrecision, secondaryAltPrecision)
  DIMENSION_FORMAT_FLAG(SecondaryFlagA, secondaryFlagA)
  DIMENSION_FORMAT_FLAG(SecondaryFlagB, secondaryFlagB)
  DIMENSION_FORMAT_TEXT(SecondaryTextA, secondaryTextA)
  DIMENSION_FORMAT_TEXT(SecondaryTextB, secondaryTextB)
  DIMENSION_FORMAT_DOUBLE(TextHeight, textHeight)
  DIMENSION_FORMAT_DOUBLE(UnpagedNumberA, unpagedNumberA)
  DIMENSION_FORMAT_DOUBLE(UnpagedNumberB, unpagedNumberB)
  DIMENSION_FORMAT_TEXT(FontName, fontName)
  DIMENSION_FORMAT_BYTE(TextSettingA, textSettingA)
  DIMENSION_FORMAT_BYTE(TextSettingB, textSettingB)
  DIMENSION_FORMAT_BYTE(TextSettingC, textSettingC)
  DIMENSION_FORMAT_BYTE(TextSettingD, textSettingD)
  DIMENSION_FORMAT_DOUBLE(TextNumber, textNumber)
  DIMENSION_FORMAT_DOUBLE(UnpagedNumberC, unpagedNumberC)
  DIMENSION_FORMAT_BYTE(TerminatorSettingD, terminatorSettingD)
  DIMENSION_FORMAT_BYTE(TerminatorType, terminatorType)
  DIMENSION_FORMAT_BYTE(TerminatorSettingA, terminatorSettingA)
  DIMENSION_FORMAT_BYTE(SecondTerminatorType, secondTerminatorType)
  DIMENSION_FORMAT_BYTE(ThirdTerminatorType, thirdTerminatorType)
  DIMENSION_FORMAT_BYTE(TerminatorSettingB, terminatorSettingB)
  DIMENSION_FORMAT_DOUBLE(TerminatorNumberA, terminatorNumberA)
  DIMENSION_FORMAT_DOUBLE(TerminatorNumberB, terminatorNumberB)
  DIMENSION_FORMAT_DOUBLE(LineLengthA, lineLengthA)
  DIMENSION_FORMAT_DOUBLE(LineNumberB, lineNumberB)
  DIMENSION_FORMAT_DOUBLE(LineNumberA, lineNumberA)
  DIMENSION_FORMAT_FLAG(LineFlagA, lineFlagA)
  DIMENSION_FORMAT_DOUBLE(LineLengthB, lineLengthB)
  DIMENSION_FORMAT_FLAG(LineFlagB, lineFlagB)
  DIMENSION_FORMAT_DOUBLE(LineNumberC, lineNumberC)
  DIMENSION_FORMAT_FLAG(LineFlagE, lineFlagE)
  DIMENSION_FORMAT_DOUBLE(LineNumberD, lineNumberD)
  DIMENSION_FORMAT_BYTE(LineSettingC, lineSettingC)
  DIMENSION_FORMAT_BYTE(LineSettingB, lineSettingB)
  DIMENSION_FORMAT_BYTE(TerminatorSettingC, terminatorSettingC)
  DIMENSION_FORMAT_FLAG(TerminatorFlag, terminatorFlag)
  DIMENSION_FORMAT_BYTE(GeneralChoice, generalChoice)
  DIMENSION_FORMAT_DOUBLE(GeneralNumber, generalNumber)
  DIMENSION_FORMAT_COLOR(ColorA, colorA)
  DIMENSION_FORMAT_COLOR(ColorB, colorB)
  DIMENSION_FORMAT_COLOR(ColorC, colorC)
  DIMENSION_FORMAT_FLAG(LineFlagC, lineFlagC)
  DIMENSION_FORMAT_FLAG(LineFlagD, lineFlagD)
  DIMENSION_FORMAT_BYTE(LineSettingA, lineSettingA)
  DIMENSION_FORMAT_DOUBLE(GapC, gapC)
  DIMENSION_FORMAT_DOUBLE(GapF, gapF)
  DIMENSION_FORMAT_DOUBLE(GapA, gapA)
  DIMENSION_FORMAT_DOUBLE(GapB, gapB)
  DIMENSION_FORMAT_DOUBLE(GapE, gapE)
  DIMENSION_FORMAT_DOUBLE(GapD, gapD)
  DIMENSION_FORMAT_DOUBLE(GapH, gapH)
  DIMENSION_FORMAT_DOUBLE(GapK, gapK)
  DIMENSION_FORMAT_DOUBLE(GapJ, gapJ)
  DIMENSION_FORMAT_DOUBLE(GapG, gapG)
  DIMENSION_FORMAT_DOUBLE(GapI, gapI)
  DIMENSION_FORMAT_BYTE(UnpagedSettingA, unpagedSettingA)
  DIMENSION_FORMAT_FLAG(UnpagedFlag, unpagedFlag)
  DIMENSION_FORMAT_DOUBLE(UnpagedNumberD, unpagedNumberD)
  DIMENSION_FORMAT_DOUBLE(UnpagedNumberE, unpagedNumberE)
  DIMENSION_FORMAT_DOUBLE(UnpagedNumberF, unpagedNumberF)
  DIMENSION_FORMAT_BYTE(UnpagedSettingB, unpagedSettingB)
  DIMENSION_FORMAT_BYTE(UnpagedSettingC, unpagedSettingC)
  DIMENSION_FORMAT_BYTE(PrimaryPrecisionMode, primaryPrecisionMode)
  DIMENSION_FORMAT_BYTE(SecondaryPrecisionMode, secondaryPrecisionMode)
  DIMENSION_FORMAT_BYTE(AnglePrecisionMode, anglePrecisionMode)
#undef DIMENSION_FORMAT_BYTE
#undef DIMENSION_FORMAT_FLAG
#undef DIMENSION_FORMAT_DOUBLE
#undef DIMENSION_FORMAT_COLOR
#undef DIMENSION_FORMAT_TEXT

 private:
  // Getters ask for the record on each call instead of caching it, so they see a change made by
  // any other route.
  const DimensionStyleData& Record() const;
  // Changes the record as one undoable change of the dimension.
  HRESULT Change(const std::function<void(DimensionStyleData&)>& change);
  template <typename T>
  HRESULT GetField(T DimensionStyleData::*field, T* value) {
    if (!value) return E_POINTER;
    *value = Record().*field;
    return S_OK;
  }
  // T is deduced from both arguments, so the value must have exactly the field's type.
  template <typename T>
  HRESULT SetField(T DimensionStyleData::*field, T value) {
    return Change([&](DimensionStyleData& record) { record.*field = value; });
  }
  HRESULT SetByte(unsigned char DimensionStyleData::*field, LONG value) {
    // Tested while still a LONG, because narrowing first would turn 256 into 0 and -1 into 255. A
    // refused value never reaches Change, so the record is left alone.
    if (value < 0 || value > 255) return E_INVALIDARG;
    // The cast also lets SetField deduce one T; a LONG beside an unsigned char member would not
    // compile.
    return SetField(field, static_cast<unsigned char>(value));
  }
  // Separate from GetField because the stored byte and VARIANT_BOOL differ in type and in their
  // value for true.
  HRESULT GetFlag(unsigned char DimensionStyleData::*field, VARIANT_BOOL* value) {
    if (!value) return E_POINTER;
    *value = Record().*field ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  // Texts are cut to their array, with room for the NUL.
  template <size_t N>
  HRESULT GetText(char16_t (DimensionStyleData::*field)[N], BSTR* value) {
    if (!value) return E_POINTER;
    std::wstring text;
    // Stops at the first NUL or at N, so an array filled to its last element is still read within
    // bounds.
    for (size_t i = 0; i < N && (Record().*field)[i]; ++i) text += static_cast<wchar_t>((Record().*field)[i]);
    *value = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
    // An empty text still yields an allocated, zero-length BSTR, so null here means only that
    // allocation failed. The caller frees the string.
    return *value ? S_OK : E_OUTOFMEMORY;
  }
  // N comes from the field's array type, so the cut follows the array if its size changes.
  template <size_t N>
  HRESULT SetText(char16_t (DimensionStyleData::*field)[N], BSTR value) {
    return Change([&](DimensionStyleData& record) {
      // SysStringLen gives 0 for a null BSTR, so passing null clears the text.
      const UINT length = SysStringLen(value);
      size_t i = 0;
      // With N = 4 and "ABCDE", i runs over 0, 1 and 2, storing "ABC"; the surplus is dropped and
      // the call is not refused for it.
      for (; i + 1 < N && i < length; ++i) (record.*field)[i] = static_cast<char16_t>(value[i]);
      // Starts where the copy stopped, which is at most N - 1, so at least one NUL is written.
      // Clearing the whole tail also removes what a longer earlier text left behind.
      for (; i < N; ++i) (record.*field)[i] = 0;
    });
  }

  Dimension* dimension_;  // the owner: its references are this face's
  FormatOwner* owner_ = nullptr;  // or this owner, when dimension_ is null
};

}  // namespace drawcore
