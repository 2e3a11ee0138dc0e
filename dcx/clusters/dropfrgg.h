// The drop from group command: each selected member of a group moves to the group's own
// owner; a group left empty is deleted.
#pragma once

#include "clustersids.h"
#include "groupcmd.h"

class DropFrGG : public GroupCommand<DropFrGG> {
  DECLARE_KAL_COMMAND_CLASS(DropFrGG, VexMsgTarget, "dcx\\clusters\\DROPFRGG")

 private:
  friend class ClusterCommand<DropFrGG>;
  friend class GroupCommand<DropFrGG>;
  HRESULT WorkOn(ElementArray& selection);
  static constexpr UINT kUndoText = IDS_UNDO_DROP_FROM_GROUP;

  HRESULT DropOne(IUnknown* element);
};
