/*
 * Presents a fixed table of 17 named colours as a value set that stays hidden until it is dropped
 * down. Create copies the names in table order, so an entry's index is also its index in
 * kPickerColors; reordering one without the other would return wrong colours.
 */
#include "control/vexcolorpicker.h"

#include <array>
#include <utility>

IMPLEMENT_DYNAMIC(VexColorPicker, VexValueSet)

namespace {

constexpr std::array<std::pair<const wchar_t*, COLORREF>, 17> kPickerColors{{
    {L"Automatic", VexColorPicker::kAutomatic}, {L"Black", RGB(0, 0, 0)},       {L"White", RGB(255, 255, 255)},
    {L"Red", RGB(255, 0, 0)},                   {L"Green", RGB(0, 255, 0)},     {L"Blue", RGB(0, 0, 255)},
    {L"Yellow", RGB(255, 255, 0)},              {L"Cyan", RGB(0, 255, 255)},    {L"Magenta", RGB(255, 0, 255)},
    {L"Dark Red", RGB(128, 0, 0)},              {L"Dark Green", RGB(0, 128, 0)}, {L"Dark Blue", RGB(0, 0, 128)},
    {L"Olive", RGB(128, 128, 0)},               {L"Teal", RGB(0, 128, 128)},    {L"Purple", RGB(128, 0, 128)},
    {L"Grey", RGB(128, 128, 128)},              {L"Silver", RGB(192, 192, 192)},
}};

}  // namespace

BOOL VexColorPicker::Create(CWnd* parent, int x, int y, DWORD style, UINT id) {
  RECT rect{x, y, x, y};
  // Only the high-word window styles are passed on, and WS_VISIBLE is removed so the picker starts
  // hidden.
  if (!VexValueSet::Create((style & 0xFFFF0000) & ~WS_VISIBLE, rect, parent, id)) return FALSE;
  m_names.clear();
  for (const auto& [name, color] : kPickerColors) m_names.emplace_back(name);
  SetSpacing(1, 1);
  // The window was created with no extent, so it is sized here, once the names give it a count.
  SizeToContent();
  ShowWindow(SW_HIDE);
  return TRUE;
}

HRESULT VexColorPicker::ShowDropDown() {
  if (!m_hWnd) return E_UNEXPECTED;
  ShowWindow(SW_SHOW);
  return S_OK;
}

BOOL VexColorPicker::IsDroppedDown() const { return (GetStyle() & WS_VISIBLE) != 0 ? TRUE : FALSE; }

COLORREF VexColorPicker::GetColor() const {
  int current = GetCurSel();
  return current >= 0 ? kPickerColors[current].second : kAutomatic;
}

void VexColorPicker::SetColor(COLORREF color) {
  // A colour outside the table leaves -1, which clears the selection; GetColor then reports
  // kAutomatic.
  int found = -1;
  for (size_t i = 0; i < kPickerColors.size(); ++i)
    if (kPickerColors[i].second == color) found = static_cast<int>(i);
  SetCurSel(found);
}

HRESULT VexColorPicker::Choose(int index) {
  if (index < 0 || index >= GetCount()) return E_INVALIDARG;
  // Hidden first, because the base class notifies the parent, whose handler should find the picker
  // closed.
  ShowWindow(SW_HIDE);
  return VexValueSet::Choose(index);
}
