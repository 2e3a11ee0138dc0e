// The drop group command: each selected group is dissolved into its owner (its members keep
// their drawing order there), each selected member of a group leaves it for the container
// the engine names, and exactly the former members and the other selected elements end
// selected.
#pragma once

#include "clustersids.h"
#include "groupcmd.h"

class DropGG : public GroupCommand<DropGG> {
  DECLARE_KAL_COMMAND_CLASS(DropGG, VexMsgTarget, "dcx\\clusters\\DROPGG")

 private:
  friend class ClusterCommand<DropGG>;
  friend class GroupCommand<DropGG>;
  HRESULT WorkOn(ElementArray& selection);
  static constexpr UINT kUndoText = IDS_UNDO_DROP_GROUP;

  static HRESULT CountAfterDrop(ElementArray& selection, LONG* total);
  HRESULT Dissolve(IVexGraphicContainer* group, IUnknown* element, ElementArray& selected);
  HRESULT Ungroup(IUnknown* element);
};
