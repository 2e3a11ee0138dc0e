// A dialog bar the user can resize and that can stretch along the side it lies on. Floating
// and resizeable, it takes the length it is dragged to (its width, or its height with
// LM_LENGTHY) and keeps it once the drag is committed (LM_COMMIT); asked to stretch
// (LM_STRETCH) in a direction it stretches to fit, it asks for the full length, which the
// side it lies on trims to its own.
#pragma once

#include "afx/dialogbar.h"

class CBaseDialogBar : public CDialogBar {
  DECLARE_DYNAMIC(CBaseDialogBar)

 public:
  static constexpr int kFullLength = 32767;

  void SetResizeable(bool resizeable) { m_bResizeable = resizeable; }
  bool IsResizeable() const { return m_bResizeable; }
  void SetStretchToFitHorz(bool stretch) { m_bStretchHorz = stretch; }
  void SetStretchToFitVert(bool stretch) { m_bStretchVert = stretch; }

  CSize CalcDynamicLayout(int length, DWORD mode) override;

 private:
  bool m_bResizeable = false;
  bool m_bStretchHorz = false;
  bool m_bStretchVert = false;
  CSize m_floatingSize{0, 0};  // the last committed size; none yet while empty
};
