// The relationship-sensing toggles: TesselMenuToggle flips the preference its argument
// names (the relationship display, remembering, or the horizontal/vertical alignment pair);
// StackToggle flips the relationship display. TslCommandState is the module's answer to
// the engine's enablement question for both.
#pragma once

#include "cmdframe/kaloneshotcmd.h"
#include "cmdframe/kaloneshotrep.h"
#include "drawcore/command_interfaces.h"
#include "verbframe/kalmsgtarget.h"

class TesselMenuToggle : public KalOneShotCommand<TesselMenuToggle, KalMsgTarget> {
  DECLARE_KAL_COMMAND_ON(TesselMenuToggle, KalMsgTarget, "dcx\\snapsense\\TSLTOGGLE")

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;

  // The toggle an argument text names; -1 for any other text.
  static int ToggleOf(LPCOLESTR arguments);

 private:
  void Flip();
  int m_nToggle = -1;
};

class StackToggle : public KalOneShotReportingInit<StackToggle, KalMsgTarget> {
  DECLARE_KAL_COMMAND_ON(StackToggle, KalMsgTarget, "dcx\\snapsense\\STACKTOGGLE")

  HRESULT WakeUp(LONG flags) override;
  static constexpr LONG kCommandFlags = kVexCommandTransparent;
};

// 0 disabled, 1 enabled, 2 checked but disabled, 3 enabled and checked.
LONG TslCommandState(IUnknown* object, REFCLSID clsid, LPCOLESTR arguments);
