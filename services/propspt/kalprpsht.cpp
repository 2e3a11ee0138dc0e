/*
 * Runs a modal property sheet that adds a framed preview of the selected elements to the right of
 * its pages and answers OK, Cancel and Help itself. Construction settles the parent window and the
 * help flag. Pages and m_pSelectSet have to be in place before DoModal, because OnInitDialog
 * builds the preview from the select set. Pages ask for a redraw through RefreshPreview, which
 * does nothing while no preview exists. OK and Cancel walk the pages in index order and pass over
 * those that have no window.
 */
#include "propspt/kalprpsht.h"

#include <memory>
#include <new>

#include "afx/modstate.h"
#include "basekit/errors.h"
#include "basekit/help.h"
#include "control/ctl.h"
#include "drawcore/eng.h"
#include "propspt/kalprpg.h"
#include "propspt/kalprview.h"

IMPLEMENT_DYNAMIC(CKalPropertiesSheet, CPropertySheet)

namespace {
constexpr UINT kKalSheetPreviewBox = 1543;
constexpr UINT kKalSheetPreviewText = 12453;
constexpr UINT kKalSheetDefaultTopic = 10108;
constexpr UINT kKalSheetHelpTopic = 1;
// Query number OnOK sends to the pages; a nonzero answer keeps the sheet open.
constexpr int kKalSheetQueryOk = 300;
constexpr int kKalSheetPreviewInset = 10;
}  // namespace

BEGIN_MESSAGE_MAP(CKalPropertiesSheet, CPropertySheet)
  ON_MESSAGE(WM_CREATE, OnCreate)
  ON_WM_DESTROY()
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_COMMAND(IDHELP, OnHelp)
END_MESSAGE_MAP()

CKalPropertiesSheet::CKalPropertiesSheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(captionId, parent, selectPage) {
  UseHostWindowAsParent();
}

CKalPropertiesSheet::CKalPropertiesSheet(LPCWSTR caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage) {
  UseHostWindowAsParent();
}

CKalPropertiesSheet::CKalPropertiesSheet(LPCWSTR caption)
    : CPropertySheet(caption, CWnd::FromHandle(CtlGetHostWindow()), 0) {
  m_psh.dwFlags |= PSH_HASHELP;
}

CKalPropertiesSheet::~CKalPropertiesSheet() { m_wndPreviewBox.DestroyWindow(); }

// An empty page list returns IDCANCEL without building a sheet, so the caller sees the same result
// as for a cancelled one. The sheet receives only pointers, so the pages must live until the call
// returns.
INT_PTR CKalPropertiesSheet::RunModal(UINT captionId, const std::vector<CPropertyPage*>& pages,
                                      IVexSelectSet* selectSet) {
  if (pages.empty()) return IDCANCEL;
  CString caption;
  caption.LoadString(captionId);
  CKalPropertiesSheet sheet(caption);
  for (CPropertyPage* page : pages) sheet.AddPage(page);
  sheet.m_pSelectSet = selectSet;
  // The two EngEnableModeless calls form a pair around DoModal; a return placed between them would
  // leave the FALSE setting in force.
  EngEnableModeless(FALSE);
  const INT_PTR result = sheet.DoModal();
  EngEnableModeless(TRUE);
  return result;
}

// A parent given by the caller wins: the host window is used only in host window mode and only
// when the parent is null. The help flag is set either way.
void CKalPropertiesSheet::UseHostWindowAsParent() {
  if (EngIsHostWindowMode() && !m_pParentWnd) m_pParentWnd = CWnd::FromHandle(CtlGetHostWindow());
  m_psh.dwFlags |= PSH_HASHELP;
}

// Null stands both for a missing page and for a page of another class; the IsKindOf test is what
// makes the static_cast valid.
CKalPropertyPage* CKalPropertiesSheet::KalPage(int index) const {
  CPropertyPage* page = GetPage(index);
  return page && page->IsKindOf(RUNTIME_CLASS(CKalPropertyPage)) ? static_cast<CKalPropertyPage*>(page) : nullptr;
}

