#include "dimparsht.h"

#include <initializer_list>

#include "afx/modstate.h"
#include "basekit/sysstring.h"
#include "cmdframe/cmdreport.h"
#include "dimcatalogue.h"
#include "com/ref.h"
#include "dimstyle/dimstylename.h"
#include "drawcore/eng.h"
#include "prefkeeper/prefhelper.h"
#include "styleedit/stylenamelist.h"
#include "win/api.h"
#include "win/textapi.h"

IMPLEMENT_DYNAMIC(CDimParSheet, CKalHostedSheet)

namespace {

constexpr KalSheetHelp kDimSheetHelp{57670, IDS_DIMSHEET_HELP_BUTTON, 57670, KalSheetPageHelp::kContextHelpId};
constexpr int kDimNameEdit = 1171;
constexpr int kDimBasedOnCombo = 1190;

// The paper format a "PaperUnitsPrecision" value gives; false for a value it does not name.
bool DimPaperFormat(long stored, tagUomFormat* format) {
  if (stored >= 0 && stored <= 4) {
    *format = tagUomFormat{UOM_DECIMAL, static_cast<int>(stored)};
    return true;
  }
  if (stored >= 10 && stored <= 14) {
    *format = tagUomFormat{UOM_FRACTION, 1 << (stored - 9)};
    return true;
  }
  return false;
}

UINT DimPaperUnit(long stored) { return stored == 1 ? UOM_MILLIMETRE : stored == 2 ? UOM_CENTIMETRE : UOM_INCH; }

}  // namespace

BEGIN_MESSAGE_MAP(CDimParSheet, CKalHostedSheet)
  ON_MESSAGE(WM_CREATE, OnCreate)
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_COMMAND(IDHELP, OnHelp)
END_MESSAGE_MAP()

CDimParSheet::CDimParSheet(UINT captionId, CWnd* parent, UINT firstPage)
    : CKalHostedSheet(captionId, parent, firstPage, kDimSheetHelp) {}

CDimParSheet::CDimParSheet(LPCWSTR caption, CWnd* parent, UINT firstPage)
    : CKalHostedSheet(caption, parent, firstPage, kDimSheetHelp) {}

HRESULT CDimParSheet::SetMask(DimensionMask* mask) {
  m_pMask = mask;
  return S_OK;
}

HRESULT CDimParSheet::GetMask(DimensionMask** mask) {
  *mask = m_pMask;
  return S_OK;
}

HRESULT CDimParSheet::ReadPaperUnits() {
  KalPrefHelper preferences;
  HRESULT hr = preferences.InitStorageAssociation(KalPrefHelper::kApplicationStore, nullptr);
  if (FAILED(hr)) return REPORT(hr);
  long stored = 0;
  m_paperUnit = SUCCEEDED(preferences.GetPrefLong(nullptr, "PaperUnits", &stored)) ? DimPaperUnit(stored) : UOM_INCH;
  if (FAILED(preferences.GetPrefLong(nullptr, "PaperUnitsPrecision", &stored)))
    m_paperFormat = tagUomFormat{UOM_DECIMAL, 2};
  else
    DimPaperFormat(stored, &m_paperFormat);
  return S_OK;
}

void CDimParSheet::AddPages() {
  if (EditsStyle()) {
    m_namePage.m_styleName = m_styleName;
    m_namePage.m_basedOnName = m_basedOnName;
    m_namePage.m_pDocument = m_pDocument;
    AddPage(&m_namePage);
  }
  for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&m_generalPage, &m_primaryPage, &m_secondaryPage,
                                                                   &m_textPage, &m_linePage, &m_gapsPage,
                                                                   &m_terminatorsPage})
    AddPage(page);
}

int CDimParSheet::EditRecord(DimensionStyleData* record, int* page) {
  if (FAILED(ReadPaperUnits())) return -1;
  DimensionStyleCopy(&m_record, record);
  DimensionStyleCopy(&m_savedRecord, record);
  m_accepted = false;
  AddPages();
  const int result = static_cast<int>(DoModal());
  if (page) *page = m_nLastActive;
  DimensionStyleCopy(record, result == IDOK ? &m_record : &m_savedRecord);
  return result;
}

// ---- Window creation: the scratch style of the style modes, the caption ---------------------

HRESULT CDimParSheet::PrepareWorkingStyle() {
  com::Ref<IVexDimensionStyleCatalog> catalogue;
  HRESULT hr = OpenDimStyleCatalogue(m_pDocument, catalogue.put());
  if (FAILED(hr)) return REPORT(hr);
  BSTR working = VexSysAllocStringW(kDimWorkingStyleName);
  com::Ref<IUnknown> style;
  hr = catalogue->GetStyle(working, 0, style.put());
  SysFreeString(working);
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = style->QueryInterface(IID_IVexDimensionStyle, m_pWorkingStyle.put_void())))
    return REPORT(hr);
  com::Ref<IVexDimensionStyleData> data;
  if (FAILED(hr = style->QueryInterface(IID_IVexDimensionStyleData, reinterpret_cast<void**>(data.put()))))
    return REPORT(hr);
  // The style it is based on: the base's (a new style) or the modified style's; a new
  // style without a base is based on none until the user picks one.
  BSTR basedOn = nullptr;
  if (m_mode == kDimSheetNewStyle && m_pBaseStyle && FAILED(hr = m_pBaseStyle->GetName(&basedOn))) return REPORT(hr);
  if (m_mode == kDimSheetModifyStyle && !m_basedOnName.IsEmpty()) basedOn = VexSysAllocStringW(m_basedOnName.c_str());
  if (m_mode == kDimSheetNewStyle || basedOn) hr = m_pWorkingStyle->SetBasedOn(basedOn);
  SysFreeString(basedOn);
  if (FAILED(hr)) return REPORT(hr);
  hr = m_mode == kDimSheetNewStyle ? data->SetData(&m_record) : data->ReplaceData(&m_record);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

