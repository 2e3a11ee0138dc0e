// A control bar whose controls come from a dialog template: each control keeps its value
// (text, check state, entries and selection) under its control id.
#pragma once

#include "afx/controlbar.h"

class CDialogBar : public CControlBar {
  DECLARE_DYNAMIC(CDialogBar)

 public:
  CDialogBar();
  // Builds the bar as a child of parent from the template of AfxGetResourceHandle() (or
  // of the given instance); style: CBRS_* bits; id: the bar's own control id. FALSE when
  // the template is missing or a window could not be made.
  virtual BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT id);
  BOOL Create(HINSTANCE resources, CWnd* parent, UINT templateId, UINT style, UINT id);

  // The template's size.
  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
};
