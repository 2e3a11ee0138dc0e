/*
 * Runs the options sheet: it assembles the pages, routes keys and drives OK and Apply itself. The
 * translator page joins only when the registry lists all the translated formats. The index of the
 * page last active is kept in m_nClosingPage as the window goes away.
 */
#include "draftoptsht.h"

#include <string>

#include "afx/modstate.h"
#include "appverbsids.h"
#include "basekit/errors.h"
#include "cmdframe/cmdreport.h"
#include "basekit/help.h"
#include "com/ref.h"
#include "control/ctl.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "propspt/kalprpg.h"
#include "propspt/kalshtbtn.h"

BEGIN_MESSAGE_MAP(CDraftoOptionsSheet, CKalHostedSheet)
  ON_COMMAND(IDOK, OnOkButton)
  ON_COMMAND(ID_APPLY_NOW, OnApplyButton)
  ON_COMMAND(IDHELP, OnHelp)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr DWORD kKeyReadAccess = 0x20019;
// Help by the active page's template; the class library's button row.
constexpr KalSheetHelp kOptionsSheetHelp{0, 0, kOptionsDefaultHelpTopic, KalSheetPageHelp::kTemplate};
constexpr const wchar_t* kTranslatedFormats[] = {L"\\.DGN", L"\\.DWG", L"\\.DXF"};

}  // namespace

CDraftoOptionsSheet::CDraftoOptionsSheet(LPCWSTR caption, UINT selectPage)
    : CKalHostedSheet(caption, nullptr, selectPage, kOptionsSheetHelp),
      m_nClosingPage(static_cast<int>(selectPage)) {
  // This order fixes the page indexes that selectPage refers to. The translator page is optional
  // and goes last, so its absence shifts no other page.
  for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&m_colorPage, &m_generalPage, &m_filesPage,
                                                                   &m_viewPage, &m_dragDropPage, &m_referencePage})
    AddPage(page);
  if (TranslatorFormatsRegistered()) AddPage(&m_translatorPage);
}

// One missing format is enough for false, and that case is not reported, unlike a failure to reach
// the application or the preference store. For a key name K, the first key tried is
// FileTypes\K\FileFormats\.DGN.
bool CDraftoOptionsSheet::TranslatorFormatsRegistered() const {
  com::Ref<IVexApplicationInfo> info;
  HRESULT hr = EngGetApplication(IID_IVexApplicationInfo2, info.put_void());
  if (FAILED(hr)) return REPORT(hr), false;
  com::Ref<IVexSettingsStore> store;
  if (FAILED(hr = EngGetPreferenceStore(store.put()))) return REPORT(hr), false;
  wchar_t keyName[260] = {};
  if (FAILED(hr = info->GetKeyName(keyName, 260))) return REPORT(hr), false;
  const std::wstring base = std::wstring(L"FileTypes\\") + keyName + L"\\FileFormats";
  for (const wchar_t* format : kTranslatedFormats) {
    HKEY key = nullptr;
    if (FAILED(store->OpenKey(HKEY_LOCAL_MACHINE, (base + format).c_str(), kKeyReadAccess, &key))) return false;
    RegCloseKey(key);
  }
  return true;
}

BOOL CDraftoOptionsSheet::OnInitDialog() {
  const BOOL result = CKalHostedSheet::OnInitDialog();
  // Apply is available from the start, without waiting for a page to report a change;
  // OnApplyButton enables it again for the same reason.
  if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(TRUE);
  if (CWnd* help = GetDlgItem(IDHELP)) {
    CString text;
    if (!text.LoadString(IDS_SHEET_HELP)) text = L"&Help";
    help->SetWindowText(text);
  }
  return result;
}

BOOL CDraftoOptionsSheet::PreTranslateMessage(MSG* msg) {
  if (!EngIsHostWindowMode() && msg->message == WM_KEYUP && msg->wParam == VK_F1) {
    OnHelp();
    return TRUE;
  }
  // The active page sees the keys first, as the window that holds the focus does.
  if (CPropertyPage* page = GetActivePage(); page && page->m_hWnd && page->PreTranslateMessage(msg)) return TRUE;
  return CKalHostedSheet::PreTranslateMessage(msg);
}

void CDraftoOptionsSheet::OnOkButton() {
  KalTellHiddenPagesOK(this);
  CPropertyPage* active = GetActivePage();
  // OnKillActive lets the page refuse its input, so it must agree before OnOK and EndDialog run.
  if (active && !active->OnKillActive()) return;  // the active page keeps the sheet open
  if (active) active->OnOK();
  EndDialog(IDOK);
}

void CDraftoOptionsSheet::OnApplyButton() {
  for (int i = 0; i < GetPageCount(); ++i)
    if (CPropertyPage* page = GetPage(i); page->m_hWnd) page->OnApply();
  if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(TRUE);
}

void CDraftoOptionsSheet::OnDestroy() {
  // The index is read while the sheet's window still exists; if no page is active, the earlier
  // value stays, at first the selectPage given to the constructor.
  if (GetActiveIndex() >= 0) m_nClosingPage = GetActiveIndex();
  Default();
}
