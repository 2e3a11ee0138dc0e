/*
 * Runs the modal sheet on a working style taken from the document's line style table. DoModal
 * gives the pages what they borrow, then PrepareWorkingStyle fetches the working style, passes it
 * to both pages, turns restricted styles away and lets StartFromSource fill in the starting
 * values. The pages edit that one shared object. AcceptNew keeps it under a new name, AcceptModify
 * copies it into the edited style, and AcceptOverride compares it with the source style.
 * DeleteWorkingStyle removes whatever still bears the working name.
 */
#include "linestylesht.h"

#include <cstring>

#include "basekit/errors.h"
#include "cmdframe/cmdreport.h"
#include "com/bstr.h"
#include "linestylevalues.h"
#include "style/style.h"
#include "win/api.h"

IMPLEMENT_DYNAMIC(LineStyleSheet, StyleEditSheet)

namespace {

// The entries are filled by position, so their order matters: the three captions stand as new,
// modify, override.
constexpr StyleSheetTexts kLineSheetTexts = {
    {IDS_LINESHEET_NEW, IDS_LINESHEET_MODIFY, IDS_LINESHEET_OVERRIDE},
    {kLineSheetHelpButton, IDS_LINESHEET_HELP_BUTTON, kLineSheetHelpTopic, KalSheetPageHelp::kTemplate},
    IDC_LINESTYLE_NAME,
    IDC_LINESTYLE_BASED_ON,
    IDS_LINESTYLE_NAME_TAKEN,
    IDS_LINESTYLE_NAME_CAPTION,
    IDS_LINESTYLE_NO_BASE,
};

}  // namespace

// The handlers named here are the base sheet's, as this class declares none. The sheet's own help
// button and the standard IDHELP both end in OnHelp.
BEGIN_MESSAGE_MAP(LineStyleSheet, StyleEditSheet)
  ON_MESSAGE(WM_CREATE, OnCreate)
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_COMMAND(kLineSheetHelpButton, OnHelp)
  ON_COMMAND(IDHELP, OnHelp)
END_MESSAGE_MAP()

LineStyleSheet::LineStyleSheet(UINT captionId, CWnd* parent, UINT firstPage)
    : StyleEditSheet(captionId, parent, firstPage, kLineSheetTexts) {}

LineStyleSheet::~LineStyleSheet() = default;

INT_PTR LineStyleSheet::DoModal() {
  // An override asks for no name and no base, so the properties page is then the only page;
  // otherwise it follows the name page.
  if (m_mode != LineSheetMode::Override) {
    AddNamePage(m_namePage, m_basedOnName, m_styleName);
  }
  // The pages must have these before the modal call below, which returns only when the sheet is
  // closed. The working style is not known yet; PrepareWorkingStyle hands it over later.
  m_propertiesPage.m_mode = m_mode;
  m_propertiesPage.m_pSourceStyle = m_sourceStyle.get();
  m_propertiesPage.m_pNamePage = &m_namePage;
  m_propertiesPage.m_pDocument = m_pDocument;
  AddPage(&m_propertiesPage);
  return CPropertySheet::DoModal();
}

// ---- Window creation: the working style and the values it starts with ---------------------

