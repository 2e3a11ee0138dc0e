/*
 * Shows the colour, width and dash of the working line style and writes a change back as soon as
 * it is made. OnInitDialog attaches and fills the combos once; OnSetActive reloads the name,
 * values and description each time the page comes up, so what was changed on the name page shows
 * here. The handlers that write a value finish by showing the description again.
 */
#include "linestyleprop.h"

#include "basekit/errors.h"
#include "cmdframe/cmdreport.h"
#include "com/bstr.h"
#include "linestylename.h"
#include "propspt/kalsettledd.h"
#include "propspt/lsympage.h"
#include "style/style.h"
#include "verbframe/messages.h"

namespace {

// ShowValues turns this value into the first entry of the colour list, and OnColourChosen does not
// write it to the style.
constexpr COLORREF kLineStyleFirstColour = static_cast<COLORREF>(-1);
constexpr int kLineStyleNameRoom = 260;

}  // namespace

// The width arrives by two routes, the field losing the focus and the messages of the unit combo;
// both end in TakeWidth.
BEGIN_MESSAGE_MAP(LineStylePropertiesDlg, CKalPropertyPage)
  ON_CBN_SELCHANGE(IDC_LINESTYLE_COLOUR, OnColourChosen)
  ON_CBN_SELCHANGE(IDC_LINESTYLE_DASH, OnDashChosen)
  ON_CONTROL(CBN_KILLFOCUS, IDC_LINESTYLE_WIDTH, OnWidthLeft)
  ON_MESSAGE(VexValueEntered, OnWidthEntered)
  ON_MESSAGE(VexUnitComboChanged, OnWidthEntered)
END_MESSAGE_MAP()

LineStylePropertiesDlg::LineStylePropertiesDlg() : CKalPropertyPage(IDD_LINESTYLE_PROPERTIES, 0) {}

BOOL LineStylePropertiesDlg::OnInitDialog() {
  BOOL result = CKalPropertyPage::OnInitDialog();
  // The combos are attached to their windows first, because filling them below works on those
  // windows.
  m_colour.SubclassDlgItem(IDC_LINESTYLE_COLOUR, this);
  m_width.SubclassDlgItem(IDC_LINESTYLE_WIDTH, this);
  m_dash.SubclassDlgItem(IDC_LINESTYLE_DASH, this);
  m_colour.Fill();
  m_dash.Initialize(m_pDocument);
  if (HRESULT hr = KalTrimDashListForEnvironment(m_dash); FAILED(hr)) REPORT(hr);
  KalSettleDropDowns({&m_colour, &m_width, &m_dash});
  return result;
}

BOOL LineStylePropertiesDlg::OnSetActive() {
  if (!CKalPropertyPage::OnSetActive()) return FALSE;
  // Without a name the values are not loaded, but TRUE still lets the page come up; FALSE would
  // refuse to activate it.
  if (FAILED(ShowStyleName())) return TRUE;
  // The units are settled before ShowValues puts the number in the field.
  m_width.UsesDocumentUnits();
  m_width.SetUnitMode(VexUnitComboBox::kLocalUnits);
  m_width.SetLocalUnits(kLineStyleWidthUnit);
  if (HRESULT hr = ShowValues(); FAILED(hr)) REPORT(hr);
  ShowDescription();
  return TRUE;
}

HRESULT LineStylePropertiesDlg::ShowStyleName() {
  if (m_mode != LineSheetMode::Override) {
    CString typed;
    // Outside override mode the name is read from the name page's edit field, as typed so far.
    // Without that page or field the shown name is empty.
    if (CWnd* edit = m_pNamePage ? m_pNamePage->GetDlgItem(IDC_LINESTYLE_NAME) : nullptr) edit->GetWindowText(typed);
    SetDlgItemText(IDC_LINESTYLE_SHOWN_NAME, typed);
    return S_OK;
  }
  wchar_t name[kLineStyleNameRoom] = {};
  LONG length = kLineStyleNameRoom;
  HRESULT hr = HGetStyleNameFromPtr(m_pDocument, m_pSourceStyle, name, &length);
  if (FAILED(hr)) return REPORT(hr);
  SetDlgItemText(IDC_LINESTYLE_SHOWN_NAME, name);
  return S_OK;
}

