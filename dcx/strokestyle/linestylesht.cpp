#include "linestylesht.h"

#include <cstring>

#include "basekit/errors.h"
#include "basekit/help.h"
#include "cmdframe/cmdreport.h"
#include "com/bstr.h"
#include "drawcore/eng.h"
#include "linestylevalues.h"
#include "propspt/kalshtbtn.h"
#include "style/style.h"
#include "styleedit/stylenamelist.h"
#include "win/api.h"

IMPLEMENT_DYNAMIC(LineStyleSheet, CPropertySheet)

namespace {

constexpr UINT kLineSheetHelpCommand = 1;

}  // namespace

BEGIN_MESSAGE_MAP(LineStyleSheet, CPropertySheet)
  ON_MESSAGE(WM_CREATE, OnCreate)
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_COMMAND(kLineSheetHelpButton, OnHelp)
  ON_COMMAND(IDHELP, OnHelp)
END_MESSAGE_MAP()

LineStyleSheet::LineStyleSheet(UINT captionId, CWnd* parent, UINT firstPage)
    : CPropertySheet(captionId, parent, firstPage) {
  m_psh.dwFlags |= PSH_HASHELP;
}

LineStyleSheet::~LineStyleSheet() = default;

INT_PTR LineStyleSheet::DoModal() {
  if (m_mode != LineSheetMode::Override) {
    m_namePage.m_mode = m_mode;
    m_namePage.m_basedOnName = m_basedOnName;
    m_namePage.m_styleName = m_styleName;
    m_namePage.m_pDocument = m_pDocument;
    AddPage(&m_namePage);
  }
  m_propertiesPage.m_mode = m_mode;
  m_propertiesPage.m_pSourceStyle = m_sourceStyle.get();
  m_propertiesPage.m_pNamePage = &m_namePage;
  m_propertiesPage.m_pDocument = m_pDocument;
  AddPage(&m_propertiesPage);
  return CPropertySheet::DoModal();
}

BOOL LineStyleSheet::OnInitDialog() {
  BOOL result = CPropertySheet::OnInitDialog();
  KalArrangeSheetButtons(this, kLineSheetHelpButton, IDS_LINESHEET_HELP_BUTTON);
  return result;
}

// ---- Window creation: the working style and the values it starts with ---------------------

// A restricted style is neither modified nor overridden, nor a new style made from it.
bool LineStyleSheet::RefusedAsRestricted() {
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
  if (m_mode == LineSheetMode::New && !m_sourceStyle) {
    com::Ref<IUnknown> active;
    if (FAILED(hr = HGetActiveLinearStyle(m_pDocument, active.put())) || FAILED(hr = LineStyleOf(active.get(), &from)))
      return REPORT(hr);
    hr = m_workingStyle->SetBasedOnName(nullptr);
  } else if (m_mode == LineSheetMode::Override) {
    com::Bstr basedOn;
    hr = m_sourceStyle->GetBasedOnName(basedOn.put());
    hr = hr == VEX_E_NOBASEDON ? m_workingStyle->SetBasedOnName(nullptr)
         : FAILED(hr)          ? hr
                               : m_workingStyle->SetBasedOnName(basedOn.get());
  } else if (!m_basedOnName.IsEmpty()) {
    hr = m_workingStyle->SetBasedOnName(m_basedOnName.c_str());
  }
  if (FAILED(hr) || FAILED(hr = CopyLineStyleValues(from.get(), m_workingStyle.get()))) return REPORT(hr);
  LONG part = 0;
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
  m_namePage.m_pWorkingStyle = m_workingStyle.get();
  m_propertiesPage.m_pWorkingStyle = m_workingStyle.get();
  if (RefusedAsRestricted()) return E_ABORT;
  return StartFromSource();
}

LRESULT LineStyleSheet::OnCreate(WPARAM, LPARAM) {
  if (FAILED(PrepareWorkingStyle())) {
    DeleteWorkingStyle();
    return -1;
  }
  if (Default() == -1) return -1;
  static constexpr UINT kCaptions[] = {IDS_LINESHEET_NEW, IDS_LINESHEET_MODIFY, IDS_LINESHEET_OVERRIDE};
  const UINT captionId = kCaptions[static_cast<int>(m_mode)];
  CString caption;
  if (caption.LoadString(captionId)) {
    m_nIDCaption = captionId;
    SetTitle(caption);
  }
  return 0;
}

// ---- Leaving the sheet --------------------------------------------------------------------

// The rules every style name follows, then a name the based-on list holds (every other line
// style, and the entry for none) is taken.
BOOL LineStyleSheet::ValidateName(std::wstring* name) {
  CString typed;
  if (CWnd* edit = m_namePage.GetDlgItem(IDC_LINESTYLE_NAME)) edit->GetWindowText(typed);
  else typed = m_styleName.c_str();
  *name = typed.Str();
  return StyleSheetNameAccepted(this, AfxGetResourceHandle(), m_namePage.GetDlgItem(IDC_LINESTYLE_BASED_ON),
                                name->c_str(), IDS_LINESTYLE_NAME_TAKEN, IDS_LINESTYLE_NAME_CAPTION);
}

