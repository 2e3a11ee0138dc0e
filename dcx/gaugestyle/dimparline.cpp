/*
 * Ties fifteen controls to the record's line fields and their mask entries. SetUp attaches the two
 * unit boxes, gives the first one the sheet's paper unit and format, and fills the three lists;
 * Exchange moves the values in either direction, and EntryOfControl looks a control up in the
 * table below.
 */
#include "dimparline.h"

#include "dimchoices.h"
#include "dimparsht.h"
#include "gaugestyleids.h"

namespace {

constexpr int kLineLengthA = 1122;
constexpr int kLineFlagB = 1497;
constexpr int kLineNumberC = 1139;
constexpr int kLineSettingA = 1142;
constexpr int kLineNumberA = 1469;
constexpr int kLineNumberB = 1471;
constexpr int kLineLengthB = 1500;
constexpr int kLineFlagC = 1476;
constexpr int kLineFlagA = 1109;
constexpr int kLineFlagD = 1481;
constexpr int kLineFlagE = 1133;
constexpr int kLineSettingC = 1115;
constexpr int kLineSettingB = 1145;
constexpr int kLineNumberD = 1147;
constexpr int kLineRatio = 1249;

// The strings named in these two tables are the same ones SetUp adds to the lists, so a new choice
// has to go into both places.
constexpr DimChoice kLineSettingCChoices[] = {{6, 12263}, {7, 12205}, {8, 12190}};
constexpr DimChoiceTable kLineSettingCTable{kLineSettingCChoices, 12263, 6};
constexpr DimChoice kLineSettingBChoices[] = {{1, 12188}, {2, 12183}};
constexpr DimChoiceTable kLineSettingBTable{kLineSettingBChoices, 12188, 1};

struct DimLineControl {
  // A control added to Exchange needs a row here as well, or EntryOfControl answers -1 for it.
  int control;
  int entry;
};
constexpr DimLineControl kDimLineControls[] = {
    {kLineLengthA, 9},   {kLineFlagB, 8},     {kLineNumberC, 47}, {kLineSettingA, 14}, {kLineNumberA, 11},
    {kLineNumberB, 12},  {kLineLengthB, 51},  {kLineFlagC, 13},   {kLineFlagA, 52},    {kLineFlagD, 50},
    {kLineFlagE, 53},    {kLineSettingC, 48}, {kLineSettingB, 49}, {kLineNumberD, 54}, {kLineRatio, 10}};

}  // namespace

CDimParLine::CDimParLine() : CDimParPage(IDD_DIMPAR_LINE), m_lengthA(UOM_TYPE_LENGTH), m_lengthB(UOM_TYPE_LENGTH) {}

HRESULT CDimParLine::SetUp() {
  if (!m_lengthB.SubclassDlgItem(kLineLengthB, this) || !m_lengthA.SubclassDlgItem(kLineLengthA, this)) return E_FAIL;
  // Only the first length gets the paper unit and format; the second is left as constructed.
  HRESULT hr = m_lengthA.SetLocalUnits(static_cast<int>(Sheet()->m_paperUnit));
  if (FAILED(hr)) return hr;
  m_lengthA.SetLocalFormat(Sheet()->m_paperFormat);
  AddChoices(kLineSettingA, kDimLineSettingEntries);
  AddChoices(kLineSettingC, {12263, 12205, 12190});
  AddChoices(kLineSettingB, {12188, 12183});
  // Without a mask the ratio stays editable; with one, it is greyed when entry 10 doesn't apply.
  if (m_pMask && !m_pMask->entry[10].applies)
    if (CWnd* ratio = GetDlgItem(kLineRatio)) ratio->EnableWindow(FALSE);
  return S_OK;
}

void CDimParLine::Exchange(CDataExchange* dx) {
  // Each entry number below must match the control's row in kDimLineControls; kLineRatio, for
  // instance, is 10 in both.
  DimensionStyleData& r = Record();
  ExchangeUnit(dx, m_lengthA, 9, r.lineLengthA);
  ExchangeCheck(dx, kLineFlagB, 8, r.lineFlagB);
  ExchangeNumber(dx, kLineNumberC, 47, r.lineNumberC);
  ExchangeChoice(dx, kLineSettingA, 14, r.lineSettingA, kDimLineSettingTable);
  ExchangeNumber(dx, kLineNumberA, 11, r.lineNumberA);
  ExchangeNumber(dx, kLineNumberB, 12, r.lineNumberB);
  ExchangeUnit(dx, m_lengthB, 51, r.lineLengthB);
  ExchangeCheck(dx, kLineFlagC, 13, r.lineFlagC);
  ExchangeCheck(dx, kLineFlagA, 52, r.lineFlagA);
  ExchangeCheck(dx, kLineFlagD, 50, r.lineFlagD);
  ExchangeCheck(dx, kLineFlagE, 53, r.lineFlagE);
  ExchangeChoice(dx, kLineSettingC, 48, r.lineSettingC, kLineSettingCTable);
  ExchangeChoice(dx, kLineSettingB, 49, r.lineSettingB, kLineSettingBTable);
  ExchangeNumber(dx, kLineNumberD, 54, r.lineNumberD);
  ExchangeNumber(dx, kLineRatio, 10, r.lineRatio);
}

int CDimParLine::EntryOfControl(int id) const {
  for (const DimLineControl& control : kDimLineControls)
    if (control.control == id) return control.entry;
  return -1;
}
