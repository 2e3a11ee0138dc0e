/*
 * Lists named colours in a combo box, with the COLORREF kept as each row's item data. Rows are
 * matched by that value, not by name. The standard rows are added on first need by Fill, which the
 * selecting and extending methods call themselves.
 */
#include "control/vexcolorcombobox.h"

#include <string>

#include "afx/cstring.h"
#include "drawcore/element_interfaces.h"

IMPLEMENT_DYNAMIC(VexColorComboBox, CComboBox)

namespace {

struct VexNamedColor {
  COLORREF color;
  const wchar_t* name;
};

constexpr VexNamedColor kVexStandardColors[] = {
    {kVexColorByLayer, L"By layer"}, {kVexColorByStyle, L"By style"}, {0x000000, L"Black"},
    {0x0000FF, L"Red"},              {0x00FF00, L"Green"},            {0xFF0000, L"Blue"},
    {0x00FFFF, L"Yellow"},           {0xFF00FF, L"Magenta"},          {0xFFFF00, L"Cyan"},
    {0x808080, L"Grey"},             {0xFFFFFF, L"White"},
};

std::wstring VexColorName(COLORREF color) {
  // Red sits in the low byte: 0xFF8040 gives "RGB(64,128,255)".
  return L"RGB(" + std::to_wstring(color & 0xFF) + L"," + std::to_wstring((color >> 8) & 0xFF) + L"," +
         std::to_wstring((color >> 16) & 0xFF) + L")";
}

}  // namespace

void VexColorComboBox::Fill() {
  // Any existing row counts as filled, which makes repeated calls harmless.
  if (GetCount() > 0) return;
  for (const VexNamedColor& entry : kVexStandardColors) AddColor(entry.color, entry.name);
}

int VexColorComboBox::AddColor(COLORREF color, LPCWSTR name) {
  const int index = AddString(name);
  if (index >= 0) SetItemData(index, static_cast<DWORD_PTR>(color));
  return index;
}

int VexColorComboBox::AddExtraColor(COLORREF color, UINT nameId) {
  CString name;
  if (!name.LoadString(nameId)) return CB_ERR;
  Fill();
  // A row with the same colour is replaced, so the colour appears once, under the new name.
  if (const int standard = FindColor(color); standard != CB_ERR) DeleteString(static_cast<UINT>(standard));
  return AddColor(color, name);
}

int VexColorComboBox::FindColor(COLORREF color) const {
  for (int i = 0; i < GetCount(); ++i)
    if (static_cast<COLORREF>(GetItemData(i)) == color) return i;
  return CB_ERR;
}

void VexColorComboBox::SetCurrentColor(COLORREF color) {
  Fill();
  int index = FindColor(color);
  // An unlisted colour gets its own row named by its components, and the next request for it finds
  // that row.
  if (index == CB_ERR) index = AddColor(color, VexColorName(color).c_str());
  SetCurSel(index);
}

COLORREF VexColorComboBox::GetCurrentColor() const {
  const int selected = GetCurSel();
  return selected == CB_ERR ? kNoColor : static_cast<COLORREF>(GetItemData(selected));
}
