// The symbol ribbon ("SymbolRibbonBarCMD"): a permanent command of the main frame whose
// ribbon shows and sets the symbol placement preferences (rotation, scale factor, style
// setting) and starts the create symbol command. Started from the menu, an instance finds the
// permanent one of its main frame, or creates and installs it, and toggles its bar; it then
// ends. The permanent instance owns the bar and leaves the command manager when the bar goes.
#pragma once

#include <vector>

#include "afx/targetref.h"
#include "cmdframe/kalcommand.h"
#include "com/ref.h"
#include "verbframe/vexpermribbonmsgtrg.h"

class KalPrefsSymbolUsr;
class VexComboRibbon;
class SymbolRibbonBar;

class SymbolRibbonBarCMD : public KalCommand<SymbolRibbonBarCMD, VexPermRibbonMsgTrg> {
  DECLARE_KAL_COMMAND_ON(SymbolRibbonBarCMD, VexPermRibbonMsgTrg, "dcx\\stampverbs\\SYMBRIBCMD")

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result) override;
  using VexPermRibbonMsgTrg::GetProperties;
  HRESULT GetProperties(LONG* first, LONG* second) override;

  // The bar's handlers: its idle update and its going.
  void UpdateControls();
  void ForgetBar();
  HRESULT Uninstall();

 protected:
  LRESULT OnValueEntered(WPARAM fieldId, LPARAM);
  void OnStyleChosen();
  void OnCreateSymbol();
  DECLARE_MESSAGE_MAP()

 private:
  // The permanent instance of a main frame.
  struct Permanent {
    SymbolRibbonBarCMD* command;
    CWnd* frame;
    LONG cookie;
  };
  static std::vector<Permanent>& PermanentList();
  static Permanent* PermanentOf(CWnd* frame);

  HRESULT InstallPermanent();
  HRESULT CreateRibbon();
  void DestroyRibbon();
  HRESULT LoadValues();
  HRESULT TakeRotation();
  HRESULT TakeScaleFactor();
  HRESULT TakeStyle();
  // Stores a changed value through the preference setter and keeps it.
  template <class T>
  HRESULT StoreChanged(HRESULT (KalPrefsSymbolUsr::*store)(T), T value, T& kept);
  bool HasSelection() const;

  static inline bool s_bInstalling = false;

  afx::TargetRef<VexComboRibbon> m_pRibbon;
  SymbolRibbonBar* m_pBar = nullptr;
  int m_nBarId = -1;
  int m_nStyle = 0;
  double m_dRotation = 0.0;
  double m_dScale = 1.0;
  bool m_bFirstWake = true;
  com::Ref<IUnknown> m_firstView;
};
