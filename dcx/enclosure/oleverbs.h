// The OLE verb command ("Ole_Verb_Handler"): its argument is the menu command id of a verb
// (57872 + n runs verb n, for n 0-15); every wake-up runs that verb on the first selected
// element when it is a frame. An element that manages faces is left alone; one that is no
// frame is reported (E_NOINTERFACE). A one-shot command.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalcommand.h"
#include "verbframe/vexmsgtarget.h"

class OleVerbsCmd : public KalCommand<OleVerbsCmd, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(OleVerbsCmd, VexMsgTarget, "dcx\\enclosure\\OLEVERBS")

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;
  using VexMsgTarget::GetProperties;
  HRESULT GetProperties(LONG* first, LONG* second) override;

 private:
  HRESULT RunVerb();
  LONG m_commandId = 0;
};
