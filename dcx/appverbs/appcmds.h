// The one-shot commands that open something outside the drawing: the community web page,
// the programming help, the tutorial program and the quick preview player. Each does its
// work when woken and ends.
#pragma once

#include <string>

#include "appverbcmd.h"

class LumoInternetComm : public AppVerbCommand<LumoInternetComm> {
  DECLARE_KAL_COMMAND(LumoInternetComm, AppVerbCommand, "dcx\\appverbs\\LUMOINTERNET")

 private:
  HRESULT Run();  // opens the community web page
  HRESULT FindCommunityFolder(std::wstring& folder);
};

class LumoHelp : public AppVerbCommand<LumoHelp> {
  DECLARE_KAL_COMMAND(LumoHelp, AppVerbCommand, "dcx\\appverbs\\LUMOHELP")

 private:
  HRESULT Run();  // shows the programming help
};

class KalDemos : public AppVerbCommand<KalDemos> {
  DECLARE_KAL_COMMAND(KalDemos, AppVerbCommand, "dcx\\appverbs\\KALDEMOS")

 private:
  HRESULT Run();  // starts the tutorial program
};

class KalQuickPreview : public AppVerbCommand<KalQuickPreview> {
  DECLARE_KAL_COMMAND(KalQuickPreview, AppVerbCommand, "dcx\\appverbs\\KALQPREV")
  static constexpr bool kWakesBase = true;

 private:
  HRESULT Run();  // starts the quick preview player
  void TellStartFailure(const std::wstring& player, DWORD error) const;
};

// A task-modal message box with string text of the module's library, captioned by string 24.
void AppCommandMessage(UINT text);
