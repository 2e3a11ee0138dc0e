/*
 * Edits the main value's units, texts and precision and the format of angles, each tied to a mask
 * entry from 23 to 32. Plain fields use the shared exchange routines. Units, angle format and the
 * two precision lists have handlers of their own, because the meaning of a list position depends
 * on the other setting. These handlers compare the new choice with the one still in the record,
 * rebuild the precision list where needed, and only then let CommonChange store everything.
 */
#include "dimparpriu.h"

#include "afx/modstate.h"
#include "dimparsht.h"
#include "dimprecision.h"
#include "gaugestyleids.h"

namespace {

constexpr int kPriUnits = 1509;
constexpr int kPriTextA = 1511;
constexpr int kPriTextB = 1512;
constexpr int kPriPrecision = 1513;
constexpr int kPriUnitsNumber = 1514;
constexpr int kPriFlagA = 1515;
constexpr int kPriFlagB = 1516;
// The place in this array plus one is the stored setting: 1517 is 1, 1518 is 2 and 1165 is 3. The
// ids are not consecutive, so the setting cannot be computed from them.
constexpr int kPriRadios[] = {1517, 1518, 1165};
constexpr int kPriAngleFormat = 1449;
constexpr int kPriAnglePrecision = 1445;

// Value 4 has a string here, but SetUp does not add 12350 to the list. A record holding 4
// therefore shows no selection, and reading leaves the 4 in place.
constexpr DimChoice kPriAngleFormatChoices[] = {{1, 12141}, {2, 12138}, {3, 12143}, {4, 12350}};
constexpr DimChoiceTable kPriAngleFormatTable{kPriAngleFormatChoices, 12143, 3};

}  // namespace

CDimParPriU::CDimParPriU() : CDimParPage(IDD_DIMPAR_PRIMARY) {}

HRESULT CDimParPriU::FillAngleList(BOOL decimalsOnly) {
  const BOOL angleFormat = Record().angleFormat == 1;
  return FillPrecisionList(GetDlgItem(kPriAnglePrecision), AfxGetResourceHandle(), angleFormat,
                           decimalsOnly ? kDimPrecisionDecimals : kDimPrecisionBoth);
}

HRESULT CDimParPriU::SetUp() {
  const DimensionStyleData& r = Record();
  auto fillOrDisable = [this](int id, int entry, auto fill) -> HRESULT {
    // A field that does not apply to the gathered dimensions is disabled and its list left empty,
    // which counts as success, so the rest of the page is still set up.
    if (!Applies(entry)) {
      if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
      return S_OK;
    }
    return fill();
  };
  HRESULT hr = fillOrDisable(kPriUnits, 23, [&] { AddChoices(kPriUnits, kDimUnitsEntries); return S_OK; });
  if (SUCCEEDED(hr))
    hr = fillOrDisable(kPriPrecision, 26, [&] {
      return FillPrecisionList(GetDlgItem(kPriPrecision), AfxGetResourceHandle(), FALSE,
                               DimUnitsAllowAlternate(r.primaryUnits) ? kDimPrecisionBoth : kDimPrecisionDecimals);
    });
  if (FAILED(hr)) return hr;
  fillOrDisable(kPriAngleFormat, 31, [&] { AddChoices(kPriAngleFormat, {12143, 12141, 12138}); return S_OK; });
  return fillOrDisable(kPriAnglePrecision, 32, [&] { return FillAngleList(r.secondaryFlag != 0); });
}

BOOL CDimParPriU::OnSetActive() {
  // Both refills come before the base call, whose UpdateData then selects the entries in the new
  // lists.
  if (m_bReady && Shown(26)) RefillUnitsPrecision(kPriPrecision, Record().primaryUnits, Record().primaryPrecisionMode);
  if (m_bReady && Shown(32)) FillAngleList(FALSE);
  return CDimParPage::OnSetActive();
}

void CDimParPriU::ExchangeRadios(CDataExchange* dx) {
  if (!Shown(30)) return;
  unsigned char& setting = Record().primaryRadioSetting;
  if (dx->m_bSaveAndValidate) {
    // With no button checked the setting stays as it was. When showing, a setting outside 1 to 3
    // leaves all three buttons clear.
    for (int i = 0; i < 3; ++i)
      if (IsDlgButtonChecked(kPriRadios[i]) == BST_CHECKED) setting = static_cast<unsigned char>(i + 1);
    return;
  }
  for (int i = 0; i < 3; ++i) CheckDlgButton(kPriRadios[i], setting == i + 1 ? BST_CHECKED : BST_UNCHECKED);
}

void CDimParPriU::ExchangeAnglePrecision(CDataExchange* dx) {
  if (!Shown(32)) return;
  DimensionStyleData& r = Record();
  CWnd* combo = GetDlgItem(kPriAnglePrecision);
  if (!combo) return;
  if (!dx->m_bSaveAndValidate) {
    // The same combo serves two fields. Under angle format 1 the position is stored plus one, so
    // the first entry gives 1; under other formats it stands for decimals or an alternate
    // precision.
    if (r.angleFormat == 1)
      SelectDimPrecision(combo, 1, r.angleFormatPrecision, 0);
    else
      SelectDimPrecision(combo, r.anglePrecisionMode, r.angleDecimals, r.angleAltPrecision);
    return;
  }
  const LRESULT position = combo->SendMessage(CB_GETCURSEL);
  if (position < 0) return;
  if (r.angleFormat == 1)
    r.angleFormatPrecision = static_cast<unsigned char>(position + 1);
  else
    ReadDimPrecision(position, &r.angleDecimals, &r.angleAltPrecision);
}

