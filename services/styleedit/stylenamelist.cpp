/*
 * Fills a combo box with style names and uses that same box as the record of names taken. Filling
 * walks the document's name list, selecting falls back to entry 0, and acceptance checks the
 * general rules before looking for the name in the box.
 */
#include "styleedit/stylenamelist.h"

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "com/bstr.h"
#include "com/ref.h"
#include "daxutil/ustyle.h"
#include "dimstyle/dimstylename.h"
#include "win/api.h"

namespace {

constexpr UINT kScrollCaretIntoView = 0x00B7;

// Converts character by character, so the length never changes.
std::wstring StyleNameUpper(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towupper(c); });
  return text;
}

}  // namespace

BOOL StyleNameListed(CWnd* combo, const wchar_t* name) {
  if (!combo || !name) return FALSE;
  const std::wstring wanted = StyleNameUpper(name);
  const LRESULT count = combo->SendMessage(CB_GETCOUNT);
  for (LRESULT i = 0; i < count; ++i) {
    // A negative length is the combo's error answer; that entry is skipped.
    const LRESULT length = combo->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(i));
    if (length < 0) continue;
    // The extra character takes the terminator CB_GETLBTEXT writes. "ISO" needs 4, then is cut
    // back to 3, or the comparison would count the terminator.
    std::wstring entry(static_cast<size_t>(length) + 1, L'\0');
    combo->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(static_cast<size_t>(length));
    if (StyleNameUpper(entry) == wanted) return TRUE;
  }
  return FALSE;
}

HRESULT StyleNameListFill(CWnd* combo, IUnknown* document, REFGUID type, const wchar_t* working, const wchar_t* own) {
  com::Ref<IVexStyleLibrarian> librarian;
  HRESULT hr = GetStyleLibrarian(document, librarian.put());
  if (FAILED(hr)) return hr;
  com::Ref<IVexStyleNameList> names;
  if (FAILED(hr = librarian->GetStyleNames(type, names.put()))) return hr;
  LONG position = 0;
  if (FAILED(hr = names->GetHeadPosition(&position))) return hr;
  std::vector<std::wstring> listed;
  // GetNext moves position on, and 0 ends the walk. A failure midway leaves the names added so far
  // in the combo.
  while (position != 0) {
    com::Bstr name;
    if (FAILED(hr = names->GetNext(&position, name.put()))) return hr;
    const std::wstring text = name.Text();
    // These comparisons respect letter case, unlike StyleNameListed; working must not be null,
    // while own may be.
    if (text == working || (own && text == own)) continue;
    if (std::find(listed.begin(), listed.end(), text) != listed.end()) continue;
    listed.push_back(text);
    combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  return S_OK;
}

void StyleNameListSelect(CWnd* combo, const wchar_t* name) {
  LRESULT found = 0;
  if (name && *name) {
    // The search starts at the top; CB_ERR (-1) leaves entry 0 selected.
    const LRESULT at = combo->SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
    if (at > 0) found = at;
  }
  combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(found));
}

BOOL StyleNameAccepted(HWND owner, HINSTANCE resources, CWnd* basedOnList, const wchar_t* name, UINT takenId,
                       UINT captionId, UINT takenIcon) {
  if (!CheckDimStyleName(owner, resources, name)) return FALSE;
  if (!StyleNameListed(basedOnList, name)) return TRUE;
  CString caption, text;
  caption.LoadString(captionId);
  text.LoadString(takenId);
  win::MessageBoxWithId(owner, takenId, text, caption, MB_OK | takenIcon | MB_TASKMODAL);
  return FALSE;
}

void StyleSheetFocusName(CWnd* edit) {
  if (!edit) return;
  // The range 0 to -1 selects the whole text.
  edit->SendMessage(EM_SETSEL, 0, -1);
  edit->SendMessage(kScrollCaretIntoView);
  edit->SetFocus();
}
