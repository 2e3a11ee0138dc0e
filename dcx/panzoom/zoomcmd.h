// The zoom command: a click zooms by 2 (in) or 0.5 (out) with the clicked point brought to
// the window's centre; a drag away from the pressed point zooms continuously about it.
// Arguments "ZoomIn", "ZoomOut", "CZoomIn", "CZoomOut" (the C forms stay active).
#pragma once

#include "viewnavcmd.h"

class ZoomCmd : public KalCommand<ZoomCmd, ViewNavCmd> {
  DECLARE_VIEW_COMMAND(ZoomCmd, "dcx\\panzoom\\ZOOMCMD")

  HRESULT WakeUp(LONG flags) override;

  // The magnifications (pixels per model unit) the command keeps within.
  static constexpr double kMaximumMagnification = 7500;
  static constexpr double kMinimumMagnification = 1e-6;

 protected:
  UINT CursorId() const override;
  void EraseFeedback() override { EraseRubberLine(); }
  // "ZoomIn" or "ZoomOut"; "CZoomIn" and "CZoomOut" stay for further zooms.
  void ReadArguments(LPCOLESTR arguments) override;

  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;

 private:
  HRESULT DragStep(CPoint point);
  // The click's zoom; false when the limit message was shown instead.
  bool ClickZoom(CPoint point, double magnification);
  void ShowLimitMessage();

  double m_dBaseMagnification = 1.0;
  CPoint m_ptLast{0, 0};
  CPoint m_ptPress{0, 0};
  bool m_bZoomIn = false;
};
