// The elliptical arc properties command.
#pragma once

#include "kalprcmd.h"

class KalPropertiesEllipticalArc : public KalPropertiesCmd {
  DECLARE_VEX_COMMAND(KalPropertiesEllipticalArc)

 protected:
  const KalPropertiesKind& Kind() const override;
};
