// The balloon property command ("BalloonPropCmd"): one shot. Its wake-up shows the selected
// balloons in a property sheet (the balloon page, the text-and-leader page and, for one
// balloon, the user attribute page) and writes what the user changed to every one of them
// as one undo step. One sheet at a time: a wake-up while its sheet is shown does nothing.
#pragma once

#include "cmdframe/cmdframe.h"
#include "com/ref.h"
#include "cmdframe/kalcommand.h"
#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/leader_interfaces.h"
#include "verbframe/kalmsgtarget.h"

class BalloonPropCmd : public KalCommand<BalloonPropCmd, KalMsgTarget> {
  DECLARE_KAL_COMMAND_ON(BalloonPropCmd, KalMsgTarget, "dcx\\callout\\BLNPRPCMD")

 public:
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;
  using VexMsgTarget::GetProperties;
  // One shot: 1 and 0.
  HRESULT GetProperties(LONG* first, LONG* second) override;

 private:
  HRESULT ShowSheet();

  HINSTANCE m_resources = nullptr;
  com::Ref<IVexBalloon> m_balloon;          // the first selected element's faces
  com::Ref<IVexLeader> m_leader;
  com::Ref<IVexDimensionFormat> m_format;
};
