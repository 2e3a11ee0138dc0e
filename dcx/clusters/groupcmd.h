// The group commands (create, add to, drop from, drop): their work reads the select set into
// an array and hands it to Cmd::WorkOn; a select set of fewer than Cmd::kFewestSelected
// elements is left as it is. A failing call is reported and ends the work; what changed stays
// in the open undo group.
#pragma once

#include "clustercmd.h"
#include "drawcore/eng.h"
#include "grpcmds.h"

template <class Cmd>
class GroupCommand : public ClusterCommand<Cmd> {
 private:
  friend class ClusterCommand<Cmd>;
  HRESULT DoWork() {
    LONG count = 0;
    HRESULT hr = this->m_pSelectSet->GetCount(&count);
    if (FAILED(hr)) return this->Report(hr);
    if (count < Cmd::kFewestSelected) return S_OK;
    ElementArray selection;
    if (FAILED(hr = ReadSelection(this->m_pSelectSet, count, selection))) return hr;
    return static_cast<Cmd*>(this)->WorkOn(selection);
  }

 protected:
  static constexpr LONG kFewestSelected = 0;

  // The elements leave their owners for the group (announced here); when the group can not
  // be announced or refuses them, they go back to the owners they left.
  HRESULT MoveIntoGroup(IVexGraphicContainer* group, ElementArray& elements) {
    TakenOut taken;
    HRESULT hr = taken.Reserve(elements.Count());
    if (FAILED(hr)) return hr;
    hr = taken.TakeOut(elements.Count(), elements.Data());
    if (SUCCEEDED(hr) && FAILED(hr = EngNotifyModifyContainer(group))) this->Report(hr);
    if (SUCCEEDED(hr) && FAILED(hr = group->AddMembers(elements.Count(), elements.Data()))) this->Report(hr);
    if (FAILED(hr)) taken.PutBack();
    return hr;
  }
};
