// The fillet command ("Fillet_Command"): rounds the corner of two picked curves with a
// tangent arc. The user picks two elements (clicks, one click at their crossing, the pick
// list, a stroke across both, or two of them selected before the start), the arc follows the
// pointer into the wanted corner with its radius following the pointer or typed in the
// ribbon, and a click places it. The trim bar decides whether the curves are trimmed to the
// arc. Each fillet is one undo step; a typed radius is kept for the next fillet.
#pragma once

#include "afx/targetref.h"
#include "com/ref.h"

#include "cmdframe/cmdframe.h"
#include "kalroundcmd.h"

class VexRibbon;
class IVexArcGeometry;

class KalFilletCmd : public KalRoundCommand<KalFilletCmd> {
  DECLARE_ROUND_COMMAND(KalFilletCmd, "dcx\\rounder\\kalfilcmd")

 protected:
  void OnTrim();
  void OnNoTrim();

 private:
  static constexpr UINT kUndoText = IDS_UNDO_FILLET;
  static constexpr UINT kPromptIds[3] = {IDS_FILLET_FIRST, IDS_FILLET_SECOND, IDS_FILLET_PLACE};
  // The value ribbon and the trim bar.
  HRESULT SetUp();
  void Resume();
  void Suspend(LONG flags);
  void ResetValues();
  double RadiusFromCursor(const tagGPosition2d& point) const;
  HRESULT CheckFilletArc();
  HRESULT ShowFilletArc(int show);
  void ShowTrimOption();
  HRESULT UpdateFillet(IUnknown* container, const tagGPosition2d& steer, LONG mode);
  double RadiusArgument() const { return m_bRadiusLocked ? m_dRadius : -1.0; }
  int PositionCount(tagGPosition2d* only);
  HRESULT FinishCommit();
  HRESULT DropFilletElement();

  double m_dRadius = 0.0;
  bool m_bRadiusLocked = false;
  bool m_bRadiusTyped = false;
  tagGPosition2d m_lastGood{};
  bool m_bOnePosition = false;
  bool m_bMakeAnew = false;
  bool m_bArcChanged = false;
  bool m_bArcValid = false;
  bool m_bTrim = true;  // the fillet trims its elements
  com::Ref<IVexArcGeometry> m_pArc;  // the fillet element's arc interface
  G2dArc m_previousArc{};
  afx::TargetRef<VexRibbon> m_pTrimBar;
  bool m_bTrimBarAwake = false;
};
