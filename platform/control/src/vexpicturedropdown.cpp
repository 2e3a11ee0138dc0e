/*
 * Builds a grid of picture buttons from bitmap name stems and shows it under a button. Create
 * loads the bitmaps into m_set and then links it to m_dropdown, which does the showing and hiding.
 */
#include "control/vexpicturedropdown.h"

#include "control/buttonpicture.h"
#include "control/vexbutton.h"
#include "win/api.h"

HRESULT VexPictureDropDown::Create(CWnd* ribbon, UINT setId, std::initializer_list<const wchar_t*> stems, int columns,
                                   HINSTANCE instance) {
  // Windows from an earlier call go first, so Create can be repeated.
  Destroy();
  m_stems.assign(stems.begin(), stems.end());
  std::vector<std::wstring> names;
  for (int i = 0; i < GetCount(); ++i) names.push_back(BitmapName(i));
  // These pointers borrow from names, which must be complete by now: a later push_back could move
  // the strings.
  std::vector<const wchar_t*> pointers;
  for (const std::wstring& name : names) pointers.push_back(name.c_str());
  if (!ribbon || !m_set.Create(WS_CHILD, RECT{}, ribbon, setId)) return E_FAIL;
  m_set.SetSpacing(0, 0);
  HRESULT hr = m_set.SetButtons(pointers.data(), GetCount(), columns, instance);
  if (FAILED(hr)) {
    Destroy();
    return hr;
  }
  m_set.EnableTracking(TRUE);
  // The set was created with an empty rectangle, and dropping down keeps whatever size it has.
  m_set.SizeToContent();
  if (!m_dropdown.Create(&m_set, ribbon)) {
    Destroy();
    return E_FAIL;
  }
  return S_OK;
}

void VexPictureDropDown::Destroy() {
  if (m_dropdown.GetSafeHwnd()) m_dropdown.DestroyWindow();
  if (m_set.GetSafeHwnd()) m_set.DestroyWindow();
}

HRESULT VexPictureDropDown::ShowUnder(VexButton& button) {
  if (!IsCreated()) return E_UNEXPECTED;
  button.SetCheck(BST_UNCHECKED);
  return m_dropdown.ShowDropDown(&button);
}

void VexPictureDropDown::SetCurSel(int index) {
  // An index out of range becomes -1 and clears the selection, where m_set would refuse it.
  if (IsCreated()) m_set.SetCurSel(index >= 0 && index < GetCount() ? index : -1);
}

std::wstring VexPictureDropDown::BitmapName(int index) const {
  return index >= 0 && index < GetCount() ? CtlButtonBitmapName(m_stems[static_cast<size_t>(index)]) : std::wstring();
}

std::wstring VexPictureDropDown::Stem(int index) const {
  return index >= 0 && index < GetCount() ? m_stems[static_cast<size_t>(index)] : std::wstring();
}
