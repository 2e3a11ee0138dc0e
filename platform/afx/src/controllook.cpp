/*
 * Writes what a control currently shows into a win::Event, as text that can be compared.
 * AfxLookIntoControl picks the reading by window class: lists and combo boxes give their entries
 * and selection, other controls the shapes drawn on them. A grid is read last and replaces the
 * caption, x and y.
 */
#include "afx/controllook.h"

#include <cstdio>
#include <map>
#include <string>

#include "afx/comboboxex.h"
#include "afx/listgesture.h"
#include "afx/cstring.h"
#include "afx/olecontrolsite.h"
#include "afx/wnd.h"
#include "cellsheet/gridcontrol.h"
#include "com/ref.h"
#include "win/api.h"
#include "win/gdi.h"

std::string AfxColourName(COLORREF colour) {
  // Eight characters hold '#', six hex digits and the terminator: RGB(255, 128, 0) gives
  // "#ff8000".
  char name[8];
  std::snprintf(name, sizeof name, "#%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return name;
}

std::string AfxDrawnOn(HWND control) {
  std::string drawn;
  for (const win::GdiShape& shape : win::GdiShapes(control)) {
    if (!drawn.empty()) drawn += ";";
    drawn += shape.kind + " " + std::to_string(shape.x1) + "," + std::to_string(shape.y1) + "," +
             std::to_string(shape.x2) + "," + std::to_string(shape.y2);
    if (shape.kind == "text")
      drawn += " \"" + shape.text + "\" " + AfxColourName(shape.pen.colour) + " on " + shape.brush + " weight " +
               std::to_string(shape.weight);
    // The map sorts by colour value, so the same pixels give the same text whatever order they
    // come in.
    std::map<COLORREF, size_t> colours;
    for (COLORREF pixel : shape.pixels) ++colours[pixel];
    for (const auto& [colour, count] : colours) {
      drawn += ' ';
      drawn += AfxColourName(colour);
      drawn += '*';
      drawn += std::to_string(count);
    }
  }
  return drawn;
}

namespace {

// A grid shows its cells: caption = the rows joined by "\n", each row's cells by "\t"; x its row
// count, y the first selected row (-1: none).
void LookIntoGrid(HWND control, win::Event& event) {
  // Adopt takes over the returned reference, which is let go on each way out; a null one means
  // there is no grid, and the event stays as it was.
  com::Ref<IVexGridUser> grid = com::Ref<IVexGridUser>::Adopt(AfxGridUserOf(control));
  if (!grid) return;
  event.caption.clear();
  event.x = grid->RowCount();
  event.y = -1;
  // Counting down leaves the lowest selected row in y: with rows 2 and 5 selected, 5 is written
  // first, then 2.
  for (LONG row = grid->RowCount() - 1; row >= 0; --row)
    if (grid->IsRowSelected(row)) event.y = row;
  for (LONG row = 0; row < grid->RowCount(); ++row) {
    for (LONG column = 0; column < grid->ColumnCount(); ++column) {
      BSTR text = nullptr;
      grid->GetCellText(row, column, &text);
      // The separator precedes each cell but the very first, so a 2 by 2 grid reads "a\tb\nc\td".
      event.caption += std::wstring(column ? L"\t" : (row ? L"\n" : L"")) + (text ? text : L"");
      SysFreeString(text);
    }
  }
}

void LookIntoList(HWND control, bool combo, win::Event& event) {
  event.x = static_cast<long>(::SendMessage(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
  event.y = static_cast<long>(::SendMessage(control, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
  CComboBoxEx* pictures = nullptr;
  // Pictures live in the wrapper object, so only one attached to the handle can have them; the
  // kind check makes the downcast valid.
  if (CWnd* wrapper = CWnd::FromHandlePermanent(control); wrapper && wrapper->IsKindOf(RUNTIME_CLASS(CComboBoxEx)))
    pictures = static_cast<CComboBoxEx*>(wrapper);
  if (!combo && (::GetWindowLongPtr(control, GWL_STYLE) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) {
    ::UpdateWindow(control);  // what changed since the list was last painted is painted now
    event.source = AfxDrawnOn(control);
  }
  for (long i = 0; i < event.x; ++i) {
    const UINT lengthMessage = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
    // The extra character is room for the terminator the control writes; it is cut off again
    // below.
    std::wstring entry(static_cast<size_t>(::SendMessage(control, lengthMessage, static_cast<WPARAM>(i), 0)) + 1, L'\0');
    ::SendMessage(control, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(entry.size() - 1);
    event.caption += (i ? L"\n" : L"") + entry;
    if (!pictures) continue;
    COMBOBOXEXITEM item;
    item.mask = CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    item.iItem = i;
    pictures->GetItem(&item);
    if (i) event.source += ',';
    event.source += std::to_string(item.iImage);
    event.source += '/';
    event.source += std::to_string(item.iSelectedImage);
  }
  if (event.y >= 0) {
    std::wstring selected(event.caption);
    size_t start = 0;
    // Skips one line per entry before the selected one. In "a\nb\nc" with y 2, start goes 0, 2, 4;
    // no newline follows, so substr runs to the end and gives "c". This needs a caption that was
    // empty on entry.
    for (long i = 0; i < event.y; ++i) start = selected.find(L'\n', start) + 1;
    event.text = selected.substr(start, selected.find(L'\n', start) - start);
  }
}

}  // namespace

void AfxLookIntoControl(HWND control, win::Event& event) {
  wchar_t name[16] = {};
  ::GetClassName(control, name, 16);
  const bool combo = CString(name).CompareNoCase(L"COMBOBOX") == 0;
  const bool list = CString(name).CompareNoCase(L"LISTBOX") == 0;
  const bool button = CString(name).CompareNoCase(L"BUTTON") == 0;
  CString text;
  CWnd::FromHandle(control)->GetWindowText(text);
  event.text = text.Str();
  // For a list with a selection, the selected entry replaces the window text stored just above.
  if (combo || list) LookIntoList(control, combo, event);
  else event.source = AfxDrawnOn(control);
  if (button) event.x = static_cast<long>(::SendMessage(control, BM_GETCHECK, 0, 0));
  LookIntoGrid(control, event);
}
