/*
 * Ties a combo box to the dimension styles of a document's style librarian. FillStyleCombo lists
 * the names, ApplyStyleChoice makes the picked row the active style, and AddStyleFromText makes a
 * style from typed text and lists it. The methods are static and hold nothing between calls: the
 * combo box carries the names, and the librarian is fetched anew when it is needed.
 */
#include "annstyle.h"

#include <string>
#include <vector>

#include "basekit/usertext.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "daxutil/ustyle.h"
#include "dimstyle/dimstylename.h"
#include "drawcore/dimension_style_interfaces.h"
#include "style/style.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dcx\\callout\\ANNSTYLE"

namespace {

// Counts the closing null, so the longest name that fits has 260 characters.
constexpr LONG kAnnotateStyleNameSize = 261;

GUserText AnnotateComboText(CWnd* combo) {
  CString typed;
  combo->GetWindowText(typed);
  return GUserText(static_cast<const wchar_t*>(typed));
}

}  // namespace

HRESULT AnnotateStyleCombo::GetLibrarian(IUnknown* document, IVexStyleLibrarian** librarian) {
  HRESULT hr = GetStyleLibrarian(document, librarian);
  return FAILED(hr) ? REPORT(hr) : hr;
}

HRESULT AnnotateStyleCombo::FillStyleCombo(IUnknown* document, REFCLSID, CWnd* combo) {
  if (!combo) return S_OK;
  // Clearing the list also empties the edit field, so this comes before the active name is
  // written.
  combo->SendMessage(CB_RESETCONTENT);
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = GetLibrarian(document, librarian.put());
  if (FAILED(hr)) return hr;
  LONG active = 0;
  if (FAILED(hr = librarian->GetActiveStyleId(DimensionStyleTypeId, &active, 1))) return REPORT(hr);
  // An id of 0 means that no style is active: the edit field stays empty and the list is still
  // filled.
  if (active != 0) {
    com::Ref<IUnknown> style;
    if (FAILED(hr = librarian->GetStyleByKey(active, style.put()))) return REPORT(hr);
    wchar_t name[kAnnotateStyleNameSize] = {};
    LONG size = kAnnotateStyleNameSize;
    if (FAILED(hr = librarian->GetStyleName(active, name, &size))) return REPORT(hr);
    // This sets the text alone and selects no row, so ApplyStyleChoice finds nothing picked until
    // the user chooses from the list.
    combo->SetWindowText(name);
  }
  std::vector<std::wstring> names;
  hr = GetStyleNameList(librarian.get(), DimensionStyleTypeId, names);
  // The names that were delivered are listed even when the call failed; the failure is returned
  // afterwards.
  for (const std::wstring& name : names) combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT AnnotateStyleCombo::ApplyStyleChoice(IUnknown* document, REFCLSID, CWnd* combo) {
  if (!combo) return REPORT(E_POINTER);
  const LRESULT row = combo->SendMessage(CB_GETCURSEL);
  // Text typed without picking a row gives CB_ERR; that is no failure, and the active style stays.
  if (row == CB_ERR) return S_FALSE;
  wchar_t chosen[kAnnotateStyleNameSize] = {};
  const LRESULT length = combo->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(row));
  // CB_GETLBTEXTLEN leaves out the closing null while CB_GETLBTEXT writes it, so the length must
  // stay below the buffer size: 260 passes and fills all 261 places, 261 is refused.
  if (length == CB_ERR || length >= kAnnotateStyleNameSize) return REPORT(E_INVALIDARG);
  combo->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(chosen));
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = GetLibrarian(document, librarian.put());
  if (FAILED(hr)) return hr;
  BSTR name = SysAllocString(chosen);
  LONG id = 0;
  hr = librarian->FindStyleId(name, DimensionStyleTypeId, &id);
  // The string is freed before the result is looked at, so a failed search does not leak it.
  SysFreeString(name);
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = librarian->SetActiveStyle(DimensionStyleTypeId, id))) return REPORT(hr);
  return S_OK;
}

HRESULT AnnotateStyleCombo::AddStyleFromText(IUnknown* document, REFCLSID styleClass, CWnd* combo,
                                             HINSTANCE resources) {
  if (!combo) return REPORT(E_POINTER);
  const GUserText name = AnnotateComboText(combo);
  if (name.IsEmpty()) return 0;
  // A start of -1 searches the whole list. The comparison ignores case, so typing "iso" finds a
  // listed "ISO". The 1 returned has the same value as S_FALSE, so a caller cannot tell a listed
  // name from a refused one.
  if (combo->SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str())) != CB_ERR)
    return 1;
  if (!CheckDimStyleName(combo->GetSafeHwnd(), resources, name.c_str())) return S_FALSE;
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = GetLibrarian(document, librarian.put());
  if (FAILED(hr)) return hr;
  LONG active = 0;
  if (FAILED(hr = librarian->GetActiveStyleId(DimensionStyleTypeId, &active, 1))) return REPORT(hr);
  com::Ref<IUnknown> activeStyle;
  if (FAILED(hr = librarian->GetStyleByKey(active, activeStyle.put())) || !activeStyle)
    return REPORT(FAILED(hr) ? hr : E_FAIL);
  com::Ref<IVexDimensionStyleData> activeData;
  if (FAILED(hr = activeStyle->QueryInterface(IID_IVexDimensionStyleData, reinterpret_cast<void**>(activeData.put()))))
    return REPORT(hr);
  DimensionStyleData record{};
  // The active style's values are read before anything is created, so a failure up to here leaves
  // the library as it was.
  if (FAILED(hr = activeData->GetData(&record))) return REPORT(hr);
  com::Ref<IUnknown> created;
  LONG id = 0;
  hr = HCreateStyleInLib(document, styleClass, name.c_str(), DimensionStyleTypeId, 0, &id, created.put());
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IVexDimensionStyleData> data;
  if (FAILED(hr = created->QueryInterface(IID_IVexDimensionStyleData, reinterpret_cast<void**>(data.put()))))
    return REPORT(hr);
  if (FAILED(hr = data->SetData(&record))) return REPORT(hr);
  const LRESULT row = combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  // CB_ADDSTRING returns the row where the name landed, which in a sorted box need not be the
  // last. Should it return CB_ERR, selecting row -1 clears the edit field, and the text set next
  // still shows the name.
  combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(row));
  combo->SetWindowText(name.c_str());
  return hr;
}

LPARAM AnnotateStyleCombo::GetSelectedItemData(CWnd* combo) {
  // CB_ERR stands for a null box as well as for no row picked.
  if (!combo) return CB_ERR;
  const LRESULT row = combo->SendMessage(CB_GETCURSEL);
  return row == CB_ERR ? CB_ERR : static_cast<LPARAM>(combo->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(row)));
}
