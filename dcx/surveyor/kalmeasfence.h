// Measure by fence (registered as the area measurement): the user clicks a chain of points;
// the block beside the pointer shows the length of the segment just added and, from the
// third point on, the running length of the chain. It measures lengths only: no area of the
// closed fence is computed. 'c' or the edit menu's copy puts the active value on the
// clipboard; Tab switches between the two rows.
#pragma once

#include "cmdframe/kalcommandhead.h"
#include "kalmeaschain.h"

class KalMeasAreaFenceCmd : public KalMeasChain {
  DECLARE_KAL_FAMILY_COMMAND(KalMeasAreaFenceCmd, "dcx\\surveyor\\kalmeasfence")

  HRESULT WakeUp(LONG flags) override;
  HRESULT OnIdle(LONG count) override;

 protected:
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnChar(UINT character, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnEditCopy();

  DECLARE_MESSAGE_MAP()

 private:
  void Relayout();
};
