// The base of a permanent command that keeps bars of its own on the main frame (the
// drafting machine, macro and layer bars): installed in the command manager beside the
// running command, it hears the view messages the running command leaves, and the engine's
// broadcast transitions. It keeps what such a command needs to decide whether a view's
// WM_DESTROY ends it:
//   - the view moves on: the engine named the view the command goes on in (SetNextView)
//     before the old one went; the command keeps running and takes the next view;
//   - its own bars are being torn down (BarTeardown held): a WM_DESTROY the teardown
//     causes is the command's own doing.
// IsViewDestroyKept() answers both; a command removes itself only when it is FALSE.
// Installed, it hears the view's button releases after the running command, also those
// the running command handled (IID_IVexHearsPointReleases): a point was placed.
//
//   class KalThingBarCmd : public VexPermRibbonMsgTrg { ... };
//   HRESULT KalThingBarCmd::WindowProc(...) {
//     HRESULT hr = VexPermRibbonMsgTrg::WindowProc(...);
//     if (message == WM_DESTROY && !IsViewDestroyKept()) RemoveFromCommandManager();
//   }
#pragma once

#include "verbframe/vexmsgtarget.h"

class VexDialogBar;

class VexPermRibbonMsgTrg : public VexMsgTarget {
  DECLARE_DYNAMIC(VexPermRibbonMsgTrg)

 public:
  VexPermRibbonMsgTrg();
  explicit VexPermRibbonMsgTrg(IUnknown* outer);
  ~VexPermRibbonMsgTrg() override;

  // VexMsgTarget's routing; a view's WM_DESTROY first settles the flag below.
  HRESULT WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result) override;
  // The permanent command's kind: one that stays beside the running command.
  HRESULT GetProperties(LONG* first, LONG* second) override;

  // Whether the last view WM_DESTROY leaves the command running (see above).
  BOOL IsViewDestroyKept() const { return m_bViewDestroyKept; }

 protected:
  // Held while the command destroys its own bars and ribbons.
  class BarTeardown {
   public:
    explicit BarTeardown(VexPermRibbonMsgTrg& target) : m_target(target), m_bWas(target.m_bTearingDown) {
      target.m_bTearingDown = TRUE;
    }
    ~BarTeardown() { m_target.m_bTearingDown = m_bWas; }
    BarTeardown(const BarTeardown&) = delete;
    BarTeardown& operator=(const BarTeardown&) = delete;

   private:
    VexPermRibbonMsgTrg& m_target;
    BOOL m_bWas;
  };

  // Makes bar (flags kFloatable) from templateId of resources as one of the command's own
  // bars: titled by the module's string titleId, dockable at the top and the bottom, docked
  // in frame at rect (null: where it is; the main frame docks it on its first side that
  // allows it, another frame takes it as its child) and shown unless show is false. FALSE,
  // the bar not made, when its template is missing.
  BOOL CreateOwnBar(VexDialogBar& bar, CWnd* frame, UINT templateId, UINT style, UINT id, UINT titleId,
                    HINSTANCE resources, const RECT* rect = nullptr, bool show = true);
  // Takes the permanent command installed under cookie out of the command manager, cookie
  // cleared first; nothing when it is 0. A failure is reported.
  static HRESULT RemovePermanentCommand(LONG& cookie);

  DECLARE_INTERFACE_MAP()

 private:
  BOOL m_bViewDestroyKept = FALSE;
  BOOL m_bTearingDown = FALSE;
};
