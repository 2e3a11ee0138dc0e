// Relationship-sensing preferences: which relationship kinds are sensed and shown while
// drawing, which are remembered on placement, the sensing zones of the pointer, and
// whether values locked while placing become driving dimensions. Objects hold no state:
// every call reads or writes the registry (see prefkeeper/preferences.h), so commands
// build one on the stack for each use.
#pragma once

#include "win/types.h"

class KalPrefsTessel {
 public:
  // Relationship kinds known by number (0..19 are valid).
  enum TslRelationships : int {
    TslConnect = 1,
    TslHorizontalVertical = 8,
    TslTangent = 18,
    TslKindCount = 20,
  };

  // E_INVALIDARG for a kind outside 0..19, E_POINTER for a null out pointer.
  HRESULT GetShowRelationship(int kind, int* show) const;
  HRESULT SetShowRelationship(int kind, int show);
  HRESULT GetRememberRelationship(int kind, int* remember) const;
  HRESULT SetRememberRelationship(int kind, int remember);

  // Pixels, 3..12. A stored zone outside that range answers E_FAIL with *zone = 4.
  HRESULT GetToleranceZone(int* zone) const;
  HRESULT SetToleranceZone(int zone);  // E_INVALIDARG outside 3..12
  HRESULT GetIntentZone(int* zone) const;
  HRESULT SetIntentZone(int zone);

  HRESULT GetShowRelationshipOnPause(int* onPause) const;
  HRESULT SetShowRelationshipOnPause(int onPause);
  HRESULT GetConstraintDisplay(int* display) const;
  HRESULT SetConstraintDisplay(int display);
  HRESULT GetDrivingDimensions(int* driving) const;
  HRESULT SetDrivingDimensions(int driving);
  HRESULT GetLastActivePage(int* page) const;
  HRESULT SetLastActivePage(int page);
};
