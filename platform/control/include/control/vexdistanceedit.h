// A unit edit field for distances: a VexUnitEdit of lengths whose own window class, once
// registered, dialog templates can name.
#pragma once

#include "control/vexunitedit.h"

class VexDistanceEdit : public VexUnitEdit {
  DECLARE_DYNAMIC(VexDistanceEdit)

 public:
  static constexpr const wchar_t* kClassName = L"VexDistanceEdit";

  VexDistanceEdit();
  // Registers the window class kClassName (an edit) once; TRUE when it is registered.
  static BOOL RegisterControlClass();
};
