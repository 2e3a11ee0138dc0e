// Bring to front: the selected elements become the frontmost members, in their order.
#pragma once

#include "ordercmd.h"

class BringToFrontCmd : public OrderCommand<BringToFrontCmd> {
  DECLARE_ORDER_COMMAND(BringToFrontCmd, "dcx\\clusters\\BRNGFRNT", 6, OrderMove::ToFront)
};
