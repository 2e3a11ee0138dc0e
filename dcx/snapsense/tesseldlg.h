// The relationship-sensing settings command: a one-shot command whose Init runs the modal
// sheet (relationships and cursor pages) to its end, opened on the page last active and
// remembering the page it closed on.
#pragma once

#include "cmdframe/kaloneshotcmd.h"
#include "verbframe/kalmsgtarget.h"

class TesselDlg : public KalOneShotCommand<TesselDlg, KalMsgTarget> {
  DECLARE_KAL_COMMAND_ON(TesselDlg, KalMsgTarget, "dcx\\snapsense\\TESSELDLG")

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
};
