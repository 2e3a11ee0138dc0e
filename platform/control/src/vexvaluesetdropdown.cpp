/*
 * Shows a value set under an anchor and hides it again. Create links the two objects both ways, so
 * a choice made in the set can call CloseUp here.
 */
#include "control/vexvaluesetdropdown.h"

#include "control/vexvalueset.h"

IMPLEMENT_DYNAMIC(VexValueSetDropdown, CWnd)

VexValueSetDropdown::~VexValueSetDropdown() {
  // Unlinks the set, so that a later choice does not call a destroyed object.
  if (m_set) m_set->SetDropdown(nullptr);
}

BOOL VexValueSetDropdown::Create(VexValueSet* set, CWnd* parent) {
  if (!set || !set->GetSafeHwnd() || !CWnd::Create(nullptr, L"", WS_CHILD, RECT{}, parent, 0)) return FALSE;
  m_set = set;
  m_set->SetDropdown(this);
  m_set->ShowWindow(SW_HIDE);
  return TRUE;
}

HRESULT VexValueSetDropdown::ShowDropDown(CWnd* anchor) {
  if (!m_set) return E_UNEXPECTED;
  if (anchor && anchor->GetSafeHwnd()) {
    RECT button{};
    anchor->GetWindowRect(&button);
    // The anchor's bottom left corner, converted from screen to the set's parent coordinates for
    // MoveWindow.
    POINT below{button.left, button.bottom};
    if (CWnd* parent = m_set->GetParent()) parent->ScreenToClient(&below);
    RECT own{};
    m_set->GetWindowRect(&own);
    m_set->MoveWindow(below.x, below.y, own.right - own.left, own.bottom - own.top);
  }
  m_set->ShowWindow(SW_SHOW);
  m_dropped = true;
  return S_OK;
}

void VexValueSetDropdown::CloseUp() {
  if (m_set) m_set->ShowWindow(SW_HIDE);
  m_dropped = false;
}
