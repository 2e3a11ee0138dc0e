// The one-shot commands that open something outside the drawing: the community web page,
// the programming help, the tutorial program and the quick preview player. Each does its
// work when woken and ends.
#pragma once

#include "cmdframe/kaloneshotcmd.h"
#include "verbframe/vexmsgtarget.h"

class LumoInternetComm : public KalOneShotCommand<LumoInternetComm, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(LumoInternetComm, VexMsgTarget, "dcx\\appverbs\\LUMOINTERNET")
  HRESULT WakeUp(LONG flags) override;
  static constexpr LONG kCommandFlags = 16;

 private:
  HRESULT OpenCommunityPage();
  HRESULT FindCommunityFolder(std::wstring& folder);
};

class LumoHelp : public KalOneShotCommand<LumoHelp, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(LumoHelp, VexMsgTarget, "dcx\\appverbs\\LUMOHELP")
  HRESULT WakeUp(LONG flags) override;
  static constexpr LONG kCommandFlags = 16;

 private:
  HRESULT ShowProgrammingHelp();
};

class KalDemos : public KalOneShotCommand<KalDemos, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(KalDemos, VexMsgTarget, "dcx\\appverbs\\KALDEMOS")
  HRESULT WakeUp(LONG flags) override;
  static constexpr LONG kCommandFlags = 16;

 private:
  HRESULT StartTutorial();
};

class KalQuickPreview : public KalOneShotCommand<KalQuickPreview, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(KalQuickPreview, VexMsgTarget, "dcx\\appverbs\\KALQPREV")
  HRESULT WakeUp(LONG flags) override;
  static constexpr LONG kCommandFlags = 16;

 private:
  HRESULT StartPlayer();
  void TellStartFailure(const std::wstring& player, DWORD error) const;
};

// A task-modal message box with string text of the module's library, captioned by string 24.
void AppCommandMessage(UINT text);
