/*
 * Shows and changes the status bar preference, the active sheet view's settings and its grid.
 * ReadValues fills the members when the page opens, and WriteValues sends them back in the same
 * order on OK; both stop at the first failure. The data exchange carries the members to and from
 * the controls, except for the spacing, which m_spacingBox gets and sets directly. The grid mode
 * decides whether the second choice or the spacing and count are visible, so ShowModeGroup must
 * run after the user changes it.
 */
#include "optview.h"

#include <cmath>

#include "afx/dataexchange.h"
#include "appverbsids.h"
#include "basekit/errors.h"
#include "basekit/pixeldust.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/view_navigation_interfaces.h"
#include "prefkeeper/prefsoptions.h"

namespace {

constexpr int IDC_STATUS_BAR = 1036;
constexpr int IDC_SETTING_B = 1037;
constexpr int IDC_SETTING_C = 1038;
constexpr int IDC_SETTING_A = 1039;
constexpr int IDC_SETTING_D = 1041;
constexpr int IDC_SECOND_CHOICE = 13020;
constexpr int IDC_SPACING_CAPTION = 13029;
constexpr int IDC_COUNT_CAPTION = 13030;
constexpr int IDC_SPACING = 13031;
constexpr int IDC_SECOND_CHOICE_CAPTION = 13032;
constexpr int IDC_GRID_DISPLAY = 13033;
constexpr int IDC_GRID_SNAP = 13034;
constexpr int IDC_MODE = 13035;
constexpr int IDC_COUNT = 13036;
constexpr int IDC_SETTING_E = 13038;
constexpr int IDC_SETTING_F = 13039;
constexpr int IDC_PIXEL_DUST_SLOPE = 13040;
constexpr int IDC_PIXEL_DUST_WIDTH = 13041;
constexpr int IDC_PIXEL_DUST_DEFAULT = 13042;
constexpr int kUnitTypeLength = 1;
// Both lists use the row number as the value read from and written to the grid, so the order of
// these texts is part of the data.
constexpr UINT kModeTexts[] = {150, 151};
constexpr UINT kSecondChoiceTexts[] = {152, 153, 154};

// The engine's flags are 16-bit, with -1 for true; the reading side takes any nonzero value as
// true.
SHORT EngineFlag(int on) { return on ? SHORT(-1) : SHORT(0); }

HRESULT ActiveSheetView(IVexSheetView** sheetView) {
  com::Ref<IVexApplicationService> application;
  HRESULT hr = EngGetApplication(IID_IVexApplicationService, application.put_void());
  if (FAILED(hr)) return hr;
  return application->GetActiveView(IID_IVexSheetView, reinterpret_cast<void**>(sheetView));
}

// Success does not promise a grid: both callers also test the pointer and treat null as nothing to
// read or write.
HRESULT GridOf(IVexSheetView* sheetView, IVexGridSettings** grid) {
  com::Ref<IVexViewSettings> settings;
  HRESULT hr = sheetView->QueryInterface(IID_IVexViewSettings, settings.put_void());
  if (FAILED(hr)) return hr;
  return settings->GetGridSettings(IID_IVexGridSettings, reinterpret_cast<void**>(grid));
}

}  // namespace

BEGIN_MESSAGE_MAP(COptionsView, CKalPropertyPage)
  ON_WM_SHOWWINDOW()
  ON_BN_CLICKED(IDC_GRID_DISPLAY, OnGridDisplayClicked)
  ON_CBN_SELCHANGE(IDC_MODE, OnModeChosen)
  ON_CBN_SELCHANGE(IDC_SECOND_CHOICE, OnSecondChoiceChosen)
  ON_BN_CLICKED(IDC_SETTING_D, OnSettingDClicked)
  ON_BN_CLICKED(IDC_PIXEL_DUST_DEFAULT, OnDefaultPixelDust)
END_MESSAGE_MAP()

COptionsView::COptionsView() : CKalPropertyPage(IDD_OPTIONS_VIEW), m_spacingBox(kUnitTypeLength) {}

// A slider step is 100 units of slope, starting at 1000. The fraction is dropped, so slope 2550
// gives position 15, which SlopeOfPosition turns back into 2500.
int COptionsView::PositionOfSlope(double slope) { return static_cast<int>(std::trunc((slope - 1000.0) * 0.01)); }

