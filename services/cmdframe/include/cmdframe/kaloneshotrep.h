// A one-shot command (KalOneShotCommand) whose Init reports the failure of its base's Init
// where it happens, from the command's source path, and answers it.
#pragma once

#include "cmdframe/kaloneshotcmd.h"

template <class Cmd, class Base>
class KalOneShotReportingInit : public KalOneShotCommand<Cmd, Base> {
 public:
  using KalOneShotCommand<Cmd, Base>::KalOneShotCommand;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override {
    HRESULT hr = Base::Init(document, view, arguments);
    return FAILED(hr) ? this->Report(hr) : hr;
  }

 protected:
  using CommandBase = KalOneShotReportingInit;
};
