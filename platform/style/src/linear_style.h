// A linear style: a name, the style it is based on, and the symbology of the strokes it
// gives (colour, width, line style and dash names), with a mode word and one part value. A
// part value holding kVexLinearRestricted makes it restricted.
#pragma once

#include <string>
#include <tuple>

#include "drawcore/element_interfaces.h"
#include "library_style.h"

namespace style {

class LinearStyle
    : public LibraryStyleWith<IVexLinearSymbology, IVexLinearStyle, IVexLineStylePart, IVexRestrictedStyle> {
 public:
  static LinearStyle* Create();  // one reference for the caller
  static LinearStyle* From(IUnknown* object);  // no reference; null for other objects

  GUID Type() const override { return LinearStyleTypeId; }
  bool SameAs(const LibraryStyle& other) const override;
  // The values another linear style gives this one (name and based-on style stay).
  void CopyValuesFrom(const LinearStyle& other);
  COLORREF Color() const { return values_.color; }
  double Width() const { return values_.width; }
  const std::wstring& Dash() const { return values_.dash; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  // IVexLinearSymbology and IVexLinearStyle share colour, width and dash name.
  HRESULT SetColor(COLORREF color) override;
  HRESULT GetColor(COLORREF* color) override;
  HRESULT GetWidth(double* width) override;
  HRESULT SetWidth(double width) override;
  HRESULT GetStyleName(BSTR* name) override;
  HRESULT SetStyleName(LPCOLESTR name) override;
  HRESULT GetDashName(BSTR* name) override;
  HRESULT SetDashName(LPCOLESTR name) override;
  HRESULT ElementPlaced(LONG flags) override { return E_NOTIMPL; }
  // IVexLinearStyle
  HRESULT SetLinearName(LPCOLESTR name) override;
  HRESULT GetLinearName(BSTR* name) override;
  HRESULT SetBasedOnName(LPCOLESTR name) override;
  HRESULT GetBasedOnName(BSTR* name) override;
  HRESULT GetDescription(BSTR* text) override;
  HRESULT SetMode(LONG mode) override;
  // IVexLineStylePart
  HRESULT GetPartValue(LONG* value) override;
  HRESULT SetPartValue(LONG value) override;

  void WriteValues(drawcore::ContentWriter& out) const override;
  bool ReadValues(drawcore::ContentReader& in) override;

 private:
  struct Values {
    COLORREF color = 0;
    double width = 0.0;
    std::wstring lineStyle = L"Solid";
    std::wstring dash;
    bool dashSet = false;  // a dash style (or none) was chosen
    LONG mode = 0;
    LONG part = 0;
    bool operator==(const Values&) const = default;
  };
  // What the librarian stores, in its order: the first values, then those a file written
  // before them lacks.
  static constexpr std::tuple kLinearFirstStored{&Values::color, &Values::width, &Values::lineStyle, &Values::dash};
  static constexpr std::tuple kLinearLaterStored{&Values::dashSet, &Values::mode, &Values::part};

  LinearStyle() = default;
  std::any SaveValues() const override { return values_; }
  void RestoreValues(const std::any& values) override { values_ = std::any_cast<Values>(values); }
  template <typename T>
  HRESULT Put(T Values::*field, T value) {
    return PutValue(values_, field, value);
  }

  Values values_;
};

}  // namespace style
