// The wait cursor for as long as the object lives; the cursor before it comes back after.
#pragma once

#include "win/api.h"

class ClipWaitCursor {
 public:
  ClipWaitCursor() : m_previous(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~ClipWaitCursor() { SetCursor(m_previous); }
  ClipWaitCursor(const ClipWaitCursor&) = delete;
  ClipWaitCursor& operator=(const ClipWaitCursor&) = delete;

 private:
  HCURSOR m_previous;
};
