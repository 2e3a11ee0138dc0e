/*
 * Keeps a set of COM objects by identity, with one counted reference for each entry, and reports
 * changes of membership. The adding and removing calls go through Insert or Erase, which change
 * items_ silently, and Announce follows once when something did change. Announce calls the
 * listeners first and then posts a window message to the document's views, which the highlight
 * kind leaves out. After DetachDocument the set is empty and has no views to reach, though its
 * listeners are still called on later changes.
 */
#include "drawcore/select_set.h"

#include <algorithm>

#include "com/ref.h"
#include "com/unknown_enum.h"
#include "com/query_among.h"
#include "drawcore/document.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/view_side_interfaces.h"
#include "win/windows.h"

namespace drawcore {

namespace {

// Private to this engine: asked of any IUnknown, answers the SelectSet itself (no reference).
VEX_IID(IID_DrawcoreSelectSet, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2CE3);

using com::IdentityOf;

}  // namespace

SelectSet::SelectSet(Document* document, Kind kind) : document_(document), kind_(kind) {}

SelectSet::~SelectSet() { com::ReleaseAll(items_); }

SelectSet* SelectSet::From(IUnknown* object) { return com::FromPrivate<SelectSet>(object, IID_DrawcoreSelectSet); }

int SelectSet::AddListener(Listener listener) {
  listeners_.emplace_back(nextCookie_, std::move(listener));
  return nextCookie_++;
}

// An unknown cookie removes nothing.
void SelectSet::RemoveListener(int cookie) {
  std::erase_if(listeners_, [cookie](const auto& entry) { return entry.first == cookie; });
}

// The entries go without an Announce, so listeners are not told of this emptying.
void SelectSet::DetachDocument() {
  com::ReleaseAll(items_);
  document_ = nullptr;
}

HRESULT SelectSet::QueryInterface(REFIID iid, void** out) {
  if (com::AnswerPrivate(this, iid, IID_DrawcoreSelectSet, out)) return S_OK;
  // The kind decides which of the two interface ids is offered; both lead to the same
  // IVexSelectSet methods.
  return com::QueryAmong<IVexSelectSet>(this, iid, out,
                                        {kind_ == Kind::kHighlight ? IID_IVexHighlightSet : IID_IVexSelectSet});
}

bool SelectSet::Insert(IUnknown* element) {
  com::Ref<IUnknown> identity = IdentityOf(element);
  // Identities are compared, so one object passed through two different interfaces still counts as
  // one entry.
  if (!identity || std::find(items_.begin(), items_.end(), identity.get()) != items_.end()) return false;
  // This reference belongs to the set; the one in identity ends with the function.
  identity->AddRef();
  items_.push_back(identity.get());
  return true;
}

bool SelectSet::Erase(IUnknown* element) {
  com::Ref<IUnknown> identity = IdentityOf(element);
  auto it = std::find(items_.begin(), items_.end(), identity.get());
  if (!identity || it == items_.end()) return false;
  items_.erase(it);
  // Gives back the set's reference. The local identity still holds one, so the object lives at
  // least until the return.
  identity->Release();
  return true;
}

void SelectSet::Announce() {
  // The loop runs over a copy, so a listener may add or remove listeners meanwhile. One removed
  // during the round is still called in that round.
  for (auto& [cookie, listener] : std::vector(listeners_)) listener(*this);
  if (!document_ || kind_ == Kind::kHighlight) return;
  // The same text gives the same message number throughout the session, so receivers register it
  // too.
  UINT message = RegisterWindowMessage(L"VexSelectSetChange");
  for (IUnknown* view : document_->Views()) {
    com::Ref<IVexView> asView;
    HWND window = nullptr;
    if (SUCCEEDED(view->QueryInterface(IID_IVexView, reinterpret_cast<void**>(asView.put()))) &&
        SUCCEEDED(asView->GetWindow(&window)) && window)
      PostMessage(window, message, 0, reinterpret_cast<LPARAM>(static_cast<IVexSelectSet*>(this)));
  }
}

HRESULT SelectSet::Add(IUnknown* element) {
  if (!element) return E_POINTER;
  // A duplicate is no error: S_FALSE comes back and nothing is announced.
  if (!Insert(element)) return S_FALSE;
  Announce();
  return S_OK;
}

HRESULT SelectSet::Remove(IUnknown* element) {
  if (!element) return E_POINTER;
  if (!Erase(element)) return S_FALSE;
  Announce();
  return S_OK;
}

HRESULT SelectSet::Clear() {
  if (items_.empty()) return S_OK;
  com::ReleaseAll(items_);
  Announce();
  return S_OK;
}

HRESULT SelectSet::Enumerate(IEnumUnknown** out) {
  if (!out) return E_POINTER;
  *out = com::UnknownEnum::Create(items_);
  return S_OK;
}

HRESULT SelectSet::Contains(IUnknown* element) {
  if (!element) return E_POINTER;
  com::Ref<IUnknown> identity = IdentityOf(element);
  return std::find(items_.begin(), items_.end(), identity.get()) != items_.end() ? S_OK : S_FALSE;
}

HRESULT SelectSet::GetCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = static_cast<LONG>(items_.size());
  return S_OK;
}

HRESULT SelectSet::AddArray(LONG count, IUnknown** elements) { return ChangeEach(count, elements, &SelectSet::Insert); }

HRESULT SelectSet::RemoveArray(LONG count, IUnknown** elements) { return ChangeEach(count, elements, &SelectSet::Erase); }

HRESULT SelectSet::ChangeEach(LONG count, IUnknown** elements, bool (SelectSet::*change)(IUnknown*)) {
  if (count < 0) return E_INVALIDARG;
  if (count > 0 && !elements) return E_POINTER;
  // The whole array is checked before the first change, so a null in the last place leaves the set
  // as it was.
  for (LONG i = 0; i < count; ++i)
    if (!elements[i]) return E_POINTER;
  bool changed = false;
  // The call stands left of the || so that it runs for each element; the other way round, the
  // first success would skip the rest. Adding A, A, B to an empty set gives true, false, true: two
  // entries, one announcement and S_OK.
  for (LONG i = 0; i < count; ++i) changed = (this->*change)(elements[i]) || changed;
  if (changed) Announce();
  return changed ? S_OK : S_FALSE;
}

}  // namespace drawcore
