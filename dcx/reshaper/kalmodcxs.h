// The modify complex string command: the handles of a single selected complex string
// are its key points; dragging one moves the key point its handle maps to, without sensing.
#pragma once

#include "cmdframe/cmdframe.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/geometry_interfaces.h"
#include "kalmodkpt.h"
#include "reshapeids.h"

class KalModComplexStringCmd : public KalModKeyPointCommand<KalModComplexStringCmd> {
  DECLARE_KAL_MODIFY_KEYPOINT_COMMAND(KalModComplexStringCmd, "dcx\\reshaper\\KALMODCXS", CLSID_ComplexString,
                                      IID_IVexComplexStringGeometry, IDD_STANDARD_CLOSED, IDS_UNDO_MODIFY_STRING)
};
