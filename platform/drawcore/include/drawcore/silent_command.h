// A small command object that the engine runs without a view of its own: nothing to draw, no
// cursor, no idle work, no use for arguments, and every window message left to the engine.
// What is left to a command made on it is what it does when it sleeps and wakes and its name.
#pragma once

#include "com/simple_object.h"
#include "drawcore/command_interfaces.h"

namespace drawcore {

class SilentCommand : public com::SimpleObject<IVexCommand> {
 public:
  SilentCommand() : SimpleObject(IID_IVexCommand) {}

  HRESULT Init(IUnknown*, IUnknown*, LPCOLESTR) override { return S_OK; }
  HRESULT OnIdle(LONG* more) override {
    if (more) *more = 0;
    return S_OK;
  }
  HRESULT Draw(IUnknown*, HDC, LONG) override { return S_OK; }
  HRESULT SetCursor(IUnknown*, LONG) override { return S_FALSE; }
  HRESULT WindowProc(IUnknown*, IUnknown*, UINT, WPARAM, LPARAM, LRESULT*) override { return S_FALSE; }
  HRESULT SetCommandArguments(LPCOLESTR) override { return S_OK; }

 protected:
  ~SilentCommand() override = default;
};

}  // namespace drawcore
