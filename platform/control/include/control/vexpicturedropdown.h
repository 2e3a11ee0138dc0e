// A drop-down of pictures under a ribbon button: a hidden value set (VexLumoValueSet, no
// spacing, tracking on, sized to its pictures) inside its VexValueSetDropdown, both on the
// ribbon. Its pictures are the entries' stems in the form the control settings choose
// (CtlButtonBitmapName). A pick tells the ribbon WM_COMMAND (set id, CBN_SELCHANGE).
//
//   VexPictureDropDown justify;
//   justify.Create(ribbon, 33333, {L"IDB_JUSCL", L"IDB_JUSCM", L"IDB_JUSCR"}, 1, resources);
//   justify.ShowUnder(button);                       // the user clicked the button
//   CtlShowButtonPicture(button, resources, justify.BitmapName(index), justify.Stem(index));
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "control/vexlumovalueset.h"
#include "control/vexvaluesetdropdown.h"

class VexButton;

class VexPictureDropDown {
 public:
  // E_FAIL when a window could not be made, E_INVALIDARG when instance lacks a picture;
  // the drop-down is then left uncreated.
  HRESULT Create(CWnd* ribbon, UINT setId, std::initializer_list<const wchar_t*> stems, int columns,
                 HINSTANCE instance);
  BOOL IsCreated() const { return m_dropdown.GetSafeHwnd() != nullptr; }
  void Destroy();

  // Unchecks button and opens the drop-down under it.
  HRESULT ShowUnder(VexButton& button);
  // The picked entry (-1 for none) and the entry shown as current.
  int GetCurSel() const { return m_set.GetCurSel(); }
  void SetCurSel(int index);
  int GetCount() const { return static_cast<int>(m_stems.size()); }
  // The picture of entry index in the current form, and its stem; empty out of range.
  std::wstring BitmapName(int index) const;
  std::wstring Stem(int index) const;
  VexLumoValueSet& Set() { return m_set; }
  VexValueSetDropdown& DropDown() { return m_dropdown; }

 private:
  std::vector<std::wstring> m_stems;
  VexLumoValueSet m_set;
  VexValueSetDropdown m_dropdown;
};
