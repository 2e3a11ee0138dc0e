// The create group command: the selected elements leave their owners for a new group in the
// view's active container, the first selected frontmost; the group ends selected alone.
#pragma once

#include "clustersids.h"
#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "groupcmd.h"

class CreateGG : public GroupCommand<CreateGG> {
  DECLARE_KAL_COMMAND_CLASS(CreateGG, VexMsgTarget, "dcx\\clusters\\CREATEGG")

 private:
  friend class ClusterCommand<CreateGG>;
  friend class GroupCommand<CreateGG>;
  HRESULT WorkOn(ElementArray& selection);
  static constexpr LONG kFewestSelected = 1;
  static constexpr UINT kUndoText = IDS_UNDO_CREATE_GROUP;

  HRESULT MakeGroup(IUnknown** group);
  HRESULT PlaceGroup(IUnknown* group);
  HRESULT GatherInto(IUnknown* group, ElementArray& kept);

  com::Ref<IVexGraphic> m_pGroup;  // the group being made, only while the work runs
};
