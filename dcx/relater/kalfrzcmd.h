// The fix command: a click on a sensed key point fixes that key point where it is; a click on
// an element away from its key points fixes the whole element.
#pragma once

#include <tuple>

#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"
#include "keyptcmd.h"
#include "relaterids.h"

class KalFrzCmd : public KeyPointCommand<KalFrzCmd> {
  DECLARE_KEY_POINT_COMMAND(KalFrzCmd, "dcx\\relater\\KALFRZCMD")

 protected:
  // A right click restarts even while the pick list is open.
  void OnRButtonUp(UINT flags, CPoint point);

 private:
  static constexpr UINT kUndoText = IDS_UNDO_FIX;
  static constexpr const IID& kLocateInterface = IID_IVexGeometry2d;
  static int Filter(void* command, IUnknown* candidate);
  void ResetPicks();
  auto PickedElements() { return std::tie(m_pElement); }
  HRESULT ResetSensing() { return ResetSensingClasses(m_sensing, true, true); }
  void ShowPromptOfState() { ShowPrompt(0); }
  bool Ready() const { return m_bPicked; }
  HRESULT Build(IUnknown* container, IUnknown** relationship);

  com::Ref<IUnknown> m_pElement;
  LONG m_nKeyPoint = -1;
  bool m_bPicked = false;
};
