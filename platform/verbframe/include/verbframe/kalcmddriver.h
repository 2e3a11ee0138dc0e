// The base of the driver commands: a command that places nothing itself but runs
// placement commands as its sub-commands. It creates them by class id, keeps one of them
// active and is their placement client.
//
// The active sub-command receives the view's messages first (what it leaves unhandled goes
// to the driver's own message map), the idle calls, the drawing and the cursor; the prompt
// shown after each message and idle call is the active sub-command's. The driver
// hears of the sub-commands' progress through the client interface it hands them
// (GetClientInterface, IVexPlacementCommandClient): the four callbacks arrive at the
// virtuals ElementPlaced, RibbonMade, Restarted and ValueEntered, which a driver overrides.
//
//   CreateCmd(CLSID_KalLineCmd, &m_pLineCmd, &m_pLinePlacement);
//   m_pLinePlacement->SetClient(GetClientInterface());
//   m_pLineCmd->Init(document, view, arguments);
//   ...
//   StartCmd(m_pLineCmd, m_pLinePlacement, 1);   // the line now receives the input
//   SetPoint(0, point);                          // as if the user clicked there
//
// The driver owns the sub-commands it creates (CreateCmd's references are the caller's);
// the base holds one more reference of the active one while it is active.
#pragma once

#include "com/ref.h"
#include "numerics/numerics.h"
#include "verbframe/kalmsgtarget.h"
#include "verbframe/placement.h"

class KalCmdDriver : public KalMsgTarget {
  DECLARE_DYNAMIC(KalCmdDriver)

 public:
  KalCmdDriver();
  explicit KalCmdDriver(IUnknown* outer);  // aggregation
  ~KalCmdDriver() override;

  // Routed to the active sub-command.
  HRESULT OnIdle(LONG count) override;
  HRESULT Draw(IUnknown* view, HDC dc, LONG flags) override;
  HRESULT SetCursor(IUnknown* view, LONG hitTest) override;
  // The active sub-command first; what it leaves (S_FALSE) goes to the driver's own map.
  HRESULT WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result) override;

  // ---- Client callbacks (IVexPlacementCommandClient methods 3 to 6) ---------------------------
  virtual HRESULT ElementPlaced(IUnknown* element);
  virtual HRESULT RibbonMade(REFCLSID command, VexRibbon* ribbon);
  virtual HRESULT Restarted();
  virtual HRESULT ValueEntered(LONG fieldId, double value);

  // ---- Sub-commands ---------------------------------------------------------------------------
  // Creates the command of class id; *command and *placement each carry a reference for the
  // caller. On failure (reported) both are null.
  HRESULT CreateCmd(REFCLSID clsid, IVexCommand** command, IVexPlacementCommand** placement);
  // Makes command the one that receives the input: the sub-command active before is put to
  // sleep (flags 0), command is woken with flags. Nothing happens when command is already
  // active and awake.
  HRESULT StartCmd(IVexCommand* command, IVexPlacementCommand* placement, LONG flags);
  // Puts the active sub-command to sleep with flags (bit 0: its final sleep); none is active
  // afterwards. S_FALSE when none was.
  HRESULT StopCmd(LONG flags);
  // Placement calls reaching the active sub-command; S_FALSE when none is active.
  HRESULT SetPoint(LONG index, const tagGPosition2d& point);
  HRESULT SetTangentElement(IUnknown* element, const tagGPosition2d& point, LONG keyPoint);

  IVexPlacementCommandClient* GetClientInterface() { return &m_xClient; }
  // The active sub-command (no reference), null when none.
  IVexCommand* ActiveCmd() const { return m_pActiveCmd.get(); }
  IVexPlacementCommand* ActivePlacement() const { return m_pActivePlacement.get(); }

 protected:
  DECLARE_MESSAGE_MAP()
  DECLARE_INTERFACE_MAP()

  BEGIN_INTERFACE_PART(Client, IVexPlacementCommandClient)
    HRESULT STDMETHODCALLTYPE ElementPlaced(IUnknown* element) override;
    HRESULT STDMETHODCALLTYPE RibbonMade(REFCLSID command, VexRibbon* ribbon) override;
    HRESULT STDMETHODCALLTYPE Restarted() override;
    HRESULT STDMETHODCALLTYPE ValueEntered(LONG fieldId, double value) override;
  END_INTERFACE_PART(Client)

 private:
  void ForgetActive();
  void ShowActivePrompt();

  com::Ref<IVexCommand> m_pActiveCmd;
  com::Ref<IVexPlacementCommand> m_pActivePlacement;
  bool m_bActiveAwake = false;
};
