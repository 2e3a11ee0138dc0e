// The buttons of ribbons and dialogs: push, check and radio buttons (and their bitmap
// forms) whose style a command switches between push (BS_PUSHBUTTON) and the automatic
// check box and radio forms.
#pragma once

#include "afx/button.h"

class VexButton : public CButton {
  DECLARE_DYNAMIC(VexButton)

 public:
  // Button styles a command sets.
  static constexpr UINT kPush = 0;
  static constexpr UINT kCheck = 2;   // BS_AUTOCHECKBOX
  static constexpr UINT kRadio = 4;   // BS_RADIOBUTTON
  // Added to a kind: the button is shown held down (a check box that a key holds on).
  static constexpr UINT kPressed = 0x10000;
  // The window class of ribbon buttons.
  static constexpr const wchar_t* kClassName = L"VexButton";

  // Registers the window class kClassName (a button) once; TRUE when it is registered.
  static BOOL RegisterControlClass();
  // Changes the button's kind (kPush, kCheck, kRadio) keeping its check state; with
  // kPressed added it is shown held down, without it released.
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
  BOOL IsPressed() const;
};
