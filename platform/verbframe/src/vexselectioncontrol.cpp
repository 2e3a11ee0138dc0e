/*
 * Offers candidates in a list box and reports the user's choice to the view as posted messages.
 * Open builds the control, Current finds the one opened last, and PointAt and Click turn an entry
 * into a message that carries its index.
 */
#include "verbframe/vexselectioncontrol.h"

#include <string>

#include "drawcore/element.h"
#include "verbframe/messages.h"
#include "win/api.h"
#include "win/host.h"

namespace {

VexSelectionControl* g_openSelectionControl = nullptr;

std::wstring SelectionEntryText(IUnknown* candidate) {
  const drawcore::Element* element = drawcore::Element::From(candidate);
  if (!element) return L"element";
  const std::string kind = element->KindName();
  return std::wstring(kind.begin(), kind.end()) + L" " + std::to_wstring(element->Id());
}

// Shown to the user; headless, the session's events record it with its number of entries.
void RecordSelectionControlShown(size_t entries) {
  win::Event event;
  event.type = "pickList";
  event.text = std::to_wstring(entries);
  win::Host::Current().Events().Append(std::move(event));
}

}  // namespace

std::unique_ptr<VexSelectionControl> VexSelectionControl::Open(HWND view, std::vector<IUnknown*> candidates) {
  return std::unique_ptr<VexSelectionControl>(new VexSelectionControl(view, std::move(candidates)));
}

VexSelectionControl* VexSelectionControl::Current() { return g_openSelectionControl; }

VexSelectionControl::VexSelectionControl(HWND view, std::vector<IUnknown*> candidates)
    : view_(view), candidates_(std::move(candidates)) {
  // The height is 20 for each entry, so three candidates make 60. No sorting style is set, so
  // entry numbers match the indices of candidates_.
  window_ = CreateWindowEx(0, L"LISTBOX", L"", 0, 0, 0, 200, 20 * Count(), view, nullptr, nullptr, nullptr);
  for (IUnknown* candidate : candidates_)
    SendMessage(window_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(SelectionEntryText(candidate).c_str()));
  g_openSelectionControl = this;
  RecordSelectionControlShown(candidates_.size());
}

VexSelectionControl::~VexSelectionControl() {
  // Cleared only if it still points here, so an older control that closes leaves a newer one
  // current.
  if (g_openSelectionControl == this) g_openSelectionControl = nullptr;
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
  // The constructor adds no references, so the caller hands over one for each candidate, and it is
  // given back here. A null candidate is not allowed.
  for (IUnknown* candidate : candidates_) candidate->Release();
}

IUnknown* VexSelectionControl::Candidate(int entry) const {
  return entry >= 0 && entry < Count() ? candidates_[entry] : nullptr;
}

BOOL VexSelectionControl::PointAt(int entry) const {
  if (!Candidate(entry)) return FALSE;
  SendMessage(window_, LB_SETCURSEL, entry, 0);
  // Posted, not sent: the call returns before the view has handled the move.
  return PostMessage(view_, VexSelectionControlMove, entry, 0);
}

BOOL VexSelectionControl::Click(int entry, UINT keyFlags) const {
  if (!Candidate(entry)) return FALSE;
  return PostMessage(view_, VexSelectionControlClick, entry, keyFlags);
}
