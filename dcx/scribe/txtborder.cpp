/*
 * Backs the border page of a text property sheet, carrying border, fill, separator and shadow
 * settings between the page's controls and the record held for the sheet. OnInitDialog finds the
 * sheet and attaches the controls. DoDataExchange then runs in both directions, record to controls
 * or back, and ends by setting which controls are enabled. The click and selection handlers mostly
 * just mark a property as touched. Without a sheet, the exchange and the handlers leave the record
 * alone.
 */
#include "txtborder.h"

#include "afx/dataexchange.h"

#include "basekit/errors.h"
#include "basekit/help.h"
#include "basekit/units.h"
#include "control/ctl.h"
#include "afx/modstate.h"
#include "txtparsheet.h"
#include "verbframe/messages.h"

IMPLEMENT_DYNAMIC(CTxtBorder, CTxtPage)

namespace {

constexpr UINT IDD_TXT_BORDER = 6095;
constexpr int IDC_BORDER_ON = 1604, IDC_BORDER_STYLE = 1605, IDC_BORDER_COLOR = 1607, IDC_BORDER_WIDTH = 1609,
              IDC_BORDER_TYPE = 20363, IDC_BORDER_FILL = 1616, IDC_BORDER_SEPARATORS = 1619, IDC_BORDER_SHADOW = 1618,
              IDC_BORDER_SHADOW_OFFSET = 1612;
constexpr UINT IDS_BORDER_NO_FILL = 12643;
// Equals 0xFFFFFFFE; its nonzero high byte keeps it apart from any colour built with RGB, so it
// can share the combo with real colours.
constexpr COLORREF kBorderNoFill = static_cast<COLORREF>(-2);
constexpr int kBorderSystemWithComboFault = 7;

}  // namespace

BEGIN_MESSAGE_MAP(CTxtBorder, CTxtPage)
  ON_BN_CLICKED(IDC_BORDER_ON, OnBorderClicked)
  ON_CBN_SELCHANGE(IDC_BORDER_STYLE, OnLineStyleChosen)
  ON_CBN_SELCHANGE(IDC_BORDER_COLOR, OnBorderColorChosen)
  ON_MESSAGE(VexUnitComboChanged, OnLineWidthChosen)
  ON_CBN_SELCHANGE(IDC_BORDER_FILL, OnFillChosen)
  ON_BN_CLICKED(IDC_BORDER_SHADOW, OnShadowClicked)
  ON_CBN_SELCHANGE(IDC_BORDER_TYPE, OnBorderTypeChosen)
  ON_BN_CLICKED(IDC_BORDER_SEPARATORS, OnSeparatorsClicked)
END_MESSAGE_MAP()

CTxtBorder::CTxtBorder() : CTxtPage(IDD_TXT_BORDER), m_lineWidth(UOM_TYPE_LENGTH), m_shadowOffset(UOM_TYPE_LENGTH) {}

BOOL CTxtBorder::OnInitDialog() {
  // Comes first because the line style combo below is initialised with the sheet's document, or
  // null when there is no sheet.
  FindSheet();
  m_fillColor.SubclassDlgItem(IDC_BORDER_FILL, this);
  if (m_fillColor.AddExtraColor(kBorderNoFill, IDS_BORDER_NO_FILL) == CB_ERR) HRerr(E_FAIL, nullptr, kSource, __LINE__);
  m_borderColor.SubclassDlgItem(IDC_BORDER_COLOR, this);
  m_borderColor.Fill();
  m_lineStyle.SubclassDlgItem(IDC_BORDER_STYLE, this);
  if (HRESULT hr = m_lineStyle.Initialize(m_pSheet ? m_pSheet->Document() : nullptr); FAILED(hr))
    HRerr(hr, nullptr, kSource, __LINE__);
  m_lineWidth.SubclassDlgItem(IDC_BORDER_WIDTH, this);
  if (VexGetOperatingSystemVersionType() == kBorderSystemWithComboFault && !CtlSkipComboWorkaround())
    for (CComboBox* combo : {static_cast<CComboBox*>(&m_fillColor), static_cast<CComboBox*>(&m_lineStyle)}) {
      combo->ShowDropDown(TRUE);
      combo->ShowDropDown(FALSE);
    }
  m_borderTypes.SubclassDlgItem(IDC_BORDER_TYPE, this);
  if (HRESULT hr = m_borderTypes.Fill(); FAILED(hr)) HRerr(hr, nullptr, kSource, __LINE__);
  // The shadow offset control is not subclassed above; it is handed over here with its id and
  // property, and the exchange later refers to it by id alone.
  return FinishInitDialog({{IDC_BORDER_SHADOW_OFFSET, {&m_shadowOffset, TextProp::ShadowOffset, true, false}}});
}

BOOL CTxtBorder::OnSetActive() { return CTxtPage::OnSetActive(); }