HRESULT LineStyleSheet::AcceptNew(const std::wstring& name) {
  if (HRESULT hr = m_workingStyle->SetLinearName(name.c_str()); FAILED(hr)) return REPORT(hr);
  m_editedStyle = m_workingStyle;
  return S_OK;
}

HRESULT LineStyleSheet::AcceptModify(const std::wstring& name) {
  CString basedOn, none;
  if (CWnd* combo = m_namePage.GetDlgItem(IDC_LINESTYLE_BASED_ON)) combo->GetWindowText(basedOn);
  none.LoadString(IDS_LINESTYLE_NO_BASE);
  const bool noBase = basedOn.IsEmpty() || basedOn == none;
  LONG part = 0;
  HRESULT hr = m_editedStyle->SetLinearName(name.c_str());
  if (SUCCEEDED(hr)) hr = m_editedStyle->SetBasedOnName(noBase ? nullptr : basedOn.GetString());
  if (SUCCEEDED(hr)) hr = m_editedStyle->SetMode(kLineStyleMode);
  if (SUCCEEDED(hr)) hr = CopyLineStyleValues(m_workingStyle.get(), m_editedStyle.get());
  if (SUCCEEDED(hr)) hr = LineStylePartOf(m_workingStyle.get(), &part);
  if (SUCCEEDED(hr)) hr = SetLineStylePart(m_editedStyle.get(), part);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// The values that differ from the active style go into an override record; the library
// builds the override style from it, which becomes the active style. No change, no style.
HRESULT LineStyleSheet::AcceptOverride() {
  tagStyleOverride record;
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
  if (record.color != sourceColour) record.mask |= kStyleOverrideColor;
  if (record.width != sourceWidth) record.mask |= kStyleOverrideWidth;
  std::wstring dash = workingDash.Text();
  com::Ref<IUnknown> dashStyle;
  com::Ref<IVexDashStyle> chosenDash;
  if (const std::wstring chosen = m_propertiesPage.ChosenDashName(); !chosen.empty()) {
    dash = chosen;
    if (FAILED(hr = HGetDashStyle(m_pDocument, dash.c_str(), dashStyle.put()))) return REPORT(hr);
    if (dashStyle && FAILED(hr = dashStyle->QueryInterface(IID_IVexDashStyle, chosenDash.put_void()))) return REPORT(hr);
    SetStyleOverrideDash(record, chosenDash.get());
  }
  if (dash != sourceDash.Text()) record.mask |= kStyleOverrideDash;
  if (record.mask == 0) return S_OK;
  com::Ref<IUnknown> made;
  if (FAILED(hr = HGetOverrideStyle(m_pDocument, &record, m_sourceStyle.get(), made.put()))) return REPORT(hr);
  if (FAILED(hr = HSetActiveLinearStyle(m_pDocument, made.get()))) return REPORT(hr);
  return S_OK;
}

void LineStyleSheet::OnOK() {
  CPropertyPage* active = GetActivePage();
  if (active && !active->OnKillActive()) return;
  com::Ref<IVexLinearStyleTable> table;
  HRESULT hr = OpenLineStyleTable(m_pDocument, &table);
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  std::wstring name;
  if (m_mode != LineSheetMode::Override && !ValidateName(&name)) {
    StyleSheetFocusName(m_namePage.GetDlgItem(IDC_LINESTYLE_NAME));
    return;
  }
  hr = m_mode == LineSheetMode::New      ? AcceptNew(name)
       : m_mode == LineSheetMode::Modify ? AcceptModify(name)
                                         : AcceptOverride();
  if (FAILED(hr)) return;
  if (m_mode != LineSheetMode::New) DeleteWorkingStyle();
  EndDialog(IDOK);
}

// The result is not checked: a working style renamed into a style, or already deleted, is no
// fault.
void LineStyleSheet::DeleteWorkingStyle() {
  com::Ref<IVexLinearStyleTable> table;
  if (SUCCEEDED(OpenLineStyleTable(m_pDocument, &table))) table->DeleteStyle(kWorkingLineStyle);
}

void LineStyleSheet::OnCancel() {
  DeleteWorkingStyle();
  EndDialog(IDCANCEL);
}

void LineStyleSheet::OnClose() { OnCancel(); }

void LineStyleSheet::OnDestroy() {
  DeleteWorkingStyle();
  Default();
}

void LineStyleSheet::OnHelp() {
  CKalPropertyPage* page = dynamic_cast<CKalPropertyPage*>(GetActivePage());
  const UINT topic = page && page->GetTemplateId() ? page->GetTemplateId() : kLineSheetHelpTopic;
  HRESULT hr = ULocalizedHelp(nullptr, kLineSheetHelpCommand, topic, nullptr, EngGetHelpMode());
  if (FAILED(hr)) REPORT(hr);
}
