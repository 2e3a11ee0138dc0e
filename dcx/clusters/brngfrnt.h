// Bring to front: the selected elements become the frontmost members, in their order.
#pragma once

#include "clustersids.h"
#include "ordercmd.h"

class BringToFrontCmd : public OrderCommand<BringToFrontCmd> {
  DECLARE_ORDER_COMMAND(BringToFrontCmd, "dcx\\clusters\\BRNGFRNT", IDS_UNDO_BRING_TO_FRONT, OrderMove::ToFront)
};
