// The module's resource library made current for as long as a sheet or dialog of the module
// is built and shown, so that its pages and texts load from it; the previous library comes
// back afterwards.
#pragma once

#include "afx/modstate.h"
#include "cmdframe/cmdframe.h"

class CmdResourceScope {
 public:
  CmdResourceScope() : m_previous(AfxGetResourceHandle()) {
    HINSTANCE resources = nullptr;
    if (CmdFrameGetResourceHandle(&resources)) AfxSetResourceHandle(resources);
  }
  ~CmdResourceScope() { AfxSetResourceHandle(m_previous); }
  CmdResourceScope(const CmdResourceScope&) = delete;
  CmdResourceScope& operator=(const CmdResourceScope&) = delete;

 private:
  HINSTANCE m_previous;
};
