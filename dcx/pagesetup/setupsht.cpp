#include "setupsht.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "afx/cstring.h"
#include "afx/modstate.h"
#include "basekit/errors.h"
#include "basekit/fontcharset.h"
#include "basekit/help.h"
#include "basekit/units.h"
#include "control/ctl.h"
#include "csborder.h"
#include "csinfo.h"
#include "cssize.h"
#include "drawcore/eng.h"
#include "pagesetupids.h"
#include "prefkeeper/prefhelper.h"
#include "win/textapi.h"

IMPLEMENT_DYNAMIC(CSetupsheet, CKalHostedSheet)

BEGIN_MESSAGE_MAP(CSetupsheet, CKalHostedSheet)
  ON_COMMAND(ID_APPLY_NOW, OnSaveDefaults)
  ON_COMMAND(IDHELP, OnHelp)
END_MESSAGE_MAP()

namespace {
constexpr char kSheetSource[] = "dcx\\pagesetup\\SETUPSHT";
constexpr long kDefaultFontHeight = 8;
constexpr DWORD kFontPitchAndFamily = 0x32;
// Help by the active page's template, else the sheet's topic; the class library's buttons.
constexpr KalSheetHelp kSetupSheetHelp{0, 0, 57670, KalSheetPageHelp::kTemplate};
// The longest background name kept as a default.
constexpr size_t kBackgroundNameLimit = 259;

double InUnits(double dbu) {
  double value = dbu;
  ConvertDbuToUnit(UOM_TYPE_LENGTH, dbu, &value);
  return value;
}
}  // namespace

CSetupsheet::CSetupsheet(LPCWSTR caption, CWnd* parent, UINT firstPage)
    : CKalHostedSheet(caption, parent, firstPage, kSetupSheetHelp) {}

CSetupsheet::CSetupsheet(UINT captionId, CWnd* parent, UINT firstPage)
    : CKalHostedSheet(captionId, parent, firstPage, kSetupSheetHelp) {}

CSetupsheet::~CSetupsheet() {
  if (m_font) DeleteObject(m_font);
}

void CSetupsheet::SetRun(SheetSetupRecord* record, IVexSheetSetup* setup, IVexSheetCollection* sheets,
                         CSInfoDlg* info, CSSizeScaleDlg* size, CSBorderDlg* border) {
  m_pRecord = record;
  m_pSetup = setup;
  m_pSheets = sheets;
  m_pInfoPage = info;
  m_pSizePage = size;
  m_pBorderPage = border;
  info->SetRecord(record);
  size->SetRecord(record);
  border->SetRecord(record);
}

BOOL CSetupsheet::OnInitDialog() {
  const BOOL result = CKalHostedSheet::OnInitDialog();
  CreateSheetFont();
  if (CWnd* help = GetDlgItem(IDHELP)) {
    CString text;
    help->GetWindowText(text);
    help->SetWindowText(CString(L"&") + text);
  }
  if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) {
    CString text;
    if (text.LoadString(AfxGetResourceHandle(), IDS_SAVE_AS_DEFAULT)) apply->SetWindowText(text);
    apply->EnableWindow(TRUE);
  }
  return result;
}

void CSetupsheet::CreateSheetFont() {
  HINSTANCE resources = AfxGetResourceHandle();
  CString face, heightText;
  face.LoadString(resources, IDS_SHEET_FONT_FACE);
  heightText.LoadString(resources, IDS_SHEET_FONT_HEIGHT);
  long height = kDefaultFontHeight;
  if (std::swscanf(static_cast<LPCWSTR>(heightText), L"%ld", &height) != 1) height = kDefaultFontHeight;
  m_font = CreateFont(static_cast<int>(height), 0, 0, 0, 0, FALSE, FALSE, FALSE,
                      LangIDToFontCharSet(GetUserDefaultLangID()), 0, 0, 0, kFontPitchAndFamily, face);
  if (!m_font) return;
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
  Invalidate();
  UpdateWindow();
}

