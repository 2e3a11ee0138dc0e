// The B-spline curve properties command: its information page is the curve page.
#pragma once

#include "kalprcmd.h"

class KalPropertiesCurve : public KalPropertiesCmd {
  DECLARE_VEX_COMMAND(KalPropertiesCurve)

 protected:
  const KalPropertiesKind& Kind() const override;
};
