// The arc properties command: its sheet shows the fillet page for a fillet arc.
#pragma once

#include "kalprcmd.h"

class KalPropertiesArc : public KalPropertiesCmd {
  DECLARE_VEX_COMMAND(KalPropertiesArc)

 protected:
  const KalPropertiesKind& Kind() const override;
};
