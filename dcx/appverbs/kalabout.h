// The about box command: shows the application's about box, whose dialog and texts come
// from the application's own resource library, and ends.
#pragma once

#include "appverbcmd.h"

class KalAboutDlgCmd : public AppVerbCommand<KalAboutDlgCmd> {
  DECLARE_KAL_COMMAND(KalAboutDlgCmd, AppVerbCommand, "dcx\\appverbs\\KALABOUT")
  static constexpr bool kWakesBase = true;

 private:
  HRESULT Run();  // shows the about box
};
