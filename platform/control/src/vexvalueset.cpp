/*
 * A window holding a grid of entries, with or without bitmaps, of which at most one is current. It
 * answers list box messages, so it can be driven like a list box, and WindowProc maps them to the
 * same methods that C++ callers use. SetCurSel changes the selection silently, while Choose acts
 * as a user's pick: it closes a linked drop-down and notifies the parent. The set owns its bitmaps
 * and frees them on replacement or when its window goes.
 */
#include "control/vexvalueset.h"

#include <algorithm>
#include <cwctype>

#include "control/messages.h"
#include "control/vexvaluesetdropdown.h"

IMPLEMENT_DYNAMIC(VexValueSet, CWnd)

namespace {

bool SameTextIgnoringCase(const std::wstring& a, const wchar_t* b) {
  std::wstring other(b);
  // The size test must come first, because std::equal reads as many characters from the second
  // text as the first one has.
  return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](wchar_t x, wchar_t y) {
           return std::towlower(x) == std::towlower(y);
         });
}

}  // namespace

BOOL VexValueSet::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, L"", style, rect, parent, id);
}

void VexValueSet::SetSpacing(int x, int y) { m_spacing = {x, y}; }

HRESULT VexValueSet::SetButtons(const wchar_t* const* names, int count, int columns, HINSTANCE instance) {
  if (!names || count < 0 || columns < 1) return E_INVALIDARG;
  std::vector<HBITMAP> bitmaps;
  for (int i = 0; i < count; ++i) {
    HBITMAP bitmap = names[i] ? LoadBitmap(instance, names[i]) : nullptr;
    if (!bitmap) {
      // All bitmaps are loaded before the old ones are touched, so one failure frees the new ones
      // and leaves the set as it was.
      for (HBITMAP loaded : bitmaps) DeleteObject(loaded);
      return E_INVALIDARG;
    }
    bitmaps.push_back(bitmap);
  }
  for (HBITMAP old : m_bitmaps) DeleteObject(old);
  m_bitmaps = std::move(bitmaps);
  m_names.assign(names, names + count);
  m_columns = columns;
  // The old index referred to the previous buttons.
  m_current = -1;
  return S_OK;
}

SIZE VexValueSet::ButtonSize() const {
  // Cells are at least 16 by 16, which is also the size when there are no bitmaps; otherwise the
  // largest width and height apply to every cell.
  SIZE size{16, 16};
  for (HBITMAP bitmap : m_bitmaps) {
    BITMAP info{};
    if (GetObject(bitmap, sizeof info, &info) == 0) continue;
    size.cx = std::max<LONG>(size.cx, info.bmWidth);
    size.cy = std::max<LONG>(size.cy, info.bmHeight);
  }
  return size;
}

void VexValueSet::SizeToContent() {
  const SIZE button = ButtonSize();
  // An empty set is sized as one cell.
  const int count = std::max(GetCount(), 1);
  const int columns = std::min(m_columns, count);
  // Rounds up: 17 entries in 5 columns give 21 / 5 = 4 rows.
  const int rows = (count + m_columns - 1) / m_columns;
  RECT rect{};
  GetWindowRect(&rect);
  // MoveWindow expects parent coordinates. Only the top left corner is converted, as the other
  // corner is not used.
  if (CWnd* parent = GetParent()) parent->ScreenToClient(reinterpret_cast<POINT*>(&rect));
  // Spacing surrounds the cells as well as separating them: 3 columns of 16 with spacing 1 take 48
  // + 4 = 52.
  MoveWindow(rect.left, rect.top, columns * button.cx + (columns + 1) * m_spacing.cx,
             rows * button.cy + (rows + 1) * m_spacing.cy);
}

std::wstring VexValueSet::GetEntryText(int index) const {
  return index >= 0 && index < GetCount() ? m_names[index] : std::wstring();
}

HRESULT VexValueSet::SetCurSel(int index) {
  if (index < -1 || index >= GetCount()) return E_INVALIDARG;
  m_current = index;
  return S_OK;
}

HRESULT VexValueSet::Choose(int index) {
  if (index < 0 || index >= GetCount()) return E_INVALIDARG;
  m_current = index;
  // Closed before the parent is notified, so its handler finds the list already hidden.
  if (m_dropdown) m_dropdown->CloseUp();
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CBN_SELCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
  return S_OK;
}

int VexValueSet::FindEntry(const wchar_t* text) const {
  if (!text) return LB_ERR;
  for (int i = 0; i < GetCount(); ++i)
    if (SameTextIgnoringCase(GetEntryText(i), text)) return i;
  return LB_ERR;
}

LRESULT VexValueSet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LB_GETCOUNT: return GetCount();
    case LB_GETCURSEL: return m_current;
    case LB_SETCURSEL: return SUCCEEDED(SetCurSel(static_cast<int>(wParam))) ? m_current : LB_ERR;
    case LB_FINDSTRINGEXACT: return FindEntry(reinterpret_cast<const wchar_t*>(lParam));
    case LB_GETTEXTLEN:
      return static_cast<int>(wParam) < GetCount() ? static_cast<LRESULT>(GetEntryText(static_cast<int>(wParam)).size())
                                                   : LB_ERR;
    case LB_GETTEXT: {
      if (static_cast<int>(wParam) >= GetCount() || !lParam) return LB_ERR;
      std::wstring text = GetEntryText(static_cast<int>(wParam));
      // The caller's buffer must hold the length from LB_GETTEXTLEN plus the terminator.
      std::copy(text.begin(), text.end(), reinterpret_cast<wchar_t*>(lParam));
      reinterpret_cast<wchar_t*>(lParam)[text.size()] = 0;
      return static_cast<LRESULT>(text.size());
    }
    case VexChooseEntry: return SUCCEEDED(Choose(static_cast<int>(wParam))) ? 1 : 0;
    case WM_NCDESTROY:
      // The bitmaps are released with the window; clearing the list prevents a second delete.
      for (HBITMAP bitmap : m_bitmaps) DeleteObject(bitmap);
      m_bitmaps.clear();
      break;
    default: break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
