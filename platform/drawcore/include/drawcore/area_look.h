// How an area is filled (IVexAreaSymbology, drawcore/geometry_interfaces.h): the values a
// fill element and a fill style keep, and the one implementation of the interface over them.
// The owner gives its values (Look) and changes them (ChangeLook, which records the change
// the owner's way); the setters check what they take first, so a refused value changes and
// records nothing.
#pragma once

#include <cmath>
#include <string>

#include "drawcore/element_interfaces.h"
#include "drawcore/geometry_interfaces.h"

namespace drawcore {

struct FillLook {
  COLORREF fill = RGB(192, 192, 192);
  COLORREF pattern = RGB(0, 0, 0);
  int patternType = 0;
  double valueA = 0.7853981633974483;  // hatch angle, radians
  double valueB = 2.0;                 // hatch spacing, model units
  double valueC = 2.356194490192345;   // angle of the crossing lines (pattern type 2)
  std::wstring patternName;
  bool operator==(const FillLook&) const = default;
};

template <class Owner>
class AreaSymbologyOver : public IVexAreaSymbology {
 public:
  HRESULT SetFillColor(COLORREF color) override {
    return Change([&](FillLook& look) { look.fill = color; });
  }
  HRESULT GetFillColor(COLORREF* color) override { return Read(Values().fill, color); }
  HRESULT SetPatternColor(COLORREF color) override {
    return Change([&](FillLook& look) { look.pattern = color; });
  }
  HRESULT GetPatternColor(COLORREF* color) override { return Read(Values().pattern, color); }
  HRESULT SetValueA(double value) override {
    if (!std::isfinite(value)) return E_INVALIDARG;
    return Change([&](FillLook& look) { look.valueA = value; });
  }
  HRESULT GetValueA(double* value) override { return Read(Values().valueA, value); }
  HRESULT GetValueB(double* value) override { return Read(Values().valueB, value); }
  HRESULT SetValueB(double value) override {
    if (!(value > 0.0) || !std::isfinite(value)) return E_INVALIDARG;
    return Change([&](FillLook& look) { look.valueB = value; });
  }
  HRESULT GetValueAKind(LONG* kind) override { return Read(LONG{0}, kind); }
  HRESULT GetPatternType(LONG* type) override { return Read(LONG{Values().patternType}, type); }
  HRESULT GetValueC(double* value) override { return Read(Values().valueC, value); }
  HRESULT SetValueC(double value) override {
    if (!std::isfinite(value)) return E_INVALIDARG;
    return Change([&](FillLook& look) { look.valueC = value; });
  }
  HRESULT GetPatternName(BSTR* name) override {
    if (!name) return E_POINTER;
    const std::wstring& text = Values().patternName;
    *name = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
    return *name || text.empty() ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT SetPattern(LONG type, LPCOLESTR name) override {
    if (type < 0 || type > 3) return E_INVALIDARG;
    return Change([&](FillLook& look) {
      look.patternType = static_cast<int>(type);
      look.patternName = name ? name : L"";
    });
  }

 private:
  const FillLook& Values() { return static_cast<Owner*>(this)->Look(); }
  template <class Edit>
  HRESULT Change(Edit&& edit) {
    return static_cast<Owner*>(this)->ChangeLook(edit);
  }
  template <class T>
  static HRESULT Read(const T& value, T* out) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
  }
};

}  // namespace drawcore
