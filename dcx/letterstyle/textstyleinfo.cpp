/*
 * Runs the text box page of a property sheet: ReadDefaults loads the stored values into members,
 * OnInitDialog fills the controls from those members, and WriteDefaults stores them again. Two
 * values take another path: the size mode and the paragraph alignment are read from the working
 * style in OnSetActive and written back to it as soon as the user chooses. The flow decides which
 * of the two alignment combos stands for the box and which for the paragraph, so each step that
 * touches those combos tests m_flow first. Margins pass from the edits to the members through
 * ReadMargins alone.
 */
#include "textstyleinfo.h"

#include "basekit/errors.h"
#include "basekit/units.h"
#include "textstyleunitedit.h"
#include "verbframe/messages.h"
#include "verbframe/paperunits.h"

namespace {

constexpr UINT IDD_TEXTSTYLE_BOX_PAGE = 6094;
constexpr int IDC_BOX_HORIZONTAL = 20346, IDC_BOX_VERTICAL = 20347, IDC_BOX_FIRST_ALIGNMENT = 20348,
              IDC_BOX_SECOND_ALIGNMENT = 20349, IDC_BOX_FLOW = 20352, IDC_BOX_SIZE_MODE = 20350, IDC_BOX_TOP = 1603,
              IDC_BOX_BOTTOM = 1600, IDC_BOX_LEFT = 1602, IDC_BOX_RIGHT = 1601, IDC_BOX_SHARED_TEXT = 1025;
// Controls the template has for the text property sheet of the text commands.
constexpr int kBoxUnusedControls[] = {1239, 1593, 1594, 1240, 1595, 1241, 1596, 1597, 20388, 20389,
                                      20390, 20391, 20392, 20367, 20364, 20394, 20395, 20393};
constexpr UINT IDS_BOX_JUSTIFY = 12635;
constexpr UINT kFirstAlignments[] = {12706, 12716, 12717};
constexpr UINT kSecondAlignments[] = {12715, 12716, 12718};
constexpr LONG kJustifyEntry = 3;

// Maps a stored value that has no list entry to 0. With a most of 5, 5 stays 5, while 6 and -1
// both become 0.
int InRange(int value, int most) { return value >= 0 && value <= most ? value : 0; }

}  // namespace

TextStyleInfoDlg::TextStyleInfoDlg()
    : CKalPropertyPage(IDD_TEXTSTYLE_BOX_PAGE),
      m_topEdit(UOM_TYPE_LENGTH),
      m_bottomEdit(UOM_TYPE_LENGTH),
      m_leftEdit(UOM_TYPE_LENGTH),
      m_rightEdit(UOM_TYPE_LENGTH) {}

// A value that can't be read falls back to 0, so each member is defined afterwards. This has to
// run before the dialog is created, because OnInitDialog shows the members as they stand.
void TextStyleInfoDlg::ReadDefaults() {
  const KalPrefsTextBox preferences;
  if (FAILED(preferences.GetHorizontalJustification(&m_horizontal))) m_horizontal = 0;
  if (FAILED(preferences.GetVerticalJustification(&m_vertical))) m_vertical = 0;
  if (FAILED(preferences.GetFlowOri(&m_flow))) m_flow = 0;
  if (FAILED(preferences.GetTextBoxAlignment(&m_boxAlignment))) m_boxAlignment = 0;
  // Pairs each getter with the member it fills, so that the four margins share one fallback.
  for (auto [get, value] : {std::pair{&KalPrefsTextBox::GetTopMargin, &m_top},
                            std::pair{&KalPrefsTextBox::GetBottomMargin, &m_bottom},
                            std::pair{&KalPrefsTextBox::GetLeftMargin, &m_left},
                            std::pair{&KalPrefsTextBox::GetRightMargin, &m_right}})
    if (FAILED((preferences.*get)(value))) *value = 0.0;
}

