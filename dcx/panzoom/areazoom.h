// The area zoom command: zooms the view to a rectangle given by two clicks or one drag,
// showing a crosshair before the first corner and then the dragged rectangle (dotted) with
// the area that will fill the view (solid grey). "Continuous" keeps it for the next one.
#pragma once

#include "viewnavcmd.h"

class AreaZoom : public KalCommand<AreaZoom, ViewNavCmd> {
  DECLARE_VIEW_COMMAND(AreaZoom, "dcx\\panzoom\\AREAZOOM")

  HRESULT WakeUp(LONG flags) override;

  static constexpr COLORREF kFillAreaColour = 0xC8C8C8;

 protected:
  UINT CursorId() const override;
  void EraseFeedback() override { ShowBand(false); }

  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;

 private:
  // Draws the band (show) or erases it (drawing it again); nothing when already so.
  HRESULT ShowBand(bool show);
  HRESULT DrawBand(HDC dc, const RECT& client);
  bool HostIsWorkingView();
  HRESULT ZoomToRectangle(CPoint corner);

  CPoint m_ptCurrent{0, 0};
  CPoint m_ptAnchor{0, 0};
  bool m_bFirstPlaced = false;
  bool m_bBandShown = false;
};
