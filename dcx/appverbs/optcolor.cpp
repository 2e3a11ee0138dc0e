/*
 * Keeps six colours in step between the preferences, the colour boxes and the sample drawing.
 * OnInitDialog loads them into m_colors and the boxes, a choice in a box updates m_colors and
 * redraws the sample, and OnOK writes m_colors back. The entry selected in a box also decides
 * whether its use-system flag is stored.
 */
#include "optcolor.h"

#include "afx/modstate.h"
#include "appverbsids.h"
#include "basekit/errors.h"
#include "basekit/help.h"
#include "cmdframe/cmdreport.h"
#include "control/ctl.h"
#include "optcolorpreview.h"
#include "prefkeeper/prefscolor.h"

namespace {

constexpr int kBoxIds[] = {1001, 1003, 1005, 1007, 1009, 1010};
constexpr int IDC_PREVIEW_FRAME = 1014;
constexpr int kWindowsVersionWithListWorkaround = 7;

}  // namespace

BEGIN_MESSAGE_MAP(COptionsColor, CKalPropertyPage)
  ON_CONTROL_RANGE(CBN_SELCHANGE, 1001, 1010, OnColorChosen)
  ON_WM_PAINT()
END_MESSAGE_MAP()

COptionsColor::COptionsColor() : CKalPropertyPage(IDD_OPTIONS_COLOR) {}

BOOL COptionsColor::OnInitDialog() {
  CKalPropertyPage::OnInitDialog();
  CString defaultName;
  defaultName.LoadString(IDS_DEFAULT_COLOR);
  KalPrefsColor prefs;
  for (int i = 0; i < kColors; ++i) {
    m_boxes[i].SubclassDlgItem(kBoxIds[i], this);
    COLORREF fallback = 0, stored = 0;
    int useSystem = 0;
    prefs.GetDefault(i, &fallback);
    prefs.GetColor(i, &stored);
    prefs.GetUseSystemColor(i, &useSystem);
    m_boxes[i].Fill();
    // One index serves all six boxes, so the default entry has to land at the same place in each
    // of them.
    m_nDefaultEntry = m_boxes[i].AddColor(fallback, defaultName);
    // A stored colour equal to the default is not enough: with the flag off, the box selects by
    // colour instead.
    if (stored == fallback && useSystem == 1) {
      m_colors[i] = fallback;
      m_boxes[i].SetCurSel(m_nDefaultEntry);
    } else {
      m_colors[i] = stored;
      m_boxes[i].SetCurrentColor(stored);
    }
  }
  UpdateData(FALSE);
  if (VexGetOperatingSystemVersionType() == kWindowsVersionWithListWorkaround && !CtlSkipComboWorkaround())
    OpenAndCloseLists();
  DrawPreview();  // what the page's first paint shows
  return TRUE;
}

// Some systems lay a colour list out only once it has been open.
void COptionsColor::OpenAndCloseLists() {
  m_boxes[0].ShowDropDown(TRUE);
  // List 0 is open on entry; each turn closes one list and opens the next, which leaves list 4 to
  // close after the loop.
  for (int i = 0; i < 4; ++i) {
    m_boxes[i].ShowDropDown(FALSE);
    m_boxes[i + 1].ShowDropDown(TRUE);
  }
  m_boxes[4].ShowDropDown(FALSE);
}

bool COptionsColor::DefaultChosen(int index) const { return m_boxes[index].GetCurSel() == m_nDefaultEntry; }

void COptionsColor::OnColorChosen(UINT id) {
  for (int i = 0; i < kColors; ++i) {
    // The message range 1001 to 1010 also takes in ids that belong to no box; those fall through
    // without effect.
    if (kBoxIds[i] != static_cast<int>(id)) continue;
    UpdateData(TRUE);
    m_colors[i] = m_boxes[i].GetCurrentColor();
    DrawPreview();
  }
}

HRESULT COptionsColor::WriteColor(KalPrefsColor& prefs, int index, bool useSystem) {
  HRESULT hr = prefs.SetColor(index, m_colors[index]);
  if (SUCCEEDED(hr)) hr = prefs.SetUseSystemColor(index, useSystem ? 1 : 0);
  return FAILED(hr) ? REPORT(hr) : hr;
}

void COptionsColor::OnOK() {
  KalPrefsColor prefs;
  // Colours 1 and 2 are stored with the flag off, whichever entry their box shows.
  const bool flags[] = {DefaultChosen(0), false, false, DefaultChosen(3), DefaultChosen(4)};
  for (int i = 0; i < 5; ++i)
    if (FAILED(WriteColor(prefs, i, flags[i]))) return;
  COLORREF stored = 0;
  if (HRESULT hr = prefs.GetColor(5, &stored); FAILED(hr)) {
    REPORT(hr);
    return;
  }
  // Colour 5 is written only when it differs from the stored one.
  if (m_colors[5] != stored && FAILED(WriteColor(prefs, 5, DefaultChosen(5)))) return;
  CKalPropertyPage::OnOK();
}

void COptionsColor::OnPaint() {
  // The window's own painting goes first, so the sample is drawn after it.
  Default();
  DrawPreview();
}

void COptionsColor::DrawPreview() {
  CWnd* frame = GetDlgItem(IDC_PREVIEW_FRAME);
  if (!frame) return;
  frame->Invalidate(FALSE);  // drawn anew, whole
  COptionsColorPreview(m_colors, AfxGetResourceHandle()).Draw(frame->m_hWnd);
}
