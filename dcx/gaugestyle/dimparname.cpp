/*
 * Connects the name page to two things the sheet holds: the record of edited values and the
 * scratch working style. Opening the page fills the name field and the list of possible bases,
 * then selects the current base. Picking another base sets it on the working style and reads that
 * style's values back over the record. The description goes the other way, from the record into
 * the working style and out again as text. Without a working style the description is empty.
 */
#include "dimparname.h"

#include <string>

#include "cmdframe/cmdreport.h"
#include "basekit/sysstring.h"
#include "com/ref.h"
#include "daxutil/ustyle.h"
#include "dimparsht.h"
#include "dimstyle/dimstylename.h"
#include "drawcore/style_interfaces.h"
#include "gaugestyleids.h"



namespace {

constexpr int kNameEdit = 1171;
constexpr int kNameBasedOn = 1190;
constexpr int kNameDescription = 1174;
constexpr int kNameUnused = 1167;

}  // namespace

CDimParName::CDimParName() : StyleNamePage(IDD_DIMPAR_NAME, kNameBasedOn) {}

BOOL CDimParName::OnInitDialog() {
  if (CWnd* unused = GetDlgItem(kNameUnused)) unused->DestroyWindow();
  m_pSheet = dynamic_cast<CDimParSheet*>(GetSheet());
  if (CWnd* edit = GetDlgItem(kNameEdit)) edit->SendMessage(EM_LIMITTEXT, kDimStyleNameMost);
  CWnd* combo = GetDlgItem(kNameBasedOn);
  if (combo) {
    StartBasedOnList(combo, IDS_DIMSTYLE_NO_BASE);
    // SelectBasedOn searches the entries added here, so the list has to be filled before it runs.
    ListStyles(combo);
  }
  SetDlgItemText(kNameEdit, m_styleName.c_str());
  if (combo) SelectBasedOn(combo);
  ShowDescription();
  BOOL result = StyleNamePage::OnInitDialog();
  if (CWnd* edit = GetDlgItem(kNameEdit)) edit->SetFocus();
  return result;
}

HRESULT CDimParName::ListStyles(CWnd* combo) {
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = GetStyleLibrarian(m_pDocument, librarian.put());
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IVexStyleNameList> names;
  if (FAILED(hr = librarian->GetStyleNames(DimensionStyleTypeId, names.put()))) return REPORT(hr);
  LONG position = 0;
  if (FAILED(hr = names->GetHeadPosition(&position))) return REPORT(hr);
  const bool modifying = m_mode == StyleSheetMode::Modify;
  while (position != 0) {
    BSTR name = nullptr;
    if (FAILED(hr = names->GetNext(&position, &name))) return REPORT(hr);
    const std::wstring text = name ? name : L"";
    SysFreeString(name);
    // A style is not offered as its own base, nor is the scratch style. The name is already freed
    // at this point, so skipping an entry leaks nothing.
    if (text == kDimWorkingStyleName || (modifying && text == m_styleName.Str())) continue;
    combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  return S_OK;
}

void CDimParName::SelectBasedOn(CWnd* combo) {
  // Index 0 is the fallback for an empty base name or one not found, which is why the search
  // starts at 1.
  LRESULT found = 0;
  if (!m_basedOnName.IsEmpty()) {
    const LRESULT count = combo->SendMessage(CB_GETCOUNT);
    for (LRESULT i = 1; i < count; ++i) {
      const LRESULT length = combo->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(i));
      // The extra character holds the null that CB_GETLBTEXT writes, and the resize below drops
      // it: length 3 gives a buffer of 4 and a text of 3. An error length of -1 counts as 0.
      std::wstring entry(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
      combo->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry.data()));
      entry.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
      if (entry.starts_with(m_basedOnName.Str())) {
        found = i;
        break;
      }
    }
  }
  combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(found));
}

// The working style takes the based-on style and with it that style's values, which become
// the sheet's values.
void CDimParName::OnBasedOnChosen() {
  CString chosen, none;
  if (CWnd* combo = GetDlgItem(kNameBasedOn)) combo->GetWindowText(chosen);
  none.LoadString(IDS_DIMSTYLE_NO_BASE);
  const bool noBase = chosen == none;
  if (!noBase && m_pSheet) m_pSheet->m_basedOnName = GUserText(chosen.Str());
  IVexDimensionStyle* working = m_pSheet ? m_pSheet->m_pWorkingStyle.get() : nullptr;
  if (working) {
    BSTR name = noBase ? nullptr : VexSysAllocStringW(chosen);
    HRESULT hr = working->SetBasedOn(name);
    SysFreeString(name);
    com::Ref<IVexDimensionStyleData> data;
    if (SUCCEEDED(hr)) hr = working->QueryInterface(IID_IVexDimensionStyleData, reinterpret_cast<void**>(data.put()));
    // Has to follow SetBasedOn, so that the record receives the values as they stand under the new
    // base.
    if (SUCCEEDED(hr)) hr = data->GetData(&m_pSheet->m_record);
    if (FAILED(hr)) REPORT(hr);
  }
  ShowDescription();
}

void CDimParName::ShowDescription() {
  IVexDimensionStyle* working = m_pSheet ? m_pSheet->m_pWorkingStyle.get() : nullptr;
  std::wstring text;
  if (working) {
    com::Ref<IVexDimensionStyleData> data;
    HRESULT hr = working->QueryInterface(IID_IVexDimensionStyleData, reinterpret_cast<void**>(data.put()));
    // Describe is asked of the style, not of the record, so the edited values must be put into the
    // style first.
    if (SUCCEEDED(hr)) hr = data->ReplaceData(&m_pSheet->m_record);
    BSTR description = nullptr;
    if (SUCCEEDED(hr)) hr = working->Describe(&description);
    if (FAILED(hr)) REPORT(hr);
    else if (description) text = description;
    SysFreeString(description);
  }
  SetDlgItemText(kNameDescription, text.c_str());
}
