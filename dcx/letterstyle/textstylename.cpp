/*
 * Lets the user name a text style and choose the style it is based on. OnInitDialog fills the list
 * and shows the current names; a choice then runs through OnBasedOnChosen, which looks the style
 * up in the document, refuses it or passes it to TakeBasedOn, and refreshes the description. The
 * text style and its format are always rebased together, through the working pointers that the
 * sheet lends.
 */
#include "textstylename.h"

#include <algorithm>
#include <string>
#include <vector>

#include "basekit/errors.h"
#include "cmdframe/cmdreport.h"
#include "com/bstr.h"
#include "com/ref.h"
#include "daxutil/ustyle.h"
#include "dimstyle/dimstylename.h"
#include "style/style.h"
#include "styleedit/stylenamelist.h"
#include "textstylepair.h"
#include "win/api.h"

namespace {

constexpr LONG kNameDescriptionPrecision = 4;

}  // namespace

TextStyleNameDlg::TextStyleNameDlg() : StyleNamePage(IDD_TEXTSTYLE_NAME, IDC_TEXTSTYLE_BASED_ON) {}

BOOL TextStyleNameDlg::OnInitDialog() {
  BOOL result = StyleNamePage::OnInitDialog();
  if (CWnd* unused = GetDlgItem(IDC_TEXTSTYLE_UNUSED)) unused->DestroyWindow();
  if (CWnd* edit = GetDlgItem(IDC_TEXTSTYLE_NAME)) edit->SendMessage(EM_LIMITTEXT, kDimStyleNameMost);
  if (CWnd* combo = GetDlgItem(IDC_TEXTSTYLE_BASED_ON)) {
    StartBasedOnList(combo, IDS_TEXTSTYLE_NO_BASE);
    // Only when modifying is the style's own name left out of the list, so that it can't be based
    // on itself.
    const wchar_t* own = m_mode == TextSheetMode::Modify ? m_styleName.c_str() : nullptr;
    if (HRESULT hr = StyleNameListFill(combo, m_pDocument, TextStyleTypeId, kWorkingTextStyle, own); FAILED(hr))
      REPORT(hr);
    StyleNameListSelect(combo, m_basedOnName.c_str());
  }
  SetDlgItemText(IDC_TEXTSTYLE_NAME, m_mode == TextSheetMode::New ? L"" : m_styleName.c_str());
  if (CWnd* edit = GetDlgItem(IDC_TEXTSTYLE_NAME)) edit->SetFocus();
  return result;
}

void TextStyleNameDlg::OnBasedOnChosen() {
  CWnd* combo = GetDlgItem(IDC_TEXTSTYLE_BASED_ON);
  if (!combo || !m_pWorkingStyle || !m_pWorkingFormat) return;
  CString chosen, none;
  combo->GetWindowText(chosen);
  none.LoadString(IDS_TEXTSTYLE_NO_BASE);
  HRESULT hr = S_OK;
  // The choice is recognised by its text, so the string loaded here must be the one OnInitDialog
  // gave to StartBasedOnList.
  if (chosen == none) {
    hr = TakeBasedOn(nullptr);
  } else {
    com::Ref<IUnknown> style;
    hr = HGetTextStyle(m_pDocument, chosen.GetString(), style.put());
    com::Ref<IUnknown> restricted;
    if (SUCCEEDED(hr) && style &&
        SUCCEEDED(style->QueryInterface(IID_IVexRestrictedStyle, restricted.put_void()))) {
      // Nothing has been written to the working pair yet at this point; RefuseRestricted does its
      // own writing and description.
      RefuseRestricted(combo);
      return;
    }
    com::Ref<IVexCharStyle> text;
    com::Ref<IVexParaStyle> format;
    // A lookup can succeed and still give no style; that counts as an invalid argument. The format
    // is fetched only to prove that the chosen style has one before the working pair is changed.
    if (SUCCEEDED(hr)) hr = style ? TextStyleOf(style.get(), &text) : E_INVALIDARG;
    if (SUCCEEDED(hr)) hr = TextStyleFormatOf(text.get(), &format);
    if (SUCCEEDED(hr)) hr = TakeBasedOn(chosen.GetString());
  }
  if (FAILED(hr)) REPORT(hr);
  ShowDescription();
}

// The working text style and its format are based on the chosen style and its format.
HRESULT TextStyleNameDlg::TakeBasedOn(const wchar_t* name) {
  // The style must be rebased first, because the format's new base name is then asked from it. A
  // null name means no base.
  HRESULT hr = m_pWorkingStyle->SetBasedOnName(name);
  if (FAILED(hr)) return hr;
  com::Bstr format;
  if (FAILED(hr = m_pWorkingStyle->GetCharBasedOnName(format.put()))) return hr;
  return m_pWorkingFormat->SetBasedOnName(format.get());
}

// The combo shows no based-on style again, and the working pair says so too.
void TextStyleNameDlg::RefuseRestricted(CWnd* combo) {
  // CB_SETCURSEL sends no selection change to the parent, so the working pair has to be cleared
  // explicitly below.
  combo->SendMessage(CB_SETCURSEL, 0);
  if (HRESULT hr = TakeBasedOn(nullptr); FAILED(hr)) REPORT(hr);
  CString text, caption;
  text.LoadString(IDS_TEXTSTYLE_RESTRICTED);
  caption.LoadString(IDS_TEXTSTYLE_NAME_CAPTION);
  win::MessageBoxWithId(nullptr, IDS_TEXTSTYLE_RESTRICTED, text, caption, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
  ShowDescription();
}

void TextStyleNameDlg::ShowDescription() {
  std::wstring text;
  if (m_pWorkingStyle && m_pWorkingFormat) {
    HRESULT hr = DescribeTextStylePair(m_pWorkingStyle, m_pWorkingFormat, kNameDescriptionPrecision, &text);
    if (FAILED(hr)) REPORT(hr);
  }
  // Without a working pair, or when describing fails, the text is still empty and clears the
  // field.
  SetDlgItemText(IDC_TEXTSTYLE_DESCRIPTION, text.c_str());
}
