// Bring forward: each selected element moves just in front of the nearest member in front
// of it that overlaps it.
#pragma once

#include "clustersids.h"
#include "ordercmd.h"

class BringForwardCmd : public OrderCommand<BringForwardCmd> {
  DECLARE_ORDER_COMMAND(BringForwardCmd, "dcx\\clusters\\BRNGFWD", IDS_UNDO_BRING_FORWARD, OrderMove::Forward)
};
