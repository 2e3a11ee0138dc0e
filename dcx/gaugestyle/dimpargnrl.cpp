/*
 * Exchanges three colours and a two-way choice with its number between the page and the record,
 * each tied to a mask entry. SetUp attaches and fills the colour boxes that Exchange works on;
 * EntryOfControl maps a control back to its entry, both radio buttons to 66.
 */
#include "dimpargnrl.h"

#include "basekit/help.h"
#include "control/ctl.h"
#include "dimparsht.h"
#include "propspt/kalsettledd.h"
#include "gaugestyleids.h"

namespace {

constexpr int kGnrlColorB = 1458;
constexpr int kGnrlColorC = 1453;
constexpr int kGnrlColorA = 1455;
constexpr int kGnrlChoiceOn = 1118;
constexpr int kGnrlChoiceOff = 1120;
constexpr int kGnrlNumber = 1081;

}  // namespace

CDimParGnrl::CDimParGnrl() : CDimParPage(IDD_DIMPAR_GENERAL) {}

HRESULT CDimParGnrl::SetUp() {
  for (auto [combo, id] : {std::pair{&m_colorB, kGnrlColorB}, {&m_colorC, kGnrlColorC}, {&m_colorA, kGnrlColorA}}) {
    if (!combo->SubclassDlgItem(id, this)) return E_FAIL;
    combo->Fill();
  }
  KalSettleDropDowns({&m_colorB, &m_colorC, &m_colorA});
  return S_OK;
}

void CDimParGnrl::ExchangeChoiceRadios(CDataExchange* dx) {
  if (!Shown(66)) return;
  unsigned char& choice = Record().generalChoice;
  if (dx->m_bSaveAndValidate) {
    // Anything but a checked off button stores 1, even when neither button is checked.
    choice = IsDlgButtonChecked(kGnrlChoiceOff) == BST_CHECKED ? 0 : 1;
    return;
  }
  CheckDlgButton(kGnrlChoiceOn, choice == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kGnrlChoiceOff, choice == 0 ? BST_CHECKED : BST_UNCHECKED);
}

void CDimParGnrl::Exchange(CDataExchange* dx) {
  DimensionStyleData& r = Record();
  ExchangeColor(dx, m_colorB, 5, r.colorB);
  ExchangeColor(dx, m_colorC, 6, r.colorC);
  ExchangeColor(dx, m_colorA, 7, r.colorA);
  ExchangeChoiceRadios(dx);
  ExchangeNumber(dx, kGnrlNumber, 67, r.generalNumber);
  // Runs after the radio buttons are set, so the number box is open just while the off button is
  // checked.
  if (CWnd* number = GetDlgItem(kGnrlNumber)) number->EnableWindow(IsDlgButtonChecked(kGnrlChoiceOff) == BST_CHECKED);
}

int CDimParGnrl::EntryOfControl(int id) const {
  switch (id) {
    case kGnrlColorB: return 5;
    case kGnrlColorC: return 6;
    case kGnrlColorA: return 7;
    case kGnrlChoiceOn:
    case kGnrlChoiceOff: return 66;
    case kGnrlNumber: return 67;
    default: return -1;
  }
}
