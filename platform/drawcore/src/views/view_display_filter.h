// The display filter of a view or of a document (IVexDisplayFilter, drawcore/display_filter.h):
// a part of its owner made when asked, answering the owner's other interfaces through it. A
// view's filter has the document it shows as its one child; a document's has none.
#pragma once

#include "com/counted.h"
#include "com/ref.h"
#include "drawcore/display_filter.h"

namespace drawcore {

class Document;
class View;

class ViewDisplayFilter final : public com::Counted<IVexDisplayFilter> {
 public:
  // One reference for the caller.
  explicit ViewDisplayFilter(View* view);
  explicit ViewDisplayFilter(Document* document);

  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT GetCategoryCount(LONG* count) override;
  HRESULT EnumCategories(IEnumVexFilterCategories** categories) override;
  HRESULT EnumEntries(LONG category, IEnumVexFilterEntries** entries) override;
  HRESULT EnumChildren(IEnumVexFilterChildren** children) override;
  HRESULT GetName(BSTR* name) override;

 private:
  ~ViewDisplayFilter();
  Document* Shown() const;

  IUnknown* owner_;         // counted
  View* view_ = nullptr;    // the owner when it is a view
  Document* document_ = nullptr;  // the owner when it is a document
};

}  // namespace drawcore
