// The change-layer command: the elements of the select set go to another layer of the sheet
// in the view, chosen in the change-layer dialog, which also shows the layers they are on
// now. One-shot: it runs when it wakes up.
#pragma once

#include <string>
#include <vector>

#include "cmdframe/kaloneshotrep.h"
#include "drawcore/command_interfaces.h"
#include "verbframe/kalmsgtarget.h"

class ChangeLayerCmd : public KalOneShotReportingInit<ChangeLayerCmd, KalMsgTarget> {
  DECLARE_KAL_COMMAND_ON(ChangeLayerCmd, KalMsgTarget, "dcx\\layer\\CHGLAYCMD")

  HRESULT WakeUp(LONG flags) override;
  static constexpr LONG kCommandFlags = kVexCommandTransparent;

 private:
  HRESULT ListAllLayers(std::vector<std::wstring>& names);
  HRESULT ListCurrentLayers(std::vector<std::wstring>& names);
  HRESULT MoveSelected(const std::wstring& layer);
  LONG SelectedCount();
};