// Stops at the first value that cannot be read; the controls after it keep what they showed
// before.
HRESULT LineStylePropertiesDlg::ShowValues() {
  if (!m_pWorkingStyle) return E_POINTER;
  COLORREF colour = 0;
  double width = 0.0;
  com::Bstr dash;
  HRESULT hr = m_pWorkingStyle->GetColor(&colour);
  if (FAILED(hr)) return hr;
  if (colour == kLineStyleFirstColour) m_colour.SetCurSel(0);
  else m_colour.SetCurrentColor(colour);
  if (FAILED(hr = m_pWorkingStyle->GetWidth(&width))) return hr;
  m_width.SetValue(width);
  if (FAILED(hr = m_pWorkingStyle->GetDashName(dash.put()))) return hr;
  // A success code of its own says that there is no dash style, so it passes the FAILED test and
  // has to be compared here: it selects nothing. A null name selects entry 0, and another name is
  // looked up in the list.
  if (hr == VEX_S_NODASHSTYLE) m_dash.SetCurSel(-1);
  else if (!dash.get()) m_dash.SetCurSel(0);
  else m_dash.SetDashName(dash.get());
  return S_OK;
}

void LineStylePropertiesDlg::ShowDescription() {
  com::Bstr text;
  if (m_pWorkingStyle)
    if (HRESULT hr = m_pWorkingStyle->GetDescription(text.put()); FAILED(hr)) REPORT(hr);
  SetDlgItemText(IDC_LINESTYLE_DESCRIPTION, text.Text().c_str());
}

void LineStylePropertiesDlg::OnColourChosen() {
  const COLORREF colour = m_colour.GetCurrentColor();
  // The first entry and an empty selection carry no real colour, so the style keeps the one it
  // has.
  if (!m_pWorkingStyle || colour == kLineStyleFirstColour || colour == VexColorComboBox::kNoColor) return;
  if (HRESULT hr = m_pWorkingStyle->SetColor(colour); FAILED(hr)) REPORT(hr);
  ShowDescription();
}

void LineStylePropertiesDlg::OnDashChosen() {
  const int selected = m_dash.GetCurSel();
  if (!m_pWorkingStyle || selected == CB_ERR) return;
  // Entry 0 goes to the style as a null name, the reverse of what ShowValues does with one.
  const std::wstring name = selected == 0 ? std::wstring() : m_dash.GetDashName();
  if (HRESULT hr = m_pWorkingStyle->SetDashName(selected == 0 ? nullptr : name.c_str()); FAILED(hr)) REPORT(hr);
  ShowDescription();
}

std::wstring LineStylePropertiesDlg::ChosenDashName() const {
  // The window test allows a call before the page was ever shown, when the combo does not exist
  // yet. The comparison covers both no selection (-1) and entry 0.
  if (!m_dash.m_hWnd || m_dash.GetCurSel() <= 0) return {};
  return m_dash.GetDashName();
}

void LineStylePropertiesDlg::TakeWidth() {
  double width = 0.0;
  // A text that gives no width leaves the style's width as it was.
  if (!m_pWorkingStyle || FAILED(m_width.GetValue(&width))) return;
  if (HRESULT hr = m_pWorkingStyle->SetWidth(width); FAILED(hr)) REPORT(hr);
  ShowDescription();
}

LRESULT LineStylePropertiesDlg::OnWidthEntered(WPARAM id, LPARAM) {
  // The message names its control in the first parameter; those from other controls are ignored.
  if (static_cast<int>(id) == IDC_LINESTYLE_WIDTH) TakeWidth();
  return 0;
}

void LineStylePropertiesDlg::OnWidthLeft() { TakeWidth(); }
