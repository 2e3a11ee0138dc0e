// The circle properties command.
#pragma once

#include "kalprcmd.h"

// Overrides only Kind; counting, sheet and undo step are inherited.
class KalPropertiesCircle : public KalPropertiesCmd {
  DECLARE_VEX_COMMAND(KalPropertiesCircle)

 protected:
  const KalPropertiesKind& Kind() const override;
};
