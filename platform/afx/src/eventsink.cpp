/*
 * Finds and calls the handler for an ActiveX control's event. The search goes from the target's
 * own map through its bases and takes the first entry with the same control id and event, so a
 * derived class can replace a base handler. CCmdTarget's empty map ends the chain.
 */
#include "afx/eventsink.h"

const AFX_EVENTSINKMAP* CCmdTarget::GetThisEventSinkMap() {
  static const AFX_EVENTSINKMAP_ENTRY noEntries[] = {
      {0, DISPID_UNKNOWN, {nullptr, DISPID_UNKNOWN, nullptr, VT_EMPTY, false, nullptr, nullptr}}};
  static const AFX_EVENTSINKMAP rootMap = {nullptr, &noEntries[0]};
  return &rootMap;
}

const AFX_EVENTSINKMAP* CCmdTarget::GetEventSinkMap() const { return GetThisEventSinkMap(); }

namespace {

const AFX_EVENTSINKMAP_ENTRY* FindEventHandler(const AFX_EVENTSINKMAP* map, UINT id, DISPID event) {
  for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    // An entry with control id 0 ends the table.
    for (const AFX_EVENTSINKMAP_ENTRY* entry = map->lpEntries; entry->nCtrlID != 0; ++entry) {
      if (entry->nCtrlID == id && entry->dispid == event) return entry;
    }
  }
  return nullptr;
}

}  // namespace

HRESULT AfxDispatchControlEvent(CCmdTarget* target, UINT id, DISPID event, DISPPARAMS* params) {
  if (!target || !params) return S_FALSE;
  const AFX_EVENTSINKMAP_ENTRY* entry = FindEventHandler(target->GetEventSinkMap(), id, event);
  if (!entry || !entry->handler.pfnGet) return S_FALSE;
  UINT argumentError = 0;
  HRESULT hr = entry->handler.pfnGet(target, entry->handler, *params, nullptr, &argumentError);
  // Success codes become S_OK, which leaves S_FALSE to mean that no handler ran.
  return FAILED(hr) ? hr : S_OK;
}
