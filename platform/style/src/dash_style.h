// A dash style a document offers, known by its name (IVexDashStyle).
#pragma once

#include <string>

#include "drawcore/style_interfaces.h"

namespace style {

class DashStyle final : public IVexDashStyle {
 public:
  static IVexDashStyle* Create(std::wstring name) { return new DashStyle(std::move(name)); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT GetDashName(BSTR* name) override;

 private:
  explicit DashStyle(std::wstring name) : name_(std::move(name)) {}
  ~DashStyle() = default;
  ULONG refs_ = 1;
  std::wstring name_;
};

}  // namespace style
