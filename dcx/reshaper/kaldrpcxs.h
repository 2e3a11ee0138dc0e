// The drop complex string command: at each wake-up it asks every selected complex string
// to drop itself into its pieces, one undo step for all. A drop that fails is reported and
// the whole step taken back.
#pragma once

#include "kaldropcmd.h"
#include "reshapeids.h"

class KalDropComplexStringCmd : public KalDropCommand<KalDropComplexStringCmd> {
  DECLARE_KAL_DROP_COMMAND(KalDropComplexStringCmd, "dcx\\reshaper\\KALDRPCXS", IDS_UNDO_DROP_COMPLEX_STRING)
};
