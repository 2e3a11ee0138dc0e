/*
 * Edits the fill values of all selected fills together. Opening the page reads a record from each
 * fill; the records decide which controls show a common value, and later give Cancel its values to
 * write back. Every edit runs through one shared routine that writes to the fills, announces the
 * change and refreshes the preview. Edits do not touch the values in the records, so these stay as
 * read until the page is initialised again.
 */
#include "kalarsympg.h"

#include <cwchar>
#include <string>

#include "afx/cstring.h"
#include "basekit/errors.h"
#include "basekit/help.h"
#include "basekit/units.h"
#include "com/ref.h"
#include "control/ctl.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/element_interfaces.h"
#include "propspt/kalprpsht.h"
#include "propspt/kalsettledd.h"
#include "surveyorids.h"
#include "verbframe/messages.h"
#include "win/windows.h"

namespace {

constexpr int kPatternNameCombo = 1551;
constexpr int kPatternColourCombo = 1552;
constexpr int kFillColourCombo = 1553;
constexpr int kValueBCombo = 1555;
constexpr int kValueCCombo = 1556;
constexpr int kValueACombo = 1675;
constexpr int kPatternColourLabel = 1768;
constexpr int kValueALabel = 1770;
constexpr int kValueCLabel = 1771;
constexpr int kValueBLabel = 1772;
// A mark that lives only in the record: EnableAndShow shows no pattern colour for it and OnCancel
// leaves that colour alone.
constexpr COLORREF kUnreadable = static_cast<COLORREF>(-3);
constexpr COLORREF kNoFill = static_cast<COLORREF>(-2);

// These values use the whole 32 bits. Masking off the top byte would turn them into ordinary
// colours, so splitting and joining both ask here first.
bool AreaSpecialColour(COLORREF color) {
  return color == kVexColorByLayer || color == kVexColorByStyle || color == kVexColorNone;
}

// A colour as the page keeps it: the RGB part (the special values whole) and the 0-100 value.
void SplitColour(COLORREF whole, COLORREF* colour, DWORD* value) {
  *colour = AreaSpecialColour(whole) ? whole : (whole & 0x00FFFFFF);
  *value = AreaSpecialColour(whole) ? 0 : (whole >> 24);
}

// Reverses SplitColour: colour 0x000000FF with value 50 gives 0x320000FF. A value above 100
// becomes 0 and is not cut to 100; a special colour drops the value.
COLORREF JoinColour(COLORREF colour, DWORD value) {
  if (AreaSpecialColour(colour)) return colour;
  return (colour & 0x00FFFFFF) | ((value <= 100 ? value : 0) << 24);
}

// A null BSTR gives an empty string, so fills without a name compare as equal.
std::wstring AreaText(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

}  // namespace

IMPLEMENT_DYNCREATE(CKalAreaSymbPage, CKalPropertyPage)

BEGIN_MESSAGE_MAP(CKalAreaSymbPage, CKalPropertyPage)
  ON_CBN_SELCHANGE(kFillColourCombo, OnFillColourChosen)
  ON_CBN_SELCHANGE(kPatternColourCombo, OnPatternColourChosen)
  ON_MESSAGE(VexValueEntered, OnValueChanged)
  ON_MESSAGE(VexUnitComboChanged, OnValueChanged)
END_MESSAGE_MAP()

CKalAreaSymbPage::CKalAreaSymbPage()
    : CKalPropertyPage(IDD_AREA_SYMBOLOGY),
      m_wndValueA(UOM_TYPE_ANGLE),
      m_wndValueB(UOM_TYPE_LENGTH),
      m_wndValueC(UOM_TYPE_ANGLE) {
  m_nIDHelp = IDD_AREA_SYMBOLOGY;
  // Lets the property sheet enable its Help button while this page is active.
  m_psp.dwFlags |= PSP_HASHELP;
}

CKalAreaSymbPage::~CKalAreaSymbPage() = default;

// The record owns the name. SysFreeString accepts null, so a record whose reading stopped early
// can be destroyed as well.
CKalAreaSymbPage::Record::~Record() {
  SysFreeString(patternName);
}

// Pattern fields are read only for a fill that has a pattern; otherwise they keep their defaults.
// The name is read for both kinds.
HRESULT CKalAreaSymbPage::Record::Read() {
  COLORREF whole = 0;
  HRESULT hr = symbology->GetPatternType(&patternType);
  if (SUCCEEDED(hr)) hr = symbology->GetFillColor(&whole);
  if (FAILED(hr)) return hr;
  SplitColour(whole, &fillColour, &fillValue);
  if (patternType != 0) {
    // E_FAIL for the colour or value A does not end the reading: the record gets the unreadable
    // mark or 0.0, and the rest is still fetched.
    if (symbology->GetPatternColor(&whole) == E_FAIL) patternColour = kUnreadable;
    else SplitColour(whole, &patternColour, &patternValue);
    if (symbology->GetValueA(&valueA) == E_FAIL) valueA = 0.0;
    if (FAILED(hr = symbology->GetValueAKind(&valueAKind)) || FAILED(hr = symbology->GetValueB(&valueB))) return hr;
    if (patternType == 2 && FAILED(hr = symbology->GetValueC(&valueC))) return hr;
  }
  return symbology->GetPatternName(&patternName);
}

BOOL CKalAreaSymbPage::OnInitDialog() {
  CKalPropertyPage::OnInitDialog();
  // Subclassing needs the dialog's windows, which is why the base class runs first; the lists are
  // filled only after their controls are attached.
  m_wndFill.SubclassDlgItem(kFillColourCombo, this);
  m_wndPattern.SubclassDlgItem(kPatternColourCombo, this);
  m_wndValueA.SubclassDlgItem(kValueACombo, this);
  m_wndValueB.SubclassDlgItem(kValueBCombo, this);
  m_wndValueC.SubclassDlgItem(kValueCCombo, this);
  m_wndFill.Fill();
  m_wndPattern.Fill();
  m_records.clear();
  CString none;
  none.LoadString(IDS_NO_FILL);
  // Added after Fill, because the index returned here is how the page recognises this entry later.
  m_noFillIndex = m_wndFill.AddColor(kNoFill, none.Str().c_str());
  if (FAILED(ReadRecords())) return TRUE;
  EnableAndShow();
  OpenAndCloseDropDowns();
  return TRUE;
}

HRESULT CKalAreaSymbPage::ReadRecords() {
  HRESULT hr = KalReadSelectionRecords(m_pSelectSet, IID_IVexAreaSymbology, &m_records);
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : S_OK;
}

void CKalAreaSymbPage::EnableAndShow() {
  if (m_records.empty()) return;
  const Record& first = *m_records.front();
  bool sameFill = true, samePattern = first.patternColour != kUnreadable, sameB = true, sameName = true;
  bool sameA = first.valueA != 0.0, sameC = true, sameType = true;
  for (const auto& record : m_records) {
    sameFill &= record->fillColour == first.fillColour;
    samePattern &= record->patternColour == first.patternColour;
    sameB &= record->valueB == first.valueB;
    sameName &= std::wcscoll(AreaText(record->patternName).c_str(), AreaText(first.patternName).c_str()) == 0;
    // Equal numbers of different kinds do not count as the same value A.
    sameA &= record->valueA == first.valueA && record->valueAKind == first.valueAKind;
    sameC &= record->valueC == first.valueC;
    sameType &= record->patternType == first.patternType;
  }
  // Types 1 and 2 together turn all pattern controls off; 2 and 2 turn all on; 3 and 3 turn on all
  // but value C and its label.
  const bool patterned = sameType && first.patternType != 0;
  const bool crossed = patterned && first.patternType != 3;
  for (int id : {kPatternColourCombo, kValueACombo, kValueBCombo, kPatternColourLabel, kValueALabel, kValueBLabel})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(patterned);
  for (int id : {kValueCCombo, kValueCLabel})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(crossed);
  if (sameName)
    if (CWnd* name = GetDlgItem(kPatternNameCombo)) name->SetWindowText(AreaText(first.patternName).c_str());
  if (sameFill) {
    if (first.fillColour == kNoFill) m_wndFill.SetCurSel(m_noFillIndex);
    else m_wndFill.SetCurrentColor(first.fillColour);
  }
  if (!patterned) return;
  if (samePattern) {
    if (first.patternColour == kNoFill) m_wndPattern.SetCurSel(m_noFillIndex);
    else m_wndPattern.SetCurrentColor(first.patternColour);
  }
  if (sameB) m_wndValueB.SetValue(first.valueB);
  if (sameA) m_wndValueA.SetValue(first.valueA);
  if (sameC && crossed) m_wndValueC.SetValue(first.valueC);
}

void CKalAreaSymbPage::OpenAndCloseDropDowns() {
  KalSettleDropDowns({&m_wndValueB, &m_wndFill, &m_wndPattern, &m_wndValueA, &m_wndValueC});
}

template <class Write>
HRESULT CKalAreaSymbPage::ApplyToAll(Write write) {
  HRESULT hr = S_OK;
  for (const auto& record : m_records) {
    // The write comes before the announcement, so whoever reacts to it already finds the new value
    // in the fill.
    write(*record);
    if (FAILED(hr = MarkGraphicModified(record->element.get(), IID_IVexSymbology))) return HRerr(hr, nullptr, kSource, __LINE__);
  }
  // Without this flag OnCancel returns at once and restores nothing.
  m_bChanged = true;
  RefreshPreview();
  return hr;
}

void CKalAreaSymbPage::RefreshPreview() {
  // The page may sit in another kind of parent; the class check is what makes the cast below
  // valid.
  if (CWnd* parent = GetParent(); parent && parent->IsKindOf(RUNTIME_CLASS(CKalPropertiesSheet)))
    static_cast<CKalPropertiesSheet*>(parent)->RefreshPreview();
}

void CKalAreaSymbPage::OnFillColourChosen() {
  const COLORREF chosen = m_wndFill.GetCurSel() == m_noFillIndex ? kNoFill : m_wndFill.GetCurrentColor();
  // Each fill keeps its own 0-100 value from its record: two fills with 20 and 60 take the same
  // new colour but stay at 20 and 60.
  ApplyToAll([&](Record& r) { r.symbology->SetFillColor(JoinColour(chosen, r.fillValue)); });
}

void CKalAreaSymbPage::OnPatternColourChosen() {
  const COLORREF chosen = m_wndPattern.GetCurrentColor();
  ApplyToAll([&](Record& r) { r.symbology->SetPatternColor(JoinColour(chosen, r.patternValue)); });
}

// Both an entered value and a changed unit arrive here, with the control's id in the first
// parameter. If the control gives no readable value, no fill is touched.
LRESULT CKalAreaSymbPage::OnValueChanged(WPARAM id, LPARAM) {
  double value = 0.0;
  switch (static_cast<int>(id)) {
    case kValueBCombo:
      if (FAILED(m_wndValueB.GetValue(&value))) return 0;
      return ApplyToAll([&](Record& r) { r.symbology->SetValueB(value); });
    case kValueACombo:
      if (FAILED(m_wndValueA.GetValue(&value))) return 0;
      return ApplyToAll([&](Record& r) { r.symbology->SetValueA(value); });
    case kValueCCombo:
      if (FAILED(m_wndValueC.GetValue(&value))) return 0;
      return ApplyToAll([&](Record& r) { r.symbology->SetValueC(value); });
    default:
      RefreshPreview();
      return 0;
  }
}

void CKalAreaSymbPage::OnCancel() {
  if (!m_bChanged) return;
  for (const auto& record : m_records) {
    IVexAreaSymbology* s = record->symbology.get();
    s->SetFillColor(JoinColour(record->fillColour, record->fillValue));
    // The pattern fields of such a record are only defaults, not values the fill had, so they must
    // not be written.
    if (record->patternType == 0) continue;
    // A colour that could not be read is not written back.
    if (record->patternColour != kUnreadable) s->SetPatternColor(JoinColour(record->patternColour, record->patternValue));
    s->SetValueA(record->valueA);
    s->SetValueB(record->valueB);
    // Same condition as in Read, which fetches value C for type 2 only.
    if (record->patternType == 2) s->SetValueC(record->valueC);
  }
}
