// "KalDimPropCmd": edits the selected dimensions on the dimension parameter sheet. A value
// shows only where all of them agree, and only the values the user changed are written, to
// every selected dimension, in one undo step. One shot, like the parameter command, with
// which it shares the page the sheet opens on.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalcommand.h"
#include "gaugestyleids.h"
#include "dimgather.h"
#include "verbframe/vexmsgtarget.h"

class KalDimPropCmd : public KalCommand<KalDimPropCmd, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(KalDimPropCmd, VexMsgTarget, "dcx\\gaugestyle\\kaldimprop")

 public:
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;
  using VexMsgTarget::GetProperties;
  HRESULT GetProperties(LONG* first, LONG* second) override;

 private:
  static constexpr UINT kUndoText = IDS_UNDO_DIM_PROPERTIES;

  DimensionStyleData m_record{};
  DimensionStyleData m_readRecord{};
  DimensionMask m_mask{};
};
