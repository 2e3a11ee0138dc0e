/*
 * Keeps a set of pictures in a drop-down under an owner's button and mirrors the choice as that
 * button's picture. Setup must succeed before the rest is of use: it makes the value set, fills
 * it, then makes the drop-down around it. The owner and the name table are held as plain pointers,
 * so both must outlive their use here.
 */
#include "kalbtnvs.h"

#include "afx/modstate.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/cmdresscope.h"
#include "control/ctl.h"
#include "control/vexbutton.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dcx\\callout\\KALBTNVS"

namespace {

}  // namespace

IMPLEMENT_DYNAMIC(KalButtonValueSet, VexLumoValueSet)

int KalButtonValueSet::Setup(CWnd* owner, HINSTANCE resources, UINT valueSetId, UINT buttonId, int current, int count,
                             int columns, const wchar_t* const* largeColour, const wchar_t* const* largeMono,
                             const wchar_t* const* smallColour, const wchar_t* const* smallMono) {
  m_owner = owner;
  m_buttonId = buttonId;
  m_resources = resources;
  // The window starts empty and hidden; SizeToContent gives it its size once the buttons are in.
  if (!Create(WS_CHILD, RECT{}, owner, valueSetId)) {
    REPORT(E_FAIL);
    return 0;
  }
  SetSpacing(0, 0);
  const bool large = CtlUseLargeButtons() != 0, colour = CtlUseColorButtons() != 0;
  // The table is chosen once, so a later change of the button settings shows only after another
  // Setup.
  m_names = large ? (colour ? largeColour : largeMono) : (colour ? smallColour : smallMono);
  SetButtons(m_names, count, columns, resources);
  EnableTracking(TRUE);
  SizeToContent();
  if (!m_dropdown.Create(this, owner)) {
    REPORT(E_FAIL);
    return 0;
  }
  SetCurSel(current);
  ShowSelection();
  return 1;
}

void KalButtonValueSet::ShowSelection() { ShowPicture(GetCurSel()); }

void KalButtonValueSet::ShowPicture(int index) {
  // An index out of range, such as -1 for no selection, leaves the button as it is.
  if (!m_owner || !m_names || index < 0 || index >= GetCount()) return;
  CWnd* button = m_owner->GetDlgItem(m_buttonId);
  if (!button) return;
  if (auto* pictured = dynamic_cast<VexButton*>(button)) {
    CmdResourceScope current(m_resources);
    pictured->LoadBitmap(m_resources, m_names[index]);
  }
  // A button that is not a VexButton gets the name as its text and no bitmap.
  button->SetWindowText(m_names[index]);
  button->Invalidate();
  button->UpdateWindow();
}

void KalButtonValueSet::OpenDropDown() {
  if (!m_owner) return;
  CWnd* button = m_owner->GetDlgItem(m_buttonId);
  if (button) button->SendMessage(BM_SETCHECK, BST_UNCHECKED);
  m_dropdown.ShowDropDown(button);
}

BOOL KalButtonValueSet::DestroyWindow() {
  // The drop-down goes first, even if the value set has no window; a repeated call finds neither
  // and answers FALSE.
  if (m_dropdown.GetSafeHwnd()) m_dropdown.DestroyWindow();
  return GetSafeHwnd() ? VexLumoValueSet::DestroyWindow() : FALSE;
}

LRESULT KalButtonValueSet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Losing the focus puts the selected picture back on the button, replacing one ShowPicture set
  // for another index.
  if (message == WM_KILLFOCUS) ShowSelection();
  return VexLumoValueSet::WindowProc(message, wParam, lParam);
}
