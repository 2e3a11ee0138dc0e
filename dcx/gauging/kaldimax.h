// The dimension axis command: the user points at a line and it becomes the axis element of
// the dimension preferences, along which later distances are measured (axis mode 3). The
// stored axis is always shown as selected; the command takes one pick after another, each
// stored axis one undo step.
#pragma once

#include "basekit/usertext.h"
#include "cmdframe/cmdframe.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/kalmsgtarget.h"
#include "verbframe/vexhiliteelement.h"
#include "verbframe/vexhoverlocate2d.h"

int AxisLocateFilter(void* command, IUnknown* element);

class KalDimAxis : public KalMsgTarget {
  DECLARE_VEX_COMMAND(KalDimAxis)

 public:
  KalDimAxis();
  ~KalDimAxis() override;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT OnIdle(LONG count) override;
  HRESULT Draw(IUnknown* view, HDC dc, LONG flags) override;
  int GetResourceHandle(HINSTANCE* out) override;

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
  static constexpr char kSource[] = "dcx\\gauging\\KALDIMAX";

  HRESULT ShowCurrentAxis();
  HRESULT ClearAxisDisplays();
  void TakeLocatedLine();
  void CommitOrPrompt();
  HRESULT StoreAxis();
  HWND ViewWindow() const;
  void StartPauseTimer();
  void KillPauseTimer();

  IUnknown* m_currentAxis = nullptr;
  IUnknown* m_pickedLine = nullptr;
  GUserText m_prompt;
  int m_axisPicked = 0;
  UINT m_cursorId = 0;
  int m_pickCursorShown = 0;
  POINT m_lastMovePoint{-500, -500};
  POINT m_lastIdlePoint{-500, -500};
  IUnknown* m_locatedGraphic = nullptr;
  KalPrefsTessel m_prefsTessel;
  int m_toleranceZone = 3;
  VexHiliteElement m_locateHilite;
  VexSelectedElement m_axisDisplay;
  VexHoverLocate2d m_hoverLocate;
  int m_locateOnPause = 0;
  int m_locatePending = 0;
  int m_selectionControlOpen = 0;
};
