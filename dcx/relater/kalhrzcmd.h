// The horizontal/vertical command: a whole line, or two key points one after the other, kept
// horizontal or vertical, whichever the line (or the line from the first click to the
// second) is nearer to.
#pragma once

#include "cnstrtrg.h"
#include "com/ref.h"
#include "relaterids.h"

class KalHrzCmd : public KalCommand<KalHrzCmd, ConstraintTarget> {
  DECLARE_RELATIONSHIP_COMMAND(KalHrzCmd, "dcx\\relater\\KALHRZCMD")

  // Above this |y| of its unit direction a line is taken as vertical.
  static constexpr double kVerticalThreshold = 0.707106781185;

 private:
  static constexpr UINT kUndoText = IDS_UNDO_HORIZONTAL;
  static int Filter(void* command, IUnknown* candidate);
  void ResetPicks();
  void ReleasePicks();
  void ApplyIfReady();
  bool Ready() const { return m_bFirstDone && (m_bSecondDone || m_pLine); }
  HRESULT Build(IUnknown* container, IUnknown** relationship);
  // Whether a direction is nearer the vertical (tested on its unit vector).
  static bool IsVertical(const tagGPosition2d& direction);
  void ShowPromptOfState() { ShowPrompt(m_bFirstDone ? 1 : 0); }

  int m_nSlot = 0;
  KalConstraintHelper m_holders[2];
  com::Ref<IUnknown> m_pLine;
  com::Ref<IUnknown> m_pElementA;
  LONG m_nKeyPointA = -1;
  com::Ref<IUnknown> m_pElementB;
  LONG m_nKeyPointB = -1;
  bool m_bFirstDone = false;
  bool m_bSecondDone = false;
  tagGPosition2d m_points[2] = {};
  KalSMHelper m_sensing;
};
