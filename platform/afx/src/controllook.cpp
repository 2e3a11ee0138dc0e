#include "afx/controllook.h"

#include "afx/comboboxex.h"
#include "afx/cstring.h"
#include "afx/wnd.h"
#include "win/api.h"

void AfxLookIntoControl(HWND control, win::Event& event) {
  wchar_t name[16] = {};
  ::GetClassName(control, name, 16);
  const bool combo = CString(name).CompareNoCase(L"COMBOBOX") == 0;
  const bool list = CString(name).CompareNoCase(L"LISTBOX") == 0;
  CString text;
  CWnd::FromHandle(control)->GetWindowText(text);
  event.text = text.Str();
  if (!combo && !list) return;
  event.x = static_cast<long>(::SendMessage(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
  event.y = static_cast<long>(::SendMessage(control, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
  CComboBoxEx* pictures = nullptr;
  if (CWnd* wrapper = CWnd::FromHandlePermanent(control); wrapper && wrapper->IsKindOf(RUNTIME_CLASS(CComboBoxEx)))
    pictures = static_cast<CComboBoxEx*>(wrapper);
  for (long i = 0; i < event.x; ++i) {
    const UINT lengthMessage = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
    std::wstring entry(static_cast<size_t>(::SendMessage(control, lengthMessage, static_cast<WPARAM>(i), 0)) + 1, L'\0');
    ::SendMessage(control, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(entry.size() - 1);
    event.caption += (i ? L"\n" : L"") + entry;
    if (!pictures) continue;
    COMBOBOXEXITEM item;
    item.mask = CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    item.iItem = i;
    pictures->GetItem(&item);
    event.source += (i ? "," : "") + std::to_string(item.iImage) + "/" + std::to_string(item.iSelectedImage);
  }
  if (event.y >= 0 && combo) {
    std::wstring selected(event.caption);
    size_t start = 0;
    for (long i = 0; i < event.y; ++i) start = selected.find(L'\n', start) + 1;
    event.text = selected.substr(start, selected.find(L'\n', start) - start);
  }
}
