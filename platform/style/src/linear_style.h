// A linear style: a name and the symbology of the strokes it gives (colour, width, line
// style and dash names).
#pragma once

#include <string>

#include "drawcore/element_interfaces.h"
#include "library_style.h"

namespace style {

class LinearStyle : public LibraryStyle, public IVexLinearSymbology, public IVexLinearStyle {
 public:
  static LinearStyle* Create();  // one reference for the caller

  GUID Type() const override { return LinearStyleTypeId; }
  bool SameAs(const LibraryStyle& other) const override;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return LibraryStyle::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return LibraryStyle::Release(); }
  // IVexLinearSymbology; colour, width and dash name also answer IVexLinearStyle
  HRESULT SetColor(COLORREF color) override;
  HRESULT GetColor(COLORREF* color) override;
  HRESULT GetWidth(double* width) override;
  HRESULT SetWidth(double width) override;
  HRESULT GetStyleName(BSTR* name) override;
  HRESULT SetStyleName(LPCOLESTR name) override;
  HRESULT GetDashName(BSTR* name) override;
  HRESULT SetDashName(LPCOLESTR name) override;
  HRESULT ElementPlaced(LONG flags) override { return E_NOTIMPL; }

  void WriteValues(drawcore::ContentWriter& out) const override {
    out.U32(values_.color);
    out.F64(values_.width);
    out.Text(values_.lineStyle);
    out.Text(values_.dash);
  }
  bool ReadValues(drawcore::ContentReader& in) override {
    values_.color = in.U32();
    values_.width = in.F64();
    values_.lineStyle = in.Text();
    values_.dash = in.Text();
    return !in.Failed() && values_.width >= 0;
  }

 private:
  struct Values {
    COLORREF color = 0;
    double width = 0.0;
    std::wstring lineStyle = L"Solid";
    std::wstring dash;
    bool operator==(const Values&) const = default;
  };

  LinearStyle() = default;
  std::any SaveValues() const override { return values_; }
  void RestoreValues(const std::any& values) override { values_ = std::any_cast<Values>(values); }

  Values values_;
};

}  // namespace style
