// Measure distance: straight distances between points clicked one after the other, snapped by
// relationship sensing. The block beside the pointer shows the last segment and, from the
// third point on, the running total; while the pointer rests on a sensed point, the live
// distance to it with its delta X and delta Y. Nothing is written to the document.
#pragma once

#include "cmdframe/kalcommandhead.h"
#include "kalmeaschain.h"

class KalMeasDistCmd : public KalMeasChain {
  DECLARE_KAL_FAMILY_COMMAND(KalMeasDistCmd, "dcx\\surveyor\\kalmeasdist")

  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT OnIdle(LONG count) override;

 protected:
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);

  DECLARE_MESSAGE_MAP()

 private:
  bool m_bMoved = true;
};
