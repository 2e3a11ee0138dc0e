/*
 * Reads the copy setting as an integer and writes it as a flag through the shared helpers.
 */
#include "prefkeeper/prefschange.h"

#include "prefaccess.h"

using prefkeeper::IntPref;

HRESULT KalPrefsChange::GetCopySetting(int* copy) const { return prefkeeper::ReadInt(IntPref::CopySetting(), copy); }
HRESULT KalPrefsChange::SetCopySetting(int copy) { return prefkeeper::WriteFlag(IntPref::CopySetting(), copy); }

