// The delete node command: one click near a node of the selected B-spline curve deletes that
// node, as one undo step, unless the curve has three nodes or fewer (a message says so). The
// command then ends.
#pragma once

#include "kalnodecmd.h"

class KalDeleteNodeOnCurveCmd : public KalNodeCommand<KalDeleteNodeOnCurveCmd> {
  DECLARE_KAL_NODE_COMMAND(KalDeleteNodeOnCurveCmd, "dcx\\reshaper\\KALDELNDE", IDS_DELETE_NODE_PROMPT,
                           IDS_UNDO_DELETE_NODE)
  // The fewest poles a curve keeps: three cubic nodes.
  static constexpr LONG kFewestPoles = 7;
  HRESULT EditAt(const tagGPosition2d& at);
};
