// The module's resource library made current for as long as a style sheet is built and
// shown (or a message of the module is), so that its pages and texts load from it; the
// previous library comes back afterwards.
#pragma once

#include "afx/modstate.h"
#include "cmdframe/cmdframe.h"

class StyleResourceScope {
 public:
  StyleResourceScope() : m_previous(AfxGetResourceHandle()) {
    HINSTANCE resources = nullptr;
    if (CmdFrameGetResourceHandle(&resources)) AfxSetResourceHandle(resources);
  }
  ~StyleResourceScope() { AfxSetResourceHandle(m_previous); }
  StyleResourceScope(const StyleResourceScope&) = delete;
  StyleResourceScope& operator=(const StyleResourceScope&) = delete;

 private:
  HINSTANCE m_previous;
};
