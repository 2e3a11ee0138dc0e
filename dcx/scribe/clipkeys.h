// The letters that, typed with Ctrl into a text being edited, cut, copy and paste: the first
// letter of each of the strings IDS_CLIP_CUT, IDS_CLIP_COPY and IDS_CLIP_PASTE of the
// module's resources, in either case.
#pragma once

#include <string>

#include "win/types.h"

class TextClipboardKeys {
 public:
  // Reads the three letters; a string that cannot be read or is empty fails the load.
  HRESULT Load(HINSTANCE resources);
  // 0 for cut, 1 for copy, 2 for paste, -1 for a key that is none of them.
  int LetterOf(UINT key) const;

 private:
  static constexpr char kSource[] = "dcx\\scribe\\clipkeys";

  std::wstring m_letters;  // each letter upper-case, then lower-case
};
