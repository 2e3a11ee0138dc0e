/*
 * Reads and writes the relationship, zone, dimension and page preferences, each held in an
 * IntPref. Show and remember flags exist once per relationship kind, so their methods check the
 * kind before they ask for the pref. On/off settings are written with WriteFlag, and zones and the
 * page with WriteInt.
 */
#include "prefkeeper/prefstessel.h"

#include "intpref.h"
#include "prefaccess.h"

namespace {

using prefkeeper::IntPref;
using prefkeeper::ReadInt;
using prefkeeper::WriteFlag;

// Kinds run from 0 to TslKindCount - 1; the count itself is not a kind.
bool ValidKind(int kind) { return kind >= 0 && kind < KalPrefsTessel::TslKindCount; }

constexpr int kFallbackZone = 4;

}  // namespace

HRESULT KalPrefsTessel::GetShowRelationship(int kind, int* show) const {
  if (!ValidKind(kind)) return E_INVALIDARG;
  return ReadInt(IntPref::ShowRelationship(kind), show);
}
HRESULT KalPrefsTessel::SetShowRelationship(int kind, int show) {
  if (!ValidKind(kind)) return E_INVALIDARG;
  return WriteFlag(IntPref::ShowRelationship(kind), show);
}
HRESULT KalPrefsTessel::GetRememberRelationship(int kind, int* remember) const {
  if (!ValidKind(kind)) return E_INVALIDARG;
  return ReadInt(IntPref::RememberRelationship(kind), remember);
}
HRESULT KalPrefsTessel::SetRememberRelationship(int kind, int remember) {
  if (!ValidKind(kind)) return E_INVALIDARG;
  return WriteFlag(IntPref::RememberRelationship(kind), remember);
}

// Looks at the raw stored value before the usual read, so that a stored zone out of range is
// reported and not passed over. In that case the caller gets both E_FAIL and a zone it can use,
// kFallbackZone.
HRESULT KalPrefsTessel::GetToleranceZone(int* zone) const {
  if (!zone) return E_POINTER;
  const IntPref pref = IntPref::ToleranceZone();
  std::optional<DWORD> stored = pref.Stored();
  // An absent value is no error: the test is skipped and Read supplies the zone.
  if (stored && !pref.InRange(*stored)) {
    *zone = kFallbackZone;
    return E_FAIL;
  }
  *zone = static_cast<int>(pref.Read());
  return S_OK;
}
// Unlike the getter, this has no handling of its own and returns whatever WriteInt makes of the
// zone.
HRESULT KalPrefsTessel::SetToleranceZone(int zone) { return prefkeeper::WriteInt(IntPref::ToleranceZone(), zone); }
HRESULT KalPrefsTessel::GetIntentZone(int* zone) const { return prefkeeper::ReadInt(IntPref::IntentZone(), zone); }
HRESULT KalPrefsTessel::SetIntentZone(int zone) { return prefkeeper::WriteInt(IntPref::IntentZone(), zone); }

HRESULT KalPrefsTessel::GetShowRelationshipOnPause(int* onPause) const {
  return ReadInt(IntPref::ShowRelationshipOnPause(), onPause);
}
HRESULT KalPrefsTessel::SetShowRelationshipOnPause(int onPause) {
  return WriteFlag(IntPref::ShowRelationshipOnPause(), onPause);
}
HRESULT KalPrefsTessel::GetConstraintDisplay(int* display) const {
  return ReadInt(IntPref::ConstraintDisplay(), display);
}
HRESULT KalPrefsTessel::SetConstraintDisplay(int display) { return WriteFlag(IntPref::ConstraintDisplay(), display); }
HRESULT KalPrefsTessel::GetDrivingDimensions(int* driving) const {
  return ReadInt(IntPref::DrivingDimensions(), driving);
}
HRESULT KalPrefsTessel::SetDrivingDimensions(int driving) { return WriteFlag(IntPref::DrivingDimensions(), driving); }
HRESULT KalPrefsTessel::GetLastActivePage(int* page) const {
  return prefkeeper::ReadInt(IntPref::LastActivePage(), page);
}
HRESULT KalPrefsTessel::SetLastActivePage(int page) { return prefkeeper::WriteInt(IntPref::LastActivePage(), page); }
