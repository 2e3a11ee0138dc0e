// The dimension axis command: the user points at a line and it becomes the axis element of
// the dimension preferences, along which later distances are measured (axis mode 3). The
// stored axis is always shown as selected; the command takes one pick after another, each
// stored axis one undo step.
#pragma once

#include "basekit/usertext.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/kalcommand.h"
#include "cmdframe/kalpicktrg.h"
#include "com/ref.h"
#include "gaugingids.h"

int AxisLocateFilter(void* command, IUnknown* element);

class KalDimAxis : public KalCommand<KalDimAxis, KalPickTarget> {
  DECLARE_KAL_COMMAND_ON(KalDimAxis, KalPickTarget, "dcx\\gauging\\KALDIMAX")

 public:
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT ElementPicked() override;

  friend int AxisLocateFilter(void* command, IUnknown* element);

 protected:
  void RestartPicks() override;
  void PointerMoved() override;

 private:
  static constexpr UINT kUndoText = IDS_UNDO_DIMENSION;

  // What both constructors do: automation on, the prompt loaded.
  void CmdInit();

  HRESULT ShowCurrentAxis();
  HRESULT ClearAxisDisplays();
  void CommitOrPrompt();
  HRESULT StoreAxis();

  com::Ref<IUnknown> m_currentAxis;
  com::Ref<IUnknown> m_pickedLine;
  GUserText m_prompt;
  bool m_axisPicked = false;
};
