// Send to back: the selected elements become the backmost members, in their order.
#pragma once

#include "ordercmd.h"

class SendToBackCmd : public OrderCommand<SendToBackCmd> {
  DECLARE_ORDER_COMMAND(SendToBackCmd, "dcx\\clusters\\SENDBACK", 8, OrderMove::ToBack)
};