// Takes over margins still standing in the edits, then stores the members one by one. The first
// failure ends the chain and is returned; values set before it stay set in the preferences object.
// The size mode and paragraph alignment are absent because the working style already has them.
HRESULT TextStyleInfoDlg::WriteDefaults(KalPrefsTextBox& preferences) {
  ReadMargins();
  HRESULT hr = preferences.SetHorizontalJustification(m_horizontal);
  if (SUCCEEDED(hr)) hr = preferences.SetVerticalJustification(m_vertical);
  if (SUCCEEDED(hr)) hr = preferences.SetFlowOri(m_flow);
  if (SUCCEEDED(hr)) hr = preferences.SetTextBoxAlignment(m_boxAlignment);
  if (SUCCEEDED(hr)) hr = preferences.SetTopMargin(m_top);
  if (SUCCEEDED(hr)) hr = preferences.SetBottomMargin(m_bottom);
  if (SUCCEEDED(hr)) hr = preferences.SetLeftMargin(m_left);
  if (SUCCEEDED(hr)) hr = preferences.SetRightMargin(m_right);
  return hr;
}

BOOL TextStyleInfoDlg::OnInitDialog() {
  BOOL result = CKalPropertyPage::OnInitDialog();
  for (int id : kBoxUnusedControls)
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
  SetDlgItemText(IDC_BOX_SHARED_TEXT, L"");
  m_horizontalList.SubclassDlgItem(IDC_BOX_HORIZONTAL, this);
  // Each entry carries its own index as data, so the stored number is also the key for SelectData:
  // value 2 selects the entry with text 61540.
  for (int i = 0; i <= 5; ++i) m_horizontalList.AddEntry(61538 + static_cast<UINT>(i), static_cast<DWORD_PTR>(i));
  m_horizontalList.SelectData(static_cast<DWORD_PTR>(InRange(m_horizontal, 5)));
  m_verticalList.SubclassDlgItem(IDC_BOX_VERTICAL, this);
  for (int i = 0; i <= 9; ++i) m_verticalList.AddEntry(61544 + static_cast<UINT>(i), static_cast<DWORD_PTR>(i));
  m_verticalList.SelectData(static_cast<DWORD_PTR>(InRange(m_vertical, 9)));
  m_first.SubclassDlgItem(IDC_BOX_FIRST_ALIGNMENT, this);
  m_second.SubclassDlgItem(IDC_BOX_SECOND_ALIGNMENT, this);
  // Needs both combos subclassed and m_flow already loaded, since the flow decides which one gets
  // the fourth entry.
  FillAlignments();
  m_flowList.SubclassDlgItem(IDC_BOX_FLOW, this);
  m_flowList.AddEntry(12704, 0);
  m_flowList.AddEntry(12705, 1);
  m_flowList.SelectData(m_flow == 1 ? 1 : 0);
  m_sizeModeList.SubclassDlgItem(IDC_BOX_SIZE_MODE, this);
  // The order of these two entries matters: OnSetActive and OnSizeModeChosen go by position, with
  // row 0 for paper units and row 1 for model units.
  m_sizeModeList.AddEntry(12647, kVexTextPaperUnits);
  m_sizeModeList.AddEntry(12651, kVexTextModelUnits);
  m_topEdit.SubclassDlgItem(IDC_BOX_TOP, this);
  m_bottomEdit.SubclassDlgItem(IDC_BOX_BOTTOM, this);
  m_leftEdit.SubclassDlgItem(IDC_BOX_LEFT, this);
  m_rightEdit.SubclassDlgItem(IDC_BOX_RIGHT, this);
  m_topEdit.SetValue(m_top);
  m_bottomEdit.SetValue(m_bottom);
  m_leftEdit.SetValue(m_left);
  m_rightEdit.SetValue(m_right);
  return result;
}

