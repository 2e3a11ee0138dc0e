// The horizontal/vertical command: a whole line, or two key points one after the other, kept
// horizontal or vertical, whichever the line (or the line from the first click to the
// second) is nearer to.
#pragma once

#include <tuple>

#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"
#include "keyptcmd.h"
#include "relaterids.h"

class KalHrzCmd : public KeyPointCommand<KalHrzCmd> {
  DECLARE_KEY_POINT_COMMAND(KalHrzCmd, "dcx\\relater\\KALHRZCMD")

  // Above this |y| of its unit direction a line is taken as vertical.
  static constexpr double kVerticalThreshold = 0.707106781185;

 private:
  static constexpr UINT kUndoText = IDS_UNDO_HORIZONTAL;
  static constexpr const IID& kLocateInterface = IID_IVexLine2d;
  static int Filter(void* command, IUnknown* candidate);
  void ResetPicks();
  auto PickedElements() { return std::tie(m_pLine, m_pElementA, m_pElementB); }
  bool Ready() const { return m_bFirstDone && (m_bSecondDone || m_pLine); }
  HRESULT Build(IUnknown* container, IUnknown** relationship);
  // Whether a direction is nearer the vertical (tested on its unit vector).
  static bool IsVertical(const tagGPosition2d& direction);
  void ShowPromptOfState() { ShowPrompt(m_bFirstDone ? 1 : 0); }
  // Key points when connect relationships are shown.
  HRESULT ResetSensing();
  // No hover locate once the first pick is made.
  bool HoverLocates() const { return !m_bFirstDone; }
  void ShowSensedOfState() { ShowSensed(m_sensing, m_holders[m_nSlot], m_pElementA.get(), m_nKeyPointA); }

  com::Ref<IUnknown> m_pLine;
  com::Ref<IUnknown> m_pElementA;
  LONG m_nKeyPointA = -1;
  com::Ref<IUnknown> m_pElementB;
  LONG m_nKeyPointB = -1;
};
