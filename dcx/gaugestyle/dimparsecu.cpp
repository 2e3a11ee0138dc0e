/*
 * Edits the second value's units, precision, texts and flags through the shared exchange routines,
 * using mask entries 33 to 39 and, for the shared whole number, 27. The precision list depends on
 * the units, so it is refilled when the page becomes active and adjusted when the units change. As
 * on the primary page, the precision mode is stored by the change handler and not by the exchange.
 */
#include "dimparsecu.h"

#include "afx/modstate.h"
#include "dimparsht.h"
#include "dimprecision.h"
#include "gaugestyleids.h"

namespace {

constexpr int kSecUnits = 1213;
constexpr int kSecTextA = 1216;
constexpr int kSecTextB = 1218;
constexpr int kSecPrecision = 1220;
constexpr int kSecUnitsNumber = 1222;
constexpr int kSecFlagA = 1224;
constexpr int kSecFlagB = 1226;
constexpr int kSecFlag = 1076;

}  // namespace

CDimParSecU::CDimParSecU() : CDimParPage(IDD_DIMPAR_SECONDARY) {}

HRESULT CDimParSecU::SetUp() {
  AddChoices(kSecUnits, kDimUnitsEntries);
  CWnd* precision = GetDlgItem(kSecPrecision);
  // The entry is disabled and its list left empty, but the result is still success; a failure
  // would keep the whole page from exchanging values.
  if (m_pMask && !m_pMask->entry[36].applies) {
    if (precision) precision->EnableWindow(FALSE);
    return S_OK;
  }
  return FillPrecisionList(precision, AfxGetResourceHandle(), FALSE,
                           DimUnitsAllowAlternate(Record().secondaryUnits) ? kDimPrecisionBoth : kDimPrecisionDecimals);
}

void CDimParSecU::RefillPrecision() {
  RefillUnitsPrecision(kSecPrecision, Record().secondaryUnits, Record().secondaryPrecisionMode);
}

BOOL CDimParSecU::OnSetActive() {
  // Refilled before the base call, which shows the record and so selects the entry in the new
  // list.
  if (m_bReady && Shown(36)) RefillPrecision();
  return CDimParPage::OnSetActive();
}

void CDimParSecU::Exchange(CDataExchange* dx) {
  DimensionStyleData& r = Record();
  ExchangeChoice(dx, kSecUnits, 33, r.secondaryUnits, kDimUnitsTable);
  ExchangeShortText(dx, kSecTextA, 34, r.secondaryTextA);
  ExchangeShortText(dx, kSecTextB, 35, r.secondaryTextB);
  ExchangeUnitsPrecision(dx, kSecPrecision, 36, r.secondaryPrecisionMode, r.secondaryDecimals,
                         r.secondaryAltPrecision);
  // Uses the same record field and mask entry as the primary page, so a number typed here appears
  // there when that page is next activated.
  ExchangeWholeNumber(dx, kSecUnitsNumber, 27, r.unitsNumber);
  ExchangeCheck(dx, kSecFlagA, 37, r.secondaryFlagA);
  ExchangeCheck(dx, kSecFlagB, 38, r.secondaryFlagB);
  ExchangeCheck(dx, kSecFlag, 39, r.secondaryFlag);
}

int CDimParSecU::EntryOfControl(int id) const {
  switch (id) {
    case kSecUnits: return 33;
    case kSecTextA: return 34;
    case kSecTextB: return 35;
    case kSecPrecision: return 36;
    case kSecUnitsNumber: return 27;
    case kSecFlagA: return 37;
    case kSecFlagB: return 38;
    case kSecFlag: return 39;
    default: return -1;
  }
}

void CDimParSecU::OnControlChange(int id) {
  switch (id) {
    case kSecUnits: return OnUnitsChange();
    case kSecPrecision: return OnPrecisionChange();
    case kSecFlag: {
      CommonChange(39);
      // The exchange has already run inside CommonChange, so nothing would select an entry in the
      // refilled list; the call below does it.
      RefillPrecision();
      DimensionStyleData& r = Record();
      SelectDimPrecision(GetDlgItem(kSecPrecision), 1, r.secondaryDecimals, 0);
      return;
    }
    default: return CommonChange(EntryOfControl(id));
  }
}

void CDimParSecU::OnUnitsChange() {
  DimensionStyleData& r = Record();
  // A copy receives the choice, so the old units remain in the record for SwitchDimPrecisionList
  // to compare with until CommonChange overwrites them.
  unsigned char units = r.secondaryUnits;
  CDataExchange read(this, TRUE);
  ExchangeChoice(&read, kSecUnits, 33, units, kDimUnitsTable);
  SwitchDimPrecisionList(GetDlgItem(kSecPrecision), r.secondaryUnits, units, &r.secondaryPrecisionMode,
                         r.secondaryDecimals);
  CommonChange(33);
}

void CDimParSecU::OnPrecisionChange() {
  CWnd* combo = GetDlgItem(kSecPrecision);
  const LRESULT position = combo ? combo->SendMessage(CB_GETCURSEL) : -1;
  CommonChange(36);
  // With nothing selected the entry is still marked as changed, but the mode stays as it was.
  if (position < 0) return;
  DimensionStyleData& r = Record();
  r.secondaryPrecisionMode =
      static_cast<unsigned char>(ReadDimPrecision(position, &r.secondaryDecimals, &r.secondaryAltPrecision));
}
