// The zoom command: a click zooms by 2 (in) or 0.5 (out) with the clicked point brought to
// the window's centre; a drag away from the pressed point zooms continuously about it.
// Arguments "ZoomIn", "ZoomOut", "CZoomIn", "CZoomOut" (the C forms stay active).
#pragma once

#include "viewnavcmd.h"

class ZoomCmd : public KalCommand<ZoomCmd, ViewNavCmd> {
  DECLARE_VIEW_COMMAND(ZoomCmd, "dcx\\panzoom\\ZOOMCMD")

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;

  // The magnifications (pixels per model unit) the command keeps within.
  static constexpr double kMaximumMagnification = 7500;
  static constexpr double kMinimumMagnification = 1e-6;

 protected:
  UINT CursorId() const override;
  void EraseFeedback() override;

  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);

 private:
  HRESULT DragStep(CPoint point);
  // The click's zoom; false when the limit message was shown instead.
  bool ClickZoom(CPoint point, double magnification);
  void ShowLimitMessage();
  void EraseLine();

  double m_dBaseMagnification = 1.0;
  CPoint m_ptLast{0, 0};
  CPoint m_ptPress{0, 0};
  bool m_bButtonDown = false;
  bool m_bDragging = false;
  int m_nMoveCount = 0;
  bool m_bLineShown = false;
  bool m_bZoomIn = false;
  bool m_bContinuous = false;
  char m_szPrompt1[kPromptSize] = {};
  char m_szPrompt2[kPromptSize] = {};

  DECLARE_MESSAGE_MAP()
};
