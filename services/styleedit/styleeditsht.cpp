/*
 * Runs a style sheet from window creation to its end around a temporary working style. Creation
 * prepares that style before the default handling. OK lets the active page finish, opens the
 * tables and hands over to Accept; AcceptMode checks the name and picks the step for the mode.
 * Cancel, close and destruction delete the working style.
 */
#include "styleedit/styleeditsht.h"

#include "afx/modstate.h"
#include "cmdframe/cmdreport.h"
#include "styleedit/stylenamelist.h"
#include "styleedit/stylenamepage.h"

IMPLEMENT_DYNAMIC(StyleEditSheet, CKalHostedSheet)

StyleEditSheet::StyleEditSheet(UINT captionId, CWnd* parent, UINT firstPage, const StyleSheetTexts& texts)
    : CKalHostedSheet(captionId, parent, firstPage, texts.help), m_texts(texts) {}

StyleEditSheet::StyleEditSheet(LPCWSTR caption, CWnd* parent, UINT firstPage, const StyleSheetTexts& texts)
    : CKalHostedSheet(caption, parent, firstPage, texts.help), m_texts(texts) {}

StyleEditSheet::~StyleEditSheet() = default;

// ---- Window creation: the working style and the caption of the mode -----------------------

LRESULT StyleEditSheet::OnCreate(WPARAM, LPARAM) {
  // A failed preparation may leave part of a working style, so it is deleted before -1 stops the
  // window's creation.
  if (FAILED(PrepareWorkingStyle())) {
    DeleteWorkingStyle();
    return -1;
  }
  if (Default() == -1) return -1;
  ShowCaption(ModeCaption());
  return 0;
}

// ---- Leaving the sheet --------------------------------------------------------------------

// The rules every style name follows, then a name the based-on list holds (every other style
// of the kind, and the entry for none) is taken.
BOOL StyleEditSheet::ValidateName(std::wstring* name) {
  // The typed text goes to the caller even when the name is refused; without the edit control the
  // shown name is checked instead.
  CString typed;
  if (CWnd* edit = NamePage()->GetDlgItem(m_texts.nameEdit)) edit->GetWindowText(typed);
  else typed = ShownName();
  *name = typed.Str();
  return StyleNameAccepted(m_texts.sheetOwnsMessages ? m_hWnd : nullptr, AfxGetResourceHandle(),
                           NamePage()->GetDlgItem(m_texts.basedOnList), name->c_str(), m_texts.nameTaken,
                           m_texts.nameCaption, MB_ICONEXCLAMATION);
}

// The result points into chosen's buffer, so it holds only while chosen lives unchanged; null
// means no base style.
const wchar_t* StyleEditSheet::ChosenBasedOn(CString* chosen) {
  CString none;
  if (CWnd* combo = NamePage()->GetDlgItem(m_texts.basedOnList)) combo->GetWindowText(*chosen);
  none.LoadString(m_texts.noBase);
  return chosen->IsEmpty() || *chosen == none ? nullptr : chosen->GetString();
}

bool StyleEditSheet::AcceptMode() {
  std::wstring name;
  // An override skips the name check, and name stays empty.
  if (m_mode != StyleSheetMode::Override && !ValidateName(&name)) {
    StyleSheetFocusName(NamePage()->GetDlgItem(m_texts.nameEdit));
    return false;
  }
  const HRESULT hr = m_mode == StyleSheetMode::New      ? AcceptNew(name)
                     : m_mode == StyleSheetMode::Modify ? AcceptModify(name)
                                                        : AcceptOverride();
  return SUCCEEDED(hr);
}

void StyleEditSheet::AddNamePage(StyleNamePage& page, const GUserText& basedOnName, const GUserText& styleName) {
  page.m_mode = m_mode;
  page.m_basedOnName = basedOnName;
  page.m_styleName = styleName;
  page.m_pDocument = m_pDocument;
  AddPage(&page);
}

void StyleEditSheet::OnOK() {
  CPropertyPage* active = GetActivePage();
  if (active && !active->OnKillActive()) return;
  if (HRESULT hr = OpenTables(); FAILED(hr)) {
    REPORT(hr);
    return;
  }
  if (!Accept()) return;
  // In New mode the working style is not deleted here after acceptance.
  if (m_mode != StyleSheetMode::New) DeleteWorkingStyle();
  if (FAILED(AfterAccept())) return;
  EndDialog(IDOK);
}

void StyleEditSheet::OnCancel() {
  DeleteWorkingStyle();
  EndDialog(IDCANCEL);
}

void StyleEditSheet::OnClose() { OnCancel(); }

void StyleEditSheet::OnDestroy() {
  // The page index is read before the default handling of the destruction.
  m_lastActivePage = GetActiveIndex();
  DeleteWorkingStyle();
  Default();
}
