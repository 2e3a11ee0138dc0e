// The fill command: each click inside a region closed by drawn curves fills the region (its
// islands left as holes) with a boundary fill element, one undo step per fill. A click where
// no closed region lies around the point beeps and makes nothing. Fills take the look of the
// document's active fill style; the pattern ribbon of its pattern type shows while the command
// is awake, and follows the style when the command hears that it changed.
#pragma once

#include "cmdframe/kalcommand.h"
#include "kalpatrib.h"
#include "surveyorids.h"
#include "verbframe/kalmsgtarget.h"

class KalFillCmd : public KalCommand<KalFillCmd, KalMsgTarget> {
  DECLARE_KAL_COMMAND_ON(KalFillCmd, KalMsgTarget, "dcx\\surveyor\\kalfillcmd")

 public:

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;

 protected:
  void OnLButtonUp(UINT flags, CPoint point);
  LRESULT OnFillStyleChanged(WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT kUndoText = IDS_UNDO_FILL;

  // Fills the region around the device point; S_FALSE (a beep) when none lies there.
  HRESULT FillAt(POINT device);
  UINT CommandCursor() const;
  // The pattern type of the document's active fill style (0 without one).
  HRESULT ReadPatternType(LONG* type);

  GUserText m_prompt;
  KalPatternRibbons m_patterns;
};
