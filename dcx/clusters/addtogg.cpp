/*
 * Moves the selected elements into one target group and leaves that group selected. WorkOn gets
 * the group from TargetGroup and hands it to AddOthers; without a target it changes nothing and
 * answers S_OK.
 */
#include "addtogg.h"

#include "clustersids.h"
#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"

IMPLEMENT_VEX_COMMAND(AddToGG, VexMsgTarget, CLSID_AddToGG, kAddToGroupProgId)

HRESULT AddToGG::WorkOn(ElementArray& selection) {
  IUnknown* target = TargetGroup(selection);
  return target ? AddOthers(target, selection) : S_OK;
}

IUnknown* AddToGG::TargetGroup(ElementArray& selection) {
  IUnknown* first = nullptr;
  LONG groups = 0;
  for (LONG i = 0; i < selection.Count(); ++i) {
    if (!IsGroupElement(selection[i])) continue;
    ++groups;
    if (!first) first = selection[i];
  }
  // A selection of group, line, group gives the first group; line, group, group gives null,
  // because two groups are present and neither comes first.
  const bool firstIsGroup = first == selection[0];
  return groups == 1 || firstIsGroup ? first : nullptr;
}

HRESULT AddToGG::AddOthers(IUnknown* target, ElementArray& selection) {
  auto group = COM_QUERY_AS(IVexGraphicContainer, target);
  ElementArray kept;
  HRESULT hr = kept.Reserve(selection.Count());
  if (FAILED(hr)) return Report(hr);
  for (LONG i = 0; i < selection.Count(); ++i) {
    if (selection[i] == target) continue;
    if (FAILED(hr = EngNotifyModify(selection[i], IID_IVexGraphic))) return Report(hr);
    kept.Append(selection[i]);
  }
  // The selection is emptied before the elements change owner, then refilled with the target
  // alone.
  if (FAILED(hr = m_pSelectSet->Clear())) return Report(hr);
  if (FAILED(hr = MoveIntoGroup(group.get(), kept))) return hr;
  if (FAILED(hr = m_pSelectSet->Add(target))) return Report(hr);
  if (FAILED(hr = EngRecompute())) return Report(hr);
  return S_OK;
}
