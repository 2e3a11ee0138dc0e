// Send to back: the selected elements become the backmost members, in their order.
#pragma once

#include "clustersids.h"
#include "ordercmd.h"

class SendToBackCmd : public OrderCommand<SendToBackCmd> {
  DECLARE_ORDER_COMMAND(SendToBackCmd, "dcx\\clusters\\SENDBACK", IDS_UNDO_SEND_TO_BACK, OrderMove::ToBack)
};
