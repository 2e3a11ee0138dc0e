#include "sktxtrib.h"

#include <algorithm>
#include <string>

#include "basekit/units.h"
#include "basekit/usertext.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "daxutil/ustyle.h"
#include "drawcore/text_style_interfaces.h"
#include "prefkeeper/prefhelper.h"
#include "propspt/lsympage.h"
#include "render/font_manager.h"
#include "scribeids.h"
#include "win/textapi.h"

IMPLEMENT_DYNAMIC(KalTxtRibbon, VexRibbon)

KalTxtRibbon::KalTxtRibbon(IUnknown* document, CCmdTarget* owner, UINT dialogId, HINSTANCE resources,
                           CWnd* hostBar, int ownerKind)
    : VexRibbon(document, owner, dialogId, resources, hostBar),
      m_owner(owner),
      m_ownerKind(ownerKind),
      m_sizeCombo(UOM_TYPE_LENGTH),
      m_document(document) {}

namespace {

int AddFontName(const wchar_t* name, void* ribbon) {
  static_cast<KalTxtRibbon*>(ribbon)->SendDlgItemMessage(IDC_TEXT_FONT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  return 1;
}

// The unit sizes are shown in on paper, by the "PaperUnits" preference.
int PaperUnit(long preference) {
  if (preference == 1) return UOM_MILLIMETRE;
  if (preference == 2) return UOM_CENTIMETRE;
  return UOM_INCH;
}

// A BSTR released when it goes.
struct RibbonText {
  BSTR value = nullptr;
  ~RibbonText() { SysFreeString(value); }
};

}  // namespace

// Without a font manager the ribbon stays usable, with an empty font box.
HRESULT KalTxtRibbon::FillFontList() {
  m_fontCombo = GetDlgItem(IDC_TEXT_FONT);
  if (!m_fontCombo) return S_OK;
  IRndFontManager* fonts = RndGetFontManager();
  if (!fonts) return REPORT(E_FAIL);
  HRESULT hr = fonts->EnumFonts(AddFontName, this);
  RndReleaseFontManager(fonts);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// An unreadable preference leaves the size in inches.
HRESULT KalTxtRibbon::UsePaperUnits() {
  if (!GetDlgItem(IDC_TEXT_SIZE) || !m_sizeCombo.SubclassDlgItem(IDC_TEXT_SIZE, this)) return S_OK;
  KalPrefHelper preferences;
  long preference = 0;
  HRESULT hr = preferences.InitStorageAssociation(KalPrefHelper::kApplicationStore, nullptr);
  if (SUCCEEDED(hr)) hr = preferences.GetPrefLong(nullptr, "PaperUnits", &preference);
  if (FAILED(hr)) preference = 0;
  m_sizeCombo.UsesDocumentUnits();
  m_sizeCombo.SetUnitMode(VexUnitComboBox::kLocalUnits);
  return m_sizeCombo.SetLocalUnits(PaperUnit(preference));
}

BOOL KalTxtRibbon::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  if (VexRibbon::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  bool pick = (nID == IDC_TEXT_FONT || nID == IDC_TEXT_STYLE) && (nCode == CBN_SELCHANGE || nCode == CBN_KILLFOCUS);
  return pick && m_owner ? m_owner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

HRESULT KalTxtRibbon::AddTemplateFields() {
  if (!IsBuilt()) return E_FAIL;
  if (DialogId() == IDD_TEXT_RIBBON) {
    HRESULT hr = AddEditField(IDC_TEXT_SIZE, UOM_TYPE_LENGTH);
    if (FAILED(hr)) return hr;
    FillFontList();
    return UsePaperUnits();
  }
  HRESULT hr = AddEditField(IDC_BOX_HEIGHT, UOM_TYPE_LENGTH);
  if (SUCCEEDED(hr)) hr = AddEditField(IDC_BOX_WIDTH, UOM_TYPE_LENGTH);
  if (SUCCEEDED(hr)) hr = AddEditField(IDC_BOX_ANGLE, UOM_TYPE_ANGLE);
  return hr;
}

// ---- The style box ---------------------------------------------------------------------------

HRESULT KalTxtRibbon::FillStyleCombo() {
  CWnd* combo = GetDlgItem(IDC_TEXT_STYLE);
  if (!combo) return S_OK;
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = GetStyleLibrarian(m_document, librarian.put());
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IVexStyleNameList> names;
  if (FAILED(hr = librarian->GetStyleNames(TextStyleTypeId, names.put()))) return REPORT(hr);
  LONG position = 0;
  if (FAILED(hr = names->GetHeadPosition(&position))) return REPORT(hr);
  combo->SendMessage(CB_RESETCONTENT);
  int widest = 0;
  while (position != 0) {
    RibbonText name;
    if (FAILED(hr = names->GetNext(&position, &name.value))) return REPORT(hr);
    combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.value ? name.value : L""));
    std::string narrow = GUserText(name.value).Utf8();
    widest = std::max(widest, CKalLinearSymbPage::GetTextWidth(combo, narrow.c_str()));
  }
  CKalLinearSymbPage::FitDropDownWidth(combo, widest);
  std::wstring active;
  hr = ActiveStyleName(librarian.get(), active);
  combo->SetWindowText(active.c_str());
  return hr;
}

// The active text style's name; an unnamed style stands for its nearest named parent.
HRESULT KalTxtRibbon::ActiveStyleName(IVexStyleLibrarian* librarian, std::wstring& name) {
  name.clear();
  LONG id = 0;
  HRESULT hr = librarian->GetActiveStyleId(TextStyleTypeId, &id, 1);
  if (FAILED(hr)) return REPORT(hr);
  while (id != 0 && name.empty()) {
    com::Ref<IUnknown> style;
    if (FAILED(hr = librarian->GetStyleByKey(id, style.put()))) return REPORT(hr);
    if (auto text = COM_QUERY_AS(IVexTextParaStyle, style.get())) {
      RibbonText styleName;
      if (SUCCEEDED(text->GetName(&styleName.value)) && styleName.value) name = styleName.value;
    }
    if (name.empty() && FAILED(hr = librarian->GetParentId(id, &id))) return REPORT(hr);
  }
  return S_OK;
}
