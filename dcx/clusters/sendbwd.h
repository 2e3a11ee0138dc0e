// Send backward: each selected element moves just behind the nearest member behind it that
// overlaps it.
#pragma once

#include "clustersids.h"
#include "ordercmd.h"

class SendBackwardCmd : public OrderCommand<SendBackwardCmd> {
  DECLARE_ORDER_COMMAND(SendBackwardCmd, "dcx\\clusters\\SENDBWD", IDS_UNDO_SEND_BACKWARD, OrderMove::Backward)
};
