// The names of one style type as a librarian held them when asked, walked by position
// (IVexStyleNameList): positions run from 1; 0 is the end.
#pragma once

#include <string>
#include <vector>

#include "drawcore/style_interfaces.h"

namespace style {

class StyleNameList : public IVexStyleNameList {
 public:
  explicit StyleNameList(std::vector<std::wstring> names) : names_(std::move(names)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT GetHeadPosition(LONG* position) override;
  HRESULT GetNext(LONG* position, BSTR* name) override;

 private:
  virtual ~StyleNameList() = default;

  ULONG refs_ = 1;
  std::vector<std::wstring> names_;
};

}  // namespace style
