// The drop from group command: each selected member of a group moves to the group's own
// owner; a group left empty is deleted.
#pragma once

#include "clustercmd.h"
#include "grpcmds.h"

class DropFrGG : public ClusterCommand<DropFrGG> {
  DECLARE_KAL_COMMAND_CLASS(DropFrGG, VexMsgTarget, "dcx\\clusters\\DROPFRGG")

 private:
  HRESULT DoWork();
  friend class ClusterCommand<DropFrGG>;
  static constexpr UINT kUndoText = 2;  // IDS_UNDO_DROP_FROM_GROUP

  HRESULT DropOne(IUnknown* element);
};