void CTxtBorder::DoDataExchange(CDataExchange* dx) {
  CKalPropertyPage::DoDataExchange(dx);
  if (!m_pSheet) return;
  // True only during a pass from record to controls; the exit for a missing sheet lies before it,
  // so the flag cannot stay set.
  m_bLoading = !dx->m_bSaveAndValidate;
  TextProperties& r = Record();
  ExchangeCheck(dx, IDC_BORDER_ON, TextProp::Border, r.Border);
  if (Takes(TextProp::BorderLineStyle)) {
    // Entry 0 stands for no named style. Saving with index 0, or -1 for no selection, stores
    // nullopt, while index 2 stores that entry's dash name.
    if (dx->m_bSaveAndValidate) {
      const std::wstring name = m_lineStyle.GetCurSel() > 0 ? m_lineStyle.GetDashName() : std::wstring();
      r.BorderLineStyle = m_lineStyle.GetCurSel() > 0 ? TextPropertyString(name) : std::nullopt;
    } else if (r.BorderLineStyle) {
      m_lineStyle.SetDashName(r.BorderLineStyle->c_str());
    } else {
      m_lineStyle.SetCurSel(0);
    }
  }
  if (Takes(TextProp::BorderColor)) {
    // When saving, a combo that reports no colour leaves the record's colour as it was.
    if (!dx->m_bSaveAndValidate) m_borderColor.SetCurrentColor(r.BorderColor);
    else if (COLORREF color = m_borderColor.GetCurrentColor(); color != VexColorComboBox::kNoColor) r.BorderColor = color;
  }
  ExchangeLineWidth(dx);
  if (Takes(TextProp::BorderType)) {
    if (dx->m_bSaveAndValidate) r.BorderType = m_borderTypes.SelectedType();
    else m_borderTypes.SelectType(r.BorderType);
  }
  ExchangeFill(dx);
  ExchangeCheck(dx, IDC_BORDER_SEPARATORS, TextProp::ParagraphSeparators, r.ParagraphSeparators);
  ExchangeCheck(dx, IDC_BORDER_SHADOW, TextProp::Shadow, r.Shadow);
  ExchangeValue(dx, IDC_BORDER_SHADOW_OFFSET, r.ShadowOffset);
  // Runs after the exchanges, so on a save it follows the values just taken from the controls.
  EnableControls(r.Border != 0, r.Shadow != 0, r.BorderType);
  m_bLoading = false;
}

void CTxtBorder::ExchangeLineWidth(CDataExchange* dx) {
  TextProperties& r = Record();
  if (!Takes(TextProp::BorderLineWidth)) return;
  double width = 0;
  // A width that cannot be read leaves the stored one unchanged.
  if (!dx->m_bSaveAndValidate) m_lineWidth.SetValue(r.BorderLineWidth);
  else if (SUCCEEDED(m_lineWidth.GetValue(&width))) r.BorderLineWidth = width;
}

// The fill colour combo's no-fill entry turns the fill off and keeps the fill colour.
void CTxtBorder::ExchangeFill(CDataExchange* dx) {
  TextProperties& r = Record();
  if (!Takes(TextProp::FillColor)) return;
  if (!dx->m_bSaveAndValidate) {
    // Fill off shows the no-fill entry whatever colour is stored, so that colour survives for
    // later.
    m_fillColor.SetCurrentColor(r.Fill ? r.FillColor : kBorderNoFill);
    return;
  }
  const COLORREF chosen = m_fillColor.GetCurrentColor();
  // Must precede the writes below: with no colour reported, neither the fill switch nor its colour
  // may change.
  if (chosen == VexColorComboBox::kNoColor) return;
  if (chosen == kBorderNoFill) {
    r.Fill = 0;
    return;
  }
  r.Fill = 1;
  r.FillColor = chosen;
}

// The shadow offset needs both border and shadow. Fill is disabled only when a border is on and
// its type draws no fill; with the border off, fill stays available even for such a type.
void CTxtBorder::EnableControls(bool border, bool shadow, int borderType) {
  for (int id : {IDC_BORDER_STYLE, IDC_BORDER_COLOR, IDC_BORDER_WIDTH, IDC_BORDER_TYPE, IDC_BORDER_SEPARATORS,
                 IDC_BORDER_SHADOW})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(border);
  if (CWnd* offset = GetDlgItem(IDC_BORDER_SHADOW_OFFSET)) offset->EnableWindow(border && shadow);
  if (CWnd* fill = GetDlgItem(IDC_BORDER_FILL)) fill->EnableWindow(!(border && KalBorderTypeCombo::DrawsNoFill(borderType)));
}

void CTxtBorder::OnBorderClicked() {
  if (!m_pSheet) return;
  const bool border = IsDlgButtonChecked(IDC_BORDER_ON) == BST_CHECKED;
  const bool shadow = IsDlgButtonChecked(IDC_BORDER_SHADOW) == BST_CHECKED;
  EnableControls(border, shadow, Record().BorderType);
  // Unlike the other handlers, this one writes the record itself and passes false to Touch.
  Record().Border = border ? 1 : 0;
  Touch(TextProp::Border, false);
}

// Stores nothing itself; the chosen entry reaches the record when DoDataExchange saves.
void CTxtBorder::OnLineStyleChosen() {
  if (m_pSheet) Touch(TextProp::BorderLineStyle, true);
}
void CTxtBorder::OnBorderColorChosen() {
  if (m_pSheet) Touch(TextProp::BorderColor, true);
}
LRESULT CTxtBorder::OnLineWidthChosen(WPARAM, LPARAM) {
  if (m_pSheet) Touch(TextProp::BorderLineWidth, true);
  return 0;
}
void CTxtBorder::OnFillChosen() {
  if (!m_pSheet) return;
  // One pick can change two properties, as choosing red with fill off sets Fill to 1 and FillColor
  // to red, so both are marked.
  if (m_pFlags) m_pFlags->Touch(TextProp::Fill);
  Touch(TextProp::FillColor, true);
}
void CTxtBorder::OnShadowClicked() {
  if (m_pSheet) Touch(TextProp::Shadow, true);
}
void CTxtBorder::OnBorderTypeChosen() {
  if (m_pSheet) Touch(TextProp::BorderType, true);
}
void CTxtBorder::OnSeparatorsClicked() {
  if (m_pSheet) Touch(TextProp::ParagraphSeparators, true);
}
