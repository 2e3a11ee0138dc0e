/*
 * Shows the text box border defaults on one property page and writes them back. ReadDefaults fills
 * the members from the preferences and has to run before the page opens, as the first exchange
 * puts those members into the controls. From then on the members are the shared state: a handled
 * change in a control calls ReadAll, which copies the page into them through DoDataExchange and
 * then sets which controls are enabled. The preferences stay untouched until WriteDefaults is
 * called, so a page closed without that call changes nothing.
 */
#include "textstyleborder.h"

#include "afx/dataexchange.h"
#include "basekit/errors.h"
#include "basekit/help.h"
#include "basekit/units.h"
#include "control/ctl.h"
#include "verbframe/messages.h"

namespace {

constexpr UINT IDD_TEXTSTYLE_BORDER_PAGE = 6095;
constexpr int IDC_BORDER_ON = 1604, IDC_BORDER_STYLE = 1605, IDC_BORDER_COLOUR = 1607, IDC_BORDER_WIDTH = 1609,
              IDC_BORDER_TYPE = 20363, IDC_BORDER_FILL = 1616, IDC_BORDER_SEPARATORS = 1619,
              IDC_BORDER_SHADOW = 1618, IDC_BORDER_SHADOW_OFFSET = 1612;
constexpr UINT IDS_BORDER_NO_FILL = 12643;
// A marker kept in the colour list beside real colours. As 0xFFFFFFFE it has a non-zero top byte,
// so no value made by RGB() can equal it.
constexpr COLORREF kBorderNoFillColour = static_cast<COLORREF>(-2);
constexpr int kSystemWithComboFault = 7;

}  // namespace

TextStyleBorderDlg::TextStyleBorderDlg()
    : CKalPropertyPage(IDD_TEXTSTYLE_BORDER_PAGE), m_lineWidthList(UOM_TYPE_LENGTH), m_shadowOffsetEdit(UOM_TYPE_LENGTH) {}

// Each getter that fails gets its own fallback, so one unreadable value does not disturb the
// others.
void TextStyleBorderDlg::ReadDefaults() {
  const KalPrefsTextBox preferences;
  if (FAILED(preferences.GetBorder(&m_border))) m_border = 0;
  if (FAILED(preferences.GetBorderType(&m_type))) m_type = 1;
  BSTR name = nullptr;
  m_lineStyle = SUCCEEDED(preferences.GetBorderLineStyle(&name)) && name ? name : L"";
  // m_lineStyle has its own copy by now, and SysFreeString accepts null, so this line also fits a
  // failed read.
  SysFreeString(name);
  if (FAILED(preferences.GetBorderColor(&m_borderColour))) m_borderColour = 0;
  if (FAILED(preferences.GetBorderLineWidth(&m_lineWidth))) m_lineWidth = 0.00035;
  if (FAILED(preferences.GetParagraphSeparators(&m_separators))) m_separators = 0;
  if (FAILED(preferences.GetShadow(&m_shadow))) m_shadow = 0;
  if (FAILED(preferences.GetShadowOffset(&m_shadowOffset))) m_shadowOffset = 0.0;
  if (FAILED(preferences.GetFill(&m_fill))) m_fill = 0;
  if (FAILED(preferences.GetFillColor(&m_fillColour))) m_fillColour = 0;
}

// Stops at the first setter that fails and returns its code; the values set before it are not
// taken back here.
HRESULT TextStyleBorderDlg::WriteDefaults(KalPrefsTextBox& preferences) {
  HRESULT hr = preferences.SetBorder(m_border);
  // A list without a choice reads type 0, which the preferences do not hold: the stored
  // type stays.
  if (SUCCEEDED(hr) && m_type != 0) hr = preferences.SetBorderType(m_type);
  if (SUCCEEDED(hr)) hr = preferences.SetBorderLineStyle(m_lineStyle.c_str());
  if (SUCCEEDED(hr)) hr = preferences.SetBorderColor(m_borderColour);
  if (SUCCEEDED(hr)) hr = preferences.SetBorderLineWidth(m_lineWidth);
  if (SUCCEEDED(hr)) hr = preferences.SetParagraphSeparators(m_separators);
  if (SUCCEEDED(hr)) hr = preferences.SetShadow(m_shadow);
  if (SUCCEEDED(hr)) hr = preferences.SetShadowOffset(m_shadowOffset);
  if (SUCCEEDED(hr)) hr = preferences.SetFill(m_fill);
  if (SUCCEEDED(hr)) hr = preferences.SetFillColor(m_fillColour);
  return hr;
}

// The lists are attached and filled before the base call, because that call runs the first
// exchange, and an entry can be selected only in a list that already holds it.
BOOL TextStyleBorderDlg::OnInitDialog() {
  m_types.SubclassDlgItem(IDC_BORDER_TYPE, this);
  if (HRESULT hr = m_types.Fill(); FAILED(hr)) HRerr(hr, nullptr, kSource, __LINE__);
  m_fillColourList.SubclassDlgItem(IDC_BORDER_FILL, this);
  if (m_fillColourList.AddExtraColor(kBorderNoFillColour, IDS_BORDER_NO_FILL) == CB_ERR)
    HRerr(E_FAIL, nullptr, kSource, __LINE__);
  m_borderColourList.SubclassDlgItem(IDC_BORDER_COLOUR, this);
  m_borderColourList.Fill();
  m_lineStyleList.SubclassDlgItem(IDC_BORDER_STYLE, this);
  if (HRESULT hr = m_lineStyleList.Initialize(nullptr); FAILED(hr)) HRerr(hr, nullptr, kSource, __LINE__);
  m_lineWidthList.SubclassDlgItem(IDC_BORDER_WIDTH, this);
  m_shadowOffsetEdit.SubclassDlgItem(IDC_BORDER_SHADOW_OFFSET, this);
  if (VexGetOperatingSystemVersionType() == kSystemWithComboFault && !CtlSkipComboWorkaround())
    for (CComboBox* combo : {static_cast<CComboBox*>(&m_fillColourList), static_cast<CComboBox*>(&m_lineStyleList)}) {
      combo->ShowDropDown(TRUE);
      combo->ShowDropDown(FALSE);
    }
  return CKalPropertyPage::OnInitDialog();
}

