// The pan command: a drag moves the view with the pointer, pixel for pixel; two clicks move
// it by the vector between them, a rubber line showing it meanwhile. "Continuous" keeps the
// command for further pans.
#pragma once

#include "viewnavcmd.h"

class PanView : public KalCommand<PanView, ViewNavCmd> {
  DECLARE_VIEW_COMMAND(PanView, "dcx\\panzoom\\PANVIEW")

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;

 protected:
  UINT CursorId() const override;
  void EraseFeedback() override { EraseLine(); }

  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);

 private:
  HRESULT PanViewBy(CPoint from, CPoint to);
  HRESULT Redraw();
  void Finish();
  void EraseLine();

  CPoint m_ptCurrent{0, 0};
  CPoint m_ptStart{0, 0};
  bool m_bButtonDown = false;
  bool m_bDragging = false;
  bool m_bFirstPlaced = false;
  int m_nMoveCount = 0;
  bool m_bLineShown = false;
  bool m_bContinuous = false;
  char m_szPrompt1[kPromptSize] = {};
  char m_szPrompt2[kPromptSize] = {};
  char m_szPrompt3[kPromptSize] = {};

  DECLARE_MESSAGE_MAP()
};
