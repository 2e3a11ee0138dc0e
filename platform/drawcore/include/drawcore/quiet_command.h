// A command object that keeps quiet where it has nothing to say: it takes any arguments, has
// no idle work, draws nothing, leaves the cursor to the view and handles no message. A
// command that records or does something overrides only those slots; its name is given once.
#pragma once

#include "com/bstr.h"
#include "com/simple_object.h"
#include "drawcore/command_interfaces.h"

namespace drawcore {

class QuietCommand : public com::SimpleObject<IVexCommand> {
 public:
  explicit QuietCommand(const wchar_t* name) : SimpleObject(IID_IVexCommand), name_(name) {}

  HRESULT Init(IUnknown*, IUnknown*, LPCOLESTR) override { return S_OK; }
  HRESULT Sleep(LONG) override { return S_OK; }
  HRESULT WakeUp(LONG) override { return S_OK; }
  HRESULT OnIdle(LONG* more) override {
    if (more) *more = 0;
    return S_OK;
  }
  HRESULT Draw(IUnknown*, HDC, LONG) override { return S_OK; }
  HRESULT SetCursor(IUnknown*, LONG) override { return S_FALSE; }
  HRESULT GetCommandName(BSTR* name) override {
    if (!name) return E_POINTER;
    *name = SysAllocString(name_);
    return S_OK;
  }
  HRESULT WindowProc(IUnknown*, IUnknown*, UINT, WPARAM, LPARAM, LRESULT*) override { return S_FALSE; }
  HRESULT SetCommandArguments(LPCOLESTR) override { return S_OK; }

 protected:
  ~QuietCommand() override = default;

 private:
  const wchar_t* name_;  // static text
};

}  // namespace drawcore
