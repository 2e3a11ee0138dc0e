/*
 * Loads and stores how reference files are placed, on a page where one of three modes decides
 * which scale controls can be used. OnInitDialog fills the list from the fixed table before it
 * selects the stored row, and keeps the stored scale and units in members that have no controls.
 * Choosing a row replaces those members at once, while the custom scale and link flag come across
 * in the data exchange. OnOK writes the members as they stand, so the exchange must have run
 * before it.
 */
#include "optref.h"

#include <algorithm>
#include <cwchar>

#include "afx/dataexchange.h"
#include "appverbsids.h"
#include "prefkeeper/prefsplacement.h"
#include "scalelist.h"

namespace {

constexpr int IDC_MODE_FIRST = 13012;  // 13012 mode 1, 13013 mode 2, 13014 mode 3
constexpr int IDC_MODE_LAST = 13014;
constexpr int IDC_SCALES = 13015;
constexpr int IDC_CUSTOM_X = 13016;
constexpr int IDC_CUSTOM_Y = 13017;
constexpr int IDC_LINK = 13022;
constexpr int kScaleTextChars = 1024;

}  // namespace

BEGIN_MESSAGE_MAP(COptionsReferenceFiles, CKalPropertyPage)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_MODE_FIRST, IDC_MODE_LAST, OnMode)
  ON_BN_CLICKED(IDC_LINK, OnLinkClicked)
  ON_CBN_SELCHANGE(IDC_SCALES, OnScaleChosen)
END_MESSAGE_MAP()

COptionsReferenceFiles::COptionsReferenceFiles() : CKalPropertyPage(IDD_OPTIONS_REFERENCE) {}

void COptionsReferenceFiles::DoDataExchange(CDataExchange* dx) {
  CKalPropertyPage::DoDataExchange(dx);
  DDX_CBIndex(dx, IDC_SCALES, m_nScaleIndex);
  DDX_CBString(dx, IDC_SCALES, m_strScale);
  DDX_Text(dx, IDC_CUSTOM_X, m_dCustomX);
  DDX_Text(dx, IDC_CUSTOM_Y, m_dCustomY);
  DDX_Check(dx, IDC_LINK, m_bLink);
}

BOOL COptionsReferenceFiles::OnInitDialog() {
  CKalPropertyPage::OnInitDialog();
  for (const KalDrawingScale& scale : KalDrawingScales()) {
    CString text;
    text.LoadString(scale.text);
    SendDlgItemMessage(IDC_SCALES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
  }
  KalPrefsReferenceFiles prefs;
  prefs.GetLocationScale(&m_nMode);
  // The mode numbers follow the button ids: mode 2 checks 13012 + 2 - 1 = 13013. A stored mode
  // outside 1 to 3 checks nothing, and EnableForMode then changes nothing either.
  if (m_nMode >= 1 && m_nMode <= 3) CheckDlgButton(IDC_MODE_FIRST + m_nMode - 1, BST_CHECKED);
  prefs.GetCustomScaleX(&m_dCustomX);
  prefs.GetCustomScaleY(&m_dCustomY);
  prefs.GetLink(&m_bLink);
  prefs.GetSelectedScaleIndex(&m_nScaleIndex);
  SendDlgItemMessage(IDC_SCALES, CB_SETCURSEL, static_cast<WPARAM>(m_nScaleIndex), 0);
  wchar_t text[kScaleTextChars] = {};
  prefs.GetScaleSelected(text, kScaleTextChars);
  m_strScale = text;
  prefs.GetScaleX(&m_dScaleX);
  prefs.GetScaleY(&m_dScaleY);
  prefs.GetUnits(&m_nUnits);
  EnableForMode();
  UpdateData(FALSE);
  return TRUE;
}

void COptionsReferenceFiles::EnableForMode() {
  if (m_nMode < 1 || m_nMode > 3) return;
  const BOOL custom = m_nMode == 3, list = m_nMode == 2;
  for (int id : {IDC_CUSTOM_X, IDC_CUSTOM_Y})
    if (CWnd* edit = GetDlgItem(id)) edit->EnableWindow(custom);
  if (CWnd* scales = GetDlgItem(IDC_SCALES)) scales->EnableWindow(list);
}

void COptionsReferenceFiles::OnMode(UINT id) {
  m_nMode = static_cast<int>(id) - IDC_MODE_FIRST + 1;
  EnableForMode();
}

void COptionsReferenceFiles::OnScaleChosen() {
  const int chosen = static_cast<int>(SendDlgItemMessage(IDC_SCALES, CB_GETCURSEL));
  // CB_GETCURSEL gives -1 when nothing is selected, which must not reach the table as an index.
  if (chosen < 0 || chosen >= static_cast<int>(kDrawingScaleCount)) return;
  m_nScaleIndex = chosen;
  const KalDrawingScale& entry = KalDrawingScales()[static_cast<size_t>(chosen)];
  // The control's own text can still be the previous one during this notification, so the text is
  // loaded by row instead.
  m_strScale.LoadString(entry.text);
  const KalDrawingScale scale = KalLookUpScale(entry.text);
  m_dScaleX = scale.x;
  m_dScaleY = scale.y;
  m_nUnits = scale.units;
}

void COptionsReferenceFiles::OnOK() {
  KalPrefsReferenceFiles prefs;
  prefs.SetLocationScale(m_nMode);
  prefs.SetCustomScaleX(m_dCustomX);
  prefs.SetCustomScaleY(m_dCustomY);
  prefs.SetLink(m_bLink);
  prefs.SetSelectedScaleIndex(m_nScaleIndex);
  wchar_t text[kScaleTextChars] = {};
  // The copy stops one short of the zeroed buffer, so longer text is cut at 1023 characters and
  // still ends in a null.
  std::wcsncpy(text, m_strScale.GetString(), kScaleTextChars - 1);
  prefs.SetScaleSelected(text);
  prefs.SetScaleX(m_dScaleX);
  prefs.SetScaleY(m_dScaleY);
  prefs.SetUnits(m_nUnits);
  CKalPropertyPage::OnOK();
}