void TextStyleBorderDlg::DoDataExchange(CDataExchange* dx) {
  CKalPropertyPage::DoDataExchange(dx);
  DDX_Check(dx, IDC_BORDER_ON, m_border);
  if (dx->m_bSaveAndValidate) {
    m_type = m_types.SelectedType();
    // Entry 0 stands for no line style, so both it and a missing selection (-1) give an empty
    // name. Loading an empty name selects entry 0 in turn.
    m_lineStyle = m_lineStyleList.GetCurSel() > 0 ? m_lineStyleList.GetDashName() : std::wstring();
    if (COLORREF colour = m_borderColourList.GetCurrentColor(); colour != VexColorComboBox::kNoColor)
      m_borderColour = colour;
    // When GetValue fails, the member keeps the value it had.
    double value = 0;
    if (SUCCEEDED(m_lineWidthList.GetValue(&value))) m_lineWidth = value;
    if (SUCCEEDED(m_shadowOffsetEdit.GetValue(&value))) m_shadowOffset = value;
  } else {
    m_types.SelectType(m_type);
    if (m_lineStyle.empty()) m_lineStyleList.SetCurSel(0);
    else m_lineStyleList.SetDashName(m_lineStyle.c_str());
    m_borderColourList.SetCurrentColor(m_borderColour);
    m_lineWidthList.SetValue(m_lineWidth);
    m_shadowOffsetEdit.SetValue(m_shadowOffset);
  }
  DDX_Check(dx, IDC_BORDER_SEPARATORS, m_separators);
  DDX_Check(dx, IDC_BORDER_SHADOW, m_shadow);
  ExchangeFill(dx);
  // Comes last, since it decides from m_border, m_shadow and m_type as they were just exchanged.
  EnableControls();
}

// The no-fill entry turns the fill off; any colour turns it on with that colour.
void TextStyleBorderDlg::ExchangeFill(CDataExchange* dx) {
  if (!dx->m_bSaveAndValidate) {
    m_fillColourList.SetCurrentColor(m_fill ? m_fillColour : kBorderNoFillColour);
    return;
  }
  const COLORREF chosen = m_fillColourList.GetCurrentColor();
  if (chosen == VexColorComboBox::kNoColor) return;
  // Turning the fill off leaves m_fillColour alone, so red followed by no fill gives fill 0 with
  // red still stored.
  m_fill = chosen == kBorderNoFillColour ? 0 : 1;
  if (m_fill) m_fillColour = chosen;
}

void TextStyleBorderDlg::EnableControls() {
  const bool border = m_border != 0;
  for (int id : {IDC_BORDER_TYPE, IDC_BORDER_STYLE, IDC_BORDER_COLOUR, IDC_BORDER_WIDTH, IDC_BORDER_SEPARATORS,
                 IDC_BORDER_SHADOW})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(border);
  if (CWnd* offset = GetDlgItem(IDC_BORDER_SHADOW_OFFSET)) offset->EnableWindow(border && m_shadow != 0);
  // The fill does not need a border: the list is disabled only when the border is on and its type
  // draws no fill.
  if (CWnd* fill = GetDlgItem(IDC_BORDER_FILL))
    fill->EnableWindow(!(border && KalBorderTypeCombo::DrawsNoFill(m_type)));
}

void TextStyleBorderDlg::ReadAll() {
  if (!UpdateData(TRUE)) HRerr(E_FAIL, nullptr, kSource, __LINE__);
}

BOOL TextStyleBorderDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  const bool click = code == BN_CLICKED && (id == IDC_BORDER_ON || id == IDC_BORDER_SEPARATORS || id == IDC_BORDER_SHADOW);
  const bool choice = code == CBN_SELCHANGE && (id == IDC_BORDER_TYPE || id == IDC_BORDER_STYLE ||
                                                id == IDC_BORDER_COLOUR || id == IDC_BORDER_FILL);
  // The offset is read when its edit loses the focus, so a half-typed length is not taken at each
  // keystroke.
  const bool offset = code == EN_KILLFOCUS && id == IDC_BORDER_SHADOW_OFFSET;
  if (!click && !choice && !offset) return CKalPropertyPage::OnCommand(wParam, lParam);
  ReadAll();
  return TRUE;
}

LRESULT TextStyleBorderDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The line width has no branch in OnCommand; it is read on these messages, or along with another
  // control's change, since ReadAll takes the whole page.
  if (message == VexUnitComboChanged || message == VexValueEntered) {
    ReadAll();
    return 1;
  }
  return CKalPropertyPage::WindowProc(message, wParam, lParam);
}
