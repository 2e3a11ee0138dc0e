// The dimension axis command: the user points at a line and it becomes the axis element of
// the dimension preferences, along which later distances are measured (axis mode 3). The
// stored axis is always shown as selected; the command takes one pick after another, each
// stored axis one undo step.
#pragma once

#include "basekit/usertext.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/kalcommand.h"
#include "com/ref.h"
#include "gaugingids.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/kalmsgtarget.h"
#include "verbframe/vexhiliteelement.h"
#include "verbframe/vexhoverlocate2d.h"
#include "verbframe/vexpauselocate.h"

int AxisLocateFilter(void* command, IUnknown* element);

class KalDimAxis : public KalCommand<KalDimAxis, KalMsgTarget> {
  DECLARE_KAL_COMMAND_ON(KalDimAxis, KalMsgTarget, "dcx\\gauging\\KALDIMAX")

 public:
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT OnIdle(LONG count) override;
  HRESULT Draw(IUnknown* view, HDC dc, LONG flags) override;

  friend int AxisLocateFilter(void* command, IUnknown* element);

 protected:
  void OnLButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  LRESULT OnSelectionControlMove(WPARAM entry, LPARAM);
  LRESULT OnSelectionControlClick(WPARAM entry, LPARAM);

  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT kUndoText = IDS_UNDO_DIMENSION;

  // What both constructors do: automation on, the prompt loaded.
  void CmdInit();

  HRESULT ShowCurrentAxis();
  HRESULT ClearAxisDisplays();
  void TakeLocatedLine();
  void CommitOrPrompt();
  HRESULT StoreAxis();

  com::Ref<IUnknown> m_currentAxis;
  com::Ref<IUnknown> m_pickedLine;
  GUserText m_prompt;
  bool m_axisPicked = false;
  POINT m_lastIdlePoint = VexPauseLocate::kNoPointer;
  com::Ref<IUnknown> m_locatedGraphic;
  KalPrefsTessel m_prefsTessel;
  int m_toleranceZone = 3;
  VexHiliteElement m_locateHilite;
  VexSelectedElement m_axisDisplay;
  VexHoverLocate2d m_hoverLocate;
  VexPauseLocate m_pause{*this};
};
