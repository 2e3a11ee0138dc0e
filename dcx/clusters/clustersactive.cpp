// VexDllCommandActive of the group and order commands: whether each can run on the active
// view's selection. None of them is ever shown checked.
#include <algorithm>
#include <iterator>

#include "clustersids.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/eng.h"
#include "drawcore/views/commandstate.h"
#include "drawcore/view_side_interfaces.h"
#include "grpcmds.h"

#define VEX_SOURCE_PATH "dcx\\clusters\\CLUSTERSACTIVE"

namespace {

// The select set of the view's select set host; S_OK and null when the host has none.
HRESULT SelectSetOfView(IUnknown* view, IVexSelectSet** selectSet) {
  *selectSet = nullptr;
  HRESULT hr = S_OK;
  auto host = COM_QUERY_AS(IVexSelectSetHost, view, &hr);
  if (!host) return hr;
  hr = host->GetSelectSet(IID_IVexSelectSet, reinterpret_cast<void**>(selectSet));
  return FAILED(hr) ? S_OK : hr;
}

LONG Answer(bool enabled) { return enabled ? kVexCommandEnabled : kVexCommandDisabled; }

// The owner of an element asked as IUnknown, null when it has none.
HRESULT OwnerOf(IUnknown* element, IUnknown** owner) {
  *owner = nullptr;
  return EngGetObjectOwner(element, 1, IID_IUnknown, reinterpret_cast<void**>(owner));
}

bool HasGroupOwner(IUnknown* element) {
  com::Ref<IUnknown> owner, ownerOwner;
  if (OwnerOf(element, owner.put()) != S_OK || !owner) return false;
  return OwnerOf(owner.get(), ownerOwner.put()) == S_OK && ownerOwner;
}

// Create: one or more, but not one group alone.
LONG CreateState(ElementArray& selection) {
  return Answer(!(selection.Count() == 1 && IsGroupElement(selection[0])));
}

// Add: two or more, with exactly one group or a group first.
LONG AddState(ElementArray& selection) {
  LONG groups = 0;
  for (LONG i = 0; i < selection.Count(); ++i) groups += IsGroupElement(selection[i]);
  return Answer(selection.Count() >= 2 && (groups == 1 || IsGroupElement(selection[0])));
}

// Drop from group: some selected element's owner has an owner itself.
LONG DropFromState(ElementArray& selection) {
  for (LONG i = 0; i < selection.Count(); ++i)
    if (HasGroupOwner(selection[i])) return kVexCommandEnabled;
  return kVexCommandDisabled;
}

// Drop group: some selected element is a group, or a member of a group that has an owner.
LONG DropState(ElementArray& selection) {
  for (LONG i = 0; i < selection.Count(); ++i) {
    if (IsGroupElement(selection[i])) return kVexCommandEnabled;
    com::Ref<IVexGraphicContainer> owner;
    com::Ref<IUnknown> ownerOwner;
    if (GetOwnerContainer(selection[i], owner.put()) != S_OK || !owner || owner->IsMemberContainer() != S_OK) continue;
    if (OwnerOf(owner.get(), ownerOwner.put()) == S_OK && ownerOwner) return kVexCommandEnabled;
  }
  return kVexCommandDisabled;
}

// Order: every selected element has an owner.
LONG OrderState(ElementArray& selection) {
  for (LONG i = 0; i < selection.Count(); ++i) {
    com::Ref<IUnknown> owner;
    HRESULT hr = OwnerOf(selection[i], owner.put());
    if (FAILED(hr)) return REPORT(hr), kVexCommandEnabled;
    if (hr == S_FALSE) return kVexCommandDisabled;
  }
  return kVexCommandEnabled;
}

struct Rule {
  const CLSID* clsid;
  LONG (*state)(ElementArray&);
  LONG onFailedEnumeration;
};
const Rule kRules[] = {
    {&CLSID_CreateGG, CreateState, kVexCommandEnabled},
    {&CLSID_AddToGG, AddState, kVexCommandDisabled},
    {&CLSID_DropFrGG, DropFromState, kVexCommandDisabled},
    {&CLSID_DropGG, DropState, kVexCommandEnabled},
    {&CLSID_BringForwardCmd, OrderState, kVexCommandEnabled},
    {&CLSID_BringToFrontCmd, OrderState, kVexCommandEnabled},
    {&CLSID_SendBackwardCmd, OrderState, kVexCommandEnabled},
    {&CLSID_SendToBackCmd, OrderState, kVexCommandEnabled},
};

}  // namespace

extern "C" VEX_DLLEXPORT LONG VexDllCommandActive(IUnknown* application, IUnknown* document, IUnknown* view,
                                                  REFCLSID clsid, LPCOLESTR arguments, LONG menuId, LONG reserved1,
                                                  LONG reserved2, LONG reserved3) {
  if (!view) return kVexCommandEnabled;
  com::Ref<IVexSelectSet> selectSet;
  HRESULT hr = SelectSetOfView(view, selectSet.put());
  if (FAILED(hr)) return REPORT(hr), kVexCommandEnabled;
  if (!selectSet) return kVexCommandDisabled;
  LONG count = 0;
  if (FAILED(hr = selectSet->GetCount(&count))) return REPORT(hr), kVexCommandEnabled;
  const Rule* rule = std::find_if(std::begin(kRules), std::end(kRules), [&](const Rule& r) { return *r.clsid == clsid; });
  if (rule == std::end(kRules)) return kVexCommandEnabled;
  if (count == 0) return kVexCommandDisabled;
  ElementArray selection;
  if (FAILED(ReadSelection(selectSet.get(), count, selection))) return rule->onFailedEnumeration;
  return rule->state(selection);
}
