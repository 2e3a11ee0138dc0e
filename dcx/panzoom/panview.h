// The pan command: a drag moves the view with the pointer, pixel for pixel; two clicks move
// it by the vector between them, a rubber line showing it meanwhile. "Continuous" keeps the
// command for further pans.
#pragma once

#include "viewnavcmd.h"

class PanView : public KalCommand<PanView, ViewNavCmd> {
  DECLARE_VIEW_COMMAND(PanView, "dcx\\panzoom\\PANVIEW")

  HRESULT WakeUp(LONG flags) override;

 protected:
  UINT CursorId() const override;
  void EraseFeedback() override { EraseRubberLine(); }

  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;

 private:
  HRESULT PanViewBy(CPoint from, CPoint to);
  HRESULT Redraw();
  void Finish();

  CPoint m_ptCurrent{0, 0};
  CPoint m_ptStart{0, 0};
  bool m_bFirstPlaced = false;
};
