// "CTextStyleOverride": changes the active text style for the text that follows. One shot:
// its first WakeUp opens the undo step "Override Text Style", creates the text style editor
// by class id and lets it run the sheet in override mode on the active text style, and
// closes the step (taken back when a step of it failed).
#pragma once

#include "cmdframe/cmdframe.h"
#include "letterstyleids.h"
#include "styleedit/styleovrcmd.h"

class CTextStyleOverride : public StyleOverrideCommand<CTextStyleOverride> {
  DECLARE_KAL_COMMAND(CTextStyleOverride, StyleOverrideCommand, "dcx\\letterstyle\\textstyleovr")

 private:
  static constexpr const wchar_t* kEditorClassText = kEditTextStyleClassText;
  static constexpr const wchar_t* kOverrideUndoText = L"Override Text Style";
  static HRESULT CreateEditor(REFCLSID editorClass, IStyleEditor** editor);
  static HRESULT GetActiveStyle(IUnknown* document, IUnknown** style);
};
