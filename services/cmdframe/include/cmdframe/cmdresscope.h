// A resource library made current for as long as a sheet or dialog is built and shown, so
// that its pages and texts load from it; the previous library comes back afterwards. By
// default the module's own library; else the one a command names, or one given.
#pragma once

#include "afx/modstate.h"
#include "cmdframe/cmdframe.h"

class CmdResourceScope {
 public:
  CmdResourceScope() : CmdResourceScope(ModuleResources()) {}
  // The library the command loads its texts from.
  template <class Command>
    requires requires(Command& command, HINSTANCE* out) { command.GetResourceHandle(out); }
  explicit CmdResourceScope(Command& command) : CmdResourceScope(CommandResources(command)) {}
  // The library given; none leaves the current one.
  explicit CmdResourceScope(HINSTANCE resources) : m_previous(AfxGetResourceHandle()) {
    if (resources) AfxSetResourceHandle(resources);
  }
  ~CmdResourceScope() { AfxSetResourceHandle(m_previous); }
  CmdResourceScope(const CmdResourceScope&) = delete;
  CmdResourceScope& operator=(const CmdResourceScope&) = delete;

 private:
  static HINSTANCE ModuleResources() {
    HINSTANCE resources = nullptr;
    return CmdFrameGetResourceHandle(&resources) ? resources : nullptr;
  }
  template <class Command>
  static HINSTANCE CommandResources(Command& command) {
    HINSTANCE resources = nullptr;
    return command.GetResourceHandle(&resources) ? resources : nullptr;
  }

  HINSTANCE m_previous;
};
