// A command's ribbon that knows whether its command has put it to sleep: the command asks
// before it wakes or sleeps the ribbon again, which a ribbon not built (its template
// missing) could not tell by being shown.
#pragma once

#include "verbframe/vexribbon.h"

class VexSleepRibbon : public VexRibbon {
 public:
  // sleeping: what the ribbon answers before its command first wakes or sleeps it.
  VexSleepRibbon(IUnknown* document, CCmdTarget* command, UINT dialogId, HINSTANCE resources, CWnd* hostBar,
                 bool sleeping)
      : VexRibbon(document, command, dialogId, resources, hostBar), m_sleeping(sleeping) {}

  // Shown again after the command slept (kVexWakeAgain).
  HRESULT WakeUp() {
    m_sleeping = false;
    return VexRibbon::WakeUp(kVexWakeAgain);
  }
  // Hidden while the command sleeps for now (kVexSleepForNow).
  HRESULT Sleep() {
    m_sleeping = true;
    return VexRibbon::Sleep(kVexSleepForNow);
  }
  bool IsSleeping() const { return m_sleeping; }

 protected:
  bool m_sleeping;
};
