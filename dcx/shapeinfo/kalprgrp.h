// The group properties command: it counts every selected element and shows no symbology page,
// so with more than one element selected it has no page to show.
#pragma once

#include "kalprcmd.h"

class KalPropertiesGroup : public KalPropertiesCmd {
  DECLARE_VEX_COMMAND(KalPropertiesGroup)

 protected:
  const KalPropertiesKind& Kind() const override;
};
