/*
 * Builds the view filter tree while the sheet's window is being created, hands it to both pages,
 * and rearranges the property sheet's buttons around an added reset button and path text. The
 * build sets the view, the root and the current node that the later steps rely on: the button
 * layout asks the view's document whether it is read-only, and Apply and OK redraw that document.
 * Both redraw through ApplyChanges, while Reset goes to the active page.
 */
#include "dispctlsht.h"

#include <algorithm>

#include "afx/rect.h"
#include "basekit/fontcharset.h"
#include "basekit/help.h"
#include "cmdframe/cmdreport.h"
#include "control/ctl.h"
#include "dcviews.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/view_side_interfaces.h"
#include "propspt/kalshtbtn.h"
#include "verbframe/vexselectsetwalk.h"
#include "visibilityids.h"
#include "win/textapi.h"

#define VEX_SOURCE_PATH "dcx\\visibility\\DISPCTLSHT"

IMPLEMENT_DYNAMIC(CDispControlSheet, CKalHostedSheet)

BEGIN_MESSAGE_MAP(CDispControlSheet, CKalHostedSheet)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
  ON_BN_CLICKED(IDC_DC_RESET, OnReset)
  ON_COMMAND(IDHELP, OnHelp)
END_MESSAGE_MAP()

namespace {
// Help by the active page's template; the sheet arranges its own buttons.
constexpr KalSheetHelp kDCSheetHelp{0, 0, kDCHelpTopic, KalSheetPageHelp::kTemplate};
constexpr int kButtonShiftGap = 6;
constexpr int kPathLeft = 10;
constexpr int kFontHeight = 12;
constexpr int kFontWeight = 400;
constexpr DWORD kFontPitchAndFamily = 0x32;

// GetWindowRect answers screen coordinates, but MoveWindow and Create place a child in its
// parent's client coordinates, so both corners are converted.
CRect SheetChildRect(CWnd* sheet, CWnd* child) {
  CRect rect;
  child->GetWindowRect(&rect);
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  for (POINT& corner : corners) sheet->ScreenToClient(&corner);
  return CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

// The button moved left by shift, titled by the string (when it loads), in the font.
void ShiftButton(CWnd* sheet, int id, int shift, HINSTANCE resources, UINT captionId, HFONT font) {
  CWnd* button = sheet->GetDlgItem(id);
  if (!button) return;
  CString caption;
  if (caption.LoadString(resources, captionId)) button->SetWindowText(caption);
  const CRect rect = SheetChildRect(sheet, button);
  button->MoveWindow(rect.left - shift, rect.top, rect.Width(), rect.Height());
  if (font) button->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}
}  // namespace

CDispControlSheet::CDispControlSheet(LPCWSTR caption, UINT startPage, HINSTANCE resources)
    : CKalHostedSheet(caption, nullptr, startPage, kDCSheetHelp), m_hResources(resources) {
  // The order of adding sets the page numbers: files is 0 and layers is 1. The start page and
  // LastActivePage count the same way.
  AddPage(&m_filesPage);
  AddPage(&m_layerPage);
}

CDispControlSheet::~CDispControlSheet() {
  if (m_font) DeleteObject(m_font);
}

LRESULT CDispControlSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    // The tree is built before the base class handles the message. The result is not tested, so
    // the sheet still opens after a failure, with as much of the tree as was read.
    BuildHierarchy();
    return CKalHostedSheet::WindowProc(message, wParam, lParam) == -1 ? -1 : 0;
  }
  // A window gets WM_DESTROY before its children are destroyed, so the active page can still be
  // asked for here. LastActivePage answers the kept number once the window has gone.
  if (message == WM_DESTROY) m_nLastActive = GetActiveIndex();
  return CKalHostedSheet::WindowProc(message, wParam, lParam);
}

