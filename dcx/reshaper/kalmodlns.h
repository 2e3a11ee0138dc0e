// The modify line string command: the handles of a single selected line string are its
// vertices; dragging one moves the vertex its handle maps to, without sensing.
#pragma once

#include "cmdframe/cmdframe.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/geometry_interfaces.h"
#include "kalmodkpt.h"
#include "reshapeids.h"

class KalModLineStringCmd : public KalModKeyPointCommand<KalModLineStringCmd> {
  DECLARE_KAL_MODIFY_KEYPOINT_COMMAND(KalModLineStringCmd, "dcx\\reshaper\\KALMODLNS", CLSID_LineString,
                                      IID_IVexLineString, IDD_STANDARD_OPEN, IDS_UNDO_MODIFY_STRING)
};