double COptionsView::SlopeOfPosition(int position) { return position * 100.0 + 1000.0; }

void COptionsView::DoDataExchange(CDataExchange* dx) {
  CKalPropertyPage::DoDataExchange(dx);
  DDX_Check(dx, IDC_STATUS_BAR, m_bStatusBar);
  DDX_Check(dx, IDC_SETTING_A, m_bSettingA);
  DDX_Check(dx, IDC_SETTING_B, m_bSettingB);
  DDX_Check(dx, IDC_SETTING_C, m_bSettingC);
  DDX_Check(dx, IDC_SETTING_D, m_bSettingD);
  DDX_Slider(dx, IDC_PIXEL_DUST_SLOPE, m_nSlider);
  DDX_Text(dx, IDC_PIXEL_DUST_WIDTH, m_nMaxWidth);
  DDX_Check(dx, IDC_GRID_DISPLAY, m_bGridDisplay);
  DDX_Check(dx, IDC_GRID_SNAP, m_bGridSnap);
  DDX_CBIndex(dx, IDC_MODE, m_nMode);
  DDX_CBIndex(dx, IDC_SECOND_CHOICE, m_nSecondChoice);
  DDX_Text(dx, IDC_COUNT, m_nCount);
  DDX_Check(dx, IDC_SETTING_E, m_bSettingE);
  DDX_Check(dx, IDC_SETTING_F, m_bSettingF);
}

BOOL COptionsView::OnInitDialog() {
  CKalPropertyPage::OnInitDialog();
  // The spacing box has to be attached, and the lists filled, before ReadValues and ShowModeGroup
  // set values and select rows in them.
  m_spacingBox.SubclassDlgItem(IDC_SPACING, this);
  FillList(IDC_MODE, kModeTexts);
  FillList(IDC_SECOND_CHOICE, kSecondChoiceTexts);
  ReadValues();
  UpdateData(FALSE);
  ShowModeGroup();  // as the page's first showing does
  return TRUE;
}

HRESULT COptionsView::ReadValues() {
  HRESULT hr = KalPrefsView().GetWndStatusBar(&m_bStatusBar);
  if (FAILED(hr)) return REPORT(hr);
  // In host window mode the check box is only hidden; its value is still read above and written on
  // OK.
  if (EngIsHostWindowMode())
    if (CWnd* statusBar = GetDlgItem(IDC_STATUS_BAR)) statusBar->ShowWindow(SW_HIDE);
  com::Ref<IVexSheetView> sheetView;
  if (FAILED(hr = ActiveSheetView(sheetView.put()))) return REPORT(hr);
  if (FAILED(hr = ReadSheetView(sheetView.get()))) return hr;
  EnablePixelDust();
  com::Ref<IVexGridSettings> grid;
  if (FAILED(hr = GridOf(sheetView.get(), grid.put()))) return REPORT(hr);
  return grid ? ReadGrid(grid.get()) : S_OK;
}

HRESULT COptionsView::ReadSheetView(IVexSheetView* sheetView) {
  SHORT a = 0, b = 0, c = 0, d = 0;
  HRESULT hr = sheetView->GetSettingA(&a);
  if (SUCCEEDED(hr)) hr = sheetView->GetSettingB(&b);
  if (SUCCEEDED(hr)) hr = sheetView->GetSettingC(&c);
  if (SUCCEEDED(hr)) hr = sheetView->GetSettingD(&d);
  if (FAILED(hr)) return REPORT(hr);
  // The four members change together, once all four reads have succeeded.
  m_bSettingA = a != 0, m_bSettingB = b != 0, m_bSettingC = c != 0, m_bSettingD = d != 0;
  // The second pixel dust value is not kept; WriteSheetView sends 0.0 in its place.
  double slope = 0, ignored = 0;
  ULONG width = 0;
  if (FAILED(hr = sheetView->GetPixelDust(&slope, &ignored, &width))) return REPORT(hr);
  m_nSlider = PositionOfSlope(slope);
  m_nMaxWidth = width;
  SendDlgItemMessage(IDC_PIXEL_DUST_SLOPE, TBM_SETPOS, TRUE, m_nSlider);
  return S_OK;
}