void CDimParPriU::Exchange(CDataExchange* dx) {
  DimensionStyleData& r = Record();
  ExchangeChoice(dx, kPriUnits, 23, r.primaryUnits, kDimUnitsTable);
  ExchangeShortText(dx, kPriTextA, 24, r.primaryTextA);
  ExchangeShortText(dx, kPriTextB, 25, r.primaryTextB);
  ExchangeUnitsPrecision(dx, kPriPrecision, 26, r.primaryPrecisionMode, r.primaryDecimals, r.primaryAltPrecision);
  ExchangeWholeNumber(dx, kPriUnitsNumber, 27, r.unitsNumber);
  ExchangeCheck(dx, kPriFlagA, 28, r.primaryFlagA);
  ExchangeCheck(dx, kPriFlagB, 29, r.primaryFlagB);
  ExchangeRadios(dx);
  // The format has to be exchanged before the angle precision, which looks at r.angleFormat to
  // decide which field the list position belongs to.
  ExchangeChoice(dx, kPriAngleFormat, 31, r.angleFormat, kPriAngleFormatTable);
  ExchangeAnglePrecision(dx);
}

int CDimParPriU::EntryOfControl(int id) const {
  switch (id) {
    case kPriUnits: return 23;
    case kPriTextA: return 24;
    case kPriTextB: return 25;
    case kPriPrecision: return 26;
    case kPriUnitsNumber: return 27;
    case kPriFlagA: return 28;
    case kPriFlagB: return 29;
    case 1517:
    case 1518:
    case 1165: return 30;
    case kPriAngleFormat: return 31;
    case kPriAnglePrecision: return 32;
    default: return -1;
  }
}

void CDimParPriU::OnControlChange(int id) {
  switch (id) {
    case kPriUnits: return OnUnitsChange();
    case kPriPrecision: return OnPrecisionChange();
    case kPriAngleFormat: return OnAngleFormatChange();
    case kPriAnglePrecision: return OnAnglePrecisionChange();
    default: return CommonChange(EntryOfControl(id));
  }
}

// Moving out of the units that allow the alternate list takes the decimal precision (and,
// for the active parameters, gives angles the same number of decimals).
void CDimParPriU::OnUnitsChange() {
  DimensionStyleData& r = Record();
  // The choice is read into a copy, so that r.primaryUnits still holds the old units for the
  // comparison in SwitchDimPrecisionList. CommonChange stores the new units at the end.
  unsigned char units = r.primaryUnits;
  CDataExchange read(this, TRUE);
  ExchangeChoice(&read, kPriUnits, 23, units, kDimUnitsTable);
  const bool left = SwitchDimPrecisionList(GetDlgItem(kPriPrecision), r.primaryUnits, units, &r.primaryPrecisionMode,
                                           r.primaryDecimals);
  // Angles under format 1 keep their precision in another field and are left alone, as they are
  // when a mask is in use.
  if (left && !m_pMask && r.angleFormat != 1) {
    r.angleDecimals = r.primaryDecimals;
    SelectDimPrecision(GetDlgItem(kPriAnglePrecision), 1, r.angleDecimals, 0);
  }
  CommonChange(23);
}

void CDimParPriU::OnPrecisionChange() {
  CWnd* combo = GetDlgItem(kPriPrecision);
  const LRESULT position = combo ? combo->SendMessage(CB_GETCURSEL) : -1;
  if (position < 0) return;
  CommonChange(26);
  DimensionStyleData& r = Record();
  // The exchange in CommonChange has already read the decimals, but it cannot set the mode.
  // Reading the position again supplies it.
  r.primaryPrecisionMode = static_cast<unsigned char>(ReadDimPrecision(position, &r.primaryDecimals, &r.primaryAltPrecision));
}

void CDimParPriU::OnAngleFormatChange() {
  DimensionStyleData& r = Record();
  unsigned char format = r.angleFormat;
  CDataExchange read(this, TRUE);
  ExchangeChoice(&read, kPriAngleFormat, 31, format, kPriAngleFormatTable);
  CWnd* precision = GetDlgItem(kPriAnglePrecision);
  // The list is rebuilt only on entering or leaving format 1; going from 2 to 3 leaves it as it
  // is. It must be done before CommonChange: on a change from 2 to 1, that call stores the 1 and
  // at once reads the list position as angleFormatPrecision.
  if (format == 1 && r.angleFormat != 1) {
    FillPrecisionList(precision, AfxGetResourceHandle(), TRUE, kDimPrecisionBoth);
    SelectDimPrecision(precision, 1, r.angleDecimals, 0);
  } else if (format != 1 && r.angleFormat == 1) {
    FillPrecisionList(precision, AfxGetResourceHandle(), FALSE,
                      r.secondaryFlag ? kDimPrecisionDecimals : kDimPrecisionBoth);
    // The list now stands on a decimal entry, and the mode has to agree with it because the
    // exchange does not set it.
    r.anglePrecisionMode = 1;
    SelectDimPrecision(precision, 1, r.angleDecimals, 0);
  }
  CommonChange(31);
}

void CDimParPriU::OnAnglePrecisionChange() {
  CommonChange(32);
  DimensionStyleData& r = Record();
  CWnd* combo = GetDlgItem(kPriAnglePrecision);
  const LRESULT position = combo ? combo->SendMessage(CB_GETCURSEL) : -1;
  // Under format 1 the exchange in CommonChange has already stored the position, and there is no
  // mode to set.
  if (r.angleFormat == 1 || position < 0) return;
  r.anglePrecisionMode = static_cast<unsigned char>(ReadDimPrecision(position, &r.angleDecimals, &r.angleAltPrecision));
}
