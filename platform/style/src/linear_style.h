// A linear style: a name and the symbology of the strokes it gives (colour, width, line
// style and dash names), with the key its librarian gave it.
#pragma once

#include <string>

#include "drawcore/element_interfaces.h"
#include "drawcore/style_interfaces.h"

namespace style {

class LinearStyle : public IVexStyle, public IVexLinearSymbology {
 public:
  static LinearStyle* Create();                // one reference for the caller
  static LinearStyle* From(IUnknown* object);  // no reference; null for other objects
  IUnknown* Identity() { return static_cast<IVexStyle*>(this); }

  bool SameAs(const LinearStyle& other) const;
  LONG Key() const { return key_; }
  void SetKey(LONG key) { key_ = key; }
  const std::wstring& Name() const { return name_; }
  void SetName(std::wstring name) { name_ = std::move(name); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IVexStyle
  HRESULT GetStyleType(GUID* type) override;
  HRESULT GetStyleKey(LONG* key) override;
  HRESULT GetName(BSTR* name) override;
  // IVexLinearSymbology
  HRESULT SetColor(COLORREF color) override;
  HRESULT GetColor(COLORREF* color) override;
  HRESULT GetWidth(double* width) override;
  HRESULT SetWidth(double width) override;
  HRESULT GetStyleName(BSTR* name) override;
  HRESULT SetStyleName(LPCOLESTR name) override;
  HRESULT GetDashName(BSTR* name) override;
  HRESULT SetDashName(LPCOLESTR name) override;
  HRESULT ElementPlaced(LONG flags) override { return E_NOTIMPL; }

 private:
  LinearStyle() = default;
  virtual ~LinearStyle() = default;

  ULONG refs_ = 1;
  LONG key_ = 0;
  std::wstring name_;
  COLORREF color_ = 0;
  double width_ = 0.0;
  std::wstring lineStyle_ = L"Solid";
  std::wstring dash_;
};

}  // namespace style
