// Bring forward: each selected element moves just in front of the nearest member in front
// of it that overlaps it.
#pragma once

#include "ordercmd.h"

class BringForwardCmd : public OrderCommand<BringForwardCmd> {
  DECLARE_ORDER_COMMAND(BringForwardCmd, "dcx\\clusters\\BRNGFWD", 5, OrderMove::Forward)
};
