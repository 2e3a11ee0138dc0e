// The collinear command: two lines picked one after the other on one carrier; a line and then
// a key point of another element: the key point on the line; a key point and then a line: the
// key point on the line, moved first to where the line was clicked when it is free.
#pragma once

#include <tuple>

#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"
#include "keyptcmd.h"
#include "relaterids.h"

class KalColCmd : public KeyPointCommand<KalColCmd> {
  DECLARE_KEY_POINT_COMMAND(KalColCmd, "dcx\\relater\\KALCOLCMD")

 private:
  static constexpr UINT kUndoText = IDS_UNDO_COLLINEAR;
  static constexpr const IID& kLocateInterface = IID_IVexLine2d;
  static int Filter(void* command, IUnknown* candidate);
  void ResetPicks();
  auto PickedElements() { return std::tie(m_pLineA, m_pLineB, m_pKeyPointElement, m_pSecondKeyPointElement); }
  void ShowSensedOfState();
  void ShowPromptOfState() { ShowPrompt(m_pLineA ? 2 : 0); }
  // Key points: a click may take one for the line.
  HRESULT ResetSensing();
  HRESULT Build(IUnknown* container, IUnknown** relationship);
  // A key point and then line B: the free key point moved to where B was clicked, then put
  // on B; put back when the relationship is refused.
  HRESULT PutKeyPointOnLine(IUnknown* container, IUnknown** relationship);

  com::Ref<IUnknown> m_pLineA;
  com::Ref<IUnknown> m_pLineB;
  com::Ref<IUnknown> m_pKeyPointElement;
  LONG m_nKeyPoint = -1;
  com::Ref<IUnknown> m_pSecondKeyPointElement;
  LONG m_nSecondKeyPoint = -1;
};
