// The drafting machine: a permanent command beside whatever command runs, with two bars on
// the main frame. The main bar's ribbon holds the machine's rotation, step and X and Y lock
// distances and its buttons; the target bar's ribbon shows the target point and makes it
// the origin. The values live in the precision preferences, which the engine's pointer
// evaluation reads; typed values are also pushed to the engine's auxiliary service.
// keyspot.cpp: its life (bars, wake-up, window messages, sleep); keyspotv.cpp: typed
// values, locks and buttons.
#pragma once

#include "afx/targetref.h"
#include "cmdframe/kalcommand.h"
#include "cmdframe/kalpermcreator.h"
#include "locusmarkids.h"
#include "prefkeeper/prefschange.h"
#include "verbframe/vexpermribbonmsgtrg.h"

class KeyspotDialogBar;
class VexDialogBar;
class VexRibbon;

class VexKeyspotCmd : public KalCommand<VexKeyspotCmd, VexPermRibbonMsgTrg>,
                      public KalPermanentRunning<VexKeyspotCmd> {
  DECLARE_KAL_COMMAND_ON(VexKeyspotCmd, VexPermRibbonMsgTrg, "dcx\\locusmark\\KEYSPOT")

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result) override;

  // The creator's toggle: hides the machine's bars when they are shown, else shows and
  // restarts it; without its bar it is built anew.
  HRESULT ToggleFromCreator();
  // The accelerator's operations.
  HRESULT TargetToEvaluatedPoint();
  HRESULT ToggleXLock();
  HRESULT ToggleYLock();
  HRESULT ToggleHideShow();

  // The main bar's handlers.
  HRESULT RefreshUnits();
  void UpdateControls();
  void ForgetMainBar();
  HRESULT RemoveFromCommandManager();
  void ShowContextHelpOrRefresh();

 protected:
  LRESULT OnValueEntered(WPARAM field, LPARAM);
  LRESULT OnValueUnlocked(WPARAM field, LPARAM);
  void OnHideShowButton();
  void OnTargetCommandButton();
  void OnTargetBarButton();
  void OnTargetToOrigin();
  void OnOriginToTarget();
  void OnClickTargetButton() { TakeClickedButton(IDC_KEYSPOT_CLICKTARGET); }
  void OnRButtonUp(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  HRESULT BuildBars();
  HRESULT BuildMainBar(CWnd* frame, HINSTANCE resources);
  HRESULT BuildTargetBar(CWnd* frame, HINSTANCE resources);
  HRESULT InitializeValues();
  HRESULT Restart();
  HRESULT StartTargetCommand();
  HRESULT AcquireView(IUnknown* object);
  HRESULT HandleTransition(UINT message, IUnknown* view, LPARAM lParam);
  void DestroyMainBar();
  void DestroyTargetBar();
  // The lock toggles and releases, for the X (x true) or the Y lock.
  HRESULT ToggleLock(bool x);
  HRESULT ReleaseLock(bool x);
  HRESULT ReleaseLocks();
  HRESULT ShowTargetPoint();
  HRESULT PushParameters(double rotation, double step, double xLock, double yLock);
  bool IsButtonDown(VexRibbon* ribbon, UINT id) const;
  bool TakeClickedButton(UINT id);
  HRESULT SetButtonDown(VexRibbon* ribbon, UINT id, bool down);
  CWnd* HostFrame() const;

  bool m_bShown = true;
  KalPrefsPrecision m_precision;
  afx::TargetRef<VexRibbon> m_pMainRibbon;
  KeyspotDialogBar* m_pMainBar = nullptr;
  bool m_bXLocked = false;
  bool m_bYLocked = false;
  IVexView* m_pMachineView = nullptr;
  VexDialogBar* m_pTargetBar = nullptr;
  afx::TargetRef<VexRibbon> m_pTargetRibbon;
  bool m_bTargetCmdRunning = false;
};
