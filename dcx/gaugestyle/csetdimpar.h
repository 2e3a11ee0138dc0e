// "Dimension_Parameter": edits the document's active dimension style, the values new
// dimensions take, on the dimension parameter sheet. One shot: the whole interaction runs
// in Init; an accepted sheet writes the values as a new active style in one undo step.
#pragma once

#include "cmdframe/cmdframe.h"
#include "drawcore/dimension_style_data.h"
#include "verbframe/vexmsgtarget.h"

class CSetDimPar : public VexMsgTarget {
  DECLARE_VEX_COMMAND(CSetDimPar)

 public:
  CSetDimPar();
  ~CSetDimPar() override;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  // The command ends as soon as it is woken: its work is done.
  HRESULT WakeUp(LONG flags) override;
  using VexMsgTarget::GetProperties;
  HRESULT GetProperties(LONG* first, LONG* second) override;
  int GetResourceHandle(HINSTANCE* out) override;

 private:
  static constexpr char kSource[] = "dcx\\gaugestyle\\csetdimpar";

  DimensionStyleData m_record{};
  DimensionStyleData m_readRecord{};
};
