// The collinear command: two lines picked one after the other on one carrier; a line and then
// a key point of another element: the key point on the line; a key point and then a line: the
// key point on the line, moved first to where the line was clicked when it is free.
#pragma once

#include "cnstrtrg.h"
#include "com/ref.h"
#include "relaterids.h"

class KalColCmd : public KalCommand<KalColCmd, ConstraintTarget> {
  DECLARE_RELATIONSHIP_COMMAND(KalColCmd, "dcx\\relater\\KALCOLCMD")

 private:
  static constexpr UINT kUndoText = IDS_UNDO_COLLINEAR;
  static int Filter(void* command, IUnknown* candidate);
  void ResetPicks();
  void ReleasePicks();
  void ApplyIfReady();
  bool Ready() const { return m_bFirstDone && m_bSecondDone; }
  void ShowSensedOfState();
  HRESULT Build(IUnknown* container, IUnknown** relationship);
  // A key point and then line B: the free key point moved to where B was clicked, then put
  // on B; put back when the relationship is refused.
  HRESULT PutKeyPointOnLine(IUnknown* container, IUnknown** relationship);

  com::Ref<IUnknown> m_pLineA;
  com::Ref<IUnknown> m_pLineB;
  com::Ref<IUnknown> m_pKeyPointElement;
  LONG m_nKeyPoint = -1;
  KalConstraintHelper m_holders[3];
  int m_nSlot = 0;
  bool m_bFirstDone = false;
  bool m_bSecondDone = false;
  com::Ref<IUnknown> m_pSecondKeyPointElement;
  LONG m_nSecondKeyPoint = -1;
  tagGPosition2d m_points[3] = {};
  KalSMHelper m_sensing;
};
