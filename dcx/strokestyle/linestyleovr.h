// "CLineStyleOverride": changes the active line style for the lines that follow. One shot:
// its first WakeUp creates the line style editor from this module's own file by class id and
// lets it run the sheet in override mode on the active line style, inside the editor's own
// undo step "Modify Active Line Style".
#pragma once

#include "cmdframe/cmdframe.h"
#include "strokestyleids.h"
#include "styleedit/styleovrcmd.h"

class CLineStyleOverride : public StyleOverrideCommand<CLineStyleOverride> {
  DECLARE_KAL_COMMAND(CLineStyleOverride, StyleOverrideCommand, "dcx\\strokestyle\\linestyleovr")

 private:
  static constexpr const wchar_t* kEditorClassText = kEditLineStyleClassText;
  static HRESULT CreateEditor(REFCLSID editorClass, IStyleEditor** editor);
  static HRESULT GetActiveStyle(IUnknown* document, IUnknown** style);
};
