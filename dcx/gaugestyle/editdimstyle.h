// "EditDimensionStyle": the style manager's editor of dimension styles (IStyleEditor). It
// keeps nothing between calls; new and modified styles are edited on the dimension
// parameter sheet, and the document's active dimension style is never deleted.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalcommand.h"
#include "drawcore/dimension_style_interfaces.h"
#include "styleedit/styleeditorpart.h"
#include "verbframe/vexmsgtarget.h"

class IVexStyleLibrarian;

class EditDimensionStyle : public KalCommand<EditDimensionStyle, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(EditDimensionStyle, VexMsgTarget, "dcx\\gaugestyle\\editdimstyle")

 public:
  DECLARE_STYLE_EDITOR_OPERATIONS()

 protected:
  DECLARE_INTERFACE_MAP()

  DECLARE_STYLE_EDITOR_PART()

 private:
  // The style of a name through the librarian, with its record.
  static HRESULT StyleByName(IVexStyleLibrarian* librarian, BSTR name, IUnknown** style);
  static HRESULT ReadStyleRecord(IUnknown* style, DimensionStyleData* record);
  // The record of the style of a name (cleared first).
  static HRESULT ReadRecordByName(IVexStyleLibrarian* librarian, BSTR name, DimensionStyleData* record);
};
