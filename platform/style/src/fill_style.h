// A fill style: how the fills made while it is the active fill style look (fill colour,
// hatch pattern and its values; IVexAreaSymbology).
#pragma once

#include "drawcore/area_look.h"
#include "library_style.h"

namespace style {

class FillStyle : public LibraryStyleWith<drawcore::AreaSymbologyOver<FillStyle>> {
 public:
  static FillStyle* Create();  // one reference for the caller

  GUID Type() const override { return FillStyleTypeId; }
  bool SameAs(const LibraryStyle& other) const override;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;

  const drawcore::FillLook& Look() const { return values_; }
  template <class Edit>
  HRESULT ChangeLook(Edit&& edit) {
    Changing();
    edit(values_);
    return S_OK;
  }

  void WriteValues(drawcore::ContentWriter& out) const override;
  bool ReadValues(drawcore::ContentReader& in) override;

 private:
  FillStyle() = default;
  std::any SaveValues() const override { return values_; }
  void RestoreValues(const std::any& values) override { values_ = std::any_cast<drawcore::FillLook>(values); }

  drawcore::FillLook values_;
};

}  // namespace style
