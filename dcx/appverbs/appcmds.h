// The one-shot commands that open something outside the drawing: the community web page,
// the programming help, the tutorial program and the quick preview player. Each does its
// work when woken and ends.
#pragma once

#include "cmdframe/kalcommand.h"
#include "verbframe/vexmsgtarget.h"

class LumoInternetComm : public KalCommand<LumoInternetComm, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(LumoInternetComm, VexMsgTarget, "dcx\\appverbs\\LUMOINTERNET")
  HRESULT WakeUp(LONG flags) override;
  using VexMsgTarget::GetProperties;
  HRESULT GetProperties(LONG* first, LONG* second) override;

 private:
  HRESULT OpenCommunityPage();
  HRESULT FindCommunityFolder(std::wstring& folder);
};

class LumoHelp : public KalCommand<LumoHelp, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(LumoHelp, VexMsgTarget, "dcx\\appverbs\\LUMOHELP")
  HRESULT WakeUp(LONG flags) override;
  using VexMsgTarget::GetProperties;
  HRESULT GetProperties(LONG* first, LONG* second) override;

 private:
  HRESULT ShowProgrammingHelp();
};

class KalDemos : public KalCommand<KalDemos, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(KalDemos, VexMsgTarget, "dcx\\appverbs\\KALDEMOS")
  HRESULT WakeUp(LONG flags) override;
  using VexMsgTarget::GetProperties;
  HRESULT GetProperties(LONG* first, LONG* second) override;

 private:
  HRESULT StartTutorial();
};

class KalQuickPreview : public KalCommand<KalQuickPreview, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(KalQuickPreview, VexMsgTarget, "dcx\\appverbs\\KALQPREV")
  HRESULT WakeUp(LONG flags) override;
  using VexMsgTarget::GetProperties;
  HRESULT GetProperties(LONG* first, LONG* second) override;

 private:
  HRESULT StartPlayer();
  void TellStartFailure(const std::wstring& player, DWORD error) const;
};

// A task-modal message box with string text of the module's library, captioned by string 24.
void AppCommandMessage(UINT text);
// The answer of GetProperties of these commands: 1 (one-shot) and 16.
HRESULT AppCommandProperties(LONG* first, LONG* second);