HRESULT COptionsView::ReadGrid(IVexGridSettings* grid) {
  SHORT display = 0, snap = 0, e = 0, f = 0;
  LONG mode = 0, choice = 0, count = 0;
  double spacing = 0;
  HRESULT hr = grid->GetDisplay(&display);
  if (SUCCEEDED(hr)) hr = grid->GetSnap(&snap);
  if (FAILED(hr)) return REPORT(hr);
  m_bGridDisplay = display != 0, m_bGridSnap = snap != 0;
  if (FAILED(hr = grid->GetMode(&mode))) return REPORT(hr);
  m_nMode = mode;
  SendDlgItemMessage(IDC_MODE, CB_SETCURSEL, static_cast<WPARAM>(m_nMode), 0);
  if (FAILED(hr = grid->GetSpacing(&spacing))) return REPORT(hr);
  m_dSpacing = spacing;
  if (SpacingShown()) m_spacingBox.SetValue(m_dSpacing);
  if (FAILED(hr = grid->GetCount(&count))) return REPORT(hr);
  m_nCount = count;
  if (FAILED(hr = grid->GetSecondChoice(&choice))) return REPORT(hr);
  m_nSecondChoice = choice;
  SendDlgItemMessage(IDC_SECOND_CHOICE, CB_SETCURSEL, static_cast<WPARAM>(m_nSecondChoice), 0);
  if (SUCCEEDED(hr = grid->GetSettingE(&e))) hr = grid->GetSettingF(&f);
  if (FAILED(hr)) return REPORT(hr);
  m_bSettingE = e != 0, m_bSettingF = f != 0;
  return S_OK;
}

template <size_t N>
void COptionsView::FillList(int id, const UINT (&texts)[N]) {
  for (UINT text : texts) {
    CString entry;
    entry.LoadString(text);
    SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.GetString()));
  }
}

// IsWindowVisible needs the parents visible too, so this is also false while the page itself is
// hidden. ReadGrid then skips the box, and ShowModeGroup fills it when the mode calls for it.
bool COptionsView::SpacingShown() const {
  const CWnd* box = GetDlgItem(IDC_SPACING);
  return box && box->IsWindowVisible();
}

BOOL COptionsView::OnKillActive() {
  // Returning FALSE keeps the page active, so input that the exchange refuses holds the user here.
  if (!UpdateData(TRUE)) return FALSE;
  // Focus leaves a control still being edited, so that control has handled the loss of focus
  // before the spacing is read.
  SetFocus();
  if (SpacingShown()) m_spacingBox.GetValue(&m_dSpacing);
  return TRUE;
}

void COptionsView::OnOK() {
  WriteValues();
  CKalPropertyPage::OnOK();
}

HRESULT COptionsView::WriteValues() {
  // The exchange runs first, so refused input sends nothing to the engine. After that, whatever
  // was written before a failure stays written.
  if (!UpdateData(TRUE)) return E_FAIL;
  HRESULT hr = KalPrefsView().SetWndStatusBar(m_bStatusBar);
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IVexSheetView> sheetView;
  if (FAILED(hr = ActiveSheetView(sheetView.put()))) return REPORT(hr);
  if (FAILED(hr = WriteSheetView(sheetView.get()))) return hr;
  com::Ref<IVexGridSettings> grid;
  if (FAILED(hr = GridOf(sheetView.get(), grid.put()))) return REPORT(hr);
  if (!grid) return S_OK;
  return WriteGrid(grid.get());
}

