// The leader property command ("LeaderPropCmd"): one shot. Its wake-up shows the selected
// leaders in a property sheet (the text-and-leader page and, for one leader, the user
// attribute page) and writes what the user changed to every one of them as one undo step.
// One sheet at a time: a wake-up while its sheet is shown does nothing.
#pragma once

#include "annpropcmd.h"

class LeaderPropCmd : public AnnotatePropCmd {
  DECLARE_VEX_COMMAND(LeaderPropCmd)

 public:
  LeaderPropCmd();

 protected:
  HRESULT RunSheet() override;
};
