// The modify group command: the handles of a single selected group are its key points.
// Dragging one senses relationships at the pointer (the group itself is never sensed), but
// the key point goes to the pointer's own position; the handles stay inactive after a drag.
#pragma once

#include "cmdframe/cmdframe.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/geometry_interfaces.h"
#include "kalmodkpt.h"
#include "reshapeids.h"

class KalModGroupCmd : public KalModKeyPointCommand<KalModGroupCmd> {
  DECLARE_KAL_MODIFY_KEYPOINT_COMMAND(KalModGroupCmd, "dcx\\reshaper\\KALMODGRP", CLSID_Group,
                                      IID_IVexGroup, IDD_STANDARD_CLOSED, IDS_UNDO_MODIFY_GROUP)
  // The sensing glyphs of a drag are gone once the view is drawn anew.
  HRESULT Draw(IUnknown* view, HDC dc, LONG flags) override;

 private:
  static constexpr BOOL kHandlesActiveAfterDrag = FALSE;

  // The group becomes the sensing target and is held for the drag.
  HRESULT HoldForDrag(const tagElementHandle& handle);
  // Senses at the pointer while it moves; the key point goes to position whatever was
  // sensed. A failed move is reported and does not end the drag.
  HRESULT MoveHeldKeyPoint(POINT device, const tagGPosition2d& position, LONG phase);
  HRESULT MoveGroupKeyPoint(const tagGPosition2d& position);
};
