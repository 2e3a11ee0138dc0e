// The head every trim command of the module opens with: DECLARE_KAL_COMMAND_ON on
// KalTrimMsgTarget (the module lock, resource library and the undo group named kUndoText
// come from KalCommand) and the steps of the trim frame each of them answers: its life
// (Sleep, WakeUp, CmdInit, InitState), its cleanup and prompt, and what a stroke, a click
// and the hover do. What follows it is public.
#pragma once

#include "cmdframe/kalcommand.h"
#include "verbframe/kaltrimmsgtarget.h"

#define DECLARE_KAL_TRIM_COMMAND(Cmd, source)                                        \
  DECLARE_KAL_COMMAND_ON(Cmd, KalTrimMsgTarget, source)                              \
  HRESULT Sleep(LONG flags) override;                                                \
  HRESULT WakeUp(LONG flags) override;                                               \
  HRESULT CmdInit() override;                                                        \
  HRESULT InitState() override;                                                      \
  HRESULT ElementCleanup() override;                                                 \
  HRESULT ConstraintCleanup() override;                                              \
  HRESULT UpdatePrompt() override;                                                   \
  HRESULT StrokeDone() override;                                                     \
  HRESULT ClickDone() override;                                                      \
  int ShownChange() override;                                                        \
  HRESULT HitShown(const tagGPosition2d* point, double tolerance, int* hit) override; \
  HRESULT Hover() override;
