// A dash style a document offers, known by its name (IVexDashStyle).
#pragma once

#include <string>

#include "com/simple_object.h"
#include "drawcore/style_interfaces.h"

namespace style {

class DashStyle final : public com::SimpleObject<IVexDashStyle> {
 public:
  static IVexDashStyle* Create(std::wstring name) { return new DashStyle(std::move(name)); }

  HRESULT GetDashName(BSTR* name) override;

 private:
  explicit DashStyle(std::wstring name) : SimpleObject(IID_IVexDashStyle), name_(std::move(name)) {}
  ~DashStyle() override = default;
  std::wstring name_;
};

}  // namespace style
