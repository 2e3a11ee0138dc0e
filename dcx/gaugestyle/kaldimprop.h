// "KalDimPropCmd": edits the selected dimensions on the dimension parameter sheet. A value
// shows only where all of them agree, and only the values the user changed are written, to
// every selected dimension, in one undo step. One shot, like the parameter command, with
// which it shares the page the sheet opens on.
#pragma once

#include "cmdframe/cmdframe.h"
#include "dimgather.h"
#include "verbframe/vexmsgtarget.h"

class KalDimPropCmd : public VexMsgTarget {
  DECLARE_VEX_COMMAND(KalDimPropCmd)

 public:
  KalDimPropCmd();
  ~KalDimPropCmd() override;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;
  using VexMsgTarget::GetProperties;
  HRESULT GetProperties(LONG* first, LONG* second) override;
  int GetResourceHandle(HINSTANCE* out) override;

 private:
  static constexpr char kSource[] = "dcx\\gaugestyle\\kaldimprop";

  DimensionStyleData m_record{};
  DimensionStyleData m_readRecord{};
  DimensionMask m_mask{};
};
