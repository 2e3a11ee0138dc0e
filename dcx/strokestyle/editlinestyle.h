// "EditLineStyle": the style manager's editor of line styles (IStyleEditor). It keeps
// nothing between calls: new, modified and overriding styles are edited on the line style
// sheet; the others work on the document's line style table, its style librarian and the
// selected elements. Every operation that changes the document is one undo step of its own,
// kept when something was done and closed as nothing done otherwise; the active line style is
// never deleted. Slots 11 to 13 answer E_NOTIMPL.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalcommand.h"
#include "styleedit/styleeditorpart.h"
#include "verbframe/vexmsgtarget.h"

class EditLineStyle : public KalCommand<EditLineStyle, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(EditLineStyle, VexMsgTarget, "dcx\\strokestyle\\editlinestyle")

 public:
  DECLARE_STYLE_EDITOR_OPERATIONS()

 protected:
  DECLARE_INTERFACE_MAP()

  DECLARE_STYLE_EDITOR_PART_ANSWERING(E_NOTIMPL)
};
