// A dimension style: a named DimensionStyleData record, the style it is based on (by name),
// and a description of its values in words.
#pragma once

#include "drawcore/dimension_style_interfaces.h"
#include "library_style.h"

namespace style {

class DimensionStyle : public LibraryStyleWith<IVexDimensionStyleData, IVexDimensionStyle, IVexStyleSetup> {
 public:
  static DimensionStyle* Create();  // one reference; the default record, no name
  static DimensionStyle* From(IUnknown* object);  // no reference; null for other objects

  GUID Type() const override { return DimensionStyleTypeId; }
  bool SameAs(const LibraryStyle& other) const override;
  const DimensionStyleData& Data() const { return values_.record; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  HRESULT GetName(BSTR* name) override { return LibraryStyle::GetName(name); }
  // IVexDimensionStyleData
  HRESULT GetData(DimensionStyleData* record) override;
  HRESULT SetData(const DimensionStyleData* record) override;
  HRESULT ReplaceData(const DimensionStyleData* record) override { return SetData(record); }
  // IVexDimensionStyle
  HRESULT Rename(BSTR name) override;
  HRESULT Describe(BSTR* text) override;
  HRESULT SetBasedOn(BSTR name) override;
  HRESULT GetBasedOnName(BSTR* name) override;
  // IVexStyleSetup
  HRESULT SetupFrom(IUnknown* existing, LONG reserved) override;

  void WriteValues(drawcore::ContentWriter& out) const override {
    out.Record(values_.record);
    out.Text(values_.basedOn);
  }
  bool ReadValues(drawcore::ContentReader& in) override {
    values_.record = in.Record<DimensionStyleData>();
    values_.basedOn = in.Text();
    return !in.Failed();
  }

 private:
  struct Values {
    DimensionStyleData record;
    std::wstring basedOn;
  };

  DimensionStyle();
  std::any SaveValues() const override { return values_; }
  void RestoreValues(const std::any& values) override { values_ = std::any_cast<Values>(values); }

  Values values_;
};

// The words Describe gives for a record.
std::wstring DescribeDimensionStyle(const DimensionStyleData& record);

}  // namespace style
