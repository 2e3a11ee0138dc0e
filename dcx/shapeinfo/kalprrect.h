// The rectangle properties command.
#pragma once

#include "kalprcmd.h"

class KalPropertiesRectangle : public KalPropertiesCmd {
  DECLARE_VEX_COMMAND(KalPropertiesRectangle)

 protected:
  // Returns a reference, so the record must outlive the call.
  const KalPropertiesKind& Kind() const override;
};