LRESULT CSetupsheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) return CKalHostedSheet::WindowProc(message, wParam, lParam) == -1 ? -1 : 0;
  const LRESULT result = CKalHostedSheet::WindowProc(message, wParam, lParam);
  if (message == WM_NCDESTROY && m_font) {
    DeleteObject(m_font);
    m_font = nullptr;
  }
  return result;
}

void CSetupsheet::OnSaveDefaults() {
  if (!m_pRecord || !m_pSizePage || !m_pBorderPage || !m_pInfoPage) return;
  SendMessage(WM_SETREDRAW, 0, 0);
  m_pRecord->applying = true;
  WalkPages();
  m_pRecord->applying = false;
  SendMessage(WM_SETREDRAW, 1, 0);
  Invalidate(FALSE);
  SaveDefaults();
}

void CSetupsheet::WalkPages() {
  CPropertyPage* size = m_pSizePage;
  CPropertyPage* border = m_pBorderPage;
  CPropertyPage* info = m_pInfoPage;
  // The active page leaves, the two others store their values, the active page comes back.
  CPropertyPage* order[3] = {size, info, border};
  switch (static_cast<SetupPage>(m_pRecord->lastActivePage)) {
    case SetupPage::Border: order[0] = border, order[1] = info, order[2] = size; break;
    case SetupPage::Info: order[0] = info, order[1] = border, order[2] = size; break;
    default: break;
  }
  order[0]->OnKillActive();
  for (CPropertyPage* other : {order[1], order[2]}) {
    other->OnSetActive();
    other->OnKillActive();
  }
  order[0]->OnSetActive();
}

HRESULT CSetupsheet::SaveDefaults() {
  KalPrefHelper prefs;
  HRESULT hr = prefs.InitStorageAssociation(KalPrefHelper::kApplicationStore, nullptr);
  if (FAILED(hr)) return HRerr(hr, nullptr, kSheetSource, __LINE__);
  const SheetSetupRecord& r = *m_pRecord;
  prefs.SetPrefLong(nullptr, "PaperUnits", r.paperUnits);
  prefs.SetPrefLong(nullptr, "PaperUnitsPrecision", r.unitsPrecision);
  prefs.SetPrefDouble(nullptr, "SheetTopMargin", r.topMargin);
  prefs.SetPrefDouble(nullptr, "SheetBottomMargin", r.bottomMargin);
  prefs.SetPrefDouble(nullptr, "SheetLeftMargin", r.leftMargin);
  prefs.SetPrefDouble(nullptr, "SheetRightMargin", r.rightMargin);
  prefs.SetPrefLong(nullptr, "SheetScaleOption", r.scaleOption);
  prefs.SetPrefLong(nullptr, "SheetSizeOption", r.sizeOption);
  prefs.SetPrefDouble(nullptr, "SheetHeight", r.height);
  prefs.SetPrefDouble(nullptr, "SheetWidth", r.width);
  prefs.SetPrefDouble(nullptr, "SheetPaperScale", InUnits(r.paperScale));
  prefs.SetPrefDouble(nullptr, "SheetModelScale", InUnits(r.modelScale));
  const std::wstring background = r.backgroundName.Str().substr(0, kBackgroundNameLimit);
  prefs.SetPrefString(nullptr, "SheetBackgroundName", background.c_str());
  prefs.SetPrefBool(nullptr, "SheetBackgroundVisible", r.backgroundVisible);
  SHORT alternate = 0;
  if (!m_pSetup) return S_OK;
  if (FAILED(hr = m_pSetup->GetScaleHasAlternateMeaning(&alternate))) return HRerr(hr, nullptr, kSheetSource, __LINE__);
  prefs.SetPrefShort(nullptr, "SheetScaleHasAlternateMeaning", alternate);
  return S_OK;
}
