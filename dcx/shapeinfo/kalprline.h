// The line properties command: its sheet shows the chamfer page for a chamfer line.
#pragma once

#include "kalprcmd.h"

class KalPropertiesLine : public KalPropertiesCmd {
  DECLARE_VEX_COMMAND(KalPropertiesLine)

 protected:
  const KalPropertiesKind& Kind() const override;
};
