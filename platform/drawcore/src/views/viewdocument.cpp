/*
 * Serves what a document's views have in common: redrawing, listing and counting them, and giving
 * out the select set and a highlighted set. Objects that join the view set hear of changes through
 * SetChanged, which listeners on both sets call. Detach cuts the link to the document, after which
 * calls that need it answer E_FAIL.
 */
#include "drawcore/views/viewdocument.h"

#include "com/ref.h"
#include "com/unknown_enum.h"
#include "drawcore/document.h"
#include "drawcore/engine_view.h"
#include "drawcore/preview_interfaces.h"
#include "drawcore/select_set.h"

namespace drawcore {

// A view without IVexViewDisplay is passed over, but the first redraw that fails ends the loop and
// leaves the later views as they were.
HRESULT ViewDocument::RedrawViews() {
  if (!document_) return E_FAIL;
  for (IUnknown* view : document_->Views()) {
    com::Ref<IVexViewDisplay> display;
    if (FAILED(view->QueryInterface(IID_IVexViewDisplay, display.put_void()))) continue;
    HRESULT hr = display->Redraw(nullptr, 0);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT ViewDocument::Update(LONG) {
  ++updates_;
  return RedrawViews();
}

HRESULT ViewDocument::Refresh(LONG, LONG, LONG, LONG) {
  ++refreshes_;
  return RedrawViews();
}

HRESULT ViewDocument::GetInPlaceObject(LONG, IUnknown** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return document_ ? S_FALSE : E_FAIL;
}

HRESULT ViewDocument::GetSelectSet(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!document_) return E_FAIL;
  if (iid == IID_IVexHighlightSet) return HighlightSet().QueryInterface(iid, out);
  return document_->Selection()->QueryInterface(iid, out);
}

// Made on first request and kept, with one reference that Detach releases. Its listener also
// redraws the views, which the one JoinViewSet adds to the select set does not.
SelectSet& ViewDocument::HighlightSet() {
  if (highlighted_) return *highlighted_;
  highlighted_ = new SelectSet(document_, SelectSet::Kind::kHighlight);
  highlighted_->AddListener([this](SelectSet& set) {
    SetChanged(set);
    RedrawViews();
  });
  return *highlighted_;
}

HRESULT ViewDocument::EnumViews(LONG, IEnumUnknown** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!document_) return E_FAIL;
  *out = com::UnknownEnum::Create(document_->Views());
  return S_OK;
}

ViewDocument::~ViewDocument() { Detach(); }

void ViewDocument::Detach() {
  // The listener captures this object, so it must go while document_ still leads to the select
  // set. A second Detach, as from the destructor, finds nothing left to do.
  if (document_ && selectionCookie_) document_->Selection()->RemoveListener(selectionCookie_);
  selectionCookie_ = 0;
  document_ = nullptr;
  joined_.clear();
  if (highlighted_) {
    highlighted_->DetachDocument();
    highlighted_->Release();
    highlighted_ = nullptr;
  }
}

HRESULT ViewDocument::JoinViewSet(IUnknown* view) {
  if (!view) return E_POINTER;
  if (!document_) return E_FAIL;
  // COM gives one IUnknown pointer per object, so an object joining again through another
  // interface is recognised and kept once.
  com::Ref<IUnknown> identity;
  view->QueryInterface(IID_IUnknown, identity.put_void());
  for (const com::Ref<IUnknown>& member : joined_)
    if (member.get() == identity.get()) return S_OK;
  joined_.push_back(std::move(identity));
  // Added with the first member and kept until Detach, even when the members have all left.
  if (!selectionCookie_) selectionCookie_ = document_->Selection()->AddListener([this](SelectSet& set) { SetChanged(set); });
  return S_OK;
}

HRESULT ViewDocument::LeaveViewSet(IUnknown* view) {
  if (!view) return E_POINTER;
  com::Ref<IUnknown> identity;
  view->QueryInterface(IID_IUnknown, identity.put_void());
  for (auto it = joined_.begin(); it != joined_.end(); ++it) {
    if (it->get() != identity.get()) continue;
    joined_.erase(it);
    return S_OK;
  }
  return S_FALSE;
}

// Each member posing as a view hears the change of the set; a member may leave while it
// hears it.
void ViewDocument::SetChanged(SelectSet& set) {
  if (!document_) return;
  // The loop walks a copy because an observer may join or leave and so change joined_. The two
  // references below keep this object and the set alive until the loop ends.
  std::vector<com::Ref<IUnknown>> members = joined_;
  com::Ref<ViewDocument> keep(this);
  com::Ref<SelectSet> source(&set);
  for (const com::Ref<IUnknown>& member : members) {
    com::Ref<IVexSetObserver> observer;
    // Tested for each member, since an observer may cause a Detach.
    if (!document_ || FAILED(member->QueryInterface(IID_IVexSetObserver, observer.put_void()))) continue;
    observer->SetChanged(static_cast<IVexSelectSet*>(&set));
  }
}

HRESULT ViewDocument::GetCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = document_ ? static_cast<LONG>(document_->Views().size()) : 0;
  return document_ ? S_OK : E_FAIL;
}

}  // namespace drawcore