// The entry that justifies the box belongs to the alignment across the flow.
void TextStyleInfoDlg::FillAlignments() {
  // The data 0 to 2 means the same position in both combos, though the texts differ; the
  // alignments are stored as this data, not as text ids.
  for (UINT i = 0; i < 3; ++i) {
    m_first.AddEntry(kFirstAlignments[i], i);
    m_second.AddEntry(kSecondAlignments[i], i);
  }
  (m_flow == 1 ? m_first : m_second).AddEntry(IDS_BOX_JUSTIFY, kJustifyEntry);
  SelectAlignments();
}

// Flow 1: the first combo shows the text box alignment, the second the paragraph alignment;
// flow 0 the other way round.
void TextStyleInfoDlg::SelectAlignments() {
  // The limits differ because only the box alignment knows the justify value 3. A paragraph
  // alignment of 3 would show as 0.
  const auto paragraph = static_cast<DWORD_PTR>(InRange(static_cast<int>(m_paragraphAlignment), 2));
  const auto box = static_cast<DWORD_PTR>(InRange(m_boxAlignment, 3));
  (m_flow == 1 ? m_first : m_second).SelectData(box);
  (m_flow == 1 ? m_second : m_first).SelectData(paragraph);
}

void TextStyleInfoDlg::SetMarginUnits() {
  // Switches the units first and sets the values afterwards, so that the edits show the member
  // values anew in the units now in force.
  for (VexUnitEdit* edit : {&m_topEdit, &m_bottomEdit, &m_leftEdit, &m_rightEdit}) {
    if (m_sizeMode == kVexTextPaperUnits) HChangeControlToPaperUnits(this, static_cast<UINT>(edit->GetDlgCtrlID()));
    else edit->SetLocalUnits(0);
  }
  m_topEdit.SetValue(m_top);
  m_bottomEdit.SetValue(m_bottom);
  m_leftEdit.SetValue(m_left);
  m_rightEdit.SetValue(m_right);
}

// The paragraph page can write the same two values to a working style, so they are read again on
// each activation instead of being kept from the last visit. Without a working style the page
// stays as OnInitDialog left it.
BOOL TextStyleInfoDlg::OnSetActive() {
  if (!CKalPropertyPage::OnSetActive()) return FALSE;
  if (!m_pWorkingStyle) return TRUE;
  if (FAILED(m_pWorkingStyle->GetUnitKind(&m_sizeMode))) m_sizeMode = kVexTextPaperUnits;
  m_sizeModeList.SetCurSel(m_sizeMode == kVexTextModelUnits ? 1 : 0);
  SetMarginUnits();
  LONG alignment = 0;
  if (FAILED(m_pWorkingStyle->GetJustification(&alignment))) alignment = 0;
  // Only 1 and 2 are kept; anything else counts as 0, matching the three entries of the paragraph
  // combo.
  m_paragraphAlignment = alignment == 1 || alignment == 2 ? alignment : 0;
  SelectAlignments();
  return TRUE;
}

BOOL TextStyleInfoDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == EN_KILLFOCUS && (id == IDC_BOX_TOP || id == IDC_BOX_BOTTOM || id == IDC_BOX_LEFT || id == IDC_BOX_RIGHT)) {
    ReadMargins();
    // Selects the whole text of the edit just left.
    if (CWnd* edit = GetDlgItem(id)) edit->SendMessage(EM_SETSEL, 0, -1);
    return TRUE;
  }
  if (code != CBN_SELCHANGE) return CKalPropertyPage::OnCommand(wParam, lParam);
  DWORD_PTR chosen = 0;
  switch (id) {
    case IDC_BOX_HORIZONTAL:
      if (m_horizontalList.GetSelectedData(&chosen)) m_horizontal = static_cast<int>(chosen);
      return TRUE;
    case IDC_BOX_VERTICAL:
      if (m_verticalList.GetSelectedData(&chosen)) m_vertical = static_cast<int>(chosen);
      return TRUE;
    case IDC_BOX_FLOW: OnFlowChosen(); return TRUE;
    case IDC_BOX_SIZE_MODE: OnSizeModeChosen(); return TRUE;
    case IDC_BOX_FIRST_ALIGNMENT:
    case IDC_BOX_SECOND_ALIGNMENT: OnAlignmentChosen(id); return TRUE;
    default: return CKalPropertyPage::OnCommand(wParam, lParam);
  }
}

