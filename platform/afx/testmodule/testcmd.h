// The test module's command class: a command target made by its module's factory, holding
// a module lock for its life, with automation enabled and an aggregation constructor.
#pragma once

#include "afx/cmdtarget.h"

class CAfxTestCmd : public CCmdTarget {
  DECLARE_DYNAMIC(CAfxTestCmd)

 public:
  CAfxTestCmd();
  explicit CAfxTestCmd(IUnknown* outer);
  ~CAfxTestCmd() override;

  // Made under the engine's module state, as the engine's objects are.
  static CObject* CreateObject();

 private:
  void CmdInit();
};
