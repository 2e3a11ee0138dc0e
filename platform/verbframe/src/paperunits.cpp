/*
 * Reads the preferred paper unit from the application's preferences and tells a ribbon control to
 * use it, by message.
 */
#include "verbframe/paperunits.h"

#include "basekit/units.h"
#include "prefkeeper/prefhelper.h"
#include "verbframe/messages.h"

int PaperUnitByPreference() {
  KalPrefHelper preferences;
  long preference = 0;
  HRESULT hr = preferences.InitStorageAssociation(KalPrefHelper::kApplicationStore, nullptr);
  if (SUCCEEDED(hr)) hr = preferences.GetPrefLong(nullptr, "PaperUnits", &preference);
  // An unreadable preference gives inches, as does a value other than 1 or 2, so callers get a
  // usable unit in each case.
  if (FAILED(hr)) return UOM_INCH;
  if (preference == 1) return UOM_MILLIMETRE;
  if (preference == 2) return UOM_CENTIMETRE;
  return UOM_INCH;
}

// The ribbon takes the unit as a unit combo box tells it the unit it shows.
HRESULT HChangeControlToPaperUnits(CWnd* ribbon, UINT id) {
  if (!ribbon || !ribbon->GetSafeHwnd()) return E_POINTER;
  LRESULT taken = ribbon->SendMessage(VexUnitComboUnitChanged, static_cast<WPARAM>(id),
                                      static_cast<LPARAM>(PaperUnitByPreference()));
  // Zero means that the ribbon did not accept the unit for this control.
  return taken ? S_OK : E_INVALIDARG;
}
