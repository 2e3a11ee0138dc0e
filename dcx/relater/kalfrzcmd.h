// The fix command: a click on a sensed key point fixes that key point where it is; a click on
// an element away from its key points fixes the whole element.
#pragma once

#include "cnstrtrg.h"
#include "com/ref.h"
#include "relaterids.h"

class KalFrzCmd : public KalCommand<KalFrzCmd, ConstraintTarget> {
  DECLARE_RELATIONSHIP_COMMAND(KalFrzCmd, "dcx\\relater\\KALFRZCMD")

 private:
  static constexpr UINT kUndoText = IDS_UNDO_FIX;
  static int Filter(void* command, IUnknown* candidate);
  void ResetPicks();
  void ApplyIfReady();
  HRESULT Build(IUnknown* container, IUnknown** relationship);

  com::Ref<IUnknown> m_pElement;
  LONG m_nKeyPoint = -1;
  KalConstraintHelper m_holder;
  bool m_bPicked = false;
  tagGPosition2d m_point{0, 0};
  KalSMHelper m_sensing;
};