HRESULT COptionsView::WriteSheetView(IVexSheetView* sheetView) {
  HRESULT hr = sheetView->SetSettingA(EngineFlag(m_bSettingA));
  if (SUCCEEDED(hr)) hr = sheetView->SetSettingB(EngineFlag(m_bSettingB));
  if (SUCCEEDED(hr)) hr = sheetView->SetSettingC(EngineFlag(m_bSettingC));
  if (SUCCEEDED(hr)) hr = sheetView->SetSettingD(EngineFlag(m_bSettingD));
  if (FAILED(hr)) return REPORT(hr);
  // The slope is rebuilt from the slider position, so it is a multiple of 100; the same value goes
  // to the sheet view and to the preferences.
  const double slope = SlopeOfPosition(m_nSlider);
  if (FAILED(hr = sheetView->SetPixelDust(slope, 0.0, m_nMaxWidth))) return REPORT(hr);
  KalPrefsView prefs;
  if (FAILED(hr = prefs.SetPixelDustSlope(slope))) return REPORT(hr);
  if (FAILED(hr = prefs.SetPixelDustMaxWidth(m_nMaxWidth))) return REPORT(hr);
  return S_OK;
}

HRESULT COptionsView::WriteGrid(IVexGridSettings* grid) {
  HRESULT hr = grid->SetDisplay(EngineFlag(m_bGridDisplay));
  if (SUCCEEDED(hr)) hr = grid->SetSnap(EngineFlag(m_bGridSnap));
  if (SUCCEEDED(hr)) hr = grid->SetCount(m_nCount);
  if (SUCCEEDED(hr)) hr = grid->SetMode(m_nMode);
  if (SUCCEEDED(hr)) hr = grid->SetSecondChoice(m_nSecondChoice);
  if (FAILED(hr)) return REPORT(hr);
  if (GetDlgItem(IDC_SPACING)) m_spacingBox.GetValue(&m_dSpacing);
  // Zero leaves the grid's spacing alone, with hr still holding the earlier success. A negative
  // entry loses its sign: -0.5 is stored as 0.5.
  if (m_dSpacing != 0.0 && FAILED(hr = grid->SetSpacing(std::fabs(m_dSpacing)))) return REPORT(hr);
  if (SUCCEEDED(hr = grid->SetSettingE(EngineFlag(m_bSettingE)))) hr = grid->SetSettingF(EngineFlag(m_bSettingF));
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

void COptionsView::OnShowWindow(BOOL show, UINT status) {
  // The message gets its default handling first; then each showing of the page refills the visible
  // group from the members.
  Default();
  if (show) ShowModeGroup();
}

void COptionsView::ShowModeGroup() {
  // Mode 0 shows the second choice and its caption; any other value shows the spacing and count
  // with theirs. The group being shown is then filled from its member.
  const bool secondChoice = m_nMode == 0;
  for (int id : {IDC_SPACING, IDC_SPACING_CAPTION, IDC_COUNT_CAPTION, IDC_COUNT})
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(secondChoice ? SW_HIDE : SW_SHOW);
  for (int id : {IDC_SECOND_CHOICE, IDC_SECOND_CHOICE_CAPTION})
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(secondChoice ? SW_SHOW : SW_HIDE);
  if (secondChoice)
    SendDlgItemMessage(IDC_SECOND_CHOICE, CB_SETCURSEL, static_cast<WPARAM>(m_nSecondChoice), 0);
  else
    m_spacingBox.SetValue(m_dSpacing);
}

// These controls are disabled while setting D is on, so this must follow every change of
// m_bSettingD that the page should reflect.
void COptionsView::EnablePixelDust() {
  for (int id : {IDC_PIXEL_DUST_SLOPE, IDC_PIXEL_DUST_WIDTH, IDC_PIXEL_DUST_DEFAULT})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(m_bSettingD ? FALSE : TRUE);
}

void COptionsView::OnGridDisplayClicked() { UpdateData(TRUE); }

void COptionsView::OnModeChosen() {
  // m_nMode must take the new row before ShowModeGroup looks at it.
  UpdateData(TRUE);
  ShowModeGroup();
}

void COptionsView::OnSecondChoiceChosen() { UpdateData(TRUE); }

void COptionsView::OnSettingDClicked() {
  UpdateData(TRUE);
  EnablePixelDust();
}

// Only the page changes here; the view and preferences get the values on OK. The slope passes
// through a slider position, so a default of 1250 would become position 2 and be written as 1200.
void COptionsView::OnDefaultPixelDust() {
  double slope = 0;
  UINT width = 0;
  CalculateDefaultPixelDust(&slope, 0, &width);
  m_nSlider = PositionOfSlope(slope);
  m_nMaxWidth = width;
  UpdateData(FALSE);
}