LRESULT CDimParSheet::OnCreate(WPARAM, LPARAM) {
  if (EditsStyle()) PrepareWorkingStyle();
  if (Default() == -1) return -1;
  static constexpr UINT kCaptions[] = {IDS_DIMSHEET_PROPERTIES, IDS_DIMSHEET_PARAMETERS, IDS_DIMSHEET_NEW_STYLE,
                                       IDS_DIMSHEET_MODIFY_STYLE};
  if (m_mode >= kDimSheetProperties && m_mode <= kDimSheetModifyStyle) ShowCaption(kCaptions[m_mode]);
  return 0;
}

// ---- Leaving the sheet --------------------------------------------------------------------

// The active page reads its controls; false when it refuses (the sheet stays open).
bool CDimParSheet::ReadPages() {
  CPropertyPage* active = GetActivePage();
  return !active || active->OnKillActive();
}

void CDimParSheet::TellPagesOK() {
  for (int i = 0; i < GetPageCount(); ++i)
    if (CPropertyPage* page = GetPage(i); page->m_hWnd) page->OnOK();
}

HRESULT CDimParSheet::AcceptStyle(const CString& name, BSTR basedOn) {
  BSTR newName = VexSysAllocStringW(name);
  HRESULT hr = S_OK;
  if (m_mode == kDimSheetNewStyle) {
    hr = m_pWorkingStyle ? m_pWorkingStyle->Rename(newName) : E_UNEXPECTED;
    if (SUCCEEDED(hr)) m_pResultStyle = m_pWorkingStyle;
  } else {
    com::Ref<IVexDimensionStyleData> data;
    hr = m_pResultStyle ? m_pResultStyle->QueryInterface(IID_IVexDimensionStyleData, reinterpret_cast<void**>(data.put()))
                        : E_UNEXPECTED;
    // The based-on style goes first: taking one may bring its values, which the edited
    // values then replace.
    if (SUCCEEDED(hr)) hr = m_pResultStyle->Rename(newName);
    if (SUCCEEDED(hr)) hr = m_pResultStyle->SetBasedOn(basedOn);
    if (SUCCEEDED(hr)) hr = data->ReplaceData(&m_record);
    if (SUCCEEDED(hr)) hr = EngRecompute();
    if (SUCCEEDED(hr)) hr = DeleteWorkingStyle();
  }
  SysFreeString(newName);
  return hr;
}

void CDimParSheet::OnOK() {
  if (!ReadPages()) return;
  if (!EditsStyle()) {
    TellPagesOK();
    EndDialog(IDOK);
    m_accepted = true;
    return;
  }
  CString name, basedOnText, noBase;
  if (CWnd* edit = m_namePage.GetDlgItem(kDimNameEdit)) edit->GetWindowText(name);
  else name = m_styleName.c_str();
  if (CWnd* combo = m_namePage.GetDlgItem(kDimBasedOnCombo)) combo->GetWindowText(basedOnText);
  noBase.LoadString(IDS_DIMSTYLE_NO_BASE);
  if (!ValidateStyleName(name)) {
    StyleSheetFocusName(m_namePage.GetDlgItem(kDimNameEdit));
    return;
  }
  TellPagesOK();
  BSTR basedOn = basedOnText.IsEmpty() || basedOnText == noBase ? nullptr : VexSysAllocStringW(basedOnText);
  HRESULT hr = AcceptStyle(name, basedOn);
  SysFreeString(basedOn);
  EndDialog(IDOK);
  if (FAILED(hr)) {
    REPORT(hr);
    DeleteWorkingStyle();
    return;
  }
  m_accepted = true;
}

HRESULT CDimParSheet::DeleteWorkingStyle() {
  com::Ref<IVexDimensionStyleCatalog> catalogue;
  HRESULT hr = OpenDimStyleCatalogue(m_pDocument, catalogue.put());
  if (FAILED(hr)) return REPORT(hr);
  BSTR working = VexSysAllocStringW(kDimWorkingStyleName);
  catalogue->DeleteStyle(working);
  SysFreeString(working);
  return S_OK;
}

// The scratch style goes; a catalogue that can not do it is reported, and the sheet ends
// all the same (a modal sheet the user could not leave would hold the application).
void CDimParSheet::CancelSheet() {
  if (EditsStyle()) DeleteWorkingStyle();
  EndDialog(IDCANCEL);
}

void CDimParSheet::OnCancel() {
  for (int i = 0; i < GetPageCount(); ++i)
    if (CPropertyPage* page = GetPage(i); page->m_hWnd) page->OnCancel();
  CancelSheet();
}

void CDimParSheet::OnClose() { CancelSheet(); }

void CDimParSheet::OnDestroy() {
  m_nLastActive = GetActiveIndex();
  if (EditsStyle()) DeleteWorkingStyle();
  Default();
}

// ---- Names ----------------------------------------------------------------------------------

BOOL CDimParSheet::ValidateStyleName(const wchar_t* name) {
  return StyleNameAccepted(nullptr, AfxGetResourceHandle(), m_namePage.GetDlgItem(kDimBasedOnCombo), name,
                           IDS_DIMSTYLE_NAME_TAKEN, IDS_DIMSTYLE_NAME_CAPTION, MB_ICONWARNING);
}