LRESULT CKalPropertiesSheet::OnCreate(WPARAM, LPARAM) { return Default() == -1 ? -1 : 0; }

BOOL CKalPropertiesSheet::OnInitDialog() {
  BOOL result = CPropertySheet::OnInitDialog();
  CRect page = PageRectInClient(0);
  CRect sheet;
  GetWindowRect(&sheet);
  // The added width holds the preview box and its margins: with page.left 8 and a page height of
  // 200 the sheet grows by 100 + 16 = 116 pixels. SWP_NOMOVE makes the zero position ignored;
  // CenterWindow places the sheet later, at its final width.
  SetWindowPos(nullptr, 0, 0, sheet.Width() + page.Height() / 2 + 2 * page.left, sheet.Height(),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CRect box = CreatePreviewBox(page);
  CreatePreview(box);
  if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->DestroyWindow();
  PlaceButtonsUnder(box);
  CenterWindow(m_pParentWnd);
  return result;
}

CRect CKalPropertiesSheet::PageRectInClient(int index) const {
  CRect rect;
  CPropertyPage* page = GetPage(index);
  if (!page || !page->m_hWnd) return rect;
  page->GetWindowRect(&rect);
  // A RECT is laid out as two POINTs, so each corner is converted in place.
  ScreenToClient(reinterpret_cast<POINT*>(&rect.left));
  ScreenToClient(reinterpret_cast<POINT*>(&rect.right));
  return rect;
}

// The box is a square with sides of half the page height, level with the page's top. For a page
// with left 8, top 30, right 308 and height 200, it runs from 308 + 12 = 320 to 420 across and
// from 30 to 130 down.
CRect CKalPropertiesSheet::CreatePreviewBox(const CRect& page) {
  CRect box;
  box.left = page.right + (3 * page.left) / 2;
  box.top = page.top;
  box.right = box.left + page.Height() / 2;
  box.bottom = page.top + page.Height() / 2;
  CString text;
  text.LoadString(kKalSheetPreviewText);
  m_wndPreviewBox.Create(text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_GROUPBOX, box, this, kKalSheetPreviewBox);
  // A newly created control does not take over the dialog's font, so the sheet's own font is
  // handed to it.
  m_wndPreviewBox.SendMessage(WM_SETFONT, static_cast<WPARAM>(SendMessage(WM_GETFONT)), TRUE);
  return box;
}

void CKalPropertiesSheet::CreatePreview(const CRect& box) {
  CRect inside;
  m_wndPreviewBox.GetClientRect(&inside);
  inside.left += kKalSheetPreviewInset;
  // The top inset is doubled to leave room for the group box caption.
  inside.top += 2 * kKalSheetPreviewInset;
  inside.right -= kKalSheetPreviewInset;
  inside.bottom -= kKalSheetPreviewInset;
  m_pPreview = new (std::nothrow) KalPropertiesPreview();
  // A failed allocation leaves the sheet usable without a preview, since later uses test
  // m_pPreview for null.
  if (!m_pPreview) return;
  m_pPreview->Create(m_wndPreviewBox.m_hWnd, inside, m_pSelectSet);
  m_pPreview->Refresh();
}

// Lines the buttons up from right to left, ending at the box's right edge and keeping their sizes
// and vertical positions. With box.right 420, buttons 75 wide and a gap of 6, Help takes 345 to
// 420, Cancel 264 to 339 and OK 183 to 258.
void CKalPropertiesSheet::PlaceButtonsUnder(const CRect& box) {
  CWnd* ok = GetDlgItem(IDOK);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  CWnd* help = GetDlgItem(IDHELP);
  if (!ok || !cancel || !help) return;
  CRect okRect, cancelRect, helpRect;
  for (auto [button, rect] : {std::pair{ok, &okRect}, std::pair{cancel, &cancelRect}, std::pair{help, &helpRect}}) {
    button->GetWindowRect(rect);
    ScreenToClient(reinterpret_cast<POINT*>(&rect->left));
    ScreenToClient(reinterpret_cast<POINT*>(&rect->right));
  }
  // Measured before anything moves, so the original spacing between OK and Cancel is kept.
  const int gap = cancelRect.left - okRect.right;
  auto moveRightEdgeTo = [](CWnd* button, CRect& rect, int right) {
    // The stored rectangle is updated too, because the next button is placed from its new left
    // edge.
    rect = CRect(right - rect.Width(), rect.top, right, rect.bottom);
    button->MoveWindow(&rect, TRUE);
  };
  moveRightEdgeTo(help, helpRect, box.right);
  moveRightEdgeTo(cancel, cancelRect, helpRect.left - gap);
  moveRightEdgeTo(ok, okRect, cancelRect.left - gap);
  CString caption;
  help->GetWindowText(caption);
  help->SetWindowText(L"&" + caption);
}

void CKalPropertiesSheet::OnDestroy() {
  m_wndPreviewBox.DestroyWindow();
  Default();
  if (m_pPreview) {
    m_pPreview->Release();
    delete m_pPreview;
    m_pPreview = nullptr;
  }
  if (EngIsHostWindowMode())
    if (HWND host = CtlGetHostWindow()) ::SetFocus(host);
}

void CKalPropertiesSheet::RefreshPreview() {
  if (m_pPreview) m_pPreview->Refresh();
}

void CKalPropertiesSheet::SetPagesCancelled(BOOL cancelled) {
  for (int i = 0; i < GetPageCount(); ++i)
    if (CKalPropertyPage* page = KalPage(i); page && page->m_hWnd) page->SetCancelled(cancelled);
}

// The query goes out once, through the first page, before any page's OnOK runs, so a refusal
// leaves every page unapplied and the sheet open.
void CKalPropertiesSheet::OnOK() {
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* page = GetPage(i);
    if (i == 0 && page->QuerySiblings(kKalSheetQueryOk, 0)) return;
    if (!page->m_hWnd) continue;
    page->OnKillActive();
    page->OnOK();
  }
  EndDialog(IDOK);
}

