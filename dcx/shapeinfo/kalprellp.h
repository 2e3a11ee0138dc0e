// The ellipse properties command.
#pragma once

#include "kalprcmd.h"

// Overrides only Kind; the command's whole run is inherited.
class KalPropertiesEllipse : public KalPropertiesCmd {
  DECLARE_VEX_COMMAND(KalPropertiesEllipse)

 protected:
  const KalPropertiesKind& Kind() const override;
};
