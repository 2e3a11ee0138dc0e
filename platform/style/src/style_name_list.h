// The names of one style type as a librarian held them when asked, walked by position
// (IVexStyleNameList): positions run from 1; 0 is the end.
#pragma once

#include <string>
#include <vector>

#include "com/simple_object.h"
#include "drawcore/style_interfaces.h"

namespace style {

class StyleNameList : public com::SimpleObject<IVexStyleNameList> {
 public:
  explicit StyleNameList(std::vector<std::wstring> names) : SimpleObject(IID_IVexStyleNameList), names_(std::move(names)) {}

  HRESULT GetHeadPosition(LONG* position) override;
  HRESULT GetNext(LONG* position, BSTR* name) override;

 private:
  std::vector<std::wstring> names_;
};

}  // namespace style