void CKalPropertiesSheet::OnCancel() {
  // The flag is set first so that the pages already carry it when OnKillActive and OnCancel run.
  SetPagesCancelled(TRUE);
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* page = GetPage(i);
    if (!page->m_hWnd) continue;
    page->OnKillActive();
    page->OnCancel();
  }
  EndDialog(IDCANCEL);
}

// The help topic is the active page's template id; with no active page, a page of another class or
// a zero id it falls back to 10108.
void CKalPropertiesSheet::OnHelp() {
  CPropertyPage* active = GetActivePage();
  CKalPropertyPage* page = active ? KalPage(GetPageIndex(active)) : nullptr;
  UINT topic = page && page->GetTemplateId() ? page->GetTemplateId() : kKalSheetDefaultTopic;
  HRESULT hr = ULocalizedHelp(nullptr, kKalSheetHelpTopic, topic, nullptr, EngGetHelpMode());
  if (FAILED(hr)) HRerr(hr, nullptr, kSource, __LINE__);
}

// In host window mode Esc only marks the pages and the base class goes on to handle the key.
// Otherwise F1 and Esc are acted on here at key release and swallowed by returning TRUE.
BOOL CKalPropertiesSheet::PreTranslateMessage(MSG* msg) {
  if (EngIsHostWindowMode()) {
    if ((msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) && msg->wParam == VK_ESCAPE) SetPagesCancelled(TRUE);
    return CPropertySheet::PreTranslateMessage(msg);
  }
  if (msg->message == WM_KEYUP && msg->wParam == VK_F1) {
    OnHelp();
    return TRUE;
  }
  if (msg->message == WM_KEYUP && msg->wParam == VK_ESCAPE) {
    SetPagesCancelled(TRUE);
    OnCancel();
    return TRUE;
  }
  return CPropertySheet::PreTranslateMessage(msg);
}