// A restricted style is neither modified nor overridden, nor a new style made from it.
bool LineStyleSheet::RefusedAsRestricted() {
  // Modify tests the style being edited, the other modes the style they start from. A new style
  // without a source gives null here, which counts as not restricted.
  IUnknown* checked = m_mode == LineSheetMode::Modify ? m_editedStyle.get() : m_sourceStyle.get();
  if (!LineStyleRestricted(checked)) return false;
  const UINT message = m_mode == LineSheetMode::New ? IDS_LINESTYLE_RESTRICTED_BASE : IDS_LINESTYLE_RESTRICTED_EDIT;
  CString text, caption;
  text.LoadString(message);
  caption.LoadString(IDS_LINESTYLE_NAME_CAPTION);
  win::MessageBoxWithId(m_hWnd, message, text, caption, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
  return true;
}

HRESULT LineStyleSheet::StartFromSource() {
  HRESULT hr = S_OK;
  com::Ref<IVexLinearStyle> from = m_mode == LineSheetMode::Modify ? m_editedStyle : m_sourceStyle;
  // Without a based-on style, a new style borrows the active style's values for a start but is cut
  // loose from it: its based-on name is cleared.
  if (m_mode == LineSheetMode::New && !m_sourceStyle) {
    com::Ref<IUnknown> active;
    if (FAILED(hr = HGetActiveLinearStyle(m_pDocument, active.put())) || FAILED(hr = LineStyleOf(active.get(), &from)))
      return REPORT(hr);
    hr = m_workingStyle->SetBasedOnName(nullptr);
  } else if (m_mode == LineSheetMode::Override) {
    // VEX_E_NOBASEDON is an ordinary answer here, meaning that the source has no base. It becomes
    // a cleared name, while other failures pass through to the check below.
    com::Bstr basedOn;
    hr = m_sourceStyle->GetBasedOnName(basedOn.put());
    hr = hr == VEX_E_NOBASEDON ? m_workingStyle->SetBasedOnName(nullptr)
         : FAILED(hr)          ? hr
                               : m_workingStyle->SetBasedOnName(basedOn.get());
  } else if (!m_basedOnName.IsEmpty()) {
    // Reached by modify, and by new with a source. An empty name leaves the working style's
    // based-on name as it is.
    hr = m_workingStyle->SetBasedOnName(m_basedOnName.c_str());
  }
  if (FAILED(hr) || FAILED(hr = CopyLineStyleValues(from.get(), m_workingStyle.get()))) return REPORT(hr);
  LONG part = 0;
  // A new style starts with part value 0 whatever its source has; modify and override carry the
  // value over. It is written in each mode, so the working style does not keep an earlier one.
  if (m_mode != LineSheetMode::New && FAILED(hr = LineStylePartOf(from.get(), &part))) return REPORT(hr);
  if (FAILED(hr = SetLineStylePart(m_workingStyle.get(), part))) return REPORT(hr);
  return S_OK;
}

HRESULT LineStyleSheet::PrepareWorkingStyle() {
  com::Ref<IVexLinearStyleTable> table;
  com::Ref<IUnknown> working;
  HRESULT hr = OpenLineStyleTable(m_pDocument, &table);
  if (SUCCEEDED(hr)) hr = table->GetStyle(kWorkingLineStyle, 0, working.put());
  if (SUCCEEDED(hr)) hr = LineStyleOf(working.get(), &m_workingStyle);
  if (SUCCEEDED(hr)) hr = m_workingStyle->SetMode(kLineStyleMode);
  if (FAILED(hr)) return REPORT(hr);
  // The pages borrow plain pointers; m_workingStyle holds the reference that keeps them valid.
  m_namePage.m_pWorkingStyle = m_workingStyle.get();
  m_propertiesPage.m_pWorkingStyle = m_workingStyle.get();
  // E_ABORT goes back without a REPORT, because the user has already been told by the message box.
  if (RefusedAsRestricted()) return E_ABORT;
  return StartFromSource();
}

// ---- Leaving the sheet --------------------------------------------------------------------

HRESULT LineStyleSheet::AcceptNew(const std::wstring& name) {
  // The working style itself becomes the new style, so nothing is copied. Once renamed, it is no
  // longer found under the name that DeleteWorkingStyle deletes.
  if (HRESULT hr = m_workingStyle->SetLinearName(name.c_str()); FAILED(hr)) return REPORT(hr);
  m_editedStyle = m_workingStyle;
  return S_OK;
}

HRESULT LineStyleSheet::AcceptModify(const std::wstring& name) {
  CString chosen;
  const wchar_t* basedOn = ChosenBasedOn(&chosen);
  LONG part = 0;
  HRESULT hr = m_editedStyle->SetLinearName(name.c_str());
  if (SUCCEEDED(hr)) hr = m_editedStyle->SetBasedOnName(basedOn);
  if (SUCCEEDED(hr)) hr = m_editedStyle->SetMode(kLineStyleMode);
  // The reverse of the copy in StartFromSource. The edited style stays the same object, so whoever
  // holds it sees the new name and values.
  if (SUCCEEDED(hr)) hr = CopyLineStyleValues(m_workingStyle.get(), m_editedStyle.get());
  if (SUCCEEDED(hr)) hr = LineStylePartOf(m_workingStyle.get(), &part);
  if (SUCCEEDED(hr)) hr = SetLineStylePart(m_editedStyle.get(), part);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// The values that differ from the active style go into an override record; the library
// builds the override style from it, which becomes the active style. No change, no style.
HRESULT LineStyleSheet::AcceptOverride() {
  tagStyleOverride record;
  // The mask must start at zero: bits are only added to it below, and zero at the end means that
  // nothing changed.
  std::memset(&record, 0, sizeof record);
  record.kind = kStyleOverrideKindLinear;
  COLORREF sourceColour = 0;
  double sourceWidth = 0.0;
  com::Bstr workingDash, sourceDash;
  HRESULT hr = m_workingStyle->GetColor(&record.color);
  if (SUCCEEDED(hr)) hr = m_workingStyle->GetWidth(&record.width);
  if (SUCCEEDED(hr)) hr = m_sourceStyle->GetColor(&sourceColour);
  if (SUCCEEDED(hr)) hr = m_sourceStyle->GetWidth(&sourceWidth);
  if (SUCCEEDED(hr)) hr = m_workingStyle->GetDashName(workingDash.put());
  if (SUCCEEDED(hr)) hr = m_sourceStyle->GetDashName(sourceDash.put());
  if (FAILED(hr)) return REPORT(hr);
  // Colour and width are in the record either way; the mask tells which of them differ. With a
  // source width of 0.1 and 0.003 entered, only the width bit is set. The exact comparison suits
  // an untouched width, which was copied from the source without arithmetic.
  if (record.color != sourceColour) record.mask |= kStyleOverrideColor;
  if (record.width != sourceWidth) record.mask |= kStyleOverrideWidth;
  std::wstring dash = workingDash.Text();
  // Both references live to the end of the method, so the dash style is held while
  // HGetOverrideStyle reads the record.
  com::Ref<IUnknown> dashStyle;
  com::Ref<IVexDashStyle> chosenDash;
  if (const std::wstring chosen = m_propertiesPage.ChosenDashName(); !chosen.empty()) {
    dash = chosen;
    if (FAILED(hr = HGetDashStyle(m_pDocument, dash.c_str(), dashStyle.put()))) return REPORT(hr);
    if (dashStyle && FAILED(hr = dashStyle->QueryInterface(IID_IVexDashStyle, chosenDash.put_void()))) return REPORT(hr);
    SetStyleOverrideDash(record, chosenDash.get());
  }
  // When no dash name was chosen on the page, the working style's own dash decides. If it was
  // cleared and the source has "Dot", the names differ and the bit is set, with no dash style put
  // in the record.
  if (dash != sourceDash.Text()) record.mask |= kStyleOverrideDash;
  if (record.mask == 0) return S_OK;
  com::Ref<IUnknown> made;
  if (FAILED(hr = HGetOverrideStyle(m_pDocument, &record, m_sourceStyle.get(), made.put()))) return REPORT(hr);
  if (FAILED(hr = HSetActiveLinearStyle(m_pDocument, made.get()))) return REPORT(hr);
  return S_OK;
}

// Only the result counts: the table is opened to see that it can be, and released at once.
HRESULT LineStyleSheet::OpenTables() {
  com::Ref<IVexLinearStyleTable> table;
  return OpenLineStyleTable(m_pDocument, &table);
}

// The result is not checked: a working style renamed into a style, or already deleted, is no
// fault.
void LineStyleSheet::DeleteWorkingStyle() {
  com::Ref<IVexLinearStyleTable> table;
  if (SUCCEEDED(OpenLineStyleTable(m_pDocument, &table))) table->DeleteStyle(kWorkingLineStyle);
}
