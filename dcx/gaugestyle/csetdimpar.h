// "Dimension_Parameter": edits the document's active dimension style, the values new
// dimensions take, on the dimension parameter sheet. One shot: the whole interaction runs
// in Init; an accepted sheet writes the values as a new active style in one undo step.
#pragma once

#include "cmdframe/kalcommandhead.h"
#include "dimsheetcmd.h"
#include "gaugestyleids.h"

class CSetDimPar : public DimSheetCommand {
  DECLARE_KAL_FAMILY_COMMAND(CSetDimPar, "dcx\\gaugestyle\\csetdimpar")

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
};
