/*
 * Reads and writes one integer preference, the text parameter property page, through the shared
 * ReadInt and WriteInt helpers.
 */
#include "prefkeeper/prefstext.h"

#include "prefaccess.h"

using prefkeeper::IntPref;

HRESULT KalPrefsText::GetParameterPropertyPage(int* page) const {
  return prefkeeper::ReadInt(IntPref::TextParameterPropertyPage(), page);
}

HRESULT KalPrefsText::SetParameterPropertyPage(int page) {
  return prefkeeper::WriteInt(IntPref::TextParameterPropertyPage(), page);
}
