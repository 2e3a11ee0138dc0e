// "Dimension_Parameter": edits the document's active dimension style, the values new
// dimensions take, on the dimension parameter sheet. One shot: the whole interaction runs
// in Init; an accepted sheet writes the values as a new active style in one undo step.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalcommand.h"
#include "gaugestyleids.h"
#include "drawcore/dimension_style_data.h"
#include "verbframe/vexmsgtarget.h"

class CSetDimPar : public KalCommand<CSetDimPar, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(CSetDimPar, VexMsgTarget, "dcx\\gaugestyle\\csetdimpar")

 public:
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  // The command ends as soon as it is woken: its work is done.
  HRESULT WakeUp(LONG flags) override;
  using VexMsgTarget::GetProperties;
  HRESULT GetProperties(LONG* first, LONG* second) override;

 private:
  static constexpr UINT kUndoText = IDS_UNDO_DIM_PARAMETERS;

  DimensionStyleData m_record{};
  DimensionStyleData m_readRecord{};
};
