// The view side of one document: what its 2D views share. It answers IVexViewDocument (the
// views brought up to date, the select set, the highlighted set, the views of the set) and
// IVexViewCollection (the document's views, also asked of the document itself). The document
// makes it on first use and cuts it loose when it closes; a side held beyond that answers
// E_FAIL. The highlighted set is made when it is first asked for; the members posing as views
// hear its changes as they hear the select set's, and the views redraw.
#pragma once

#include <vector>

#include "com/multi_object.h"
#include "com/ref.h"
#include "drawcore/view_side_interfaces.h"

namespace drawcore {

class Document;
class SelectSet;

class ViewDocument final : public com::MultiObject<IVexViewDocument, IVexViewCollection> {
 public:
  explicit ViewDocument(Document* document)
      : MultiObject(IID_IVexViewDocument, {IID_IVexViewCollection}), document_(document) {}  // one reference for the creator
  ViewDocument(const ViewDocument&) = delete;
  ViewDocument& operator=(const ViewDocument&) = delete;

  IUnknown* Identity() { return static_cast<IVexViewDocument*>(this); }
  void Detach();
  // The highlighted set, made on first use; null before (Highlighted).
  SelectSet& HighlightSet();
  const SelectSet* Highlighted() const { return highlighted_; }
  // How often the side was asked to update (slot 3) and to refresh (slot 4).
  int UpdateCount() const { return updates_; }
  int RefreshCount() const { return refreshes_; }

  // ---- IUnknown -------------------------------------------------------------------------
  // ---- IVexViewDocument -------------------------------------------------------------------
  HRESULT Update(LONG hint) override;
  HRESULT Refresh(LONG a, LONG b, LONG c, LONG d) override;
  HRESULT GetInPlaceObject(LONG flags, IUnknown** out) override;
  HRESULT GetSelectSet(REFIID iid, void** out) override;
  HRESULT EnumViews(LONG flags, IEnumUnknown** out) override;
  HRESULT JoinViewSet(IUnknown* view) override;
  HRESULT LeaveViewSet(IUnknown* view) override;
  // ---- IVexViewCollection -----------------------------------------------------------------
  HRESULT GetCount(LONG* count) override;
  HRESULT EnumViews(IEnumUnknown** out) override { return EnumViews(0, out); }

 private:
  ~ViewDocument();
  HRESULT RedrawViews();
  void SetChanged(SelectSet& set);

  Document* document_;  // not counted: the document owns this side
  int updates_ = 0;
  int refreshes_ = 0;
  std::vector<com::Ref<IUnknown>> joined_;  // identities of the members that pose as views
  int selectionCookie_ = 0;
  SelectSet* highlighted_ = nullptr;  // counted, once asked for
};

}  // namespace drawcore
