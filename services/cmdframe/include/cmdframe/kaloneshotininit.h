// A one-shot command (KalOneShotCommand) whose Init does the whole work: a modal sheet run
// from Init, its undo step opened and closed there. The engine's wake-up finds nothing left
// to do, so the wake-up passes to the base and ends the command, answering what the base
// answered.
#pragma once

#include "cmdframe/kaloneshotcmd.h"

template <class Cmd, class Base>
class KalOneShotInInit : public KalOneShotCommand<Cmd, Base> {
 public:
  using KalOneShotCommand<Cmd, Base>::KalOneShotCommand;

  HRESULT WakeUp(LONG flags) override {
    const HRESULT hr = Base::WakeUp(flags);
    this->EndCommand();
    return hr;
  }

 protected:
  using CommandBase = KalOneShotInInit;
};
