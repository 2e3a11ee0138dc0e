#include "afx/listbox.h"

IMPLEMENT_DYNCREATE(CListBox, CWnd)

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(L"LISTBOX", nullptr, style, rect, parent, id);
}

void CListBox::GetText(int index, CString& text) const {
  int length = GetTextLen(index);
  if (length < 0) {
    text.Empty();
    return;
  }
  int copied = GetText(index, text.GetBufferSetLength(length + 1));
  text.ReleaseBuffer(copied < 0 ? 0 : copied);
}
