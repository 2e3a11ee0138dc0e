// Send backward: each selected element moves just behind the nearest member behind it that
// overlaps it.
#pragma once

#include "ordercmd.h"

class SendBackwardCmd : public OrderCommand<SendBackwardCmd> {
  DECLARE_ORDER_COMMAND(SendBackwardCmd, "dcx\\clusters\\SENDBWD", 7, OrderMove::Backward)
};
