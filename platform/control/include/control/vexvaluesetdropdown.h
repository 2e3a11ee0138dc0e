// The drop-down that holds a value set under a ribbon button: hidden until ShowDropDown,
// closed again by a pick in the set (or CloseUp).
#pragma once

#include "afx/wnd.h"

class VexValueSet;

class VexValueSetDropdown : public CWnd {
  DECLARE_DYNAMIC(VexValueSetDropdown)

 public:
  ~VexValueSetDropdown() override;
  // A hidden drop-down on parent for set (which tells it of its picks).
  BOOL Create(VexValueSet* set, CWnd* parent);
  // Shows the set below anchor (a control of the same parent; null: where it is).
  HRESULT ShowDropDown(CWnd* anchor = nullptr);
  void CloseUp();
  BOOL IsDroppedDown() const { return m_dropped ? TRUE : FALSE; }
  VexValueSet* Set() const { return m_set; }

 private:
  VexValueSet* m_set = nullptr;
  bool m_dropped = false;
};
