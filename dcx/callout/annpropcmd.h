// The base of the leader and balloon property commands: one shot. Its wake-up shows the
// selected elements in the command's property sheet, one sheet of the command's class at a
// time (a wake-up while it is shown does nothing), holding the first selected element's
// faces while the sheet is up.
#pragma once

#include "cmdframe/cmdframe.h"
#include "com/ref.h"
#include "cmdframe/kaloneshotcmd.h"
#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/leader_interfaces.h"
#include "verbframe/kalmsgtarget.h"

class AnnotatePropCmd : public KalOneShotCommand<AnnotatePropCmd, KalMsgTarget> {
  DECLARE_KAL_COMMAND_FAMILY(AnnotatePropCmd, "dcx\\callout\\ANNPROPCMD")

 public:

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;

 protected:
  // busy: the flag of the command's class, set while one of its sheets is shown.
  explicit AnnotatePropCmd(int& busy) : m_busy(busy) {}

  // The faces of the first selected element: taken before the sheet runs, dropped before
  // they are taken again.
  virtual HRESULT TakeFaces(IUnknown* first);
  virtual void ReleaseFaces();
  // The command's pages in its sheet (AnnotateRunPropertySheet).
  virtual HRESULT RunSheet() = 0;

  com::Ref<IVexLeader> m_leader;
  com::Ref<IVexDimensionFormat> m_format;

 private:
  HRESULT ShowSheet();

  int& m_busy;
  HINSTANCE m_resources = nullptr;
};
