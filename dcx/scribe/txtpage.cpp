/*
 * Base behaviour of the text property pages: it moves values between the controls and the sheet's
 * working copy and marks in the flag record what the user touched. An edit notification only notes
 * the field's id in m_typed; losing the focus or entering the value then runs UpdateData, and
 * ExchangeValue takes the number. FindSheet must run first, since the record and the flags are
 * both reached through the sheet, and the value fields must be bound before they can be exchanged
 * or given units.
 */
#include "txtpage.h"

#include "afx/dataexchange.h"
#include "basekit/units.h"
#include "txtparsheet.h"
#include "verbframe/messages.h"
#include "verbframe/paperunits.h"

IMPLEMENT_DYNAMIC(CTxtPage, CKalPropertyPage)

BEGIN_MESSAGE_MAP(CTxtPage, CKalPropertyPage)
  ON_CONTROL_RANGE(EN_UPDATE, 1, 0xFFFF, OnEditUpdate)
  ON_CONTROL_RANGE(EN_KILLFOCUS, 1, 0xFFFF, OnEditKillFocus)
  ON_MESSAGE(VexValueEntered, OnValueEntered)
  ON_MESSAGE(VexUnitComboUnitChanged, OnPaperUnit)
END_MESSAGE_MAP()

namespace {
constexpr int kTxtPagePaperKind = 11;
constexpr int kTxtPageDisplayUnit = 0;
}  // namespace

CTxtPage::CTxtPage(UINT templateId) : CKalPropertyPage(templateId) { m_psp.dwFlags |= PSP_HASHELP; }

void CTxtPage::FindSheet() {
  CWnd* parent = GetParent();
  m_pSheet = parent && parent->IsKindOf(RUNTIME_CLASS(CTxtParSheet)) ? static_cast<CTxtParSheet*>(parent) : nullptr;
  m_pFlags = nullptr;
  if (m_pSheet) m_pSheet->GetFlags(&m_pFlags);
}

// Reads through m_pSheet without a test, so callers make sure FindSheet found a sheet first.
TextProperties& CTxtPage::Record() { return m_pSheet->WorkingCopy(); }

// The flag is marked before the save because the exchange skips a mixed property; once touched it
// counts as the same for every box and its control is read. The save runs the whole page's
// exchange, not just p.
void CTxtPage::Touch(TextProp p, bool save) {
  if (m_pFlags) m_pFlags->Touch(p);
  SetModified(TRUE);
  if (save) UpdateData(TRUE);
}

void CTxtPage::BindValueFields(std::initializer_list<std::pair<int, ValueField>> fields) {
  for (auto [id, field] : fields) {
    if (!field.edit->m_hWnd) field.edit->SubclassDlgItem(id, this);
    m_fields[id] = field;
  }
}

BOOL CTxtPage::FinishInitDialog(std::initializer_list<std::pair<int, ValueField>> fields) {
  BindValueFields(fields);
  SetupUnitFields();
  m_bInitialized = true;
  return CKalPropertyPage::OnInitDialog();
}

void CTxtPage::ExchangeValue(CDataExchange* dx, int id, double& value) {
  auto found = m_fields.find(id);
  if (found == m_fields.end() || !found->second.edit->m_hWnd) return;
  const ValueField& field = found->second;
  if (!dx->m_bSaveAndValidate) return ShowValue(field, value);
  // Erasing the id is both the test and the reset: an untyped field leaves here, and a rejected
  // entry is not tried again at the next save. A typed 0 in a positive field is refused and the
  // old value comes back.
  if (!m_typed.erase(id)) return;
  double typed = 0;
  if (SUCCEEDED(field.edit->GetValue(&typed)) && (!field.positive || typed > 0)) {
    value = typed;
    if (m_pFlags) m_pFlags->Touch(field.prop);
    SetModified(TRUE);
  }
  ShowValue(field, value);
  field.edit->SetSel(0, -1);
}

// What the page shows is not the user's typing.
void CTxtPage::ShowValue(const ValueField& field, double value) {
  // Setting the text can raise EN_UPDATE, which OnEditUpdate would record as typing. The previous
  // state is put back rather than false, because DoDataExchange may still be loading other
  // controls.
  const BOOL loading = m_bLoading;
  m_bLoading = true;
  if (Takes(field.prop)) field.edit->SetValue(value);
  else field.edit->SetWindowText(L"");
  m_bLoading = loading;
}

void CTxtPage::ExchangeCombo(CDataExchange* dx, KalComboBox& combo, TextProp p, int& value) {
  if (!Takes(p) || !combo.m_hWnd) return;
  if (!dx->m_bSaveAndValidate) {
    combo.SelectData(static_cast<DWORD_PTR>(value));
    return;
  }
  DWORD_PTR chosen = 0;
  if (combo.GetSelectedData(&chosen)) value = static_cast<int>(chosen);
}

void CTxtPage::ExchangeCheck(CDataExchange* dx, int id, TextProp p, int& value) {
  if (!Takes(p) || !GetDlgItem(id)) return;
  int ticked = value ? 1 : 0;
  DDX_Check(dx, id, ticked);
  if (dx->m_bSaveAndValidate) value = ticked == 1 ? 1 : 0;
}

// Paper sizes show in the unit of the paper unit preference; model sizes in the display unit.
void CTxtPage::SetupUnitFields() {
  const bool paper = m_pSheet && Record().UnitKind == kTxtPagePaperKind;
  for (auto& [id, field] : m_fields) {
    if (!field.paper) continue;
    if (paper) HChangeControlToPaperUnits(this, static_cast<UINT>(id));
    else field.edit->SetLocalUnits(kTxtPageDisplayUnit);
    field.edit->Invalidate();
  }
}

void CTxtPage::OnEditUpdate(UINT id) {
  // The message map covers every control id, so edits that are not bound value fields are dropped
  // here.
  if (m_bLoading || !m_fields.count(static_cast<int>(id))) return;
  m_typed.insert(static_cast<int>(id));
  SetModified(TRUE);
}

void CTxtPage::OnEditKillFocus(UINT id) {
  if (m_typed.count(static_cast<int>(id))) UpdateData(TRUE);
}

LRESULT CTxtPage::OnValueEntered(WPARAM id, LPARAM) {
  OnEditKillFocus(static_cast<UINT>(id));
  return 0;
}

LRESULT CTxtPage::OnPaperUnit(WPARAM id, LPARAM unit) {
  auto found = m_fields.find(static_cast<int>(id));
  if (found == m_fields.end()) return 0;
  return SUCCEEDED(found->second.edit->SetLocalUnits(static_cast<int>(unit))) ? 1 : 0;
}
