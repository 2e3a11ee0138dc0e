#include "dimparsht.h"

#include <initializer_list>

#include "basekit/sysstring.h"
#include "cmdframe/cmdreport.h"
#include "dimcatalogue.h"
#include "com/ref.h"
#include "dimstyle/dimstylename.h"
#include "drawcore/eng.h"
#include "prefkeeper/prefhelper.h"
#include "win/api.h"
#include "win/textapi.h"

IMPLEMENT_DYNAMIC(CDimParSheet, StyleEditSheet)

namespace {

// The sheet's messages of a refused name have no owner.
constexpr StyleSheetTexts kDimSheetTexts = {
    {IDS_DIMSHEET_NEW_STYLE, IDS_DIMSHEET_MODIFY_STYLE, IDS_DIMSHEET_PARAMETERS},
    {57670, IDS_DIMSHEET_HELP_BUTTON, 57670, KalSheetPageHelp::kContextHelpId},
    1171,
    1190,
    IDS_DIMSTYLE_NAME_TAKEN,
    IDS_DIMSTYLE_NAME_CAPTION,
    IDS_DIMSTYLE_NO_BASE,
    false,
};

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

BEGIN_MESSAGE_MAP(CDimParSheet, StyleEditSheet)
  ON_MESSAGE(WM_CREATE, OnCreate)
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_COMMAND(IDHELP, OnHelp)
END_MESSAGE_MAP()

CDimParSheet::CDimParSheet(UINT captionId, CWnd* parent, UINT firstPage)
    : StyleEditSheet(captionId, parent, firstPage, kDimSheetTexts) {}

CDimParSheet::CDimParSheet(LPCWSTR caption, CWnd* parent, UINT firstPage)
    : StyleEditSheet(caption, parent, firstPage, kDimSheetTexts) {}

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
  if (EditsStyle()) AddNamePage(m_namePage, m_basedOnName, m_styleName);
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
  m_mode = m_sheetMode == DimSheetMode::kModifyStyle ? StyleSheetMode::Modify : StyleSheetMode::New;
  AddPages();
  const int result = static_cast<int>(DoModal());
  if (page) *page = m_lastActivePage;
  DimensionStyleCopy(record, result == IDOK ? &m_record : &m_savedRecord);
  return result;
}

// ---- Window creation: the scratch style of the style modes, the caption ---------------------

// A scratch style that can not be made is reported, and the sheet opens all the same: its
// values are still edited, and Cancel closes it.
HRESULT CDimParSheet::PrepareWorkingStyle() {
  if (EditsStyle()) MakeWorkingStyle();
  return S_OK;
}

HRESULT CDimParSheet::MakeWorkingStyle() {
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
  const bool newStyle = m_mode == StyleSheetMode::New;
  BSTR basedOn = nullptr;
  if (newStyle && m_pBaseStyle && FAILED(hr = m_pBaseStyle->GetName(&basedOn))) return REPORT(hr);
  if (!newStyle && !m_basedOnName.IsEmpty()) basedOn = VexSysAllocStringW(m_basedOnName.c_str());
  if (newStyle || basedOn) hr = m_pWorkingStyle->SetBasedOn(basedOn);
  SysFreeString(basedOn);
  if (FAILED(hr)) return REPORT(hr);
  hr = newStyle ? data->SetData(&m_record) : data->ReplaceData(&m_record);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

UINT CDimParSheet::ModeCaption() const {
  if (m_sheetMode == DimSheetMode::kProperties) return IDS_DIMSHEET_PROPERTIES;
  return m_sheetMode == DimSheetMode::kParameters ? IDS_DIMSHEET_PARAMETERS : StyleEditSheet::ModeCaption();
}

// ---- Leaving the sheet --------------------------------------------------------------------

void CDimParSheet::TellPagesOK() {
  for (int i = 0; i < GetPageCount(); ++i)
    if (CPropertyPage* page = GetPage(i); page->m_hWnd) page->OnOK();
}

HRESULT CDimParSheet::AcceptNew(const std::wstring& name) {
  com::Bstr newName(name);
  HRESULT hr = m_pWorkingStyle ? m_pWorkingStyle->Rename(newName.get()) : E_UNEXPECTED;
  if (SUCCEEDED(hr)) m_pResultStyle = m_pWorkingStyle;
  return SettleStyle(hr);
}

// The based-on style goes first: taking one may bring its values, which the edited values
// then replace.
HRESULT CDimParSheet::AcceptModify(const std::wstring& name) {
  CString chosen;
  com::Bstr newName(name);
  com::Bstr basedOn;
  if (const wchar_t* chosenBase = ChosenBasedOn(&chosen)) *basedOn.put() = VexSysAllocStringW(chosenBase);
  if (!m_pResultStyle) return SettleStyle(E_UNEXPECTED);
  com::Ref<IVexDimensionStyleData> data;
  HRESULT hr = m_pResultStyle->QueryInterface(IID_IVexDimensionStyleData, reinterpret_cast<void**>(data.put()));
  if (SUCCEEDED(hr)) hr = m_pResultStyle->Rename(newName.get());
  if (SUCCEEDED(hr)) hr = m_pResultStyle->SetBasedOn(basedOn.get());
  if (SUCCEEDED(hr)) hr = data->ReplaceData(&m_record);
  if (SUCCEEDED(hr)) hr = EngRecompute();
  return SettleStyle(hr);
}

// A style that can not be made or changed is reported and its scratch style dropped; the
// sheet ends all the same, not accepted.
HRESULT CDimParSheet::SettleStyle(HRESULT accepted) {
  m_accepted = SUCCEEDED(accepted);
  if (FAILED(accepted)) {
    REPORT(accepted);
    DeleteWorkingStyle();
  }
  return S_OK;
}

HRESULT CDimParSheet::AfterAccept() {
  if (!EditsStyle()) m_accepted = true;
  TellPagesOK();
  return S_OK;
}

// Results are not checked: a scratch style already renamed into a style, or already
// deleted, is no fault.
void CDimParSheet::DeleteWorkingStyle() {
  if (!EditsStyle()) return;
  com::Ref<IVexDimensionStyleCatalog> catalogue;
  HRESULT hr = OpenDimStyleCatalogue(m_pDocument, catalogue.put());
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  BSTR working = VexSysAllocStringW(kDimWorkingStyleName);
  catalogue->DeleteStyle(working);
  SysFreeString(working);
}