// The tree below the root: the filter of the active window's sheet view, the document it
// shows, and one level below that; the pages are then given the tree. A failure is reported
// and leaves the tree as far as it was built.
HRESULT CDispControlSheet::BuildHierarchy() {
  com::Ref<IVexApplicationService> app;
  com::Ref<IVexSheetView> sheetView;
  com::Ref<IVexSheet> shown;
  com::Ref<IVexSelectSetHost> host;
  com::Ref<IVexSelectSet> selection;
  com::Ref<IUnknown> element;
  BSTR sheetName = nullptr;
  HRESULT hr = S_OK;
  // The steps sit in a lambda so that each can leave at the first failure while the page setup
  // below still runs. The outer hr is captured by reference and carries the failure to the caller.
  auto build = [&]() -> HRESULT {
    if (FAILED(hr = EngGetApplication(IID_IVexApplicationService, app.put_void()))) return REPORT(hr);
    if (FAILED(hr = app->GetActiveView(IID_IVexSheetView, sheetView.put_void()))) return REPORT(hr);
    if (FAILED(hr = sheetView->GetSheet(IID_IVexSheet, shown.put_void()))) return REPORT(hr);
    if (FAILED(hr = shown->GetSheetName(&sheetName))) return REPORT(hr);
    if (FAILED(hr = app->GetActiveView(IID_IVexSelectSetHost, host.put_void()))) return REPORT(hr);
    if (FAILED(hr = host->GetSelectSet(IID_IVexSelectSet, selection.put_void()))) return REPORT(hr);
    LONG count = 0;
    if (FAILED(hr = selection->GetCount(&count))) return REPORT(hr);
    // Just a single selected object is passed on to the files page. With none, several, or one
    // that lacks the interface, element stays null and the build goes on.
    if (count == 1)
      if (const com::Ref<IUnknown> first = VexFirstSelected(selection.get()))
        first->QueryInterface(IID_IVexRelatedTransform, element.put_void());
    // The view is kept beyond the build because ArrangeButtons and ApplyChanges find the document
    // through it.
    if (FAILED(hr = sheetView->QueryInterface(IID_IVexView, m_pView.put_void()))) return REPORT(hr);
    com::Ref<IVexPersistManager> document;
    if (FAILED(hr = EngGetObjectDocument(sheetView.get(), document.put()))) return REPORT(hr);
    com::Ref<IVexDisplayFilter> filter;
    if (FAILED(hr = sheetView->QueryInterface(IID_IVexDisplayFilter, filter.put_void()))) return REPORT(hr);
    LONG categories = 0;
    if (FAILED(hr = filter->GetCategoryCount(&categories))) return REPORT(hr);
    // Init and LoadChildren report their own failures, so these are returned without another
    // report.
    if (FAILED(hr = m_root.Init(filter.get()))) return hr;
    if (FAILED(hr = m_root.LoadChildren())) return hr;
    for (const auto& child : m_root.Children())
      if (FAILED(hr = child->LoadChildren())) return hr;
    // The first child of the root becomes the current node; without children m_pCurrent stays on
    // the root.
    if (!m_root.Children().empty()) m_pCurrent = m_root.Children().front().get();
    return S_OK;
  };
  build();
  m_root.SetChildrenLoaded();
  // The pages receive the address of m_pCurrent, not its value, so a node set later through
  // SetCurrentNode is seen by both.
  m_filesPage.Setup(this, &m_root, &m_pCurrent, sheetName, element.get());
  m_layerPage.Setup(m_hResources, &m_root, &m_pCurrent);
  return hr;
}

BOOL CDispControlSheet::OnInitDialog() {
  BOOL result = CKalHostedSheet::OnInitDialog();
  // The font must exist before the buttons are arranged, since ArrangeButtons and CreatePathText
  // hand it to the controls.
  CreateSheetFont();
  ArrangeButtons();
  return result;
}

void CDispControlSheet::CreateSheetFont() {
  CString face;
  face.LoadString(m_hResources, IDS_DC_FONT_FACE);
  // The character set follows the user's default language so that the chosen face can show its
  // characters. The destructor deletes the font.
  m_font = CreateFont(kFontHeight, 0, 0, 0, kFontWeight, FALSE, FALSE, FALSE,
                      LangIDToFontCharSet(GetUserDefaultLangID()), 0, 0, 0, kFontPitchAndFamily, face);
}

