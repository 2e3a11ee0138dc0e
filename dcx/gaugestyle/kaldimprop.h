// "KalDimPropCmd": edits the selected dimensions on the dimension parameter sheet. A value
// shows only where all of them agree, and only the values the user changed are written, to
// every selected dimension, in one undo step. One shot, like the parameter command, with
// which it shares the page the sheet opens on.
#pragma once

#include "cmdframe/kalcommandhead.h"
#include "dimsheetcmd.h"
#include "gaugestyleids.h"
#include "dimgather.h"

class KalDimPropCmd : public DimSheetCommand {
  DECLARE_KAL_FAMILY_COMMAND(KalDimPropCmd, "dcx\\gaugestyle\\kaldimprop")

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;

 private:
  DimensionMask m_mask{};
};
