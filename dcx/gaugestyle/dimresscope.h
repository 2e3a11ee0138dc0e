// The module's resource library made current for as long as a sheet is built and shown,
// so that its pages and texts load from it; the previous library comes back afterwards.
#pragma once

#include "afx/modstate.h"
#include "cmdframe/cmdframe.h"

class CDimResourceScope {
 public:
  CDimResourceScope() : m_previous(AfxGetResourceHandle()) {
    HINSTANCE resources = nullptr;
    if (CmdFrameGetResourceHandle(&resources)) AfxSetResourceHandle(resources);
  }
  ~CDimResourceScope() { AfxSetResourceHandle(m_previous); }
  CDimResourceScope(const CDimResourceScope&) = delete;
  CDimResourceScope& operator=(const CDimResourceScope&) = delete;

 private:
  HINSTANCE m_previous;
};
