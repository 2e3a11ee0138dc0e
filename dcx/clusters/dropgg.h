// The drop group command: each selected group is dissolved into its owner (its members keep
// their drawing order there), each selected member of a group leaves it for the container
// the engine names, and exactly the former members and the other selected elements end
// selected.
#pragma once

#include "clustercmd.h"
#include "grpcmds.h"

class DropGG : public ClusterCommand<DropGG> {
  DECLARE_KAL_COMMAND_CLASS(DropGG, VexMsgTarget, "dcx\\clusters\\DROPGG")

 private:
  HRESULT DoWork();
  friend class ClusterCommand<DropGG>;
  static constexpr UINT kUndoText = 3;  // IDS_UNDO_DROP_GROUP

  static HRESULT CountAfterDrop(ElementArray& selection, LONG* total);
  HRESULT Dissolve(IVexGraphicContainer* group, IUnknown* element, ElementArray& selected);
  HRESULT Ungroup(IUnknown* element);
};
