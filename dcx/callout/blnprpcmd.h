// The balloon property command ("BalloonPropCmd"): one shot. Its wake-up shows the selected
// balloons in a property sheet (the balloon page, the text-and-leader page and, for one
// balloon, the user attribute page) and writes what the user changed to every one of them
// as one undo step. One sheet at a time: a wake-up while its sheet is shown does nothing.
#pragma once

#include "annpropcmd.h"

class BalloonPropCmd : public AnnotatePropCmd {
  DECLARE_VEX_COMMAND(BalloonPropCmd)

 public:
  BalloonPropCmd();

 protected:
  // The balloon's face, then the leader's and the format's.
  HRESULT TakeFaces(IUnknown* first) override;
  void ReleaseFaces() override;
  HRESULT RunSheet() override;

 private:
  com::Ref<IVexBalloon> m_balloon;
};
