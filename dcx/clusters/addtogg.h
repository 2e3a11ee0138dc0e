// The add to group command: with exactly one group selected, or a group selected first, the
// other selected elements (groups too) leave their owners for that group, which ends
// selected alone.
#pragma once

#include "clustercmd.h"
#include "grpcmds.h"

class AddToGG : public ClusterCommand<AddToGG> {
  DECLARE_KAL_COMMAND_CLASS(AddToGG, VexMsgTarget, "dcx\\clusters\\ADDTOGG")

 private:
  HRESULT DoWork();
  friend class ClusterCommand<AddToGG>;
  static constexpr UINT kUndoText = 1;  // IDS_UNDO_ADD_TO_GROUP
  static constexpr bool kSleepAnswersClose = false;

  // The group the others join (null when the selection does not name one).
  static IUnknown* TargetGroup(ElementArray& selection);
  HRESULT AddOthers(IUnknown* target, ElementArray& selection);
};
