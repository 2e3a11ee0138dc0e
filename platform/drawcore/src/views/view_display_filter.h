// The display filter of a view (IVexDisplayFilter, drawcore/display_filter.h): a part of the
// view made when asked, answering the view's other interfaces through it.
#pragma once

#include "com/ref.h"
#include "drawcore/display_filter.h"

namespace drawcore {

class View;

class ViewDisplayFilter final : public IVexDisplayFilter {
 public:
  explicit ViewDisplayFilter(View* view);  // one reference for the caller

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;
  HRESULT GetCategoryCount(LONG* count) override;
  HRESULT EnumEntries(LONG category, IEnumVexFilterEntries** entries) override;
  HRESULT EnumChildren(IEnumVexFilterChildren** children) override;

 private:
  ~ViewDisplayFilter();

  ULONG refs_ = 1;
  View* view_;  // counted
};

}  // namespace drawcore
