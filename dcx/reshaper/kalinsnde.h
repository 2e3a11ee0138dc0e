// The insert node command: one click on the selected B-spline curve inserts a node there, as
// one undo step; the node found at the click becomes current and the command ends.
#pragma once

#include "kalnodecmd.h"

class KalInsertNodeOnCurveCmd : public KalNodeCommand<KalInsertNodeOnCurveCmd> {
  DECLARE_KAL_NODE_COMMAND(KalInsertNodeOnCurveCmd, "dcx\\reshaper\\KALINSNDE", IDS_INSERT_NODE_PROMPT,
                           IDS_UNDO_INSERT_NODE)
  HRESULT EditAt(const tagGPosition2d& at);
};
