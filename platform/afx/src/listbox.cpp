/*
 * Passes owner-draw messages reflected from the parent to DrawItem and MeasureItem, which are
 * empty here; other messages return FALSE as not handled.
 */
#include "afx/listbox.h"

IMPLEMENT_DYNCREATE(CListBox, CWnd)

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  if (message == WM_DRAWITEM) DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  else if (message == WM_MEASUREITEM) MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
  else return FALSE;
  if (result) *result = TRUE;
  return TRUE;
}
