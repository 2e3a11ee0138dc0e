// The insert node command: one click on the selected B-spline curve inserts a node there, as
// one undo step; the node found at the click becomes current and the command ends.
#pragma once

#include "kalnodecmd.h"

class KalInsertNodeOnCurveCmd : public KalNodeCommand<KalInsertNodeOnCurveCmd> {
  DECLARE_KAL_NODE_COMMAND(KalInsertNodeOnCurveCmd)
  static constexpr char kSource[] = "dcx\\reshaper\\KALINSNDE";
  static constexpr UINT kPrompt = IDS_INSERT_NODE_PROMPT;
  static constexpr UINT kUndoText = IDS_UNDO_INSERT_NODE;
  HRESULT EditAt(const tagGPosition2d& at);
};
