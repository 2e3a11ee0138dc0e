/*
 * Builds a control bar from a dialog template as a visible child window, failing when the template
 * is not found, and reports the template's size as its fixed layout size.
 */
#include "afx/dialogbar.h"

#include "afx/dlgtemplate.h"
#include "afx/modstate.h"
#include "resfile/resfile.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

CDialogBar::CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* parent, UINT templateId, UINT style, UINT id) {
  return Create(AfxGetResourceHandle(), parent, templateId, style, id);
}

BOOL CDialogBar::Create(HINSTANCE resources, CWnd* parent, UINT templateId, UINT style, UINT id) {
  const resfile::Dialog* dialog = win::FindDialogTemplate(resources, static_cast<int>(templateId));
  if (!dialog) return FALSE;
  SetBarStyle(style);
  m_sizeDefault = CSize(dialog->cx, dialog->cy);
  HWND parentWindow = parent ? parent->m_hWnd : nullptr;
  return AfxCreateFromTemplate(*this, *dialog, parentWindow, WS_CHILD | WS_VISIBLE, id);
}

// Both layout flags are ignored, so the answer stays what Create stored.
CSize CDialogBar::CalcFixedLayout(BOOL, BOOL) { return m_sizeDefault; }
