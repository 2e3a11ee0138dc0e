// The target command ("Drafting_Target"): one click in a view picks the drafting machine's
// target point. The pointer is located and evaluated with relationship sensing as in a
// placement, a two-circle marker of constant screen size follows the evaluated point and,
// when the machine started the command, the machine's target ribbon shows the live
// coordinates. The machine's own display is hidden while the command runs.
#pragma once

#include "cmdframe/kalplacecmd.h"
#include "locusmarkids.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/vexdisplaygtype2d.h"

class VexRibbon;

class VexTargetCmd : public KalPlaceCommand<VexTargetCmd> {
  DECLARE_KAL_PLACE_COMMAND(VexTargetCmd)
  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT GetProperties(LONG* first, LONG* second) override;
  HRESULT DoFeedBack() override;

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\locusmark\\VEXTARGET";
  static constexpr UINT kUndoText = IDS_KEYSPOT_TITLE;
  static constexpr unsigned kAnswers = 0;

  HRESULT ShowDynamics(bool erase);
  HRESULT ShowLivePoint();
  HRESULT Pick(POINT device);

  int m_nLastFlags = -1;
  int m_nLastX = -500;
  int m_nLastY = -500;
  bool m_bHasPoint = false;
  tagGPosition2d m_point{};
  GUserText m_prompt;
  KalConstraintHelper m_holder;
  VexDisplayGType2d m_marker;
  VexRibbon* m_pTargetRibbon = nullptr;  // the machine's, not counted
  COLORREF m_crHighlight = 0;
};
