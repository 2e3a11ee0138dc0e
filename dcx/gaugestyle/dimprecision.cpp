/*
 * Fills the precision lists and translates between a list position and the record's mode, decimals
 * and alternate bytes. The decimals come first with nine entries and the seven alternate entries
 * follow, and SelectDimPrecision and ReadDimPrecision both count on that order.
 * SwitchDimPrecisionList joins the parts when the units change.
 */
#include "dimprecision.h"

#include <clocale>

#include "afx/modstate.h"

namespace {

constexpr UINT kDimDecimalIds[] = {12311, 12312, 12313, 12314, 12315, 12316, 12317, 12318, 12319};
constexpr UINT kDimAlternateIds[] = {12320, 12321, 12322, 12323, 12324, 12325, 12327};
constexpr UINT kDimAngleFormatIds[] = {12301, 12303, 12305, 12307, 12309, 12310};

// Only the first point or comma is replaced, and a text with neither stays as it is.
std::wstring WithDimDecimalSeparator(std::wstring text) {
  const size_t at = text.find_first_of(L".,");
  const char* separator = std::localeconv()->decimal_point;
  if (at != std::wstring::npos && separator && *separator) text[at] = static_cast<wchar_t>(*separator);
  return text;
}

HRESULT AddDimPrecisionEntries(CWnd* combo, HINSTANCE resources, std::span<const UINT> ids, bool decimal) {
  for (UINT id : ids) {
    CString text;
    if (!text.LoadString(resources, id)) return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
    const std::wstring shown = decimal ? WithDimDecimalSeparator(text.Str()) : text.Str();
    combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
  }
  return S_OK;
}

}  // namespace

// The list is emptied before loading, so a string that fails to load leaves it partly filled.
HRESULT FillPrecisionList(CWnd* combo, HINSTANCE resources, BOOL angleFormat, int choice) {
  if (!combo) return E_POINTER;
  combo->SendMessage(CB_RESETCONTENT);
  if (angleFormat) return AddDimPrecisionEntries(combo, resources, kDimAngleFormatIds, false);
  HRESULT hr = S_OK;
  if (choice == kDimPrecisionBoth || choice == kDimPrecisionDecimals)
    hr = AddDimPrecisionEntries(combo, resources, kDimDecimalIds, true);
  if (SUCCEEDED(hr) && (choice == kDimPrecisionBoth || choice == kDimPrecisionAlternate))
    hr = AddDimPrecisionEntries(combo, resources, kDimAlternateIds, false);
  return hr;
}

bool DimUnitsAllowAlternate(unsigned char units) { return units == 1 || units == 5 || units == 6; }

// Decimals 4 gives position 3, and alternate 3 in mode 2 gives position 11. Decimals 0 gives -1,
// which selects nothing.
void SelectDimPrecision(CWnd* combo, unsigned char mode, unsigned char decimals, unsigned char alternate) {
  if (!combo) return;
  const int position = mode == 2 ? alternate + 8 : decimals - 1;
  const LRESULT count = combo->SendMessage(CB_GETCOUNT);
  combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(position >= 0 && position < count ? position : -1));
}

// The reverse of SelectDimPrecision: position 11 stores alternate 3 and returns 2. Only the byte
// of the returned mode is written, and no selection leaves both as they were.
int ReadDimPrecision(LRESULT position, unsigned char* decimals, unsigned char* alternate) {
  if (position < 0) return 0;
  if (position < kDimDecimalEntries) {
    *decimals = static_cast<unsigned char>(position + 1);
    return 1;
  }
  *alternate = static_cast<unsigned char>(position - 8);
  return 2;
}

// Units 5 to 3 drop the alternate list and return true; 3 to 5 add it, leave *mode alone and
// return false; 5 to 6 touch nothing.
bool SwitchDimPrecisionList(CWnd* combo, unsigned char from, unsigned char to, unsigned char* mode,
                            unsigned char decimals) {
  const bool had = DimUnitsAllowAlternate(from), has = DimUnitsAllowAlternate(to);
  if (had == has) return false;
  FillPrecisionList(combo, AfxGetResourceHandle(), FALSE, has ? kDimPrecisionBoth : kDimPrecisionDecimals);
  if (!has) *mode = 1;
  // Refilling cleared the selection, so the decimals are selected again.
  SelectDimPrecision(combo, 1, decimals, 0);
  return had;
}