// Apply, Cancel and OK move left by Apply's width; the reset button takes Apply's place and
// the path text fills the room left of OK.
void CDispControlSheet::ArrangeButtons() {
  CWnd* apply = GetDlgItem(ID_APPLY_NOW);
  if (!apply) return;
  const CRect applyRect = SheetChildRect(this, apply);
  // With Apply 75 wide the shift is 75 + 6 = 81. The moved buttons keep their distances to each
  // other, and Apply's old rectangle is left free for the reset button.
  const int shift = applyRect.Width() + kButtonShiftGap;
  // A property sheet keeps Apply disabled until a page reports a change. Edits here are written at
  // once and Apply just redraws, so it is enabled from the start.
  apply->EnableWindow(TRUE);
  apply->MoveWindow(applyRect.left - shift, applyRect.top, applyRect.Width(), applyRect.Height());
  if (m_font) apply->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
  CWnd* help = GetDlgItem(IDC_DC_HELP);
  if (!help) help = GetDlgItem(IDHELP);
  if (help) {
    CString caption;
    help->SetWindowText(caption.LoadString(m_hResources, IDS_DC_HELP) ? caption : CString(L"&Help"));
  }
  ShiftButton(this, IDCANCEL, shift, m_hResources, IDS_DC_CANCEL, m_font);
  com::Ref<IVexPersistManager> document;
  // Cancel is disabled just for the answer 1; without a view or a document it stays enabled.
  if (m_pView && SUCCEEDED(EngGetObjectDocument(m_pView.get(), document.put())) && EngIsReadOnly(document.get()) == 1)
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->EnableWindow(FALSE);
  ShiftButton(this, IDOK, shift, m_hResources, IDS_DC_OK, m_font);
  CString reset;
  reset.LoadString(m_hResources, IDS_DC_RESET);
  if (!m_resetButton.Create(reset, WS_CHILD | WS_VISIBLE | WS_TABSTOP, applyRect, this, IDC_DC_RESET))
    REPORT(E_FAIL);
  else if (CWnd* ok = GetDlgItem(IDOK))
    m_resetButton.SendMessage(WM_SETFONT, ok->SendMessage(WM_GETFONT, 0, 0), FALSE);
  // OK is measured after its move, so the path text ends left of its new place.
  if (CWnd* ok = GetDlgItem(IDOK)) CreatePathText(SheetChildRect(this, ok), applyRect.Width());
}

void CDispControlSheet::CreatePathText(const CRect& ok, int applyWidth) {
  CString caption;
  caption.LoadString(m_hResources, IDS_DC_PATH);
  // With OK at 200 and Apply 75 wide the text runs from 10 to 125. With OK at 60 the right edge
  // would be -15, so it is held at 10 and the text has no width.
  const CRect rect(kPathLeft, ok.top, std::max<int>(kPathLeft, ok.left - applyWidth), ok.bottom);
  if (!m_pathText.Create(caption, WS_CHILD | WS_VISIBLE, rect, this, IDC_DC_PATH)) {
    REPORT(E_FAIL);
    return;
  }
  if (m_font) m_pathText.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
  ShowPath(&m_root, false);
}

void CDispControlSheet::ShowPath(CVFHierNode* node, bool repaint) {
  if (!node) return;
  // GetPath appends to the string, so the old path must be emptied first.
  m_strPath.Empty();
  node->GetPath(m_strPath);
  if (!m_pathText.m_hWnd) return;
  m_pathText.SetWindowText(m_strPath);
  if (repaint) {
    m_pathText.Invalidate();
    m_pathText.UpdateWindow();
  }
}

// Escape released closes the sheet as its Cancel does.
BOOL CDispControlSheet::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYUP && msg->wParam == VK_ESCAPE) {
    // The close is posted, not sent, so it runs after this key message is done with. TRUE keeps
    // the key from being dispatched further.
    PostMessage(WM_CLOSE, 0, 0);
    return TRUE;
  }
  return CKalHostedSheet::PreTranslateMessage(msg);
}

void CDispControlSheet::OnOK() {
  KalTellHiddenPagesOK(this);
  // The result is not tested: a failed redraw is reported, and the base class's OK still runs.
  ApplyChanges();
  CKalHostedSheet::OnOK();
}

void CDispControlSheet::OnApplyNow() { ApplyChanges(); }

HRESULT CDispControlSheet::ApplyChanges() {
  com::Ref<IVexPersistManager> document;
  HRESULT hr = m_pView ? EngGetObjectDocument(m_pView.get(), document.put()) : E_POINTER;
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = RedrawDocumentViews(document.get()))) return hr;
  // Reached only when the redraw succeeded; after a failure the Cancel button stays as it was.
  SendMessage(PSM_CANCELTOCLOSE, 0, 0);
  return S_OK;
}

void CDispControlSheet::OnReset() {
  CPropertyPage* active = GetActivePage();
  // Pages are told apart by address, and just the active one resets its selected row.
  if (active == &m_filesPage) m_filesPage.ResetSelectedRow();
  else if (active == &m_layerPage) m_layerPage.ResetSelectedRow();
}

