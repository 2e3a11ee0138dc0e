// The modify line string command: the handles of a single selected line string are its
// vertices; dragging one moves the vertex its handle maps to, without sensing.
#pragma once

#include "cmdframe/cmdframe.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/geometry_interfaces.h"
#include "kalmodkpt.h"
#include "kalmodlnsids.h"
#include "reshapeids.h"

class KalModLineStringCmd : public KalModKeyPointCommand<KalModLineStringCmd> {
  DECLARE_KAL_MODIFY_KEYPOINT_COMMAND(KalModLineStringCmd)

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\reshaper\\KALMODLNS";
  static constexpr const CLSID& kElementClass = CLSID_LineString;
  static constexpr const IID& kElementInterface = IID_IVexLineString;
  static constexpr UINT kStyleRibbon = IDD_STANDARD_OPEN;
  static constexpr UINT kUndoText = IDS_UNDO_MODIFY_STRING;
  static constexpr BOOL kHandlesActiveAfterDrag = TRUE;
};
