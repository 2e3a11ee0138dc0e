// The drop line string command: at each wake-up it drops every selected line string into
// separate lines, one undo step for all. When the user's preference remembers connect
// relationships, the end of each line is connected to the start of the next, and a closed
// string's last line to its first. A drop that fails on the way is taken back whole.
#pragma once

#include "kaldropcmd.h"
#include "reshapeids.h"

class KalDropLineStringCmd : public KalDropCommand<KalDropLineStringCmd> {
  DECLARE_KAL_DROP_COMMAND(KalDropLineStringCmd, "dcx\\reshaper\\KALDRPLNS", IDS_UNDO_DROP_LINE_STRING)

  // The lines of one dropped string, now the select set in string order: each line's end
  // connected to the next one's start, and the last to the first on a closed string, in
  // the active sheet's container.
  HRESULT ConnectPieces(bool closed);
};
