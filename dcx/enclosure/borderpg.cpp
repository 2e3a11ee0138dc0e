/*
 * Moves the display mode and the border settings between the sheet's shared record and the
 * controls. OnInitDialog attaches the controls and calls FillPage; leaving the page calls
 * StorePage, which reads them back. m_nBorderShown mirrors the check box and decides whether the
 * colour, width and style boxes are enabled.
 */
#include "borderpg.h"

#include "afx/dataexchange.h"
#include "basekit/errors.h"
#include "basekit/help.h"
#include "basekit/units.h"
#include "control/ctl.h"
#include "enclosureids.h"
#include "propspt/kalsettledd.h"
#include "win/api.h"

namespace {
constexpr char kBorderSource[] = "dcx\\enclosure\\BORDERPG";
}  // namespace

BEGIN_MESSAGE_MAP(CBorderPage, CKalPropertyPage)
  ON_BN_CLICKED(IDC_BORDER_SHOWN, OnBorderClicked)
END_MESSAGE_MAP()

CBorderPage::CBorderPage(FramePropertiesRecord* record, HINSTANCE resources, IUnknown* document)
    : CKalPropertyPage(IDD_FRAME_BORDER), m_pRecord(record), m_hResources(resources), m_pDocument(document),
      m_wndWidth(UOM_TYPE_LENGTH) {}

void CBorderPage::DoDataExchange(CDataExchange* dx) {
  CKalPropertyPage::DoDataExchange(dx);
  DDX_Check(dx, IDC_BORDER_SHOWN, m_nBorderShown);
}

BOOL CBorderPage::OnInitDialog() {
  CKalPropertyPage::OnInitDialog();
  // The controls must be attached, and the colour and style lists filled, before FillPage can
  // select entries in them.
  m_wndMode.SubclassDlgItem(IDC_DISPLAY_MODE, this);
  m_wndColour.SubclassDlgItem(IDC_BORDER_COLOUR, this);
  m_wndWidth.SubclassDlgItem(IDC_BORDER_WIDTH, this);
  m_wndStyle.SubclassDlgItem(IDC_BORDER_STYLE, this);
  m_wndColour.Fill();
  m_wndStyle.Initialize(m_pDocument);
  FillPage();
  KalSettleDropDowns({&m_wndColour, &m_wndWidth, &m_wndStyle});
  return TRUE;
}

HRESULT CBorderPage::FillPage() {
  m_nBorderShown = m_pRecord->borderShown ? 1 : 0;
  m_wndColour.SetCurrentColor(static_cast<COLORREF>(m_pRecord->borderColor));
  m_wndWidth.SetValue(m_pRecord->borderWidth);
  if (m_pRecord->borderStyle.empty())
    m_wndStyle.SetCurSel(0);
  else
    m_wndStyle.SetDashName(m_pRecord->borderStyle.c_str());
  m_wndMode.ResetContent();
  // The entry texts have consecutive string ids from 12722 on; the third, 12724, is offered only
  // when the record allows it.
  const int lines = m_pRecord->canShowMode3 ? 3 : 2;
  for (int i = 0; i < lines; ++i) {
    wchar_t text[128] = L"";
    if (LoadString(m_hResources, IDS_DISPLAY_MODE_CONTENT + i, text, 128) == 0)
      return HRerr(E_FAIL, nullptr, kBorderSource, __LINE__);
    m_wndMode.AddString(text);
  }
  const int mode = m_pRecord->displayMode;
  if (mode == 1)
    m_wndMode.SetCurSel(1);
  else if (mode == 2)
    m_wndMode.SetCurSel(m_pRecord->canShowMode3 ? 2 : -1);
  else
    m_wndMode.SetCurSel(0);
  EnableBorderBoxes();
  UpdateData(FALSE);
  return S_OK;
}

void CBorderPage::EnableBorderBoxes() {
  for (CWnd* box : {static_cast<CWnd*>(&m_wndColour), static_cast<CWnd*>(&m_wndWidth), static_cast<CWnd*>(&m_wndStyle)})
    box->EnableWindow(m_nBorderShown ? TRUE : FALSE);
}

void CBorderPage::OnBorderClicked() {
  // A click does not run the data exchange, so the member is read from the box here before the
  // other boxes follow it.
  m_nBorderShown = IsDlgButtonChecked(IDC_BORDER_SHOWN) == BST_CHECKED ? 1 : 0;
  EnableBorderBoxes();
}

// Called when the user turns to another page or presses OK, so the choices are in the record
// before the sheet closes. The 1 is this page's index in the sheet, used to open on it next time.
BOOL CBorderPage::OnKillActive() {
  StorePage();
  m_pRecord->lastPage = 1;
  return TRUE;
}

void CBorderPage::StorePage() {
  UpdateData(TRUE);
  m_pRecord->displayMode = m_wndMode.GetCurSel();
  m_pRecord->borderShown = m_nBorderShown ? VARIANT_TRUE : VARIANT_FALSE;
  if (m_nBorderShown) {
    m_pRecord->borderColor = static_cast<int>(m_wndColour.GetCurrentColor());
    m_wndWidth.GetValue(&m_pRecord->borderWidth);
    m_pRecord->borderStyle = m_wndStyle.GetDashName();
  } else {
    // These values only mark the absence of a border; ApplyDisplay does not write them while the
    // border is off.
    m_pRecord->borderColor = -1;
    m_pRecord->borderWidth = 0.0;
    m_pRecord->borderStyle.clear();
  }
}
