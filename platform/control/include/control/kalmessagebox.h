// The message box of the drafting commands: texts by string id of the command module's
// resource library, shown modally to the (scripted) user.
#pragma once

#include "win/types.h"

class KalMessageBox {
 public:
  // Caption id that stands for the application's name.
  static constexpr UINT kApplicationCaption = static_cast<UINT>(-2);

  // Shows string messageId with caption captionId (kApplicationCaption: the application's
  // name; 0: none) and the MB_* flags (0: an OK box). Answers the button the user chose
  // (IDOK, IDCANCEL, ...), or 0 when the message text is missing from the library (the
  // failure is reported and no box is shown).
  static int DisplayMessage(HINSTANCE resources, UINT messageId, UINT captionId, UINT flags);
};