LRESULT TextStyleInfoDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // An entered value is handled like a lost focus: all four margins are read, whichever edit sent
  // the message.
  if (message == VexValueEntered) {
    ReadMargins();
    return 1;
  }
  if (message == VexUnitComboUnitChanged) return TakeShownUnit(this, wParam, lParam);
  return CKalPropertyPage::WindowProc(message, wParam, lParam);
}

// The justify entry moves to the combo that now holds the text box alignment.
void TextStyleInfoDlg::OnFlowChosen() {
  DWORD_PTR flow = 0;
  if (!m_flowList.GetSelectedData(&flow)) return;
  m_flow = flow == 1 ? 1 : 0;
  (m_flow == 1 ? m_second : m_first).RemoveData(kJustifyEntry);
  (m_flow == 1 ? m_first : m_second).AddEntry(IDS_BOX_JUSTIFY, kJustifyEntry);
  // The alignments keep their values but change combos, so both selections are made again. With
  // box alignment 3 and a change from flow 0 to 1, the first combo now shows justify; this works
  // only once the entry has been added there.
  SelectAlignments();
}

void TextStyleInfoDlg::OnSizeModeChosen() {
  m_sizeMode = m_sizeModeList.GetCurSel() == 1 ? kVexTextModelUnits : kVexTextPaperUnits;
  if (m_pWorkingStyle) {
    if (HRESULT hr = m_pWorkingStyle->SetUnitKind(m_sizeMode); FAILED(hr)) HRerr(hr, nullptr, kSource, __LINE__);
  }
  // Follows the write even when that failed, so the edits match the mode the list shows.
  SetMarginUnits();
}

void TextStyleInfoDlg::OnAlignmentChosen(int control) {
  // True for the first combo in flow 1 and for the second in flow 0. In flow 0 the second combo
  // gives false == false, hence the box.
  const bool boxCombo = (control == IDC_BOX_FIRST_ALIGNMENT) == (m_flow == 1);
  DWORD_PTR chosen = 0;
  if (!(boxCombo ? (m_flow == 1 ? m_first : m_second) : (m_flow == 1 ? m_second : m_first)).GetSelectedData(&chosen))
    return;
  if (boxCombo) {
    // The box alignment stays in the member until WriteDefaults; the paragraph alignment below
    // goes straight to the working style.
    m_boxAlignment = chosen >= 1 && chosen <= 3 ? static_cast<int>(chosen) : 0;
    return;
  }
  m_paragraphAlignment = chosen == 1 || chosen == 2 ? static_cast<LONG>(chosen) : 0;
  if (m_pWorkingStyle) {
    if (HRESULT hr = m_pWorkingStyle->SetJustification(m_paragraphAlignment); FAILED(hr))
      HRerr(hr, nullptr, kSource, __LINE__);
  }
}

void TextStyleInfoDlg::ReadMargins() {
  // WriteDefaults may come when the page has no window; the members then keep what they had.
  if (!GetSafeHwnd()) return;
  double value = 0;
  // An unreadable or negative entry leaves its member at the last accepted value, without a
  // message. Zero is accepted.
  for (auto [edit, member] : {std::pair{&m_topEdit, &m_top}, std::pair{&m_bottomEdit, &m_bottom},
                              std::pair{&m_leftEdit, &m_left}, std::pair{&m_rightEdit, &m_right}})
    if (SUCCEEDED(edit->GetValue(&value)) && value >= 0) *member = value;
}
