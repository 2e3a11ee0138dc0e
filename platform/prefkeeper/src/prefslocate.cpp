/*
 * Reads and writes two locate settings, top-down order and fence inside; both are read as integers
 * and written as flags through the shared helpers.
 */
#include "prefkeeper/prefslocate.h"

#include "prefaccess.h"

using prefkeeper::IntPref;

HRESULT KalPrefsLocate::GetLocateTopDown(int* topDown) const {
  return prefkeeper::ReadInt(IntPref::LocateTopDown(), topDown);
}
HRESULT KalPrefsLocate::SetLocateTopDown(int topDown) {
  return prefkeeper::WriteFlag(IntPref::LocateTopDown(), topDown);
}
HRESULT KalPrefsLocate::GetFenceInside(int* inside) const {
  return prefkeeper::ReadInt(IntPref::FenceInside(), inside);
}
HRESULT KalPrefsLocate::SetFenceInside(int inside) { return prefkeeper::WriteFlag(IntPref::FenceInside(), inside); }
