// The point properties command.
#pragma once

#include "kalprcmd.h"

class KalPropertiesPoint : public KalPropertiesCmd {
  DECLARE_VEX_COMMAND(KalPropertiesPoint)

 protected:
  // Returns a reference, so the record must outlive the call.
  const KalPropertiesKind& Kind() const override;
};
