/*
 * Fills three text fields of the about box from resource strings, the solver's version and a
 * stored preference. The constructor first settles on a parent window, then OnInitDialog builds
 * the texts in members and DoDataExchange moves them into the controls. The small font lives as
 * long as the dialog object.
 */
#include "aboutdlg.h"

#include <string>

#include "afx/dataexchange.h"
#include <cwchar>
#include "appverbsids.h"
#include "basekit/fontcharset.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "solverlink/solverlink.h"
#include "win/textapi.h"

namespace {

constexpr int IDC_RELEASE = 13003;
constexpr int IDC_SOLVER = 1002;
constexpr int IDC_NAME = 1010;
constexpr UINT IDS_PRODUCT = 6, IDS_NAME = 7, IDS_SOLVER_FORMAT = 8, IDS_APPLICATION_TITLE = 57344;
constexpr int kSmallFontHeight = 11;
constexpr int kNormalWeight = 400;
constexpr LONG kVersionChars = 260;

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// The "Version" preference; empty when it or the preference store is missing.
std::wstring ReleaseVersion() {
  com::Ref<IVexSettingsStore> store;
  if (FAILED(EngGetPreferenceStore(store.put()))) return {};
  wchar_t version[kVersionChars] = {};
  if (FAILED(store->GetStringPreference(nullptr, L"Version", version, kVersionChars))) return {};
  return version;
}

}  // namespace

CKalAboutDlg::CKalAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, ParentFor(parent)) {}

CKalAboutDlg::~CKalAboutDlg() {
  // WM_SETFONT does not hand over ownership, so the font has to be deleted here, after the control
  // is done with it.
  if (m_hSmallFont) DeleteObject(m_hSmallFont);
}

// A given parent wins. Without one, the application's main window is used in host window mode
// only; if it cannot be had, the result is null.
CWnd* CKalAboutDlg::ParentFor(CWnd* parent) {
  if (parent || !EngIsHostWindowMode()) return parent;
  com::Ref<IVexApplicationService> application;
  HWND main = nullptr;
  if (SUCCEEDED(EngGetApplication(IID_IVexApplicationService, application.put_void()))) application->GetMainWindow(&main);
  return main ? CWnd::FromHandle(main) : nullptr;
}

void CKalAboutDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_RELEASE, m_strRelease);
  DDX_Text(dx, IDC_SOLVER, m_strSolver);
  DDX_Text(dx, IDC_NAME, m_strName);
}

BOOL CKalAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_hSmallFont = CreateFont(kSmallFontHeight, 0, 0, 0, kNormalWeight, 0, 0, 0,
                            LangIDToFontCharSet(GetUserDefaultLangID()), 0, 0, 0, 0, L"Small Fonts");
  SendDlgItemMessage(IDC_NAME, WM_SETFONT, reinterpret_cast<WPARAM>(m_hSmallFont), TRUE);
  const CString name = Loaded(IDS_NAME), product = Loaded(IDS_PRODUCT);
  const CString solverFormat = Loaded(IDS_SOLVER_FORMAT), title = Loaded(IDS_APPLICATION_TITLE);
  m_strName = name + L"  " + product;
  wchar_t solver[256] = {};
  // The format comes from the resources, so its placeholder must match the type GetDcmVersion
  // returns.
  std::swprintf(solver, 256, solverFormat.GetString(), GetDcmVersion());
  m_strSolver = solver;
  // With no version found, the title and "RELEASE" end up two spaces apart.
  m_strRelease = title + L" " + CString(ReleaseVersion()) + L" RELEASE";
  // The base class did its exchange before these members were filled, so they need a second one to
  // show.
  UpdateData(FALSE);
  return TRUE;
}
