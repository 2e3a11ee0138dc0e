// The add to group command: with exactly one group selected, or a group selected first, the
// other selected elements (groups too) leave their owners for that group, which ends
// selected alone.
#pragma once

#include "clustersids.h"
#include "groupcmd.h"

class AddToGG : public GroupCommand<AddToGG> {
  DECLARE_KAL_COMMAND_CLASS(AddToGG, VexMsgTarget, "dcx\\clusters\\ADDTOGG")

 private:
  friend class ClusterCommand<AddToGG>;
  friend class GroupCommand<AddToGG>;
  HRESULT WorkOn(ElementArray& selection);
  static constexpr LONG kFewestSelected = 2;
  static constexpr UINT kUndoText = IDS_UNDO_ADD_TO_GROUP;
  static constexpr bool kSleepAnswersClose = false;

  // The group the others join (null when the selection does not name one).
  static IUnknown* TargetGroup(ElementArray& selection);
  HRESULT AddOthers(IUnknown* target, ElementArray& selection);
};
