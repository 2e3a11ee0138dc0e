// "EditTextStyle": the style manager's editor of text styles (IStyleEditor). It keeps
// nothing between calls: new, modified and overriding styles are edited on the text style
// sheet; the others work on the document's text style tables, its style librarian and the
// selected elements. The document's active text style is never deleted.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalcommand.h"
#include "styleedit/styleeditorpart.h"
#include "verbframe/vexmsgtarget.h"

class EditTextStyle : public KalCommand<EditTextStyle, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(EditTextStyle, VexMsgTarget, "dcx\\letterstyle\\edittextstyle")

 public:
  DECLARE_STYLE_EDITOR_OPERATIONS()

 protected:
  DECLARE_INTERFACE_MAP()

  DECLARE_STYLE_EDITOR_PART()
};
