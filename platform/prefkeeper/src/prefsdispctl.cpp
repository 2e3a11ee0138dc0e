/*
 * Remembers the display control's last active page as an integer preference, read and written
 * through the shared helpers.
 */
#include "prefkeeper/prefsdispctl.h"

#include "intpref.h"
#include "prefaccess.h"

using prefkeeper::IntPref;

HRESULT KalPrefsDisplayControl::GetLastActivePage(int* page) const {
  return prefkeeper::ReadInt(IntPref::DisplayControlPage(), page);
}

HRESULT KalPrefsDisplayControl::SetLastActivePage(int page) {
  return prefkeeper::WriteInt(IntPref::DisplayControlPage(), page);
}
