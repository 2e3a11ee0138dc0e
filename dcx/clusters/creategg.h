// The create group command: the selected elements leave their owners for a new group in the
// view's active container, the first selected frontmost; the group ends selected alone.
#pragma once

#include "clustercmd.h"
#include "drawcore/element_interfaces.h"
#include "grpcmds.h"

class CreateGG : public ClusterCommand<CreateGG> {
  DECLARE_KAL_COMMAND_CLASS(CreateGG, VexMsgTarget, "dcx\\clusters\\CREATEGG")
  CreateGG();
  ~CreateGG() override;

  HRESULT WakeUp(LONG flags) override;

 private:
  HRESULT DoWork();
  friend class ClusterCommand<CreateGG>;
  static constexpr UINT kUndoText = 4;  // IDS_UNDO_CREATE_GROUP

  HRESULT MakeGroup(IUnknown** group);
  HRESULT PlaceGroup(IUnknown* group);
  HRESULT GatherInto(IUnknown* group, ElementArray& kept);

  IVexGraphic* m_pGroup = nullptr;  // the group being made: counted, set only in WakeUp
};
